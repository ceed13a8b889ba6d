#pragma once
// The options dialog over the headless engine with the services it drives: a settings store over a
// "Settings.dat" of the test's own, a sound manager whose mixer the test pumps (with the game's test
// sound copied from the generated data tree), a profile store with one active player, and a small
// options file of our own with every id at a known place. The owner drops the dialog on its closing
// message, as owners do, and notes the mode-changed flag first.
#include <gtest/gtest.h>
#include <tinyxml.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/options.h"
#include "engine/process_flags.h"
#include "gui/deferred_delete.h"
#include "gui/pictures_set.h"
#include "gui/pictures_set_engine_fixture.h"
#include "gui/pictures_set_fixture.h"
#include "media/settings.h"
#include "media/sound_manager.h"
#include "media/sound_sample.h"
#include "platform/audio/mixer.h"
#include "platform/audio/sound_buffer.h"
#include "shell/profile_manager.h"
#include "support/pictures_set_steps.h"
#include "support/shipped_tree.h"

namespace mvtest {

class OptionsTest : public PicturesSetEngineTest {
 protected:
  // Where the test file puts things: slider bars 200 wide from x 100, boxes 20 x 20 on row 200.
  static constexpr double kBarLeft = 100, kBarWidth = 200;
  static constexpr double kSoundY = 105, kMusicY = 155;
  static double BoxX(int id) {
    switch (id) {
      case COptions::kFullScreenBox: return 110;
      case COptions::kCursorBox: return 150;
      case COptions::kHintsBox: return 190;
      case COptions::kMovesLimitBox: return 230;
      case COptions::kTimedBox: return 270;
      default: return 310;  // no mode
    }
  }
  static constexpr double kBoxY = 210;

  void SetUp() override {
    PicturesSetEngineTest::SetUp();
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    user = folder / "user";
    std::filesystem::create_directories(user);
    config.userFolderOverride = user.string() + "/";
    config.audioWithoutDevice = true;
    CanWorkInWindowedMode = true;

    Picture("bar.png", 200, 10, 0xFF3060A0);
    Picture("knob.png", 10, 20, 0xFFF0F0F0);
    Picture("box.png", 20, 20, 0xFF40A040);
    Picture("btn.png", 40, 20, 0xFF808080);
    std::string list = R"(<ElementsList fadein="0.2" fadeout="0.2">)";
    list += R"(<Slider id="1" bar="bar.png" slider="knob.png" x="100" y="100"/>)";
    list += R"(<Slider id="2" bar="bar.png" slider="knob.png" x="100" y="150"/>)";
    for (int id : {3, 4, 13, 10, 11, 12})
      list += "<Checkbox id=\"" + std::to_string(id) + "\" fname=\"box.png\" fname_off=\"box.png\" x=\"" +
              std::to_string(static_cast<int>(BoxX(id)) - 10) + "\" y=\"200\"/>";
    list += R"(<Button id="6" fname="btn.png" x="100" y="300"/><Button id="7" fname="btn.png" x="200" y="300"/>)";
    Write("dialogs/options.xml", list + "</ElementsList>");
    Write("dialogs/no_windowed_mode.xml", R"(<ElementsList fadein="0.2" fadeout="0.2">)"
                                          R"(<Custom key="notice" value="no window"/>)"
                                          R"(<Button id="2" fname="btn.png" x="500" y="500"/></ElementsList>)");
    const std::string sound = ShippedTreeFile("sound/volume_adjust.ogg");
    ASSERT_FALSE(sound.empty()) << "the generated data tree has no test sound (build mv_game_data)";
    Write("sound/volume_adjust.ogg", sound);
    WriteSettings(80, 40, true, true);

    StartServices();
    settings = std::make_unique<CSettings>();
    settings->Load();
    settings->onVolumesChanged = [] {
      if (g_soundManager) g_soundManager->ApplyVolumesFromSettings();
    };
    services.Install(g_settings, settings);
    sound_ = std::make_unique<CSoundManager>();
    ASSERT_TRUE(sound_->Init());
    services.Install(g_soundManager, sound_);
    store = std::make_unique<CProfileManager>();
    services.Install(g_profileManager, store);
    ASSERT_EQ(store->AddProfile("Ann", 0), 0);
    ASSERT_TRUE(store->SetActive(0));
    ASSERT_TRUE(store->Save());

    owner.react = [this](int message, CPicturesSet* sender) {
      if (message != kMsgOptionsClosed || sender || !options) return;
      modeChangedAtClose = options->ModeChanged();
      DeleteLater(std::move(options));
    };
  }
  void TearDown() override {
    options.reset();
    FlushDeferredDeletes();
    if (sound_) sound_->Shutdown();
    CanWorkInWindowedMode = true;
    PicturesSetEngineTest::TearDown();
  }

