#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <memory>
#include <vector>

#include "effects/bezier_trail.h"
#include "effects/flyer_fake_qor.h"

namespace {

constexpr double kFrame = 1.0 / 60;

// A head that emits for ever: 100 sparks a second living half a second each.
ParticleDescription HeadDescription() {
  ParticleDescription d;
  d.Lifetime = -1;
  d.ParticleLifeMin = d.ParticleLifeMax = 0.5f;
  d.nEmission = 100;
  d.ParticleWidth = d.ParticleHeight = 8;
  d.BlendMode = 1;
  d.SizeStart = d.SizeEnd = 1;
  d.ColorStartR = d.ColorStartG = d.ColorStartB = d.ColorStartA = 1;
  d.ColorEndR = d.ColorEndG = d.ColorEndB = d.ColorEndA = 1;
  return d;
}

class TrailTest : public ::testing::Test {
 protected:
  // Attaches a head bound to the description (or unbound when bound is false).
  void AttachHead(CBezierTrail& to, bool bound = true) {
    auto head = std::make_unique<CParticleSystem>();
    head->Init(bound ? &desc : nullptr);
    to.SetHead(std::move(head));
  }
  void AttachHead() { AttachHead(trail); }

  std::vector<TrailPoint> Points() const {
    std::vector<TrailPoint> v;
    trail.Points().ForEach([&](const TrailPoint& p) { v.push_back(p); });
    return v;
  }

