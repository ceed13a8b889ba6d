// The night sky: the stars of the file, the full table, one move per game-clock value, the stars'
// arcs, new stars and their drawing.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "town_fixture.h"

namespace mvtest {
namespace {

class Sky : public TownTest {
 protected:
  // Updates the sky as the frames of the game would: a new clock value each time.
  void Step(CSky& sky, double dt) {
    g_gameClock += dt;
    sky.Update(dt);
  }
};

TEST_F(Sky, StarsOfTheFileWithDefaultsAndExpiredOnesFreed) {
  qor.files[CSky::kStarsFile] =
      "<star Timer=\"30\" Radius=\"500\" Angle=\"0.3\" Scale=\"0.5\" MaxAlpha=\"0.8\"/>"
      "<star/>"
      "<stars Timer=\"1\"/>"
      "<star Timer=\"251\" Radius=\"600\"/>"
      "<star Timer=\"nan\" Radius=\"inf\" Scale=\"x\"/>";
  CSky sky;
  sky.Load();
  EXPECT_TRUE(sky.Moving());
  const CSkyStar* a = sky.Star(0);
  ASSERT_NE(a, nullptr);
  EXPECT_NEAR(a->Timer, 30 + 1.0 / 60, 1e-9);  // moved once by the load
  EXPECT_EQ(a->Alpha, 1);
  EXPECT_NEAR(std::hypot(a->x - 683, a->y - 900), 500, 1e-6);
  EXPECT_EQ(a->Scale, 0.5);
  EXPECT_EQ(a->MaxAlpha, 0.8);
  for (int slot : {1, 3}) {
    const CSkyStar* d = sky.Star(slot);
    ASSERT_NE(d, nullptr) << slot;
    EXPECT_EQ(d->Scale, 1) << slot;
    EXPECT_EQ(d->Radius, 0) << slot;
    EXPECT_EQ(d->MaxAlpha, 0) << slot;
  }
  // The first new star came before the expired one was freed.
  EXPECT_EQ(sky.Star(2), nullptr);
  const CSkyStar* fresh = sky.Star(4);
  ASSERT_NE(fresh, nullptr);
  EXPECT_NEAR(fresh->Timer, 1.0 / 60, 1e-9);
  EXPECT_GE(fresh->Radius, 380);
  EXPECT_EQ(sky.StarCount(), 4);
}

TEST_F(Sky, AFullTableDropsNewStarsAndKeepsTheOldOnes) {
  std::string xml;
  for (int i = 0; i < CSky::kMaxStars + 100; ++i)
    xml += "<star Timer=\"10\" Radius=\"" + std::to_string(400 + i) + "\"/>";
  qor.files[CSky::kStarsFile] = xml;
  CSky sky;
  sky.Load();
  for (int i = 0; i < 120; ++i) Step(sky, 0.05);  // about a dozen new stars are due
  EXPECT_GT(sky.NextSpawn(), 5);
  EXPECT_EQ(sky.StarCount(), CSky::kMaxStars);
  for (int i = 0; i < CSky::kMaxStars; ++i) EXPECT_EQ(sky.Star(i)->Radius, 400 + i) << i;
  EXPECT_FALSE(sky.AddStar(CSkyStar{}));
}

TEST_F(Sky, MovesOncePerGameClockValue) {
  CSky sky;
  sky.Load();
  ASSERT_TRUE(sky.AddStar(CSkyStar{}));
  const double timer = sky.Star(1)->Timer;
  sky.Update(0.5);  // the second host, in the same frame
  EXPECT_EQ(sky.Star(1)->Timer, timer);
  g_gameClock += 0.5;
  sky.Update(0.5);
  sky.Update(0.5);
  EXPECT_EQ(sky.Star(1)->Timer, timer + 0.5);
}

TEST_F(Sky, AStarRisesClockwiseOverAQuarterCircleAndSets) {
  CSky sky;
  CSkyStar s;
  s.Radius = 500;
  s.MaxAlpha = 1;
  ASSERT_TRUE(sky.AddStar(s));
  sky.Load();  // Timer 1/60
  const double firstX = sky.Star(0)->x;
  double lastX = -1e9;
  for (double t = 1.0 / 60; t < 249; t += 1.0) {
    const CSkyStar& star = *sky.Star(0);
    EXPECT_NEAR(star.Alpha, std::min(star.Timer / 3, 1.0), 1e-9);
    EXPECT_NEAR(std::hypot(star.x - 683, star.y - 900), 500, 1e-6);
    EXPECT_GT(star.x, lastX);
    lastX = star.x;
    Step(sky, 1.0);
  }
  // From 140 degrees to 50: up on the left, down on the right.
  EXPECT_NEAR(sky.Star(0)->TrackAngle, (140 - 90 * sky.Star(0)->Timer / 250) * M_PI / 180, 1e-9);
  EXPECT_NEAR(firstX, 683 + std::cos(140 * M_PI / 180) * 500, 1);
  EXPECT_NEAR(lastX, 683 + std::cos(51 * M_PI / 180) * 500, 3);
  Step(sky, 1.5);
  EXPECT_EQ(sky.Star(0), nullptr);  // past 250 s
}

TEST_F(Sky, NewStarsEveryHalfSecondWithinTheirRanges) {
  CSky sky;
  sky.Load();
  for (int i = 0; i < 60 * 60; ++i) Step(sky, 1.0 / 60);  // a minute
  EXPECT_GE(sky.StarCount(), 100);
  EXPECT_LE(sky.StarCount(), 151);
  for (int i = 0; i < CSky::kMaxStars; ++i) {
    const CSkyStar* s = sky.Star(i);
    if (!s) continue;
    EXPECT_TRUE(s->Radius >= 380 && s->Radius <= 1130) << s->Radius;
    EXPECT_TRUE(s->Scale >= 0.15 && s->Scale <= 0.4) << s->Scale;
    EXPECT_TRUE(s->MaxAlpha >= 0.1 && s->MaxAlpha <= 1.0) << s->MaxAlpha;
    EXPECT_TRUE(s->Angle >= 0 && s->Angle <= 2 * M_PI) << s->Angle;
  }
  // A step far too long or no number at all cannot stall the sky.
  for (double dt : {1e9, std::nan(""), -1.0}) {
    Step(sky, 1);
    sky.Update(dt);
    EXPECT_TRUE(std::isfinite(sky.SpawnClock()));
    EXPECT_GE(sky.NextSpawn(), sky.SpawnClock() - 1);
  }
}

TEST_F(Sky, DrawsTheVisibleStarsAtTheirPlaceWithTheHostsAlpha) {
  CSky sky;
  sky.Load();
  for (int i = 0; i < CSky::kMaxStars; ++i) sky.AddStar(CSkyStar{});  // fill the table: no new stars
  Step(sky, 0);
  // Keep one visible star and two that are not drawn: off the box, and not yet faded in.
  for (int i = 0; i < CSky::kMaxStars; ++i) {
    CSkyStar& s = const_cast<CSkyStar&>(*sky.Star(i));
    s.x = i == 1 ? 1500 : 300;
    s.y = 200;
    s.MaxAlpha = 0.8;
    s.Alpha = i < 2 ? 1 : 0;
  }
  qor.quads.clear();
  sky.Render(0, 0, 0.5, 1, 0);
  ASSERT_EQ(qor.quads.size(), 1u);
  const QorQuad& q = qor.quads[0];
  EXPECT_EQ(q.v[0].col >> 24, static_cast<uint32_t>(0.4 * 255 + 0.5));
  double cx = 0, cy = 0;
  for (const QorVertex& v : q.v) {
    cx += v.x / 4;
    cy += v.y / 4;
  }
  // The 16-pixel dot at its place and scale.
  EXPECT_NEAR(cx, 300 + 8 * sky.Star(0)->Scale, 0.01);
  EXPECT_NEAR(cy, 200 + 8 * sky.Star(0)->Scale, 0.01);
  qor.quads.clear();
  sky.Render(0, 0, 0, 1, 0);
  EXPECT_TRUE(qor.quads.empty());
}

}  // namespace
}  // namespace mvtest