  void WriteSettings(int soundVol, int musicVol, bool fullscreen, bool cursor) {
    std::ofstream(user / "Settings.dat", std::ios::binary)
        << "[Audio]\nSoundVol=" << soundVol << "\nMusicVol=" << musicVol << "\n[Graphics]\nVideoModeW=1366\n"
        << "VideoModeH=768\nFullscreen=" << (fullscreen ? 1 : 0) << "\nWidescreen=1\nCustomCursor="
        << (cursor ? 1 : 0) << "\n";
  }
  std::string SettingsBytes() const { return FileBytes(user / "Settings.dat"); }
  std::string ProfilesBytes() const { return FileBytes(user / "Profiles.dat"); }
  static std::string FileBytes(const std::filesystem::path& p) {
    std::ifstream in(p, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  }
  // An attribute of the first profile in "Profiles.dat" as written; nullopt without one.
  std::optional<int> SavedProfileInt(const char* name) const {
    TiXmlDocument doc;
    const std::string text = ProfilesBytes();
    doc.Parse(text.c_str());
    const TiXmlElement* p = doc.FirstChildElement("profile");
    int v = 0;
    if (!p || p->QueryIntAttribute(name, &v) != TIXML_SUCCESS) return std::nullopt;
    return v;
  }

  // Opens the dialog and lets it fade in.
  void Open() {
    options = std::make_unique<COptions>();
    options->Init(&owner, 0);
    for (int frame = 0; frame < 40 && !set()->TakesClicks(); ++frame) Frames(0.05);
    ASSERT_TRUE(set()->TakesClicks());
  }
  CPicturesSet* set() const { return options ? options->picturesSet() : nullptr; }
  void Frames(double seconds) { RunFrames(*manager, seconds); }
  static void Click(double x, double y) { ClickEverySet(x, y); }
  static void ClickBox(int id) { Click(BoxX(id), kBoxY); }
  static void ClickSlider(double y, double value) { Click(kBarLeft + value * kBarWidth, y); }
  static void ClickCancel() { Click(110, 310); }
  static void ClickOk() { Click(210, 310); }
  // The mode boxes that are on.
  std::vector<int> ModeBoxesOn() const {
    std::vector<int> on;
    for (int id : {COptions::kMovesLimitBox, COptions::kTimedBox, COptions::kNoModeBox})
      if (set()->IsChecked(id)) on.push_back(id);
    return on;
  }
  // Mixes as the device would, moving the playing voices on.
  void PumpMs(int ms) {
    std::vector<int16_t> out(static_cast<size_t>(44100 * ms / 1000) * 2);
    g_soundManager->GetMixer()->Render(out.data(), 44100 * ms / 1000);
  }
  int32_t MusicVolume() const { return g_soundManager->MusicBuffer()->GetVolume(); }

  std::filesystem::path user;
  std::unique_ptr<CSettings> settings;
  std::unique_ptr<CSoundManager> sound_;
  std::unique_ptr<CProfileManager> store;
  RecordingOwner owner;
  std::unique_ptr<COptions> options;
  bool modeChangedAtClose = false;
};

}  // namespace mvtest
