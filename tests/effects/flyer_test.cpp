/*
 * Checks the flights of CSplineFlyer in two halves: the builders that lay a four-point curve
 * between two places, and the update profiles that move the flyer along it. The builders are
 * compared with control points worked out by hand from scripted engine draws or a reseeded
 * std::rand. The profiles are run frame by frame until done is set, with speed and distance
 * checked around every step. Screen y grows downwards while angles are counter-clockwise with y
 * up, so expected points subtract the sine.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <numbers>

#include "effects/flyer_fake_qor.h"
#include "effects/spline_flyer.h"

namespace {

constexpr double kPi = std::numbers::pi;
constexpr double kFrame = 1.0 / 60;

// The order of the members matters: qor installs itself as g_qor before the flyer is constructed
// and, being destroyed last, stays installed until the flyer is gone.
class FlyerTest : public ::testing::Test {
 protected:
  mvtest::EffectsQor qor;
  CSplineFlyer flyer;
};

TEST_F(FlyerTest, ArcHandlesBendAcrossTheLongerSpan) {
  // Both inner control points sit on the middle of the line between the ends, pushed along the
  // axis with the shorter span. The sign follows the travel on that same axis, and no travel
  // counts as negative.
  struct Case {
    double x1, y1, x2, y2;
    bool wide;
    double hx, hy;  // expected P1 = P2
  };
  const Case cases[] = {
      {100, 100, 200, 500, false, 150 + 100, 300},  // mostly vertical, going right: +x by 0.25 x 400
      {200, 100, 100, 500, false, 150 - 100, 300},  // going left: -x
      {100, 100, 100, 500, false, 100 - 100, 300},  // straight down: x2 > x1 is false
      {100, 100, 500, 200, false, 300, 150 + 100},  // mostly horizontal, going down: +y
      {100, 200, 500, 100, true, 300, 150 - 200},   // going up, wide: -y by 0.5 x 400
  };
  for (const Case& c : cases) {
    if (c.wide)
      flyer.BuildWideArc(c.x1, c.y1, c.x2, c.y2);
    else
      flyer.BuildArc(c.x1, c.y1, c.x2, c.y2);
    ASSERT_EQ(flyer.path.controlPoints.size(), 4u);
    for (int i : {1, 2}) {
      EXPECT_FLOAT_EQ(flyer.path.controlPoints[i].x, c.hx) << c.x1 << "," << c.y1 << " " << i;
      EXPECT_FLOAT_EQ(flyer.path.controlPoints[i].y, c.hy) << c.x1 << "," << c.y1 << " " << i;
    }
    EXPECT_FLOAT_EQ(flyer.path.controlPoints[3].x, c.x2);
    // The length must be the last entry of the path's own distance table, or a flyer at full
    // distance would not stand on the end point.
    EXPECT_DOUBLE_EQ(flyer.length, flyer.path.samples.back().s);
    EXPECT_EQ(flyer.distance, 0);
    EXPECT_EQ(flyer.x, c.x1);
    EXPECT_EQ(flyer.startY, c.y1);
  }
}

TEST_F(FlyerTest, BuildersDrawSpeedAndAccelFromTheEngine) {
  struct Case {
    void (CSplineFlyer::*build)(double, double, double, double);
    double speedMin, speedMax, accelMin, accelMax;
    int ints;  // Random_Int draws before them
  };
  const Case cases[] = {
      {&CSplineFlyer::BuildArc, 320, 350, 400, 500, 0},
      {&CSplineFlyer::BuildWideArc, 320, 350, 400, 500, 0},
      {&CSplineFlyer::BuildRandomArc, 50, 80, 600, 800, 1},
  };
  for (const Case& c : cases) {
    qor.draws.clear();
    // BuildArc turns these into a speed of 320 + 0.25 x 30 = 327.5 and an acceleration of 400 +
    // 0.75 x 100 = 475. Swapped draws would show up as wrong ranges and wrong values.
    qor.fractions = {0.25, 0.75};
    (flyer.*c.build)(100, 100, 600, 300);
    // An exact count, because one extra draw would shift every scripted value after it.
    ASSERT_EQ(qor.draws.size(), static_cast<size_t>(c.ints + 2));
    if (c.ints) {
      EXPECT_EQ(qor.draws[0].kind, 'i');
    }
    const auto& s = qor.draws[c.ints];
    const auto& a = qor.draws[c.ints + 1];
    EXPECT_EQ(s.kind, 'f');
    EXPECT_EQ(s.min, c.speedMin);
    EXPECT_EQ(s.max, c.speedMax);
    EXPECT_EQ(a.min, c.accelMin);
    EXPECT_EQ(a.max, c.accelMax);
    EXPECT_NEAR(flyer.speed, c.speedMin + 0.25 * (c.speedMax - c.speedMin), 1e-4);
    EXPECT_NEAR(flyer.accel, c.accelMin + 0.75 * (c.accelMax - c.accelMin), 1e-3);
  }
}

// The random arc's angles and radii come from the C library's generator, in the order b1, b2, r1, r2, and
// its side from the engine.
TEST_F(FlyerTest, RandomArcDrawsAnglesThenRadii) {
  for (int side : {0, 1}) {
    // The generator is seeded twice with the same number: first to learn the four values, then so
    // that the builder draws them again.
    std::srand(1234);
    double f[4];
    for (double& v : f) v = (std::rand() & 1023) / 1023.0;
    std::srand(1234);
    qor.ints = {side};
    flyer.BuildRandomArc(100, 400, 700, 300);  // mostly horizontal, span 600
    // Each angle draw covers 0 to 60 degrees, and the side shifts it. Side 1 puts the first handle
    // at 60 to 120 degrees and the second at -60 to 0; side 0 does the reverse. The radii run from
    // 0.3 to 1 of the span, here 180 to 600.
    const double b1 = f[0] * kPi / 3, b2 = f[1] * kPi / 3;
    const double r1 = (f[2] * 0.7 + 0.3) * 600, r2 = (f[3] * 0.7 + 0.3) * 600;
    const double a1 = side ? b1 + kPi / 3 : b1 - kPi / 3;
    const double a2 = side ? b2 - kPi / 3 : b2 + kPi / 3;
    const auto& p = flyer.path.controlPoints;
    EXPECT_NEAR(p[1].x, 100 + r1 * std::cos(a1), 1e-3) << side;
    EXPECT_NEAR(p[1].y, 400 - r1 * std::sin(a1), 1e-3) << side;
    EXPECT_NEAR(p[2].x, 700 + r2 * std::cos(a2), 1e-3) << side;
    EXPECT_NEAR(p[2].y, 300 - r2 * std::sin(a2), 1e-3) << side;
  }
}

// The end handle points from the end back into the screen, towards (820, 384), in every quarter.
TEST_F(FlyerTest, ScreenArcBendsByTheEndPointsQuarter) {
  struct Case {
    double x2, y2;
    double a2;  // of q = pi/2 x 0.4
  };
  const double q = kPi / 2 * 0.4;
  const Case cases[] = {
      {1200, 600, kPi - q},  // right, lower
      {1200, 100, kPi + q},  // right, upper
      {300, 600, q},         // left, lower
      {300, 100, -q},        // left, upper
      {820, 384, kPi - q},   // the centre counts as right and lower
  };
  for (const Case& c : cases) {
    qor.draws.clear();
    // Used in order: 0.3 of a half turn for the start angle, 0.4 of a quarter turn for the end
    // angle, then the middle of the last two ranges.
    qor.fractions = {0.3, 0.4, 0.5, 0.5};
    flyer.BuildScreenArc(700, 400, c.x2, c.y2);
    ASSERT_EQ(qor.draws.size(), 5u);
    EXPECT_EQ(qor.draws[0].kind, 'i');  // drawn and not used
    EXPECT_NEAR(qor.draws[1].max, kPi, 1e-6);
    EXPECT_NEAR(qor.draws[2].max, kPi / 2, 1e-6);
    EXPECT_EQ(qor.draws[3].min, 60);
    EXPECT_EQ(qor.draws[4].min, 500);
    // A fifth of the two spans together. For the end (1200, 600) that is (200 + 500) / 5 = 140,
    // and the angle of 180 - 36 = 144 degrees puts the end handle near (1086.7, 517.7), up and
    // left of the end.
    const double r = (std::fabs(c.y2 - 400) + std::fabs(c.x2 - 700)) / 5;
    const double a1 = kPi * 0.3;
    const auto& p = flyer.path.controlPoints;
    EXPECT_NEAR(p[1].x, 700 + r * std::cos(a1), 1e-3);
    EXPECT_NEAR(p[1].y, 400 - r * std::sin(a1), 1e-3);
    EXPECT_NEAR(p[2].x, c.x2 + r * std::cos(c.a2), 1e-3) << c.x2 << "," << c.y2;
    EXPECT_NEAR(p[2].y, c.y2 - r * std::sin(c.a2), 1e-3) << c.x2 << "," << c.y2;
  }
}

// Runs a profile to the end; calls check(speed before, speed after, distance before) every frame.
template <class Check>
int Fly(CSplineFlyer& f, void (CSplineFlyer::*update)(double), Check check) {
  // The limit on frames keeps a profile that never sets done from hanging the test; the callers
  // then fail on their own check of done.
  int frames = 0;
  while (!f.done && frames < 100000) {
    const double speed = f.speed, distance = f.distance;
    (f.*update)(kFrame);
    check(speed, f.speed, distance);
    ++frames;
  }
  return frames;
}

TEST_F(FlyerTest, EaseInOutNeverSlows) {
  flyer.BuildArc(100, 600, 1200, 200);
  double middle = 0;
  Fly(flyer, &CSplineFlyer::UpdateEaseInOut, [&](double before, double after, double) {
    EXPECT_GE(after, before);
    // The first speed seen at or past the middle is kept, and later frames must equal it exactly:
    // the second half neither speeds up nor brakes.
    if (flyer.distance >= flyer.length / 2) {
      if (middle == 0) middle = after;
      EXPECT_EQ(after, middle);
    }
  });
  EXPECT_TRUE(flyer.done);
  EXPECT_EQ(flyer.distance, flyer.length);
  EXPECT_FLOAT_EQ(flyer.x, 1200);
  EXPECT_FLOAT_EQ(flyer.y, 200);
  EXPECT_GT(middle, 320);
}

TEST_F(FlyerTest, EaseInOutMinStaysAtTenOrMore) {
  flyer.BuildArc(100, 600, 1200, 200);
  // One frame of this braking is 5000 / 60, about 83, more than the whole speed of 50, so the
  // floor of 10 is needed at once. The remaining half then takes thousands of frames, still under
  // the limit in Fly.
  flyer.distance = flyer.length / 2;  // past the middle, slow, braking hard
  flyer.speed = 50;
  flyer.accel = 5000;
  bool floored = false;
  Fly(flyer, &CSplineFlyer::UpdateEaseInOutMin, [&](double, double after, double) {
    EXPECT_GE(after, 10);
    floored |= after == 10;
  });
  EXPECT_TRUE(floored);
  EXPECT_TRUE(flyer.done);
}

TEST_F(FlyerTest, AccelerateAlwaysSpeedsUp) {
  // std::rand is not seeded here, so the shape and length of the path are not fixed. The check is
  // a relation that holds on any path.
  flyer.BuildRandomArc(100, 600, 1200, 200);
  Fly(flyer, &CSplineFlyer::UpdateAccelerate,
      [&](double before, double after, double) { EXPECT_NEAR(after - before, flyer.accel * kFrame, 1e-9); });
  EXPECT_TRUE(flyer.done);
}

TEST_F(FlyerTest, SlowEndStaysAtFiveHundredAndSlowsTheLastFifth) {
  flyer.BuildRandomArc(100, 600, 1200, 200);  // starts at 50..80
  Fly(flyer, &CSplineFlyer::UpdateSlowEnd, [&](double before, double after, double distance) {
    // A step uses the speed from before the update, and the distance before the step decides
    // whether it falls in the last fifth.
    const double moved = flyer.distance - distance;
    if (distance >= flyer.length / 2) {
      EXPECT_TRUE(flyer.slowing);
      EXPECT_GE(after, 500);
    }
    if (distance > 0.8 * flyer.length) {
      EXPECT_LT(moved, before * kFrame);
      // The last step is cut off at the end of the path and may be shorter than the lower bound.
      // At a speed of 500 a full step is 8.33 and the slowed one at least 1.67.
      if (flyer.distance < flyer.length) {
        EXPECT_GE(moved, before * kFrame / 5 - 1e-9);
      }
    } else if (flyer.distance < flyer.length) {
      EXPECT_NEAR(moved, before * kFrame, 1e-9);
    }
  });
  EXPECT_TRUE(flyer.done);
}

TEST_F(FlyerTest, DirectionIsCounterClockwiseWithYUp) {
  struct Case {
    double dx, dy;  // screen direction of the straight path
    double angle;
  };
  const Case cases[] = {{0, -1, kPi / 2}, {1, 0, 0}, {-1, 0, kPi}, {0, 1, -kPi / 2}, {1, -1, kPi / 4}};
  for (const Case& c : cases) {
    const float x = 500, y = 400;
    flyer.path.controlPoints.clear();
    // Four evenly spaced points on a line make a straight path. The builders are bypassed, so
    // Build must run after the points are in, and the length has to be copied by hand.
    for (int i = 0; i < 4; ++i)
      flyer.path.controlPoints.push_back(
          {x + static_cast<float>(c.dx * 100 * i), y + static_cast<float>(c.dy * 100 * i)});
    flyer.path.Build();
    flyer.length = flyer.path.Length();
    for (double d : {0.0, flyer.length / 2, flyer.length}) {  // at the end it looks back 0.1
      flyer.distance = d;
      // The remainder folds whole turns away, so -pi and pi count as the same direction.
      EXPECT_NEAR(std::remainder(flyer.Direction() - c.angle, 2 * kPi), 0, 5e-3)
          << c.dx << "," << c.dy << " at " << d;
    }
  }
}

TEST_F(FlyerTest, FlightOfNoLengthEndsAtOnce) {
  flyer.BuildArc(300, 300, 300, 300);
  EXPECT_EQ(flyer.length, 0);
  // One update must finish a flight whose length is 0, and neither it nor the direction may divide
  // by that length.
  flyer.UpdateSlowEnd(kFrame);
  EXPECT_TRUE(flyer.done);
  EXPECT_EQ(flyer.x, 300);
  EXPECT_EQ(flyer.y, 300);
  EXPECT_TRUE(std::isfinite(flyer.Direction()));
}

}  // namespace
