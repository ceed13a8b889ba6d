#pragma once
// A headless device with a pixel projection (0..w x 0..h, y down) and helpers to draw quads and
// read pixels back.
#include <array>
#include <cstdint>
#include <memory>
#include <string>

#include "platform/gfx/device.h"
#include "platform_fixture.h"

class DeviceFixture : public HeadlessPlatform {
 protected:
  void TearDown() override;

  // A device on an 800 x 600 window with a w x h back buffer, its transforms set to pixels.
  plat::gfx::Device* MakeDevice(int w, int h, bool depth = false);
  void PixelTransforms(int w, int h);
  // A quad over pixels x..x+w, y..y+h, texture coordinates 0..1.
  static std::array<plat::gfx::Vertex, 4> Quad(float x, float y, float w, float h, uint32_t col,
                                               float z = 0.5f);
  // `texels` repeated over a w x h A8R8G8B8 (or X8R8G8B8) texture.
  std::unique_ptr<plat::gfx::Texture> Solid(uint32_t texel, int w = 2, int h = 2,
                                            plat::gfx::TexFormat f = plat::gfx::TexFormat::A8R8G8B8);
  void DrawQuad(float x, float y, float w, float h, uint32_t col, plat::gfx::Texture* tex, int blend);
  plat::Image Frame();

  // "channel a of x is within tolerance of b" for R, G and B.
  static ::testing::AssertionResult RgbNear(uint32_t got, uint32_t want, int tolerance = 2);

  std::unique_ptr<plat::gfx::Device> device;
};
