// The beam emitter: appear and fade, growth, colours, placement and drawing.
#include <gtest/gtest.h>

#include <cmath>

#include "effects/beam_particle_system.h"
#include "media/texture_info.h"
#include "particle_fixture.h"

namespace mvtest {
namespace {

// Each test writes a small description, loads it through the resources and drives a real
// CBeamParticleSystem by hand. Time passes only through the test's own Update calls, so an age in
// an expectation is the sum of the steps before it.
class BeamSystemTest : public ParticleTest {
 protected:
  // Starts from the fixture's default beam attributes and lets changes overwrite single entries.
  // The counter gives each description its own file name, so two loads in one test cannot be
  // mistaken for one another.
  BeamParticleInfo* Describe(const Attributes& changes) {
    Attributes a = BeamAttributes();
    for (const auto& [k, v] : changes) a[k] = v;
    const std::string name = "b" + std::to_string(++files_) + ".psb";
    File(name, a);
    BeamParticleInfo* info = resources->GetBeamParticleInfo(name.c_str());
    EXPECT_NE(info, nullptr);
    return info;
  }
  // A system that has made exactly one beam (rate 60 for one frame of 1/60 s).
  const Beam* One(CBeamParticleSystem& ps, const Attributes& changes) {
    // The emission settings are written last and replace whatever the caller passed: 60 per second
    // for 1/60 s gives one beam, and 0.0167 s is just longer than that frame.
    Attributes a = changes;
    a["nEmission"] = "60";
    a["Lifetime"] = "0.0167";
    ps.Init(Describe(a));
    ps.FireAt(0, 0);
    ps.Update(1.0f / 60);
    EXPECT_EQ(ps.LiveCount(), 1u);
    // The tests keep this pointer and read the beam through it after later updates, so it must not
    // outlive ps.
    return ps.Beams().Oldest();
  }
  int files_ = 0;
};

TEST_F(BeamSystemTest, AppearsOverItsIntervalThenFadesLinearlyToTheEndAlpha) {
  CBeamParticleSystem ps;
  const Beam* b = One(ps, {{"AppearingInterval", "0.25"}, {"ParticleLifeMin", "2"}, {"ParticleLifeMax", "2"},
                          {"ColorStartA", "0.8"}, {"ColorEndA", "0.2"}});
  ASSERT_NE(b, nullptr);
  EXPECT_EQ(b->a, 0.0f) << "invisible at birth";
  // The interval is a fraction of the beam's life: 0.25 of 2 s.
  EXPECT_FLOAT_EQ(b->appearTime, 0.5f);
  struct Step {
    float to;  // age
    float alpha;
  };
  float age = 0;
  // Alpha rises to 0.8 over the first 0.5 s, then falls to 0.2 over the other 1.5 s. At 1.25 s
  // half the fall is done, 0.8 - 0.6 / 2 = 0.5; at 1.95 s it is 0.8 - 0.6 x 1.45 / 1.5 = 0.22.
  for (const Step& s : {Step{0.25f, 0.4f}, Step{0.5f, 0.8f}, Step{1.25f, 0.5f}, Step{1.95f, 0.22f}}) {
    ps.Update(s.to - age);
    age = s.to;
    EXPECT_NEAR(b->a, s.alpha, 1e-4) << s.to;
  }
  ps.Update(0.05f);
  EXPECT_TRUE(ps.IsFinished());
}

TEST_F(BeamSystemTest, GrowthFollowsTheScalesAndScaleOneKeepsTheShape) {
  struct Case {
    const char* lscale;
    const char* wscale;
    float length, width, endWidth;  // at the end of a 1 s life
  };
  // A scale is the factor reached at the end of life. The tip width starts at 10 x 2 = 20 and
  // follows the width scale, so 0.5 brings it to 10.
  for (const Case& c : {Case{"1", "1", 50, 10, 20}, Case{"2", "0.5", 100, 5, 10}}) {
    SCOPED_TRACE(c.lscale);
    CBeamParticleSystem ps;
    const Beam* b = One(ps, {{"BeamLengthMin", "50"}, {"BeamLengthMax", "50"}, {"BeamWidthMin", "10"},
                            {"BeamWidthMax", "10"}, {"BeamEndWidenMin", "2"}, {"BeamEndWidenMax", "2"},
                            {"BeamLScaleMin", c.lscale}, {"BeamLScaleMax", c.lscale}, {"BeamWScaleMin", c.wscale},
                            {"BeamWScaleMax", c.wscale}, {"ParticleLifeMin", "1"}, {"ParticleLifeMax", "1"}});
    ASSERT_NE(b, nullptr);
    EXPECT_FLOAT_EQ(b->length, 50);
    EXPECT_FLOAT_EQ(b->endWidth, 20);
    // Stops at 0.99 s because the beam would be gone at 1 s. One hundredth of the change is still
    // to come: a length going from 50 to 100 stands at 99.5.
    for (int f = 0; f < 99; ++f) ps.Update(0.01f);
    EXPECT_NEAR(b->length, c.length - (c.length - 50) * 0.01f, 1e-3);
    EXPECT_NEAR(b->width, c.width - (c.width - 10) * 0.01f, 1e-3);
    EXPECT_NEAR(b->endWidth, c.endWidth - (c.endWidth - 20) * 0.01f, 1e-3);
  }
}

TEST_F(BeamSystemTest, ColourRunsFromTheStartColourToTheEndShiftedByTheRandomStart) {
  for (const char* var : {"0", "1"}) {
    SCOPED_TRACE(var);
    qor->Random_Seed(7);
    CBeamParticleSystem ps;
    const Beam* b = One(ps, {{"ColorVar", var}, {"ColorStartR", "0.2"}, {"ColorEndR", "0.8"},
                            {"ParticleLifeMin", "1"}, {"ParticleLifeMax", "1"}});
    ASSERT_NE(b, nullptr);
    // With a life of 1 s the rate dr equals the end colour minus the start it was computed from,
    // which gives back the random start.
    const float randomStart = 0.8f - b->dr;
    if (var[0] == '0') {
      EXPECT_FLOAT_EQ(randomStart, 0.2f);
    } else {
      EXPECT_GT(randomStart, 0.2f) << "seed 7 draws above the start";
    }
    ps.Update(0.001f);
    EXPECT_NEAR(b->r, 0.2f, 1e-3) << "the description's start colour";
    ps.Update(0.998f);
    // The shown red begins at 0.2 but moves at the rate of the random start. A random start of 0.5
    // would give a rate of 0.3 and a last value of 0.5, not 0.8.
    EXPECT_NEAR(b->r, 0.2f + 0.8f - randomStart, 1e-3);
  }
}

TEST_F(BeamSystemTest, FireAtPlacesTheEmitterAndFireReturnsItToTheDescription) {
  CBeamParticleSystem ps;
  ps.Init(Describe({{"Tx", "30"}, {"Ty", "40"}, {"Lifetime", "2"}}));
  EXPECT_EQ(ps.X(), 30);
  ps.FireAt(500, 600);
  EXPECT_EQ(ps.X(), 500);
  EXPECT_EQ(ps.Y(), 600);
  // Moving a running timed system keeps its age: its lifetime does not start again.
  ps.Update(0.5f);
  ps.MoveTo(70, 80);
  EXPECT_EQ(ps.X(), 70);
  EXPECT_EQ(ps.Y(), 80);
  EXPECT_FLOAT_EQ(ps.Age(), 0.5f);
  ps.Stop();
  ps.Fire();
  EXPECT_EQ(ps.X(), 30);
  EXPECT_EQ(ps.Y(), 40);
}

TEST_F(BeamSystemTest, AQuadRunsFromBaseToTipCounterClockwiseWithYUp) {
  struct Case {
    const char* direction;
    float baseX, baseY, tipX, tipY;  // centres, emitter at (100, 100)
  };
  // Direction 0 points right: the base is 10 from the emitter, at 110, and the tip 50 further, at
  // 160. A quarter turn points up the screen, so y falls to 90 and 40.
  for (const Case& c : {Case{"0", 110, 100, 160, 100}, Case{"1.5707964", 100, 90, 100, 40}}) {
    SCOPED_TRACE(c.direction);
    CBeamParticleSystem ps;
    One(ps, {{"Direction", c.direction}, {"SpawnRadiusMin", "10"}, {"SpawnRadiusMax", "10"},
             {"BeamLengthMin", "50"}, {"BeamLengthMax", "50"}, {"BeamWidthMin", "8"}, {"BeamWidthMax", "8"},
             {"BeamEndWidenMin", "3"}, {"BeamEndWidenMax", "3"}, {"ColorStartR", "1"}, {"ColorStartG", "0.5"},
             {"ColorStartB", "0"}, {"ColorStartA", "1"}, {"BlendMode", "7"}});
    // The beam was born with the emitter at (0, 0) and is expected around (100, 100), so drawing
    // follows the emitter's present place. Stop without an argument leaves the beam alive to be
    // drawn.
    ps.FireAt(100, 100);
    ps.Stop();
    qor->quads.clear();
    ps.Render(0.5);
    ASSERT_EQ(qor->quads.size(), 1u);
    const QorQuad& q = qor->quads[0];
    // Corners 0 and 3 form the base edge, 1 and 2 the tip edge; the tip is 8 x 3 = 24 wide.
    EXPECT_NEAR((q.v[0].x + q.v[3].x) / 2, c.baseX, 1e-3);
    EXPECT_NEAR((q.v[0].y + q.v[3].y) / 2, c.baseY, 1e-3);
    EXPECT_NEAR((q.v[1].x + q.v[2].x) / 2, c.tipX, 1e-3);
    EXPECT_NEAR((q.v[1].y + q.v[2].y) / 2, c.tipY, 1e-3);
    EXPECT_NEAR(std::hypot(q.v[0].x - q.v[3].x, q.v[0].y - q.v[3].y), 8, 1e-3);
    EXPECT_NEAR(std::hypot(q.v[1].x - q.v[2].x, q.v[1].y - q.v[2].y), 24, 1e-3);
    // Packed as alpha, red, green, blue. Half of 255 is cut down to 0x7F, not rounded up.
    EXPECT_EQ(q.v[0].col, 0x7FFF7F00u);
    EXPECT_EQ(q.blend, 3);
    EXPECT_FLOAT_EQ(q.v[1].tx, ps.Info()->texture->tx1) << "the texture runs along the beam";
    EXPECT_FLOAT_EQ(q.v[1].ty, ps.Info()->texture->ty0);
    EXPECT_FLOAT_EQ(q.v[3].ty, ps.Info()->texture->ty1);
    ps.hidden = true;
    ps.Render(1.0);
    ps.hidden = false;
    ps.Render(0.0);
    EXPECT_EQ(qor->quads.size(), 1u) << "hidden or alpha 0 draws nothing";
  }
}

TEST_F(BeamSystemTest, BoundsAndAMissingDescription) {
  CBeamParticleSystem ps;
  // A tenth of a second asks for 200000 beams, far more than fit, and the count has to stop at the
  // capacity.
  ps.Init(Describe({{"nEmission", "2000000"}}));
  ps.Fire();
  ps.Update(0.1f);
  EXPECT_EQ(ps.LiveCount(), CBeamParticleSystem::kCapacity);
  // With true the live beams go at once, so the system is finished without another update.
  ps.Stop(true);
  EXPECT_TRUE(ps.IsFinished());

  // A failed Init must leave a system that can still be fired and updated and that counts as
  // finished.
  CBeamParticleSystem none;
  EXPECT_FALSE(none.Init(resources->GetBeamParticleInfo("missing.psb")));
  none.FireAt(1, 1);
  none.Update(0.1f);
  EXPECT_TRUE(none.IsFinished());
}

}  // namespace
}  // namespace mvtest
