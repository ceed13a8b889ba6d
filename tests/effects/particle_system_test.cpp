// The sprite emitter: emission timing, lifetime, capacity, fades, motion and drawing.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <tuple>
#include <vector>

#include "effects/particle_system.h"
#include "media/texture_info.h"
#include "particle_fixture.h"

namespace mvtest {
namespace {

// Runs the sprite emitter in fixed steps of a sixtieth of a second and checks what it emits, moves
// and draws. A test describes a system as a few changes to the fixture's quiet attributes, then
// calls Init, fires, and steps Update. Outcomes are read from the live particles, the quads
// recorded by the engine double on Render, and its count of random draws. The quiet values hold
// speed, spread and variation at zero, so positions and colours can be worked out by hand.
constexpr float kFrame = 1.0f / 60;

class ParticleSystemTest : public ParticleTest {
 protected:
  // A description read from the attribute table (the quiet defaults plus the changes).
  ParticleDescription* Describe(const Attributes& changes) {
    Attributes a = SpriteAttributes();
    for (const auto& [k, v] : changes) a[k] = v;
    // The manager caches by name, so a reused name would return the earlier description and ignore
    // the new attributes.
    const std::string name = "d" + std::to_string(++files_) + ".psi";
    File(name, a);
    ParticleDescription* d = resources->GetParticleDescription(name.c_str());
    // Not a fatal check, because those need a function that returns void.
    EXPECT_NE(d, nullptr);
    return d;
  }
  int files_ = 0;
};

// At 10 a second a frame adds 1/6 of a particle, so the sixth frame completes the first one. At 30
// it takes two frames, and at 60 one. Losing the fraction between frames would leave the two
// slower rates without any particle.
TEST_F(ParticleSystemTest, TheResidueCarriesTheFractionToTheFrameThatCompletesAParticle) {
  struct Case {
    const char* rate;
    int frames;
    int expected;
    int firstFrame;  // the frame (from 1) of the first emission
  };
  for (const Case& c : {Case{"10", 60, 10, 6}, Case{"30", 60, 30, 2}, Case{"60", 60, 60, 1}}) {
    SCOPED_TRACE(c.rate);
    CParticleSystem ps;
    ps.Init(Describe({{"nEmission", c.rate}}));
    ps.FireAt(100, 100);
    std::vector<int> emittedAt;
    uint32_t before = 0;
    for (int f = 1; f <= c.frames; ++f) {
      ps.Update(kFrame);
      // Particles live 10 s and the run lasts one, so none dies and a changed count means a birth.
      if (ps.LiveCount() != before) emittedAt.push_back(f);
      before = ps.LiveCount();
    }
    EXPECT_EQ(static_cast<int>(ps.LiveCount()), c.expected);
    ASSERT_FALSE(emittedAt.empty());
    EXPECT_EQ(emittedAt.front(), c.firstFrame);
    // Only the slowest rate checks the full rhythm: births on frames 6, 12, 18 and so on up to 60.
    if (c.firstFrame == 6) {
      for (size_t i = 0; i < emittedAt.size(); ++i) EXPECT_EQ(emittedAt[i], static_cast<int>(6 * (i + 1)));
    }
  }
}

// dtDivider stretches the emitter's clock. With 2, a frame counts as 1/120 s, so the 0.5 s
// lifetime takes 60 frames instead of 30.
TEST_F(ParticleSystemTest, ATimedSystemEmitsForItsLifetimeOfScaledTimeThenFinishes) {
  struct Case {
    const char* divider;
    int stopFrame;  // frames of 1/60 s until the system stops emitting
  };
  for (const Case& c : {Case{"1", 30}, Case{"2", 60}}) {
    SCOPED_TRACE(c.divider);
    CParticleSystem ps;
    ps.Init(Describe({{"Lifetime", "0.5"}, {"nEmission", "120"}, {"ParticleLifeMin", "0.25"},
                      {"ParticleLifeMax", "0.25"}, {"dtDivider", c.divider}}));
    ps.FireAt(0, 0);
    // Reset after firing, so that only draws made while updating are counted.
    qor->randomDraws = 0;
    int frame = 0, stoppedAt = 0;
    while (!ps.IsFinished() && frame < 1000) {
      ps.Update(kFrame);
      ++frame;
      // Keeps the first frame on which the system reads as stopped; it goes on updating until the
      // last particle has died.
      if (!stoppedAt && ps.Age() == CParticleSystem::kStopped) stoppedAt = frame;
    }
    // The age sums float steps, so the last step may fall a hair short of the lifetime.
    EXPECT_NEAR(stoppedAt, c.stopFrame, 1);
    // Total births cannot be read from the live count, since particles last 0.25 s and early ones
    // are gone before the end. The draws give them instead: 60 particles make 960.
    EXPECT_NEAR(qor->randomDraws / 16, 60, 1) << "120 a second for 0.5 s, 16 draws a particle";
    EXPECT_TRUE(ps.IsFinished());
    EXPECT_EQ(ps.LiveCount(), 0u);
    // The last particles are born at the end of emission and live 0.25 s of scaled time.
    const float scale = std::stof(c.divider);
    // Emission of 0.5 s plus a last life of 0.25 s. Dividing by the scale brings both cases to the
    // same figure: about 45 frames with 1 and about 90 with 2.
    EXPECT_NEAR(frame * kFrame / scale, 0.75f, 0.05f);
  }
}

TEST_F(ParticleSystemTest, NeverMoreThan1500Alive) {
  CParticleSystem ps;
  // This rate asks for about 33333 births a frame, so the pool is full after the first Update and
  // has to stay exactly full.
  ps.Init(Describe({{"nEmission", "2000000"}}));
  ps.FireAt(0, 0);
  for (int f = 0; f < 5; ++f) {
    ps.Update(kFrame);
    EXPECT_EQ(ps.LiveCount(), CParticleSystem::kCapacity);
    EXPECT_EQ(ps.Particles().Count(), CParticleSystem::kCapacity);
  }
  // A rate no float step can hold, or a divider of 0, still emits within the pool.
  CParticleSystem wild;
  wild.Init(Describe({{"nEmission", "2147483647"}, {"dtDivider", "0"}}));
  wild.FireAt(0, 0);
  // The step is a hundred times longer than a particle's life. The pool was empty before it, so
  // the particles counted next were born within this very call.
  wild.Update(1000.0f);
  EXPECT_EQ(wild.LiveCount(), CParticleSystem::kCapacity);
}

TEST_F(ParticleSystemTest, ColoursOfTheSprites) {
  struct Case {
    const char* startR;
    double alpha;
    uint32_t colour;
  };
  // Start and end colours are the same, so the table gives the colour at any age.
  for (const Case& c : {Case{"-1", 1.0, 0x7FFFFFFF}, Case{"-1", 0.5, 0x3FFFFFFF}, Case{"1", 1.0, 0x7FFF3F00},
                        Case{"2", 1.0, 0x7FFF3F00}}) {
    SCOPED_TRACE(c.startR);
    CParticleSystem ps;
    ps.Init(Describe({{"ColorStartR", c.startR}, {"ColorEndR", c.startR}, {"ColorStartG", "0.25"},
                      {"ColorEndG", "0.25"}, {"ColorStartB", "0"}, {"ColorEndB", "0"}, {"ColorStartA", "0.5"},
                      {"ColorEndA", "0.5"}, {"nEmission", "60"}}));
    ps.FireAt(10, 10);
    for (int f = 0; f < 30; ++f) ps.Update(kFrame);
    qor->quads.clear();
    ps.Render(c.alpha);
    // One quad for each live particle. The 30 frames leave particles of different ages, so the
    // colour is checked along the fade as well.
    ASSERT_EQ(qor->quads.size(), ps.LiveCount());
    for (const QorQuad& q : qor->quads)
      for (const QorVertex& v : q.v) ASSERT_EQ(v.col, c.colour);
  }
}

TEST_F(ParticleSystemTest, ASpriteIsPlacedScaledAndTurnedAboutItsHotSpot) {
  ParticleDescription* d = Describe({{"nEmission", "60"}, {"ParticleWidth", "40"}, {"ParticleHeight", "20"},
                                     {"ParticleHotX", "10"}, {"ParticleHotY", "5"}, {"SizeStart", "2"},
                                     {"SizeEnd", "2"}, {"BlendMode", "6"}});
  CParticleSystem ps;
  ps.Init(d);
  ps.FireAt(100, 200);
  ps.Update(kFrame);
  ASSERT_EQ(ps.LiveCount(), 1u);
  // The offset is added after scaling: 100 * 0.5 + 5 = 55. Scaling the sum would give 52.5.
  ps.offsetX = 5;
  ps.positionScale = 0.5f;
  // Multiplies the description's size, 2 * 1.5 = 3. The hot spot at 10 of 40 then puts the left
  // edge 30 before the place and the right edge 90 after it.
  ps.sizeScale = 1.5f;
  qor->quads.clear();
  ps.Render(1.0);
  ASSERT_EQ(qor->quads.size(), 1u);
  const QorQuad& q = qor->quads[0];
  // place (55, 100), scale 3: from -30 to 90 across and -15 to 45 down.
  const float xs[4] = {25, 145, 145, 25}, ys[4] = {85, 85, 145, 145};
  // Corners run clockwise on screen from the top left.
  for (int i = 0; i < 4; ++i) {
    EXPECT_FLOAT_EQ(q.v[i].x, xs[i]) << i;
    EXPECT_FLOAT_EQ(q.v[i].y, ys[i]) << i;
    EXPECT_EQ(q.v[i].z, 0.0f);
  }
  // 6 is binary 110, and its low two bits are 10.
  EXPECT_EQ(q.blend, 2) << "low two bits";
  EXPECT_EQ(q.tex, d->texture->texture);
  // The bottom-right corner takes the far end of the texture's own range, tx1 and ty1, and the
  // top-left one starts at 0.
  EXPECT_FLOAT_EQ(q.v[2].tx, d->texture->tx1);
  EXPECT_FLOAT_EQ(q.v[2].ty, d->texture->ty1);
  EXPECT_FLOAT_EQ(q.v[0].tx, 0);

  // A quarter turn clockwise on screen: the top-left corner (-30, -15) goes to (15, -30).
  CParticleSystem turned;
  // Size 3 comes from the description alone this time, and firing at the origin makes the screen
  // coordinates equal the turned corner offsets. The full quarter turn is there after one frame,
  // so the spin values act as an angle, not a speed.
  turned.Init(Describe({{"nEmission", "60"}, {"ParticleWidth", "40"}, {"ParticleHeight", "20"},
                        {"ParticleHotX", "10"}, {"ParticleHotY", "5"}, {"SizeStart", "3"}, {"SizeEnd", "3"},
                        {"SpinStart", "1.5707964"}, {"SpinEnd", "1.5707964"}}));
  turned.FireAt(0, 0);
  turned.Update(kFrame);
  qor->quads.clear();
  turned.Render(1.0);
  ASSERT_EQ(qor->quads.size(), 1u);
  EXPECT_NEAR(qor->quads[0].v[0].x, 15, 1e-3);
  EXPECT_NEAR(qor->quads[0].v[0].y, -30, 1e-3);
  // The quads are not cleared first, so the one still there belongs to the turned sprite.
  ps.Render(0.0);
  EXPECT_EQ(qor->quads.size(), 1u) << "alpha 0 draws nothing";
}

TEST_F(ParticleSystemTest, FadeInStartsInvisibleAndReachesTheStartAlpha) {
  CParticleSystem ps;
  ps.Init(Describe({{"FadeIn", "0.2"}, {"ColorStartA", "0.8"}, {"ColorEndA", "0.8"}, {"nEmission", "100"},
                    {"Lifetime", "0.0167"}}));
  // The scale ends up in the particle's stored alpha, which is why the checks read it without
  // rendering.
  ps.alphaScale = 0.5;
  ps.FireAt(0, 0);
  ps.Update(kFrame);
  ASSERT_EQ(ps.LiveCount(), 1u);
  // The pointer is kept over the later updates. It stays usable because the particle lives 10 s
  // and its pool record does not move.
  const Particle* p = ps.Particles().Oldest();
  EXPECT_EQ(p->a, 0.0f);
  for (int f = 0; f < 6; ++f) ps.Update(kFrame);
  EXPECT_NEAR(p->a, 0.8f * 0.5f * p->age / 0.2f, 1e-5);
  for (int f = 0; f < 6; ++f) ps.Update(kFrame);
  EXPECT_GE(p->age, 0.2f);
  EXPECT_NEAR(p->a, 0.4f, 1e-4);
}

TEST_F(ParticleSystemTest, MovingWithParticlesIsRigidAndWithoutSpreadsTheBirthsAlongThePath) {
  CParticleSystem burst;
  burst.Init(Describe({{"nEmission", "600"}, {"SpeedMin", "50"}, {"SpeedMax", "50"}, {"Spread", "6.28"},
                       {"Lifetime", "0.05"}}));
  burst.FireAt(100, 100);
  for (int f = 0; f < 4; ++f) burst.Update(kFrame);
  std::vector<std::pair<float, float>> before;
  burst.Particles().ForEach([&](const Particle& p) { before.emplace_back(p.x, p.y); });
  ASSERT_GT(before.size(), 20u);
  // The third argument carries the live particles along, so all of them shift by the emitter's own
  // step of (300, 50) and keep their pattern.
  burst.MoveTo(400, 150, true);
  size_t i = 0;
  burst.Particles().ForEach([&](const Particle& p) {
    // ForEach visits the particles in the same order both times, so the index pairs a particle
    // with its earlier position.
    EXPECT_FLOAT_EQ(p.x, before[i].first + 300);
    EXPECT_FLOAT_EQ(p.y, before[i].second + 50);
    ++i;
  });
  EXPECT_EQ(burst.X(), 400);

  // A fast emitter, still particles: this frame's births lie along the way from 0 to 600.
  CParticleSystem trail;
  // 6000 a second is 100 births in one frame, about 6 units apart over 600. With no speed and no
  // origin amplitude a particle stays where it was born, so its x shows its place on the path.
  trail.Init(Describe({{"nEmission", "6000"}}));
  trail.FireAt(0, 0);
  trail.MoveTo(600, 0);
  trail.Update(kFrame);
  float lo = 1e9f, hi = -1e9f;
  trail.Particles().ForEach([&](const Particle& p) {
    lo = std::min(lo, p.x);
    hi = std::max(hi, p.x);
  });
  EXPECT_LT(lo, 60);
  EXPECT_GT(hi, 540);

  // A stopped emitter jumps: the next firing starts all births at the new place.
  CParticleSystem jump;
  jump.Init(Describe({{"nEmission", "6000"}}));
  // The move comes before the first firing, so there is no path to spread births over. Fire
  // without coordinates then keeps the place set here.
  jump.MoveTo(600, 0);
  jump.Fire();
  jump.Update(kFrame);
  jump.Particles().ForEach([&](const Particle& p) { EXPECT_FLOAT_EQ(p.x, 600); });
}

// A plain Stop ends emission but lets live particles run out, and the system counts as finished
// only after that. Stop(true) empties the pool at once. Firing again in between shows that a
// finished system can be reused.
TEST_F(ParticleSystemTest, StopAndKill) {
  CParticleSystem ps;
  ps.Init(Describe({{"nEmission", "600"}, {"ParticleLifeMin", "0.1"}, {"ParticleLifeMax", "0.1"}}));
  ps.FireAt(0, 0);
  ps.Update(kFrame);
  ps.Stop();
  EXPECT_FALSE(ps.IsFinished()) << "stopped with live particles";
  // Ten frames outlast the 0.1 s life, which is six frames.
  for (int f = 0; f < 10; ++f) ps.Update(kFrame);
  EXPECT_TRUE(ps.IsFinished());
  ps.Fire();
  ps.Update(kFrame);
  ps.Stop(true);
  EXPECT_TRUE(ps.IsFinished());
  EXPECT_EQ(ps.Particles().Count(), 0u);
}

TEST_F(ParticleSystemTest, WithoutADescriptionASystemIsFinishedAtOnce) {
  CParticleSystem ps;
  EXPECT_TRUE(ps.IsFinished());
  // The lookup gives null and Init refuses it. The calls that follow must do nothing on a system
  // without a description: no live particles, no quads.
  EXPECT_FALSE(ps.Init(resources->GetParticleDescription("missing.psi")));
  ps.FireAt(10, 10);
  ps.Update(kFrame);
  ps.Render(1.0);
  EXPECT_TRUE(ps.IsFinished());
  EXPECT_TRUE(qor->quads.empty());
}

// 16 draws a particle, 17 with a random angle, in the order the emitter documents: one seed, one picture.
TEST_F(ParticleSystemTest, TheSameSeedGivesTheSamePositionsAfter600Frames) {
  auto run = [&](int seed, const char* randomAngle) {
    // Seeding right before the run gives the same random sequence to equal arguments. The exact
    // draw totals below leave no room for draws by Init or FireAt.
    qor->Random_Seed(seed);
    qor->randomDraws = 0;
    CParticleSystem ps;
    ps.Init(Describe({{"nEmission", "90"}, {"SpeedMin", "20"}, {"SpeedMax", "90"}, {"Spread", "3"},
                      {"GravityMin", "-10"}, {"GravityMax", "30"}, {"RadialAccelMin", "-5"},
                      {"RadialAccelMax", "5"}, {"TangentialAccelMin", "-8"}, {"TangentialAccelMax", "8"},
                      {"ParticleLifeMin", "1"}, {"ParticleLifeMax", "3"}, {"OriginXAmplitude", "4"},
                      {"bRelative", "1"}, {"bRandomAngle", randomAngle}}));
    ps.FireAt(300, 300);
    for (int f = 0; f < 600; ++f) {
      // The emitter swings 100 to either side, so births along a moving path are part of the
      // compared result.
      ps.MoveTo(300 + 100 * std::sin(f * 0.05f), 300);
      ps.Update(kFrame);
    }
    // Combines the positions by xor and multiply, so their order counts as well as their values.
    // The unsigned product wraps on overflow by definition.
    uint64_t hash = 1469598103934665603ull;
    int live = 0;
    ps.Particles().ForEach([&](const Particle& p) {
      for (float v : {p.x, p.y}) {
        uint32_t bits;
        // Copying the raw bits makes a difference in the last bit of a float visible.
        std::memcpy(&bits, &v, 4);
        hash = (hash ^ bits) * 1099511628211ull;
      }
      ++live;
    });
    return std::make_tuple(hash, live, qor->randomDraws);
  };
  const auto first = run(42, "0");
  EXPECT_EQ(first, run(42, "0"));
  // 90 births a second with lives of 1 to 3 s keep about 180 alive. The check makes sure that the
  // hash covers a real crowd.
  EXPECT_GT(std::get<1>(first), 100);
  // Another seed must change the result; otherwise equal hashes would prove nothing about the
  // random draws.
  EXPECT_NE(std::get<0>(first), std::get<0>(run(43, "0")));
  // 600 frames at 90 a second are 900 particles, so 14400 draws here and 15300 with the random
  // angle.
  EXPECT_EQ(std::get<2>(first), 16 * 600 * 90 / 60) << "16 draws a particle";
  EXPECT_EQ(std::get<2>(run(42, "1")), 17 * 600 * 90 / 60) << "one more for the angle";
}

}  // namespace
}  // namespace mvtest
