// Scene, sprite and beam elements of a picture set read from a file: they fire, run, move and draw at
// their elements' places, stop and fire again, and go with the set. Elements whose description or scene
// does not load are skipped.
#include <gtest/gtest.h>

#include <cstring>

#include "effects/beam_particle_system.h"
#include "effects/particle_readers.h"
#include "effects/particle_system.h"
#include "gui/pictures_set.h"
#include "media/scene.h"
#include "media/scene_animation.h"
#include "pictures_set_engine_fixture.h"

namespace mvtest {
namespace {

constexpr uint32_t kBlack = 0xFF000000, kRed = 0xFFFF0000, kGreen = 0xFF00FF00, kBlue = 0xFF0000FF;

// Every attribute a sprite description needs: red 16 x 16 sprites that stay where they are born.
std::string Sparks(const char* lifetime) {
  return std::string("<ps Tex=\"particles\\spark.png\" BlendMode=\"2\" ParticleWidth=\"16\" ParticleHeight=\"16\""
                     " ParticleHotX=\"8\" ParticleHotY=\"8\" nEmission=\"60\" Lifetime=\"") +
         lifetime +
         "\" ParticleLifeMin=\"0.5\" ParticleLifeMax=\"0.5\" Direction=\"0\" Spread=\"0\" SpeedMin=\"0\""
         " SpeedMax=\"0\" GravityMin=\"0\" GravityMax=\"0\" RadialAccelMin=\"0\" RadialAccelMax=\"0\""
         " TangentialAccelMin=\"0\" TangentialAccelMax=\"0\" OriginXAmplitude=\"0\" OriginYAmplitude=\"0\""
         " SizeStart=\"1\" SizeEnd=\"1\" SizeVar=\"0\" SpinStart=\"0\" SpinEnd=\"0\" SpinVar=\"0\""
         " ColorStartR=\"1\" ColorStartG=\"0\" ColorStartB=\"0\" ColorStartA=\"1\" ColorEndR=\"1\" ColorEndG=\"0\""
         " ColorEndB=\"0\" ColorEndA=\"1\" ColorVar=\"0\" AlphaVar=\"0\"/>\n";
}

// Green beams pointing right: 10 px wide, from 10 to 50 px off the emitter.
const char* kBeams =
    "<ps Tex=\"particles\\ray.png\" BlendMode=\"2\" nEmission=\"30\" Lifetime=\"-1\" ParticleLifeMin=\"0.5\""
    " ParticleLifeMax=\"0.5\" Direction=\"0\" Spread=\"0\" BeamWidthMin=\"10\" BeamWidthMax=\"10\""
    " BeamLengthMin=\"40\" BeamLengthMax=\"40\" SpawnRadiusMin=\"10\" SpawnRadiusMax=\"10\""
    " BeamEndWidenMin=\"1\" BeamEndWidenMax=\"1\" BeamLScaleMin=\"1\" BeamLScaleMax=\"1\" BeamWScaleMin=\"1\""
    " BeamWScaleMax=\"1\" AppearingInterval=\"0\" StartRotVelMin=\"0\" StartRotVelMax=\"0\" RotAccelMin=\"0\""
    " RotAccelMax=\"0\" ColorVar=\"0\" AlphaVar=\"0\" ColorStartR=\"0\" ColorStartG=\"1\" ColorStartB=\"0\""
    " ColorStartA=\"1\" ColorEndR=\"0\" ColorEndG=\"1\" ColorEndB=\"0\" ColorEndA=\"1\"/>\n";

const char* kSet = R"(<ElementsList>
  <Scn id="60" fname="fx\square.scn" x="200" y="200"/>
  <Ps id="61" fname="fx\sparks.psi" x="600" y="200" fire="1"/>
  <Psb id="62" fname="fx\beams.psb" x="1000" y="200" fire="1"/>
  <Ps id="63" fname="fx\burst.psi" x="600" y="500"/>
  <Ps id="64" fname="fx\none.psi" x="200" y="500" fire="1"/>
  <Psb id="65" fname="fx\none.psb" x="400" y="500" fire="1"/>
  <Scn id="66" fname="fx\none.scn" x="800" y="500"/>
  <Scn id="67" fname="fx\square.scn" fps="12" loop="0"/>
</ElementsList>
)";

// One frame of a blue 40 x 40 square centred on the scene's origin.
std::string SquareScene() {
  std::string b;
  auto u32 = [&](uint32_t v) { b.append(reinterpret_cast<const char*>(&v), 4); };
  auto f32 = [&](float v) { b.append(reinterpret_cast<const char*>(&v), 4); };
  auto identity = [&] {
    for (int i = 0; i < 16; ++i) f32(i % 5 == 0 ? 1.0f : 0.0f);
  };
  u32(1);  // frames
  u32(0);  // mode: every track
  identity();
  identity();
  u32(1);  // textures
  u32(1);
  const double opacity = 1.0;
  b.append(reinterpret_cast<const char*>(&opacity), 8);
  u32(8);
  b += "blue.png";
  u32(1);  // meshes
  u32(4);
  const float corners[4][4] = {{-20, 20, 0, 0}, {20, 20, 1, 0}, {20, -20, 1, 1}, {-20, -20, 0, 1}};
  for (const auto& c : corners) {
    f32(c[0]);
    f32(0);
    f32(c[1]);
    u32(0xFFFFFFFF);
    f32(c[2]);
    f32(c[3]);
  }
  u32(6);
  for (uint16_t i : {0, 1, 2, 2, 3, 0}) b.append(reinterpret_cast<const char*>(&i), 2);
  u32(0);  // texture index
  u32(1);  // tracks
  u32(1);
  identity();
  u32(0);  // mesh index
  return b;
}

class PicturesSetEffects : public PicturesSetEngineTest {
 protected:
  void SetUp() override {
    PicturesSetEngineTest::SetUp();
    Picture("particles/spark.png", 8, 8, 0xFFFFFFFF);
    Picture("particles/ray.png", 8, 8, 0xFFFFFFFF);
    Picture("graph/scene_tex/blue.png", 8, 8, kBlue);
    Write("fx/sparks.psi", Sparks("-1"));
    Write("fx/burst.psi", Sparks("0.2"));
    Write("fx/beams.psb", kBeams);
    std::string timed = kBeams;
    timed.replace(timed.find("Lifetime=\"-1\""), 13, "Lifetime=\"1.0\"");
    Write("fx/timed.psb", timed);
    Write("sets/timed.xml", R"(<ElementsList x="-200" y="100">
  <Psb id="70" fname="fx\timed.psb" x="1000" y="200" fire="1"/>
</ElementsList>)");
    Write("fx/square.scn", SquareScene());
    Write("sets/fx.xml", kSet);
    StartServices();
    InstallParticleReaders(*resources);
  }
  // A loaded, fully shown set, run for a fifth of a second.
  std::unique_ptr<CPicturesSet> Loaded() {
    auto set = std::make_unique<CPicturesSet>();
    EXPECT_TRUE(set->Load("sets\\fx.xml"));
    set->FadeIn(0);
    Run(*set, 12);
    return set;
  }
  static void Run(CPicturesSet& set, int frames) {
    for (int i = 0; i < frames; ++i) set.Update(1.0f / 60, true);
  }
  template <class T>
  static T* Object(CPicturesSet& set, int id) {
    return static_cast<T*>(set.GetObject(id));
  }
};

struct Probe {
  int x, y;
  uint32_t want;
  const char* what;
};

void ExpectPixels(const plat::Image& img, std::initializer_list<Probe> probes) {
  for (const Probe& p : probes) EXPECT_TRUE(NearRgb(img.At(p.x, p.y), p.want)) << p.what;
}

TEST_F(PicturesSetEffects, EffectsRunAndDrawAtTheirElementsPlacesAndFollowThem) {
  auto set = Loaded();
  ASSERT_NE(Object<CSceneAnimation>(*set, 60), nullptr);
  ASSERT_NE(Object<CSceneAnimation>(*set, 60)->scene, nullptr);
  EXPECT_GT(Object<CParticleSystem>(*set, 61)->LiveCount(), 0u);
  EXPECT_GT(Object<CBeamParticleSystem>(*set, 62)->LiveCount(), 0u);
  EXPECT_EQ(Object<CParticleSystem>(*set, 63)->LiveCount(), 0u);  // not fired by the file

  ExpectPixels(Draw(kBlack), {{200, 200, kBlue, "scene at its element"},
                              {240, 200, kBlack, "beside the scene"},
                              {600, 200, kRed, "sparks at their element"},
                              {620, 200, kBlack, "beside the sparks"},
                              {1030, 200, kGreen, "beams reaching right of their element"},
                              {1005, 200, kBlack, "inside the beams' spawn radius"},
                              {1030, 220, kBlack, "beside the beams"}});

  // Moved elements take their effects along; live sparks move with them.
  set->SetPosition(60, 300, 300);
  set->SetPosition(61, 700, 300);
  set->SetPosition(62, 1000, 400);
  set->SetOffset(10, 0);
  ExpectPixels(Draw(kBlack), {{310, 300, kBlue, "moved scene"},
                              {200, 200, kBlack, "the scene's old place"},
                              {710, 300, kRed, "moved sparks"},
                              {600, 200, kBlack, "the sparks' old place"},
                              {1040, 400, kGreen, "moved beams"},
                              {1030, 200, kBlack, "the beams' old place"}});

  // A stopped system keeps its live particles until they die, and fires again when asked.
  set->StopParticles(61);
  set->StopParticles(62);
  ASSERT_FALSE(Object<CParticleSystem>(*set, 61)->IsFinished());
  Run(*set, 40);
  EXPECT_TRUE(Object<CParticleSystem>(*set, 61)->IsFinished());
  EXPECT_TRUE(Object<CBeamParticleSystem>(*set, 62)->IsFinished());
  ExpectPixels(Draw(kBlack), {{710, 300, kBlack, "stopped sparks gone"}, {1040, 400, kBlack, "stopped beams gone"}});
  set->FireParticles(61);
  set->FireParticles(62);
  set->FireParticles(63);
  Run(*set, 6);
  ExpectPixels(Draw(kBlack), {{710, 300, kRed, "sparks fired again"},
                              {1040, 400, kGreen, "beams fired again, at their element"},
                              {610, 500, kRed, "a finite system fired by code"}});
  Run(*set, 60);
  EXPECT_TRUE(Object<CParticleSystem>(*set, 63)->IsFinished());  // its 0.2 s are over
}

// A beam system that emits for a while is drawn where its element is, like an endless one: under the set
// offset and after a move, without its lifetime starting again.
TEST_F(PicturesSetEffects, ATimedBeamSystemDrawsAtItsElementAndEndsOnTime) {
  CPicturesSet set;
  ASSERT_TRUE(set.Load("sets\\timed.xml"));
  set.FadeIn(0);
  Run(set, 12);
  ExpectPixels(Draw(kBlack), {{830, 300, kGreen, "beams at their element under the offset"},
                              {1030, 200, kBlack, "the file's place without the offset"}});
  set.SetPosition(70, 900, 100);
  ExpectPixels(Draw(kBlack), {{730, 200, kGreen, "moved beams"}, {830, 300, kBlack, "the beams' old place"}});
  Run(set, 90);  // past its second of emission and the half second its last beams live
  EXPECT_TRUE(Object<CBeamParticleSystem>(set, 70)->IsFinished());
}

// An element whose scene or description does not load is not added: nothing answers to its id, and the
// elements around it load as usual. A missing sprite description is still reported in a message box.
TEST_F(PicturesSetEffects, ElementsWhoseSceneOrDescriptionDoesNotLoadAreSkipped) {
  auto set = Loaded();
  for (int id : {64, 65, 66}) {
    EXPECT_EQ(set->FindElement(id), nullptr) << id;
    EXPECT_EQ(set->GetObject(id), nullptr) << id;
  }
  EXPECT_EQ(set->ElementCount(), 5u);
  ASSERT_NE(set->FindElement(67), nullptr);
  EXPECT_EQ(set->FindElement(67)->sourceName, "fx\\square.scn");
  EXPECT_EQ(set->FindElement(67)->x, 683);  // a scene without a place is centred
  EXPECT_EQ(set->FindElement(67)->y, 384);
  EXPECT_EQ(set->FindElement(67)->fps, 12);
  EXPECT_FALSE(set->FindElement(67)->loop);
  bool told = false;
  for (const Box& b : sink.boxes) told |= b.text.find("fx\\none.psi") != std::string::npos;
  EXPECT_TRUE(told);
  set->FireParticles(64);
  set->FireParticles(65);
  Run(*set, 10);
  EXPECT_TRUE(set->FindElement(61)->fire);
  // Not one of them draws in the lower half.
  const plat::Image img = Draw(kBlack);
  int lit = 0;
  for (int y = 420; y < 600; ++y)
    for (int x = 0; x < 1366; ++x)
      if (!(x > 560 && x < 640) && !NearRgb(img.At(x, y), kBlack)) ++lit;
  EXPECT_EQ(lit, 0);
}

// Run under the sanitizer preset: every way a set lets go of effects with live particles.
TEST_F(PicturesSetEffects, ASetLetsGoOfItsLiveEffectsOnRemoveClearAndDeletion) {
  auto set = Loaded();
  set->RemoveElement(61);
  EXPECT_EQ(set->FindElement(61), nullptr);
  set->RemoveElement(60);
  set->Clear();
  EXPECT_EQ(set->ElementCount(), 0u);

  // One system that two elements own is deleted once.
  auto* shared = new CParticleSystem();
  shared->Init(g_resourceManager->GetParticleDescription("fx\\sparks.psi"));
  set->AddPs(nullptr, 70, 0, 0, 0);
  set->AddPs(nullptr, 70, 0, 0, 0);
  set->SetOwnedObject(70, shared);
  shared->Fire();
  Run(*set, 5);
  set->Clear();

  // And the destructor of a set whose effects are all alive.
  set = Loaded();
  Run(*set, 5);
  set.reset();
  Draw(kBlack);
}

}  // namespace
}  // namespace mvtest
