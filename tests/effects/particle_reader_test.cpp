// The three description readers and their caches in the resource manager.
#include <gtest/gtest.h>

#include "effects/beam_particle_info.h"
#include "effects/particle_info.h"
#include "effects/particle_system.h"
#include "media/texture_info.h"
#include "particle_fixture.h"

namespace mvtest {
namespace {

// Feeds in-memory description files to the sprite, beam and particle-info readers, then goes
// through the resource manager's caches that sit on top of them. A test builds an attribute table,
// stores its XML under a name in the engine double, and loads that name either directly into its
// own struct or through the manager. Results are judged by the return value, the fields filled in
// and the message boxes caught in sink. Removing one attribute at a time from a complete table
// shows which ones a reader insists on.
const char* const kSpriteRequired[] = {
    "Lifetime",    "ParticleLifeMin", "ParticleLifeMax", "Direction",    "Spread",      "SpeedMin",
    "SpeedMax",    "GravityMin",      "GravityMax",      "RadialAccelMin", "RadialAccelMax",
    "TangentialAccelMin", "TangentialAccelMax", "SizeStart", "SizeEnd", "SizeVar", "SpinStart", "SpinEnd",
    "SpinVar",     "ColorStartR",     "ColorStartG",     "ColorStartB",  "ColorStartA", "ColorEndR",
    "ColorEndG",   "ColorEndB",       "ColorEndA",       "ColorVar",     "AlphaVar",    "Tex"};

using ParticleReader = ParticleTest;

TEST_F(ParticleReader, ReadsValuesAndTakesDefaultsOfAbsentOptionalOnes) {
  Attributes a = SpriteAttributes();
  // The fixture's table supplies these five, so they have to be erased before the reader's own
  // defaults can show. dtDivider and InitialDistMax, checked below, are not in that table at all.
  for (const char* optional : {"nEmission", "ParticleWidth", "ParticleHeight", "OriginXAmplitude", "OriginYAmplitude"})
    a.erase(optional);
  a["Lifetime"] = "0.5";
  a["Direction"] = "1.25";
  a["BlendMode"] = "6";
  a["bRandomAngle"] = "1";
  File("p.psi", a);
  ParticleDescription d;
  d.nEmission = 99;  // a reused description still gets the defaults
  // Loading directly, not through the manager, lets the test hand in a struct that already holds a
  // value.
  ASSERT_TRUE(CParticleSystem::LoadDescription("p.psi", &d));
  EXPECT_FLOAT_EQ(d.Lifetime, 0.5f);
  EXPECT_FLOAT_EQ(d.Direction, 1.25f);
  EXPECT_EQ(d.BlendMode, 6);
  EXPECT_EQ(d.bRandomAngle, 1);
  EXPECT_EQ(d.nEmission, 0);
  EXPECT_EQ(d.ParticleWidth, 0);
  // The default amplitude is 2, while the fixture writes 0 to keep births on one spot.
  EXPECT_FLOAT_EQ(d.OriginXAmplitude, 2);
  EXPECT_FLOAT_EQ(d.OriginYAmplitude, 2);
  EXPECT_FLOAT_EQ(d.dtDivider, 1);
  EXPECT_FLOAT_EQ(d.InitialDistMax, 0);
  EXPECT_EQ(d.Tex, "particles\\spark.png");
  ASSERT_NE(d.texture, nullptr);
  EXPECT_TRUE(sink.boxes.empty());
}

// A case with a null caption must fail silently; the others must show one error box. Only an
// unreadable file and an unloadable texture speak up, and malformed content does not.
TEST_F(ParticleReader, FailuresShowExactlyTheBoxesNamed) {
  struct Case {
    const char* what;
    std::string file;  // empty: no file at all
    const char* caption;
    const char* text;
  };
  Attributes noTexture = SpriteAttributes();
  noTexture["Tex"] = "particles\\missing.png";
  Attributes noTex = SpriteAttributes();
  noTex.erase("Tex");
  Attributes badNumber = SpriteAttributes();
  badNumber["SpeedMin"] = "fast";
  Attributes infinite = SpriteAttributes();
  // 1e999 is well-formed as a number but overflows a float, so this case differs from the text
  // "fast" above.
  infinite["Lifetime"] = "1e999";
  const Case cases[] = {
      {"unreadable file", "", "Cannot find particle", "p.psi"},
      {"texture that does not load", PsXml(noTexture), "Cannot find texture for particle", "particles\\missing.png"},
      {"not XML", "<ps Lifetime=", nullptr, nullptr},
      {"another root", "<particles/>", nullptr, nullptr},
      {"no Tex", PsXml(noTex), nullptr, nullptr},
      {"a required value that is no number", PsXml(badNumber), nullptr, nullptr},
      {"a required value beyond a float", PsXml(infinite), nullptr, nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // The cases share the sink and the file name, so leftovers of the previous case would
    // otherwise be counted in this one.
    sink.boxes.clear();
    qor->files.clear();
    if (!c.file.empty()) qor->files["p.psi"] = c.file;
    ParticleDescription d;
    // 7 is a marker: a reader that filled the struct as it parsed would overwrite it before
    // finding the bad value.
    d.Lifetime = 7;
    EXPECT_FALSE(CParticleSystem::LoadDescription("p.psi", &d));
    EXPECT_FLOAT_EQ(d.Lifetime, 7) << "a failed read leaves the description alone";
    if (!c.caption) {
      EXPECT_TRUE(sink.boxes.empty());
      continue;
    }
    // A fatal check, because the next lines index the first box.
    ASSERT_EQ(sink.boxes.size(), 1u);
    EXPECT_EQ(sink.boxes[0].caption, c.caption);
    EXPECT_EQ(sink.boxes[0].text, c.text);
    EXPECT_EQ(sink.boxes[0].icon, plat::BoxIcon::Error);
  }
}

// The same file name is rewritten in each round. That works because LoadDescription is called
// directly; the manager would hand back a description it had cached under that name.
TEST_F(ParticleReader, EveryRequiredAttributeIsRequired) {
  for (const char* name : kSpriteRequired) {
    Attributes a = SpriteAttributes();
    a.erase(name);
    File("p.psi", a);
    ParticleDescription d;
    EXPECT_FALSE(CParticleSystem::LoadDescription("p.psi", &d)) << name;
  }
  EXPECT_TRUE(sink.boxes.empty());
}

TEST_F(ParticleReader, BeamDescriptionsNeedEverythingButTheirPosition) {
  Attributes good = BeamAttributes();
  good.erase("Tx");
  good.erase("Ty");
  File("b.psb", good);
  BeamParticleInfo b;
  // Tx starts at 5 so that the 0 expected below can only come from the reader writing its default.
  b.Tx = 5;
  ASSERT_TRUE(LoadBeamParticleInfo("b.psb", &b));
  EXPECT_FLOAT_EQ(b.Tx, 0);
  EXPECT_EQ(b.BlendMode, 2);
  EXPECT_EQ(b.nEmission, 10);
  EXPECT_NE(b.texture, nullptr);

  // The file itself is complete here, so the failure comes from the texture alone. The sprite
  // reader shows a box in this situation.
  Attributes all = BeamAttributes();
  all["Tex"] = "particles\\missing.png";
  File("missing_texture.psb", all);
  EXPECT_FALSE(LoadBeamParticleInfo("missing_texture.psb", &b));
  EXPECT_FALSE(LoadBeamParticleInfo("no_such_file.psb", &b));
  // Walks the whole table, so BlendMode and nEmission are covered too: a sprite description reads
  // without them, a beam description does not.
  for (const auto& [name, value] : BeamAttributes()) {
    Attributes a = BeamAttributes();
    a.erase(name);
    File("b.psb", a);
    EXPECT_FALSE(LoadBeamParticleInfo("b.psb", &b)) << name;
  }
  EXPECT_TRUE(sink.boxes.empty()) << "beam readers show no message";
}

// The text "3" reads both as an integer and as a float, so one value serves all the fields. No Tex
// is given, and the read still succeeds.
TEST_F(ParticleReader, ParticleInfosNeedAllButFourOfTheirValues) {
  Attributes a;
  for (const char* n : {"Lifetime", "ParticleLifeMin", "ParticleLifeMax", "Direction", "Spread", "SpeedMin",
                        "SpeedMax", "GravityMin", "GravityMax", "RadialAccelMin", "RadialAccelMax",
                        "TangentialAccelMin", "TangentialAccelMax", "ScaleStart", "ScaleEnd", "ScaleVar",
                        "SpinStart", "SpinEnd", "SpinVar", "AlphaMultiplierStart", "AlphaMultiplierEnd",
                        "AlphaVar", "nEmission", "bRelative", "bAlwaysMoveParticles"})
    a[n] = "3";
  File("c.cps", a);
  ParticleInfo info;
  ASSERT_TRUE(LoadParticleInfo("c.cps", &info));
  EXPECT_EQ(info.bAlwaysMoveParticles, 3);
  EXPECT_FLOAT_EQ(info.AlphaVar, 3);
  // The amplitude and distance were left out of the table, so these are defaults.
  EXPECT_FLOAT_EQ(info.OriginXAmplitude, 2);
  EXPECT_FLOAT_EQ(info.InitialDistMin, 0);
  for (const auto& [name, value] : a) {
    Attributes less = a;
    less.erase(name);
    File("c.cps", less);
    EXPECT_FALSE(LoadParticleInfo("c.cps", &info)) << name;
  }
}

TEST_F(ParticleReader, CachesShareGoodDescriptionsAndRetryFailedOnes) {
  File("good.psi", SpriteAttributes());
  File("good.psb", BeamAttributes());
  ParticleDescription* d = resources->GetParticleDescription("good.psi");
  ASSERT_NE(d, nullptr);
  // Only the lower-case name was stored, so getting the same pointer shows that lookup ignores
  // letter case and that callers share one object.
  EXPECT_EQ(resources->GetParticleDescription("GOOD.PSI"), d);
  EXPECT_NE(resources->GetBeamParticleInfo("good.psb"), nullptr);
  // The name is already cached as a sprite description, yet this request fails: the kinds do not
  // answer for each other.
  EXPECT_EQ(resources->GetParticleInfo("good.psi"), nullptr) << "no AlphaMultiplierStart";

  // A missing description is not cached: every request shows its box again.
  EXPECT_EQ(resources->GetParticleDescription("gone.psi"), nullptr);
  EXPECT_EQ(resources->GetParticleDescription("gone.psi"), nullptr);
  EXPECT_EQ(sink.boxes.size(), 2u);
}

// A separate manager is used because the fixture's own already has the particle readers. The scene
// readers must be set before the install call, which has to add to the table and not replace it.
// Lambdas without captures become plain function pointers, so they can be compared afterwards.
TEST_F(ParticleReader, InstallingKeepsTheOtherKindsReaders) {
  CResourceManager manager;
  CacheReaders readers;
  readers.scenes.load = [](const char*, CResourceManager&) -> CScene2D* { return nullptr; };
  readers.scenes.destroy = [](CScene2D*, CResourceManager&) {};
  manager.SetReaders(readers);
  InstallParticleReaders(manager);
  EXPECT_EQ(manager.Readers().scenes.load, readers.scenes.load);
  EXPECT_NE(manager.Readers().particleDescriptions.load, nullptr);
  EXPECT_NE(manager.Readers().particleInfos.load, nullptr);
  EXPECT_NE(manager.Readers().beamParticleInfos.load, nullptr);
}

}  // namespace
}  // namespace mvtest
