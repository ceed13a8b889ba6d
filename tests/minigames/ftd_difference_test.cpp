// Where a record can be clicked: strictly inside its patch on either half, and only when it can be
// found at all.
#include "minigames/ftd/ftd_difference.h"

#include <gtest/gtest.h>

#include <climits>

namespace {

FtdDifference At(int xh, int yh, int w, int h) {
  FtdDifference d;
  d.xh = xh;
  d.yh = yh;
  d.w = w;
  d.h = h;
  return d;
}

TEST(FtdDifference, AClickHitsOnlyStrictlyInsideThePatchOnEitherHalf) {
  const FtdDifference d = At(100, 120, 64, 48);
  struct Case {
    double x, y;
    bool hit;
  } cases[] = {
      {132, 144, true},
      {100.5, 120.5, true},
      {163.9, 167.9, true},  // inside, left half
      {100, 144, false},
      {164, 144, false},
      {132, 120, false},
      {132, 168, false},  // edges
      {99, 144, false},
      {132, 200, false},
      {683 + 132, 144, true},
      {683 + 100, 144, false},
      {683 + 164, 144, false},  // the right half
      {683 + 100.01, 120.01, true},
  };
  for (const Case& c : cases) EXPECT_EQ(FtdHits(d, c.x, c.y), c.hit) << c.x << "," << c.y;
  // A patch that reaches over the middle is found on both sides of it.
  const FtdDifference wide = At(660, 10, 40, 40);
  EXPECT_TRUE(FtdHits(wide, 683, 30));
  EXPECT_TRUE(FtdHits(wide, 683 + 683, 30));
  // Corners far out do not wrap around.
  EXPECT_FALSE(FtdHits(At(INT_MAX - 10, 0, 64, 64), -100, 30));
}

TEST(FtdDifference, ARecordWithoutSizeOrOffTheScreenCannotBeFound) {
  struct Case {
    FtdDifference d;
    bool findable;
  } cases[] = {
      {At(100, 120, 64, 48), true},      {At(100, 120, 0, 48), false},
      {At(100, 120, 64, 0), false},      {At(-63, 0, 64, 64), true},
      {At(-64 - 683, 0, 64, 64), false},                                // left of both halves
      {At(700, 0, 64, 64), true},        {At(1366, 0, 64, 64), false},  // right of the screen
      {At(10, 767, 64, 64), true},       {At(10, 768, 64, 64), false},
      {At(10, -64, 64, 64), false},      {At(INT_MAX, INT_MAX, 64, 64), false},
      {At(INT_MIN, 0, 64, 64), false},
  };
  for (const Case& c : cases)
    EXPECT_EQ(FtdFindable(c.d), c.findable) << c.d.xh << "," << c.d.yh << " " << c.d.w << "x" << c.d.h;
}

}  // namespace
