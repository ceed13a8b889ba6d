// The shipped particle descriptions: each reads, draws something, names a shipped texture, and is finite
// or endless as its owner needs.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>
#include <string>

#include "effects/beam_particle_info.h"
#include "effects/lightning.h"
#include "effects/particle_info.h"
#include "effects/particle_system.h"
#include "particle_fixture.h"

namespace mvtest {
namespace {

// Checks the description files in the source tree's data folder against what the game needs of
// them. Setup copies the picture names from the manifest and the text of the description files
// into the engine double, and the tests then read them by game name. One test goes through all
// loaded files and checks that each can emit something; the other compares lifetimes with the two
// lists of names below and runs one burst to its end.
const std::filesystem::path kData = std::filesystem::path(MV_SOURCE_DIR) / "data";

std::string Slurp(const std::filesystem::path& p) {
  // Binary mode keeps the bytes as they are on disk. A file that cannot be opened yields an empty
  // string, not an error.
  std::ifstream in(p, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

// "particles/a.psi" below data/ as the game names it.
std::string GameName(const std::filesystem::path& p) {
  // generic_string gives forward slashes on any platform, so one replacement is enough:
  // data/graph/hog/hint_finish.psb becomes graph\hog\hint_finish.psb.
  std::string s = std::filesystem::relative(p, kData).generic_string();
  for (char& c : s)
    if (c == '/') c = '\\';
  return s;
}

// Owners that wait for these to finish: they must end.
const char* const kFinite[] = {
    "particles\\house_morph_trail.psi", "particles\\house_morph_area_hit.psi", "particles\\star_appears.psb",
    "particles\\to_sunduk_green.psi", "hog\\open.psb", "graph\\hog\\hint_finish.psb",
    "particles\\golden_tile_gone.psi", "particles\\tiles_flight_1.psi", "particles\\tiles_flight_4.psi",
    "particles\\freeze_spawn.psi", "particles\\freeze_single_break.psi", "particles\\bottle_explosion.psi",
    "particles\\ball_mech_explosion.psi", "particles\\ball_mech_explosion2.psi", "particles\\bonus_explosion1-1.psi",
    "particles\\bonus_explosion2-2.psi", "particles\\bomb_mech_explosion.psi", "particles\\bomb_mech_explosion2.psi",
    "particles\\bonus_appears.psi", "particles\\bonus_appears.psb", "particles\\bomb1-flight.psi",
    "particles\\from_trunk.psi", "particles\\hint_ready.psi", "particles\\level_complete_salut3.psi",
    "particles\\bonus_trails.psi", "particles\\bonus_explosion1-2.psi", "particles\\bonus_explosion2-1.psi",
    "particles\\multiple_bomb_down.psi", "particles\\multiple_bomb_up.psi", "particles\\multiple_bomb_right.psi",
    "particles\\multiple_bomb_left.psi", "particles\\toggle_button_ps1.psi",
    "particles\\staticbomb_background_lightnings.psi"};
// Owners stop these themselves: they must not end on their own.
const char* const kEndless[] = {
    "particles\\disable_fire1.psi", "particles\\disable_fire2.psi", "particles\\cells_on_fire_1.psi",
    "particles\\cells_on_fire_2.psi", "particles\\button1-1.psi", "particles\\button2-2.psi",
    "particles\\activator_red.psi", "particles\\activator_blue.psi", "particles\\ice_bomb.psi",
    "particles\\item_fog1.psi", "particles\\black_fog.psi", "particles\\key.psb", "particles\\trunk_activated.psb",
    "particles\\hint_glow.psi", "particles\\hint_charge.psi"};

class ParticleSample : public ParticleTest {
 protected:
  void SetUp() override {
    // The base setup has to run first, since it creates the engine double that is filled below.
    ParticleTest::SetUp();
    // Every picture under the manifest's particle heading.
    std::istringstream manifest(Slurp(kData / "manifest" / "pictures.txt"));
    bool inParticles = false;
    for (std::string line; std::getline(manifest, line);) {
      // Only "# " lines that mention particles change the state: exactly "# particles" turns it
      // on, any other such line turns it off, and lines without the word leave it as it was.
      if (line.rfind("# ", 0) == 0 && line.find("particles") != std::string::npos) inParticles = line == "# particles";
      if (inParticles && line.rfind("picture ", 0) == 0) {
        std::istringstream words(line);
        std::string kind, name;
        // Takes the first two words; whatever follows the name on the line is ignored.
        words >> kind >> name;
        qor->pictures.insert(name);
      }
    }
    for (const char* folder : {"particles", "hog", "graph/hog"}) {
      // directory_iterator throws on a folder that does not exist, so an absent one is skipped.
      if (!std::filesystem::exists(kData / folder)) continue;
      // The iteration does not descend into subfolders, which is why graph/hog is listed on its
      // own.
      for (const auto& e : std::filesystem::directory_iterator(kData / folder)) {
        const std::string ext = e.path().extension().string();
        if (ext != ".psi" && ext != ".psb" && ext != ".cps" && ext != ".lfx") continue;
        qor->files[GameName(e.path())] = Slurp(e.path());
      }
    }
  }
};

TEST_F(ParticleSample, EveryDescriptionReadsAndShowsSomething) {
  ASSERT_GE(qor->pictures.size(), 2u);
  // Without a minimum, an empty or misplaced data folder would let the loop below pass without
  // checking anything.
  ASSERT_GT(qor->files.size(), 80u);
  for (const auto& [name, text] : qor->files) {
    SCOPED_TRACE(name);
    if (name.ends_with(".psi")) {
      ParticleDescription* d = resources->GetParticleDescription(name.c_str());
      ASSERT_NE(d, nullptr);
      EXPECT_GT(d->nEmission, 0);
      EXPECT_GT(d->ParticleWidth, 0);
      EXPECT_GT(d->ParticleHeight, 0);
      // -1 marks an endless emitter. Zero and other negative lifetimes are rejected.
      EXPECT_TRUE(d->Lifetime == -1 || d->Lifetime > 0);
      EXPECT_GT(d->ParticleLifeMin, 0);
    } else if (name.ends_with(".psb")) {
      BeamParticleInfo* b = resources->GetBeamParticleInfo(name.c_str());
      ASSERT_NE(b, nullptr);
      EXPECT_GT(b->nEmission, 0);
      EXPECT_TRUE(b->Lifetime == -1 || b->Lifetime > 0);
    } else if (name.ends_with(".lfx")) {
      LightningParams p;
      EXPECT_TRUE(CLightning::LoadParams(p, name.c_str()));
      EXPECT_GT(p.initialBranchCount, 0);
    } else {
      // Setup admits four extensions, so what arrives here is a .cps file.
      EXPECT_NE(resources->GetParticleInfo(name.c_str()), nullptr);
    }
  }
  // The sprite reader shows a box when a texture does not load, so an empty sink also says that
  // the .psi files name known pictures.
  EXPECT_TRUE(sink.boxes.empty());
  EXPECT_TRUE(qor->files.count("particles\\red.lfx")) << "the star's bolt";
}

TEST_F(ParticleSample, FiniteAndEndlessAsTheirOwnersNeed) {
  // -99 stands for a description that did not load. It is neither positive nor -1, so such a name
  // fails in both loops below.
  auto lifetime = [&](const char* name) {
    const std::string n = name;
    if (n.ends_with(".psb")) {
      const BeamParticleInfo* b = resources->GetBeamParticleInfo(name);
      return b ? b->Lifetime : -99.0f;
    }
    const ParticleDescription* d = resources->GetParticleDescription(name);
    return d ? d->Lifetime : -99.0f;
  };
  for (const char* name : kFinite) {
    const float t = lifetime(name);
    EXPECT_GT(t, 0) << name;
    // The lifetime covers emission only; particles born last live on after it.
    EXPECT_LE(t, 5) << name;
  }
  for (const char* name : kEndless) EXPECT_EQ(lifetime(name), -1.0f) << name;
  // A fired finite burst ends within a few seconds.
  CParticleSystem burst;
  ASSERT_TRUE(burst.Init(resources->GetParticleDescription("particles\\freeze_spawn.psi")));
  burst.FireAt(100, 100);
  int frames = 0;
  // The cap of 600 frames, ten seconds, turns a burst that does not end into a failed check
  // instead of a hang. The real limit is the 120 frames, two seconds, expected below.
  while (!burst.IsFinished() && frames < 600) {
    burst.Update(1.0f / 60);
    ++frames;
  }
  EXPECT_LT(frames, 120);
}

}  // namespace
}  // namespace mvtest
