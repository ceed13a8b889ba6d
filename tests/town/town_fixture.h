#pragma once
// The town's test world: an engine double with files and pictures in memory, a seeded generator, the
// drawn quads and the log lines recorded; a resource manager with the particle readers; a profile store
// over a sequence of Level entries; and a house loaded from the files the test wrote.
#include <gtest/gtest.h>

#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "effects/particle_fixture.h"
#include "effects/particle_readers.h"
#include "gui/pictures_set.h"
#include "media/resource_manager.h"
#include "shell/game_clock.h"
#include "shell/game_screen.h"
#include "shell/profile_manager.h"
#include "support/memory_files.h"
#include "support/null_qor.h"
#include "support/service_guard.h"
#include "town/house.h"
#include "town/house_animation.h"
#include "town/sky.h"

namespace mvtest {

class TownQor final : public NullQor {
 public:
  TownQor() { quads.reserve(1 << 14); }

  std::map<std::string, std::string> files;                // by exact name
  std::map<std::string, std::pair<int, int>> pictures;     // image sizes by exact name
  std::vector<QorQuad> quads;
  std::vector<std::string> log;

  void System_Log(const char* format, ...) override {
    char line[512];
    va_list args;
    va_start(args, format);
    std::vsnprintf(line, sizeof line, format, args);
    va_end(args);
    log.emplace_back(line);
  }
  int System_GetStateInt(int state) override {
    return state == QOR_SCREENWIDTH ? 1366 : state == QOR_SCREENHEIGHT ? 768 : 0;
  }
  void* Resource_Load(const char* name, uint32_t* size) override { return LoadFromMemory(files, name, size); }
  void Resource_Free(void* data) override { std::free(data); }
  void Random_Seed(int seed) override { seed_ = static_cast<uint32_t>(seed); }
  int Random_Int(int min, int max) override {
    return min + static_cast<int>(Next() % static_cast<uint32_t>(max - min + 1));
  }
  float Random_Float(float min, float max) override {
    return min + static_cast<float>(Next() % 65536u) / 65535.0f * (max - min);
  }
  void Gfx_RenderQuad(const QorQuad* quad) override {
    if (quads.size() < quads.capacity()) quads.push_back(*quad);
  }
  QorTexture Texture_Load(const char* name, uint32_t size, bool) override {
    const auto it = name && size == 0 ? pictures.find(name) : pictures.end();
    if (it == pictures.end()) return 0;
    handles_[++last_] = it->second;
    return last_;
  }
  int Texture_GetWidth(QorTexture t, bool) override { return handles_.count(t) ? handles_[t].first : 0; }
  int Texture_GetHeight(QorTexture t, bool) override { return handles_.count(t) ? handles_[t].second : 0; }

 private:
  uint32_t Next() {
    seed_ = seed_ * 214013u + 2531011u;
    return seed_ >> 8;
  }
  uint32_t seed_ = 1;
  QorTexture last_ = 0x100;
  std::map<QorTexture, std::pair<int, int>> handles_;
};

class TownTest : public ::testing::Test {
 protected:
  void SetUp() override {
    g_qor = &qor;
    std::srand(7);
    g_gameClock = 0;
    resources = std::make_unique<CResourceManager>();
    services.Install(g_resourceManager, resources);
    InstallParticleReaders(*resources);
    qor.pictures["particles\\spark.png"] = {32, 32};
    qor.pictures["particles\\ray.png"] = {32, 32};
    qor.pictures[CSky::kStarPicture] = {16, 16};
    Bursts("0.3");
    Levels(16);
  }
  void TearDown() override {
    house.reset();
    g_house = nullptr;
    profileService.Restore();
    services.Restore();
    g_qor = nullptr;
  }

  // Finite trail heads, and arrival bursts that emit for `lifetime` seconds ("-1": for ever).
  void Bursts(const std::string& lifetime) {
    Attributes head = SpriteAttributes();
    head["Lifetime"] = "0.2";
    head["ParticleLifeMin"] = head["ParticleLifeMax"] = "0.2";
    qor.files[CHouse::kTrailParticles] = PsXml(head);
    Attributes hit = SpriteAttributes();
    hit["Lifetime"] = lifetime;
    hit["ParticleLifeMin"] = hit["ParticleLifeMax"] = "0.5";
    qor.files[CHouse::kHitParticles] = PsXml(hit);
    Attributes rays = BeamAttributes();
    rays["Lifetime"] = lifetime;
    rays["ParticleLifeMin"] = rays["ParticleLifeMax"] = "0.5";
    qor.files[CHouse::kStarBeams] = PsXml(rays);
  }
  // A sequence of n Level entries (position = ordinal) and one player at position 1.
  void Levels(int n) {
    std::string xml = "<Levels>";
    for (int i = 1; i <= n; ++i) xml += "<Level number=\"" + std::to_string(i) + "\"/>";
    qor.files["level\\levels.xml"] = xml + "</Levels>";
    NewProfiles();
    ASSERT_TRUE(profiles->LoadLevelSequence());
    profiles->AddProfile("P", 0);
    profiles->SetActive(0);
  }
  // An empty profile store in place of the last one, which goes first.
  void NewProfiles() {
    profileService.Restore();
    profiles = std::make_unique<CProfileManager>();
    profileService.Install(g_profileManager, profiles);
  }
  void Player(int position, bool completed = false) {
    profiles->Active()->level = position;
    profiles->Active()->Completed = completed ? 1 : 0;
  }
  void Town(const std::string& elements) {
    qor.files[CHouse::kTownFile] = "<ElementsList fadein=\"0.5\">" + elements + "</ElementsList>";
  }
  void Changes(const std::string& changes) {
    qor.files[CHouse::kChangesFile] = "<ElementsList>" + changes + "</ElementsList>";
  }
  // A picture of this size, and a Texture element showing it.
  std::string Picture(int id, const std::string& name, double x, double y, int w = 40, int h = 20) {
    qor.pictures[name] = {w, h};
    return "<Texture id=\"" + std::to_string(id) + "\" fname=\"" + name + "\" x=\"" + std::to_string(x) +
           "\" y=\"" + std::to_string(y) + "\"/>";
  }
  CHouse& Load() {
    house.reset();
    house = std::make_unique<CHouse>();
    g_house = house.get();
    house->Load(&owner);
    return *house;
  }
  // One frame: the game clock, the house, then the town set (its fades).
  void Frame(double dt = 1.0 / 60) {
    g_gameClock += dt;
    house->Update(dt);
    if (house->town()) house->town()->Update(static_cast<float>(dt), true);
  }
  double Alpha(int id) const { return house->town()->GetAlpha(id); }

  TownQor qor;
  std::unique_ptr<CResourceManager> resources;
  std::unique_ptr<CProfileManager> profiles;
  // The house's owner: the messages it hears.
  struct Owner : CMessage {
    std::vector<int> heard;
    void OnMessage(int message, CPicturesSet*) override { heard.push_back(message); }
  } owner;
  std::unique_ptr<CHouse> house;
  ServiceGuard services;
  ServiceGuard profileService;  // its own, as a test may put a new store in place
};

}  // namespace mvtest
