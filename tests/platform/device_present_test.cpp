// Where the device draws the back buffer and what reaches the window and the frame captures.
#include <SDL.h>
#include <SDL_opengl.h>
#include <gtest/gtest.h>

#include <vector>

#include "device_fixture.h"

namespace {

class DevicePresentTest : public DeviceFixture {
 protected:
  // The framebuffer draws go to now: 0 is the window's own.
  static GLint DrawBinding() {
    auto getIntegerv = reinterpret_cast<void (*)(GLenum, GLint*)>(SDL_GL_GetProcAddress("glGetIntegerv"));
    GLint fbo = -1;
    getIntegerv(GL_DRAW_FRAMEBUFFER_BINDING, &fbo);
    return fbo;
  }
  // A pixel of the window's framebuffer, top-left origin (the offscreen driver keeps it after a swap).
  static uint32_t WindowPixel(int x, int yFromTop) {
    auto fn = [](const char* name) { return SDL_GL_GetProcAddress(name); };
    auto bind = reinterpret_cast<void (*)(GLenum, GLuint)>(fn("glBindFramebuffer"));
    auto readBuffer = reinterpret_cast<void (*)(GLenum)>(fn("glReadBuffer"));
    auto readPixels =
        reinterpret_cast<void (*)(GLint, GLint, GLsizei, GLsizei, GLenum, GLenum, void*)>(fn("glReadPixels"));
    int w = 0, h = 0;
    SDL_GL_GetDrawableSize(SDL_GL_GetCurrentWindow(), &w, &h);
    uint32_t px = 0;
    bind(GL_READ_FRAMEBUFFER, 0);
    readBuffer(GL_BACK);
    readPixels(x, h - 1 - yFromTop, 1, 1, GL_BGRA, GL_UNSIGNED_INT_8_8_8_8_REV, &px);
    return px;
  }
};

TEST_F(DevicePresentTest, AWindowSizedBackBufferIsTheWindowsOwnAndReadsBackOpaque) {
  std::vector<plat::Image> captured;
  config.wantFrame = [](uint64_t) { return true; };
  config.onPresent = [&](const plat::Image& img, uint64_t) { captured.push_back(img); };
  Start();
  ASSERT_NE(MakeDevice(800, 600), nullptr);
  auto rt = device->CreateRenderTarget(16, 16, false);
  ASSERT_NE(rt, nullptr);

  // Transparent black, as the headless runner's frames clear, and a half-transparent quad.
  ASSERT_TRUE(device->BeginScene(nullptr));
  EXPECT_EQ(DrawBinding(), 0) << "drawn straight into the window";
  device->Clear(0x00000000);
  DrawQuad(0, 0, 100, 100, 0x80FF0000, nullptr, 2);
  device->EndScene();
  // A render target keeps its own framebuffer; the back buffer is the window's again afterwards.
  ASSERT_TRUE(device->BeginScene(rt.get()));
  EXPECT_NE(DrawBinding(), 0);
  device->Clear(0xFF00FF00);
  device->EndScene();
  EXPECT_EQ(DrawBinding(), 0);

  const plat::Image img = Frame();
  EXPECT_EQ(img.At(400, 300), 0xFF000000u) << std::hex << img.At(400, 300);
  EXPECT_EQ(img.At(50, 50) >> 24, 0xFFu);
  EXPECT_TRUE(RgbNear(img.At(50, 50), 0x800000));
  ASSERT_TRUE(device->Present());
  ASSERT_EQ(captured.size(), 1u);
  EXPECT_EQ(captured[0].argb, img.argb) << "the capture is the frame presented";
  if (Offscreen()) {
    EXPECT_TRUE(RgbNear(WindowPixel(50, 50), 0x800000));
  }

  // A depth buffer needs the back buffer's own framebuffer, even at the window's size.
  plat::gfx::PresentParams p = device->Params();
  p.depthBuffer = true;
  ASSERT_TRUE(device->Reset(p));
  ASSERT_TRUE(device->BeginScene(nullptr));
  EXPECT_NE(DrawBinding(), 0);
  device->Clear(0xFF000000, true);
  device->SetDepthTest(true);
  const auto near = Quad(0, 0, 10, 10, 0xFFFF0000, 0.1f), far = Quad(0, 0, 10, 10, 0xFF00FF00, 0.9f);
  device->SetBlendFlags(plat::gfx::kBlendAlphaBlend | plat::gfx::kBlendZWrite);
  device->DrawIndexedQuads(near.data(), 1);
  device->DrawIndexedQuads(far.data(), 1);
  device->EndScene();
  EXPECT_TRUE(RgbNear(Frame().At(5, 5), 0xFF0000));
  ASSERT_TRUE(device->Present());
  if (Offscreen()) {
    EXPECT_TRUE(RgbNear(WindowPixel(5, 5), 0xFF0000));
  }
}

TEST_F(DevicePresentTest, ThePathFollowsTheWindowsSizeAndKeepsThePicture) {
  ASSERT_NE(MakeDevice(400, 300), nullptr);  // 800 x 600 window: scaled by two
  ASSERT_TRUE(device->BeginScene(nullptr));
  EXPECT_NE(DrawBinding(), 0);
  device->Clear(0xFFFFFFFF);
  device->EndScene();
  ASSERT_TRUE(device->Present());
  if (Offscreen()) {
    EXPECT_TRUE(RgbNear(WindowPixel(400, 300), 0xFFFFFF));
  }
  device->Clear(0xFF0000FF);  // the back buffer only, not yet shown

  // The window shrinks to the back buffer: drawing moves into it, over what the back buffer held.
  window->PlaceWindowed(400, 300);
  ASSERT_TRUE(device->BeginScene(nullptr));
  EXPECT_EQ(DrawBinding(), 0);
  DrawQuad(0, 0, 200, 300, 0xFFFF0000, nullptr, 2);
  device->EndScene();
  plat::Image img = Frame();
  EXPECT_TRUE(RgbNear(img.At(100, 150), 0xFF0000));
  EXPECT_TRUE(RgbNear(img.At(300, 150), 0x0000FF)) << "kept from before the move";
  ASSERT_TRUE(device->Present());
  if (Offscreen()) {
    EXPECT_TRUE(RgbNear(WindowPixel(300, 150), 0x0000FF));
  }

  // It grows again: the back buffer has its own framebuffer, copied into the window scaled.
  window->PlaceWindowed(800, 600);
  ASSERT_TRUE(device->BeginScene(nullptr));
  EXPECT_NE(DrawBinding(), 0);
  device->Clear(0xFF00FF00);
  device->EndScene();
  ASSERT_TRUE(device->Present());
  EXPECT_TRUE(RgbNear(Frame().At(200, 150), 0x00FF00));
  if (Offscreen()) {
    EXPECT_TRUE(RgbNear(WindowPixel(10, 10), 0x00FF00));
    EXPECT_TRUE(RgbNear(WindowPixel(790, 590), 0x00FF00));
  }
}

}  // namespace
