// Scene, sparks and beams of the picture-set test screen move between two frames, and only they (and
// the screen's own animated pictures) do.
#include <gtest/gtest.h>

#include <cstdio>
#include <vector>

#include "app/headless_runner.h"
#include "support/png_file.h"

namespace {

struct Rect {
  int x0, y0, x1, y1;
  // The right and bottom edges are outside: x1 and y1 are one past the last pixel.
  bool Holds(int x, int y) const { return x >= x0 && x < x1 && y >= y0 && y < y1; }
};

using mvtest::ReadPng;

TEST(Effects, OnlyTheAnimatedPartsOfTheTestScreenChange) {
  HeadlessOptions o;
  o.frames = 61;
  o.desktopW = 1366;  // the back buffer is the logical screen: pixels are logical coordinates
  o.desktopH = 768;
  o.picturesSet = true;
  const std::string a = testing::TempDir() + "effects_50.png", b = testing::TempDir() + "effects_60.png";
  o.screenshots = {{50, a}, {60, b}};
  HeadlessResult r = RunHeadless(o);
  ASSERT_FALSE(r.failed) << SummaryLine(r);
  plat::image::DecodedImage ia, ib;
  ASSERT_TRUE(ReadPng(a, &ia));
  ASSERT_TRUE(ReadPng(b, &ib));
  ASSERT_EQ(ia.w, 1366);
  ASSERT_EQ(ib.w, 1366);

  // The second and third rectangles overlap from x 900 to 940, so a changed pixel there counts for
  // both the sparks and the beams.
  const Rect effects[] = {{620, 320, 800, 448}, {700, 570, 940, 745}, {900, 570, 1080, 750}};
  // Changes here are allowed but not required; these rectangles just keep them out of
  // changedElsewhere.
  const Rect animated[] = {{1030, 155, 1175, 270}, {1225, 170, 1320, 255}, {815, 290, 1340, 340},
                           {815, 170, 975, 255}};
  int changedInEffect[3] = {0, 0, 0}, changedElsewhere = 0;
  for (int y = 0; y < ia.h; ++y) {
    for (int x = 0; x < ia.w; ++x) {
      // Four bytes a pixel, row by row. The same index is used in both pictures, which therefore
      // need the same width.
      size_t i = (static_cast<size_t>(y) * ia.w + x) * 4;
      bool differs = false;
      // The fourth byte is left out, and a difference of up to 8 in a channel does not count as a
      // change.
      for (int c = 0; c < 3; ++c) differs |= std::abs(ia.bytes[i + c] - ib.bytes[i + c]) > 8;
      if (!differs) continue;
      bool inEffect = false;
      for (int e = 0; e < 3; ++e)
        if (effects[e].Holds(x, y)) {
          ++changedInEffect[e];
          inEffect = true;
        }
      bool inAnimated = false;
      for (const Rect& an : animated) inAnimated |= an.Holds(x, y);
      if (!inEffect && !inAnimated) ++changedElsewhere;
    }
  }
  EXPECT_GT(changedInEffect[0], 50) << "the scene";
  EXPECT_GT(changedInEffect[1], 50) << "the sparks";
  EXPECT_GT(changedInEffect[2], 50) << "the beams";
  EXPECT_EQ(changedElsewhere, 0);
}

}  // namespace
