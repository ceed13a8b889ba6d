/*
 * Checks the device's frame cycle: clear, read back, present into the window, count frames, reset
 * and failed creation. Pixels are compared either through ReadBackBuffer, which gives the back
 * buffer opaque and top row first, or by reading the window's framebuffer directly with GL. The GL
 * functions are looked up through SDL, which needs a current context, so those lookups come after
 * MakeDevice.
 */
#include "platform/gfx/device.h"

#include <SDL.h>
#include <SDL_opengl.h>
#include <gtest/gtest.h>

#include "platform_fixture.h"

namespace {

// Holds a device of its own and sets no transforms, since these tests clear but draw no quads.
class DeviceTest : public HeadlessPlatform {
 protected:
  void TearDown() override {
    // Released before the base class's teardown, as the device was created from *window.
    device.reset();
    HeadlessPlatform::TearDown();
  }
  plat::gfx::Device* MakeDevice(int w, int h, bool depth = false) {
    // A window that is already open is reused, which lets the creation test put a second device on
    // the window where the first one failed.
    if (!window) OpenWindow(800, 600);
    plat::gfx::PresentParams p;
    p.backBufferW = w;
    p.backBufferH = h;
    p.depthBuffer = depth;
    std::string error;
    device = plat::gfx::Device::Create(*window, p, &error);
    // Records the reason for a failure; the null returned afterwards lets the caller's ASSERT_NE
    // stop the test.
    EXPECT_NE(device, nullptr) << error;
    return device.get();
  }
  static bool AllPixels(const plat::Image& img, uint32_t argb) {
    for (uint32_t p : img.argb)
      if (p != argb) return false;
    // An image without pixels counts as a mismatch, or a read-back that delivered nothing would
    // pass.
    return !img.argb.empty();
  }
  std::unique_ptr<plat::gfx::Device> device;
};

TEST_F(DeviceTest, ClearsTheBackBufferAndReadsItBack) {
  ASSERT_NE(MakeDevice(320, 200), nullptr);
  int w = 0, h = 0;
  // With a device in place the window reports the back buffer's size and not its own 800 x 600.
  window->BackBufferSize(&w, &h);
  EXPECT_EQ(w, 320);
  EXPECT_EQ(h, 200);
  device->Clear(0x80336699);
  plat::Image img;
  ASSERT_TRUE(device->ReadBackBuffer(&img));
  EXPECT_EQ(img.w, 320);
  EXPECT_EQ(img.h, 200);
  // Read back as a screen shows it: the colour, opaque.
  EXPECT_TRUE(AllPixels(img, 0xFF336699)) << std::hex << img.At(0, 0);
}

TEST_F(DeviceTest, ReadBackRowsAreTopDown) {
  ASSERT_NE(MakeDevice(64, 32), nullptr);
  device->Clear(0xFFFF0000);
  // Paint the top eight rows blue straight through GL (row 0 of GL is the bottom).
  auto scissor =
      reinterpret_cast<void (*)(GLint, GLint, GLsizei, GLsizei)>(SDL_GL_GetProcAddress("glScissor"));
  auto enable = reinterpret_cast<void (*)(GLenum)>(SDL_GL_GetProcAddress("glEnable"));
  auto disable = reinterpret_cast<void (*)(GLenum)>(SDL_GL_GetProcAddress("glDisable"));
  auto clearColor =
      reinterpret_cast<void (*)(GLfloat, GLfloat, GLfloat, GLfloat)>(SDL_GL_GetProcAddress("glClearColor"));
  auto clear = reinterpret_cast<void (*)(GLbitfield)>(SDL_GL_GetProcAddress("glClear"));
  // glClear obeys the scissor box, so it can paint a strip without any drawing. It goes to
  // whichever framebuffer is bound, so this relies on the device leaving the back buffer bound
  // after Clear.
  enable(GL_SCISSOR_TEST);
  // GL rows 24..31 of 32 are rows 0..7 counted from the top.
  scissor(0, 24, 64, 8);
  clearColor(0, 0, 1, 1);
  clear(GL_COLOR_BUFFER_BIT);
  disable(GL_SCISSOR_TEST);
  plat::Image img;
  ASSERT_TRUE(device->ReadBackBuffer(&img));
  EXPECT_EQ(img.At(5, 0), 0xFF0000FFu);
  // Rows 7 and 8 lie on either side of the colour edge, so a shift by one row would show.
  EXPECT_EQ(img.At(5, 7), 0xFF0000FFu);
  EXPECT_EQ(img.At(5, 8), 0xFFFF0000u);
  EXPECT_EQ(img.At(63, 31), 0xFFFF0000u);
}

TEST_F(DeviceTest, PresentScalesTheBackBufferIntoTheWindowBetweenBlackBars) {
  // A 2:1 back buffer in an 800 x 600 window: 800 x 400 at rows 100..499, the upper half blue.
  ASSERT_NE(MakeDevice(400, 200), nullptr);
  device->Clear(0xFFFF0000);
  auto fn = [](const char* name) { return SDL_GL_GetProcAddress(name); };
  auto scissor = reinterpret_cast<void (*)(GLint, GLint, GLsizei, GLsizei)>(fn("glScissor"));
  auto enable = reinterpret_cast<void (*)(GLenum)>(fn("glEnable"));
  auto disable = reinterpret_cast<void (*)(GLenum)>(fn("glDisable"));
  auto clearColor = reinterpret_cast<void (*)(GLfloat, GLfloat, GLfloat, GLfloat)>(fn("glClearColor"));
  auto clear = reinterpret_cast<void (*)(GLbitfield)>(fn("glClear"));
  auto bind = reinterpret_cast<void (*)(GLenum, GLuint)>(fn("glBindFramebuffer"));
  auto readBuffer = reinterpret_cast<void (*)(GLenum)>(fn("glReadBuffer"));
  auto readPixels =
      reinterpret_cast<void (*)(GLint, GLint, GLsizei, GLsizei, GLenum, GLenum, void*)>(fn("glReadPixels"));
  enable(GL_SCISSOR_TEST);
  // GL rows 100..199 are the upper half of the 200-row back buffer. Scaled by two and moved below
  // the bar, they become window rows 100..299 from the top.
  scissor(0, 100, 400, 100);
  clearColor(0, 0, 1, 1);
  clear(GL_COLOR_BUFFER_BIT);
  disable(GL_SCISSOR_TEST);
  // Whatever the window held around the picture (a window's back buffer after a swap) is cleared.
  bind(GL_DRAW_FRAMEBUFFER, 0);
  // White, so that bars left uncleared by Present could not pass for black.
  clearColor(1, 1, 1, 1);
  clear(GL_COLOR_BUFFER_BIT);
  // Called with the window's framebuffer still bound by hand, so Present also has to cope with a
  // binding it did not make.
  ASSERT_TRUE(device->Present());

  // The offscreen driver keeps the window's picture after the swap, so it can be read.
  if (!Offscreen()) GTEST_SKIP() << "the window's pixels are only readable offscreen";
  std::vector<uint32_t> px(800 * 600);
  bind(GL_READ_FRAMEBUFFER, 0);
  readBuffer(GL_BACK);
  // BGRA with the reversed packed type gives each pixel as 0xAARRGGBB, the form of the expected
  // values, whatever the byte order.
  readPixels(0, 0, 800, 600, GL_BGRA, GL_UNSIGNED_INT_8_8_8_8_REV, px.data());
  // glReadPixels stores the bottom row first, so rows are mirrored: yFromTop = 50 is found in row
  // 549.
  auto at = [&](int x, int yFromTop) { return px[static_cast<size_t>(599 - yFromTop) * 800 + x]; };
  EXPECT_EQ(at(400, 50), 0xFF000000u);   // bar above
  // x = 10 here and x = 790 below are near the side edges, which also shows that the picture fills
  // the width with no bars beside it.
  EXPECT_EQ(at(10, 120), 0xFF0000FFu);   // upper half of the picture
  EXPECT_EQ(at(790, 480), 0xFFFF0000u);  // lower half
  EXPECT_EQ(at(400, 550), 0xFF000000u);  // bar below
}

TEST_F(DeviceTest, PresentCountsFramesAndHandsChosenOnesToTheConfiguration) {
  std::vector<uint64_t> captured, after;
  uint32_t capturedPixel = 0;
  // Frames count from 1, so this picks the second of three and onPresent must run just once.
  config.wantFrame = [](uint64_t frame) { return frame == 2; };
  config.onPresent = [&](const plat::Image& img, uint64_t frame) {
    captured.push_back(frame);
    capturedPixel = img.At(img.w - 1, img.h - 1);
  };
  config.afterPresent = [&](uint64_t frame) { after.push_back(frame); };
  Start();
  ASSERT_NE(MakeDevice(160, 120), nullptr);
  const uint32_t before = clock.Peek();
  for (int i = 0; i < 3; ++i) {
    // The blue byte carries the frame's number: i = 1 gives 0xFF000002 in frame 2, so the captured
    // pixel tells which frame was handed over.
    device->Clear(0xFF000000u | static_cast<uint32_t>(i + 1));
    ASSERT_TRUE(device->Present());
  }
  EXPECT_EQ(device->PresentCount(), 3u);
  EXPECT_EQ(captured, std::vector<uint64_t>{2});
  EXPECT_EQ(capturedPixel, 0xFF000002u);
  // afterPresent runs for every frame, captured or not.
  EXPECT_EQ(after, (std::vector<uint64_t>{1, 2, 3}));
  // A manual clock is never slept on to pace frames.
  EXPECT_EQ(clock.Peek(), before);
}

TEST_F(DeviceTest, ResetRebuildsTheBackBufferAndKeepsTheOldOneOnFailure) {
  ASSERT_NE(MakeDevice(320, 200), nullptr);
  plat::gfx::PresentParams p;
  p.backBufferW = 1366;
  p.backBufferH = 768;
  p.depthBuffer = true;
  ASSERT_TRUE(device->Reset(p));
  EXPECT_EQ(device->Params().backBufferW, 1366);
  int w = 0, h = 0;
  window->BackBufferSize(&w, &h);
  EXPECT_EQ(w, 1366);
  EXPECT_EQ(h, 768);
  device->Clear(0xFF00FF00);
  ASSERT_TRUE(device->Present());
  plat::Image img;
  ASSERT_TRUE(device->ReadBackBuffer(&img));
  EXPECT_EQ(img.w, 1366);
  EXPECT_TRUE(AllPixels(img, 0xFF00FF00));

  // A zero width, a negative height and a width of 1048576. The depth flag is the one that worked
  // above, so only the size can be the cause of the refusal.
  for (auto [bw, bh] : {std::pair{0, 600}, std::pair{800, -1}, std::pair{1 << 20, 16}}) {
    p.backBufferW = bw;
    p.backBufferH = bh;
    EXPECT_FALSE(device->Reset(p)) << bw << "x" << bh;
  }
  // A refused Reset has to leave the parameters, the read-back size and the size known to the
  // window as they were.
  EXPECT_EQ(device->Params().backBufferW, 1366);
  ASSERT_TRUE(device->ReadBackBuffer(&img));
  EXPECT_EQ(img.w, 1366);
  window->BackBufferSize(&w, &h);
  EXPECT_EQ(w, 1366);
}

TEST_F(DeviceTest, CreateFailsCleanlyOnAnImpossibleBackBuffer) {
  OpenWindow();
  plat::gfx::PresentParams p;
  // Only the width is made invalid; the other fields keep their defaults.
  p.backBufferW = 0;
  std::string error;
  EXPECT_EQ(plat::gfx::Device::Create(*window, p, &error), nullptr);
  EXPECT_FALSE(error.empty());
  // The window can still take a working device afterwards.
  EXPECT_NE(MakeDevice(100, 100), nullptr);
}

}  // namespace
