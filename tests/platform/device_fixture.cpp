/*
 * Puts a device on a headless window and gives tests the steps of a frame: solid textures, quads
 * in pixel units and a read-back of the result. MakeDevice has to run first, because the other
 * non-static helpers use `device` without a check. Opening and closing the scene around the draws
 * is left to the caller.
 */
#include "device_fixture.h"

#include <cstdio>
#include <cstdlib>
#include <vector>

#include "platform/math/matrix.h"

using plat::gfx::Vertex;

void DeviceFixture::TearDown() {
  // The device was created from *window, so it is released before the base class's teardown runs.
  device.reset();
  HeadlessPlatform::TearDown();
}

plat::gfx::Device* DeviceFixture::MakeDevice(int w, int h, bool depth) {
  // A window the test opened earlier is kept, whatever its size.
  if (!window) OpenWindow(800, 600);
  plat::gfx::PresentParams p;
  p.backBufferW = w;
  p.backBufferH = h;
  p.depthBuffer = depth;
  std::string error;
  device = plat::gfx::Device::Create(*window, p, &error);
  EXPECT_NE(device, nullptr) << error;
  if (device) PixelTransforms(w, h);
  return device.get();
}

void DeviceFixture::PixelTransforms(int w, int h) {
  // Bottom is h and top is 0, which turns y downwards: with h = 32, y = 0 is the top edge and y =
  // 32 the bottom.
  device->SetTransforms(
      plat::math::OrthoOffCenterLH(0, static_cast<float>(w), static_cast<float>(h), 0, 0, 1),
      plat::math::Identity(), plat::math::Identity());
}

std::array<Vertex, 4> DeviceFixture::Quad(float x, float y, float w, float h, uint32_t col, float z) {
  return {Vertex{x, y, z, col, 0, 0}, Vertex{x + w, y, z, col, 1, 0}, Vertex{x + w, y + h, z, col, 1, 1},
          Vertex{x, y + h, z, col, 0, 1}};
}

std::unique_ptr<plat::gfx::Texture> DeviceFixture::Solid(uint32_t texel, int w, int h,
                                                         plat::gfx::TexFormat f) {
  std::vector<uint32_t> px(static_cast<size_t>(w) * h, texel);
  auto t = device->CreateTexture(w, h, f, 1, px.data(), 0);
  EXPECT_NE(t, nullptr) << device->LastError();
  return t;
}

void DeviceFixture::DrawQuad(float x, float y, float w, float h, uint32_t col, plat::gfx::Texture* tex,
                             int blend) {
  const auto q = Quad(x, y, w, h, col);
  device->BindTexture(0, tex);
  device->SetBlendFlags(blend);
  device->DrawIndexedQuads(q.data(), 1);
}

plat::Image DeviceFixture::Frame() {
  plat::Image img;
  EXPECT_TRUE(device->ReadBackBuffer(&img));
  return img;
}

::testing::AssertionResult DeviceFixture::RgbNear(uint32_t got, uint32_t want, int tolerance) {
  // Alpha is not compared, so callers can pass a want such as 0x800000. A difference equal to the
  // tolerance still passes.
  for (int shift : {16, 8, 0}) {
    const int a = static_cast<int>((got >> shift) & 0xFF), b = static_cast<int>((want >> shift) & 0xFF);
    if (std::abs(a - b) > tolerance) {
      char buf[64];
      std::snprintf(buf, sizeof buf, "got %06X, want %06X", got & 0xFFFFFFu, want & 0xFFFFFFu);
      return ::testing::AssertionFailure() << buf;
    }
  }
  return ::testing::AssertionSuccess();
}