  mvtest::EffectsQor qor;
  ParticleDescription desc = HeadDescription();
  CBezierTrail trail;
};

TEST_F(TrailTest, FinishedOnlyAfterArrivalAndTheHeadsParticles) {
  enum Head { kBound, kUnbound, kNone };
  for (Head h : {kBound, kUnbound, kNone}) {
    CBezierTrail trail;
    if (h != kNone) AttachHead(trail, h == kBound);
    trail.StartArc(100, 100, 400, 250, 0x00FF00);
    int frames = 0;
    while (!trail.Arrived() && frames++ < 1000) {
      EXPECT_FALSE(trail.IsFinished()) << h;
      trail.Update(kFrame);
    }
    ASSERT_TRUE(trail.Arrived()) << h;
    if (h != kBound) {
      EXPECT_TRUE(trail.IsFinished()) << h;
      continue;
    }
    const CParticleSystem& head = *trail.Head();
    EXPECT_GT(head.LiveCount(), 0u);
    EXPECT_FALSE(trail.IsFinished());
    // The head stops emitting after arrival; its sparks die within their half second.
    for (frames = 0; head.LiveCount() > 0 && frames < 100; ++frames) {
      EXPECT_FALSE(trail.IsFinished());
      trail.Update(kFrame);
      EXPECT_EQ(head.Age(), CParticleSystem::kStopped);
    }
    EXPECT_EQ(head.LiveCount(), 0u);
    EXPECT_TRUE(trail.IsFinished());
    EXPECT_NEAR(trail.TimeSinceArrival(), frames * kFrame, 1e-9);
  }
}

// A long path flown in short fast steps lays points about 6 apart: more than the pool holds within one point
// life.
TEST_F(TrailTest, FullRibbonStopsWhileTheHeadFliesOn) {
  AttachHead();
  trail.StartArc(0, 400, 4000, 400, 0xFF0000);
  constexpr double dt = 0.001;
  int steps = 0;
  for (; !trail.Points().Full() && steps < 2000; ++steps) {
    trail.speed = 3000;
    trail.Update(dt);
  }
  ASSERT_TRUE(trail.Points().Full());
  const TrailPoint newest = *trail.Points().Newest();
  for (int i = 0; i < 50; ++i, ++steps) {
    const double headX = trail.HeadX();
    trail.speed = 3000;
    trail.Update(dt);
    EXPECT_EQ(trail.Points().Count(), CBezierTrail::kMaxPoints);
    EXPECT_EQ(trail.Points().Newest()->x, newest.x);
    EXPECT_GT(trail.HeadX(), headX + 2);
    EXPECT_FLOAT_EQ(trail.Head()->X(), static_cast<float>(trail.HeadX()));
  }
  EXPECT_LT(steps * dt, 1.3);  // no point has died yet
  EXPECT_FALSE(trail.Arrived());
}

// Living ribbon points lie closer than 10 to the one before and turn by at most 60 degrees from it
// (steps shorter than 1 may turn more), over random paths of all directions.
TEST_F(TrailTest, RibbonPointsAreCloseAndTurnGently) {
  const double ends[][4] = {
      {100, 600, 1200, 100}, {700, 50, 650, 700}, {1300, 300, 50, 350}, {500, 700, 520, 80}};
  for (unsigned seed = 1; seed <= 8; ++seed) {
    std::srand(seed);
    const double* e = ends[seed % 4];
    trail.Start(e[0], e[1], e[2], e[3], 0xFFFF00);
    size_t most = 0;
    for (int frames = 0; !trail.Arrived() && frames < 2000; ++frames) {
      trail.Update(kFrame);
      const std::vector<TrailPoint> pts = Points();
      most = std::max(most, pts.size());
      for (size_t i = 2; i < pts.size(); ++i) {
        const TrailPoint& a = pts[i - 1];
        const TrailPoint& b = pts[i];
        if (a.age >= 0.8) continue;
        const double step = std::hypot(b.x - a.x, b.y - a.y);
        ASSERT_LT(step, 10.0) << seed << " point " << i;
        if (step >= 1) {
          ASSERT_GE(a.nx * b.nx + a.ny * b.ny, 0.5 - 1e-9) << seed << " point " << i;
        }
        ASSERT_GT(b.t, a.t);
      }
    }
    EXPECT_TRUE(trail.Arrived()) << seed;
    EXPECT_GT(most, 30u) << seed;
    EXPECT_EQ(trail.Points().Newest()->t, 1.0);
  }
}

TEST_F(TrailTest, OnlyTheFastArcWidensAsItAges) {
  struct Case {
    void (CBezierTrail::*start)(double, double, double, double, uint32_t);
    double width, growth, life;
  };
  const Case cases[] = {
      {&CBezierTrail::Start, 3, 1, 0.8},
      {&CBezierTrail::StartArc, 3, 1, 1.3},
      {&CBezierTrail::StartArcFast, 5, 3, 1.3},
  };
  for (const Case& c : cases) {
    std::srand(5);
    (trail.*c.start)(0, 700, 6000, 100, 0xFFFFFF);
    for (int i = 0; i < 70; ++i) trail.Update(kFrame);
    const std::vector<TrailPoint> pts = Points();
    ASSERT_GT(pts.size(), 10u);
    for (size_t i = 1; i < pts.size(); ++i) {
      const TrailPoint& p = pts[i];
      const double half = std::hypot(p.leftX - p.x, p.leftY - p.y);
      const double expect = (p.age / c.life * (c.growth - 1) + 1) * c.width;
      EXPECT_NEAR(half, expect, 1e-9) << c.width << " point " << i;
      EXPECT_NEAR(std::hypot(p.rightX - p.x, p.rightY - p.y), half, 1e-9);
    }
    if (c.growth > 1) {
      EXPECT_GT(std::hypot(pts[1].leftX - pts[1].x, pts[1].leftY - pts[1].y), 2.5 * c.width);
    }
  }
}

TEST_F(TrailTest, HeadFadesOverTheLastFiftyAndSpeedIsCapped) {
  AttachHead();
  trail.StartArc(100, 100, 130, 110, 0xFFFFFF);
  ASSERT_LT(trail.Length(), 50);
  trail.Update(kFrame);
  EXPECT_NEAR(trail.Head()->alphaScale, (trail.Length() - trail.Travelled()) / 50, 1e-12);
  EXPECT_LT(trail.Head()->alphaScale, 1.0);

  // A path so long that its parameter steps of 0.001 are longer than a ribbon step: the ribbon gives up
  // at the limit instead of retrying for ever, and the head reaches the speed cap.
  trail.StartArcFast(0, 700, 30000, 100, 0xFFFFFF);
  for (int i = 0; i < 600; ++i) trail.Update(kFrame);
  EXPECT_FALSE(trail.Arrived());
  EXPECT_EQ(trail.speed, CBezierTrail::kMaxSpeed);
}

TEST_F(TrailTest, RenderDrawsTheRibbonThenTheHead) {
  AttachHead();
  trail.StartArc(100, 600, 1000, 200, 0x98E742);
  for (int i = 0; i < 40; ++i) trail.Update(kFrame);
  const size_t points = trail.Points().Count();
  ASSERT_GT(points, 10u);
  const uint32_t sparks = trail.Head()->LiveCount();
  ASSERT_GT(sparks, 0u);

  trail.Render(1.0);
  ASSERT_EQ(qor.quads.size(), points - 1 + sparks);
  for (size_t i = 0; i + 1 < points; ++i) {
    const QorQuad& q = qor.quads[i];
    EXPECT_EQ(q.tex, 0u);
    EXPECT_EQ(q.blend, QOR_BLEND_ALPHABLEND);
    for (const QorVertex& v : q.v) EXPECT_EQ(v.col & 0xFFFFFFu, 0x98E742u);
    EXPECT_EQ(q.v[0].col >> 24, q.v[3].col >> 24);
    EXPECT_EQ(q.v[1].col >> 24, q.v[2].col >> 24);
  }
  // Both ends fade out: the start (t = 0) and the head (t = the trail's t).
  EXPECT_EQ(qor.quads.front().v[0].col >> 24, 0u);
  EXPECT_EQ(qor.quads[points - 2].v[1].col >> 24, 0u);
  const uint32_t middle = qor.quads[points / 2].v[1].col >> 24;
  EXPECT_GT(middle, 100u);
  EXPECT_LE(middle, static_cast<uint32_t>(0.85 * 255 + 0.5));
  EXPECT_EQ(qor.quads[points - 1].blend, 1);  // the head's own sprites come last

  // Half the alpha, half the bytes.
  qor.quads.clear();
  trail.Render(0.5);
  EXPECT_NEAR(static_cast<double>(qor.quads[points / 2].v[1].col >> 24), middle / 2.0, 1.0);
}

TEST_F(TrailTest, DegenerateFlightsStayFinite) {
  AttachHead();
  trail.StartArc(300, 300, 300, 300, 0xFFFFFF);  // no length: arrives at once
  trail.Update(kFrame);
  EXPECT_TRUE(trail.Arrived());
  EXPECT_TRUE(std::isfinite(trail.HeadX()));

  trail.StartArc(100, 100, 500, 300, 0xFFFFFF);
  for (int i = 0; i < 5; ++i) trail.Update(0);  // frames of no time: steps of no length
  for (int i = 0; i < 30; ++i) trail.Update(i % 2 ? 0 : kFrame);
  for (const TrailPoint& p : Points())
    for (double v : {p.x, p.y, p.nx, p.ny, p.leftX, p.leftY, p.rightX, p.rightY, p.alpha})
      EXPECT_TRUE(std::isfinite(v));
  trail.Render(1.0);
  for (const QorQuad& q : qor.quads)
    for (const QorVertex& v : q.v) EXPECT_TRUE(std::isfinite(v.x) && std::isfinite(v.y));
}

}  // namespace
