#pragma once
// The binary layout of scene files, shared by the reader and the sample-data generator. All integers
// are u32 little-endian, floats IEEE single, opacities IEEE double:
//   frameCount; mode (format version 2 and above only: 0, 1 or 2); two 4 x 4 float matrices;
//   textureCount, then per texture: n, n opacities, nameLength, name bytes (not terminated);
//   meshCount, then per mesh: vertexCount, vertices (x, y, z, ARGB, u, v), indexCount, u16 indices,
//     textureIndex;
//   trackCount, then per track: matrixCount, 4 x 4 float matrices (row vectors), meshIndex.
// Bytes after the last track are ignored.
#include <cstdint>

namespace scene_format {

constexpr int kVersion = 2;          // the version the game reads and the generator writes
constexpr uint32_t kMaxCount = 24000;  // every count is 1..kMaxCount
constexpr uint32_t kMaxName = 512;     // texture names, bytes
constexpr uint32_t kModes = 3;         // 0 all tracks, 1 one track per frame, 2 several tracks per frame
constexpr uint32_t kVertexBytes = 24;
constexpr uint32_t kMatrixBytes = 64;
constexpr uint32_t kIndexBytes = 2;
constexpr uint32_t kOpacityBytes = 8;

}  // namespace scene_format
