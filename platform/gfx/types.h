#pragma once
// Plain types shared by the device and its users: vertex layouts, texel rectangles, the blend flags
// and the texture-stage combiners.
#include <cstdint>

#include "platform/image/decode.h"

namespace plat::gfx {

using TexFormat = plat::image::TexFormat;

// The batch vertex: position (transformed by world, view and projection), colour 0xAARRGGBB, one
// texture coordinate pair. The engine's own vertex must be layout-identical.
struct Vertex {
  float x, y, z;
  uint32_t col;
  float tx, ty;
};
static_assert(sizeof(Vertex) == 24);

// A vertex of the two-texture quad: coordinates for stage 0, then for stage 1.
struct Vertex2 {
  float x, y, z;
  uint32_t col;
  float tx1, ty1;
  float tx2, ty2;
};
static_assert(sizeof(Vertex2) == 32);

// Pixels or texels, top-left origin.
struct Rect {
  int x = 0, y = 0, w = 0, h = 0;
};

// What the device answers when asked whether it can draw: Lost cannot be reset yet, NotReset waits
// for Reset.
enum class CoopLevel { Ok, Lost, NotReset };

// Blend flags as the engine passes them.
constexpr int kBlendColorAdd = 1;    // colour = texture + vertex (saturating); clear: texture x vertex
constexpr int kBlendAlphaBlend = 2;  // destination x (1 - source alpha); clear: additive
constexpr int kBlendZWrite = 4;      // depth writes
constexpr int kBlendNoTexColor = 8;  // colour = vertex only (texture alpha still counts); wins over 1

// Stage combiners. Modulate, Add and DiffuseOnly are what SetBlendFlags picks. The alpha is
// texture x vertex for those three.
enum class Combiner {
  Modulate,              // texture x vertex
  Add,                   // colour texture + vertex (saturating)
  DiffuseOnly,           // colour vertex
  Blend2ByDiffuseAlpha,  // stage 0 and 1 textures (own coordinates) mixed by vertex alpha: 0 stage 0, 1 stage
                         // 1
  SceneTexture,          // colour and alpha from the texture alone
  SceneTextureTimesFactor,  // colour from the texture, alpha texture x factor alpha
};

// Batch capacities: the dynamic vertex buffer and the static quad index buffer.
constexpr int kBatchVertices = 4000;
constexpr int kQuadIndices = 6000;  // n, n+1, n+2, n+2, n+3, n for 1000 quads

// Counters for tests and benchmarks.
struct DeviceStats {
  uint64_t drawCalls = 0;
  uint64_t stateChanges = 0;  // GL state actually changed: blend, depth, combiner, texture binds, targets
  uint64_t textureBinds = 0;
  uint64_t vertices = 0;  // vertices sent through the dynamic buffer
};

}  // namespace plat::gfx
