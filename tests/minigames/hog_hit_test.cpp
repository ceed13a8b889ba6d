// Where a click finds a hidden object: the box around its picture, and the 21 sample points on the
// locked texels, within the picture and the locked surface.
#include "minigames/hog/hog_hit.h"

#include <gtest/gtest.h>

#include <vector>

#include "hog_fixture.h"

namespace mvtest {
namespace {

TEST(HogHit, TheBoxReachesFivePixelsAroundThePicture) {
  struct Case {
    double x, y;
    bool near;
  } cases[] = {{95, 200, true},  {94.9, 200, false}, {169, 200, true}, {169.1, 200, false},
               {130, 195, true}, {130, 269, true},   {130, 270, false}};
  for (const Case& c : cases) EXPECT_EQ(HogNear(100, 200, 64, 64, c.x, c.y), c.near) << c.x << "," << c.y;
  EXPECT_FALSE(HogNear(2147483600, 0, 64, 64, -2147483000.0, 0));  // corners far out do not wrap
}

TEST(HogHit, SamplesStayInsideThePictureAndTheLockedSurface) {
  // A 16 x 8 picture as a region at (8, 4) of a 32 x 16 surface; only its texel (0, 0) is opaque, and
  // the texels around the region are opaque too, so a sample outside the region would show.
  std::vector<uint32_t> texels(32 * 16, 0xFF000000u);
  for (int y = 4; y < 12; ++y)
    for (int x = 8; x < 24; ++x) texels[static_cast<size_t>(y) * 32 + x] = 0;
  texels[4 * 32 + 8] = 0x01000000u;  // the least alpha still counts
  HogTexels t{texels.data(), 32, 16, 8, 4};
  EXPECT_TRUE(HogSampleHit(t, 100, 100, 16, 8, 100, 100, false));
  EXPECT_TRUE(HogSampleHit(t, 100, 100, 16, 8, 110, 100, false));  // reached by (-10, 0)
  EXPECT_FALSE(HogSampleHit(t, 100, 100, 16, 8, 111, 100, false));
  EXPECT_FALSE(HogSampleHit(t, 100, 100, 16, 8, 95, 95, false));  // every point out of the picture
  // A clear point inside ends the sampling once the click has found another object.
  EXPECT_FALSE(HogSampleHit(t, 100, 100, 16, 8, 105, 100, true));
  // A picture wider than the surface reads nothing beyond the surface's rows.
  std::vector<uint32_t> small(4 * 4, 0);
  HogTexels s{small.data(), 4, 4, 0, 0};
  EXPECT_FALSE(HogSampleHit(s, 0, 0, 4000, 4000, 20, 20, false));
  EXPECT_FALSE(HogSampleHit(HogTexels{}, 0, 0, 4, 4, 1, 1, false));
}

TEST_F(HogTest, AClickFindsAnObjectOnlyOnItsOpaqueTexels) {
  struct Case {
    const char* what;
    double x, y;
    std::vector<int> found;
    int misses;
  } cases[] = {
      {"the centre", 52, 132, {0}, 0},
      {"a transparent corner", 21, 101, {}, 1},
      {"five pixels left of the picture", 15, 132, {0}, 0},
      {"six pixels left: out of reach", 14, 132, {}, 1},
      {"two overlapping objects", 362, 132, {3, 4}, 0},
      {"the hint-button area", 1200, 740, {}, 0},
      {"on the area's edge", 1150, 740, {}, 1},
  };
  for (const Case& c : cases) {
    CHog& g = Open();
    Frame();
    PassTutorial();
    const int findsBefore = g.Played(FindingSound::Find);
    g.OnMouseDown(c.x, c.y);
    std::vector<int> found;
    for (int i = 0; i < g.Count(); ++i)
      if (i != CHog::kTutorialItem && g.Slot(i).state == 2) found.push_back(i);
    EXPECT_EQ(found, c.found) << c.what;
    EXPECT_EQ(g.Played(FindingSound::Find) - findsBefore, static_cast<int>(c.found.size())) << c.what;
    EXPECT_EQ(g.Played(FindingSound::Miss), c.misses) << c.what;
    EXPECT_EQ(engine.locks, engine.unlocks) << c.what;
  }
}

TEST_F(HogTest, TheSurfaceWidthIsTheRowPitchAndAFailedLockEndsTheClickSilently) {
  CHog& g = Open(2);  // 40-px pictures on 64-texel rows
  Frame();
  g.OnMouseDown(235, 220);  // on the bar: a pitch of 40 would read clear texels
  EXPECT_EQ(g.Slot(0).state, 2);
  engine.failLocks = true;
  g.OnMouseDown(635, 320);
  EXPECT_EQ(g.Slot(1).state, 1);
  EXPECT_EQ(g.Played(FindingSound::Miss), 0);
}

}  // namespace
}  // namespace mvtest
