#include "platform/viewport.h"

#include <gtest/gtest.h>

namespace {

struct FitCase {
  int bbW, bbH, winW, winH;
  int x, y, w, h;
};

TEST(Viewport, FitsUniformlyAndCentres) {
  const FitCase cases[] = {
      {800, 600, 800, 600, 0, 0, 800, 600},        // same size
      {800, 600, 1920, 1080, 240, 0, 1440, 1080},  // bars left and right
      {1024, 768, 1280, 1024, 0, 32, 1280, 960},   // bars top and bottom
      {1366, 768, 1920, 1080, 0, 0, 1920, 1079},   // nearly the same aspect
      {400, 300, 800, 600, 0, 0, 800, 600},        // exact doubling
      {1600, 1200, 800, 600, 0, 0, 800, 600},      // shrinking
      {0, 600, 640, 480, 0, 0, 640, 480},          // no back buffer: the whole window
      {800, 600, 0, 0, 0, 0, 0, 0},                // no window
  };
  for (const FitCase& c : cases) {
    const plat::ViewRect r = plat::FitBackBuffer(c.bbW, c.bbH, c.winW, c.winH);
    EXPECT_EQ(r.x, c.x) << c.bbW << "x" << c.bbH << " in " << c.winW << "x" << c.winH;
    EXPECT_EQ(r.y, c.y) << c.bbW << "x" << c.bbH << " in " << c.winW << "x" << c.winH;
    EXPECT_EQ(r.w, c.w) << c.bbW << "x" << c.bbH << " in " << c.winW << "x" << c.winH;
    EXPECT_EQ(r.h, c.h) << c.bbW << "x" << c.bbH << " in " << c.winW << "x" << c.winH;
  }
}

TEST(Viewport, WindowPixelsMapToTheBackBufferPixelDrawnThere) {
  const plat::ViewRect v = plat::FitBackBuffer(800, 600, 1920, 1080);  // scale 1.8, 240 px bars
  int bx = 0, by = 0;
  plat::WindowToBackBuffer(v, 800, 600, 240, 0, &bx, &by);
  EXPECT_EQ(bx, 0);
  EXPECT_EQ(by, 0);
  plat::WindowToBackBuffer(v, 800, 600, 240 + 1439, 1079, &bx, &by);
  EXPECT_EQ(bx, 799);
  EXPECT_EQ(by, 599);
  plat::WindowToBackBuffer(v, 800, 600, 960, 540, &bx, &by);
  EXPECT_EQ(bx, 400);
  EXPECT_EQ(by, 300);
  // The bars lie outside the picture, on the correct side.
  plat::WindowToBackBuffer(v, 800, 600, 0, 0, &bx, &by);
  EXPECT_LT(bx, 0);
  plat::WindowToBackBuffer(v, 800, 600, 1919, 0, &bx, &by);
  EXPECT_GE(bx, 800);
  // Exact doubling: two window pixels per back-buffer pixel.
  const plat::ViewRect d = plat::FitBackBuffer(400, 300, 800, 600);
  plat::WindowToBackBuffer(d, 400, 300, 1, 3, &bx, &by);
  EXPECT_EQ(bx, 0);
  EXPECT_EQ(by, 1);
}

TEST(Viewport, BackBufferToWindowAndBackIsTheSamePixel) {
  // Enlarging only: shrinking puts several back-buffer pixels on one window pixel.
  const int sizes[][4] = {{800, 600, 1920, 1080},
                          {1366, 768, 1920, 1080},
                          {640, 480, 1281, 961},
                          {1024, 768, 1024, 768},
                          {320, 200, 1280, 1024}};
  for (const auto& s : sizes) {
    const plat::ViewRect v = plat::FitBackBuffer(s[0], s[1], s[2], s[3]);
    for (int bx = 0; bx < s[0]; bx += 7) {
      const int by = (bx * 3) % s[1];
      int wx = 0, wy = 0, rx = 0, ry = 0;
      plat::BackBufferToWindow(v, s[0], s[1], bx, by, &wx, &wy);
      EXPECT_GE(wx, v.x);
      EXPECT_LT(wx, v.x + v.w);
      plat::WindowToBackBuffer(v, s[0], s[1], wx, wy, &rx, &ry);
      ASSERT_EQ(rx, bx) << s[0] << "x" << s[1] << " in " << s[2] << "x" << s[3];
      ASSERT_EQ(ry, by) << s[0] << "x" << s[1] << " in " << s[2] << "x" << s[3];
    }
  }
}

}  // namespace
