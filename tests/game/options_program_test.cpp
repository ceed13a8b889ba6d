// The options dialog from the running program's menu: what Cancel and OK leave in "Settings.dat" and
// "Profiles.dat", the full-screen box on a screen too small for a window, and the switch to a window
// on one large enough. Each run starts from a known user folder: a named player (so the menu follows
// the loading screen at once) and written settings.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "app/headless_runner.h"
#include "app/main_menu.h"
#include "app/options.h"
#include "engine/qor.h"
#include "gui/pictures_set.h"
#include "media/settings.h"
#include "shell/screen_factory.h"
#include "support/png_file.h"

namespace fs = std::filesystem;

namespace {

std::string ReadFile(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Frames of 40 ms: the logo ends at 34, the loading screen is clicked through at 50, the menu's buttons
// have slid in and take clicks from frame 76; the dialog has faded in 8 frames after it opens.
constexpr uint32_t kStepMs = 40;
constexpr uint64_t kOptionsClick = 80;
constexpr uint64_t kFirstDialogClick = 92;
constexpr uint64_t kClickGap = 10;        // a dialog or notice fades in within 8
constexpr uint64_t kAfterLastClick = 14;  // the dialog's fade-out and its deletion

// Logical positions on the options and notice files.
struct Point {
  int x, y;
};
constexpr Point kMusicSlider{660, 238};  // a third along the bar; the stored volume sits elsewhere
constexpr Point kFullScreenBox{576, 336};
constexpr Point kTimedBox{696, 466};
constexpr Point kCancel{543, 535};
constexpr Point kOk{823, 535};
constexpr Point kNoticeOk{683, 455};

constexpr const char* kSettings =
    "[Audio]\nSoundVol=40\nMusicVol=30\n[Graphics]\nVideoModeW=1366\nVideoModeH=768\nFullscreen=1\n"
    "Widescreen=1\nCustomCursor=1\n";
// Moves limit is the stored mode, so choosing timed must clear it.
constexpr const char* kProfiles =
    "<meta active=\"0\" />\n<profile name=\"T\" level=\"1\" InitStatus=\"0\" MovesLimitMode=\"1\" />\n";

struct OptionsCase {
  const char* name;
  int desktopW, desktopH;
  std::vector<Point> clicks;  // kClickGap frames apart, from kFirstDialogClick
  bool settingsKept;          // "Settings.dat" byte for byte as before the first click
  const char* settingsHas;    // a line the file must hold afterwards
  const char* profileHas;     // attributes "Profiles.dat" must hold afterwards
  bool notice;                // the no-window notice came up and the full-screen box stayed on
  bool windowed;              // the run ends in a window, switched in the frame of OK
};
// Failures name the case, not its bytes.
void PrintTo(const OptionsCase& c, std::ostream* os) { *os << c.name; }

struct Seen {
  bool menuReady = false;                         // the menu took clicks before the options were opened
  bool dialogReady = false;                       // the dialog had faded in before the first click on it
  double musicBefore = -1, musicAfterClick = -1;  // the music slider's value
  bool noticeShown = false, boxOnWithNotice = true, boxOnAtEnd = false;
  std::string settingsBefore;
  uint64_t fullScreenOffFrame = 0;
  bool windowedThen = false, windowedAtEnd = false;
  bool openAtEnd = true;
};

COptions* OpenOptions() {
  return g_mainMenu ? dynamic_cast<COptions*>(g_mainMenu->screen(static_cast<int>(ScreenKind::Options)))
                    : nullptr;
}

bool Windowed() { return g_qor && g_qor->System_GetStateBool(QOR_WINDOWED); }

class OptionsProgram : public testing::TestWithParam<OptionsCase> {};

TEST_P(OptionsProgram, FromTheMenu) {
  const OptionsCase& c = GetParam();
  const fs::path dir =
      fs::temp_directory_path() / ("mv_options_" + std::string(c.name) + "_" + std::to_string(::getpid()));
  fs::remove_all(dir);
  fs::create_directories(dir / "user");
  const fs::path user = dir / "user";
  std::ofstream(user / "Settings.dat", std::ios::binary) << kSettings;
  std::ofstream(user / "Profiles.dat", std::ios::binary) << kProfiles;

  HeadlessOptions o;
  o.stepMs = kStepMs;
  o.desktopW = c.desktopW;
  o.desktopH = c.desktopH;
  o.seed = 5;
  o.haveSeed = true;
  o.userFolder = user.string() + "/";
  AddKey(&o, 27, 34);
  AddClick(&o, 683, 384, 50);
  AddClick(&o, 683, 395, kOptionsClick);  // the menu's options button
  uint64_t frame = kFirstDialogClick;
  for (const Point& p : c.clicks) {
    AddClick(&o, p.x, p.y, frame);
    frame += kClickGap;
  }
  o.frames = frame + kAfterLastClick;
  const std::string before = (dir / "before.png").string(), during = (dir / "during.png").string(),
                    after = (dir / "after.png").string();
  o.screenshots = {{kFirstDialogClick - 1, before}, {kFirstDialogClick + 8, during}, {o.frames, after}};

  Seen seen;
  o.afterFrame = [&](uint64_t f) {
    if (f == kOptionsClick - 1)
      seen.menuReady = g_mainMenu && g_mainMenu->logoMenu() && g_mainMenu->logoMenu()->TakesClicks();
    COptions* options = OpenOptions();
    CPicturesSet* set = options ? options->picturesSet() : nullptr;
    if (f == kFirstDialogClick - 1) {
      seen.dialogReady = set && set->TakesClicks();
      seen.settingsBefore = ReadFile(user / "Settings.dat");
      if (set) seen.musicBefore = set->GetSliderValue(COptions::kMusicSlider);
    }
    if (f == kFirstDialogClick + 1 && set) seen.musicAfterClick = set->GetSliderValue(COptions::kMusicSlider);
    if (options && options->noWindowedSet()) {
      seen.noticeShown = true;
      if (set && !set->IsChecked(COptions::kFullScreenBox)) seen.boxOnWithNotice = false;
    }
    if (set) seen.boxOnAtEnd = set->IsChecked(COptions::kFullScreenBox);
    if (!seen.fullScreenOffFrame && g_settings && !g_settings->Fullscreen()) {
      seen.fullScreenOffFrame = f;
      seen.windowedThen = Windowed();
    }
    if (f == o.frames) {
      seen.windowedAtEnd = Windowed();
      seen.openAtEnd = options != nullptr;
    }
  };
  const HeadlessResult r = RunHeadless(o);
  ASSERT_FALSE(r.failed) << SummaryLine(r);
  ASSERT_TRUE(seen.menuReady);
  ASSERT_TRUE(seen.dialogReady);
  EXPECT_FALSE(seen.openAtEnd) << "the dialog should have closed";

  const std::string settings = ReadFile(user / "Settings.dat");
  const std::string profiles = ReadFile(user / "Profiles.dat");
  if (c.settingsKept) {
    EXPECT_EQ(seen.settingsBefore, kSettings);  // start-up rewrote the same values in the same form
    EXPECT_EQ(settings, seen.settingsBefore);
  }
  if (c.settingsHas) {
    EXPECT_NE(settings.find(c.settingsHas), std::string::npos) << settings;
  }
  if (c.profileHas) {
    EXPECT_NE(profiles.find(c.profileHas), std::string::npos) << profiles;
  }

  if (c.clicks.front().x == kMusicSlider.x && c.clicks.front().y == kMusicSlider.y) {
    // The click reached the slider, so there was a preview for Cancel to undo.
    EXPECT_DOUBLE_EQ(seen.musicBefore, 0.30);
    EXPECT_NEAR(seen.musicAfterClick, 1.0 / 3, 0.05);
  }

  EXPECT_EQ(seen.noticeShown, c.notice);
  if (c.notice) {
    EXPECT_TRUE(seen.boxOnWithNotice);
    EXPECT_TRUE(seen.boxOnAtEnd);
    // The notice covers the dialog.
    plat::image::DecodedImage a, b;
    ASSERT_TRUE(mvtest::ReadPng(before, &a));
    ASSERT_TRUE(mvtest::ReadPng(during, &b));
    EXPECT_NE(a.bytes, b.bytes);
  }

  if (c.windowed) {
    ASSERT_NE(seen.fullScreenOffFrame, 0u);
    EXPECT_TRUE(seen.windowedThen) << "frame " << seen.fullScreenOffFrame << " was presented full screen";
    EXPECT_TRUE(seen.windowedAtEnd);
    // The frames themselves: the desktop's size before OK, the window's after it.
    plat::image::DecodedImage a, b;
    ASSERT_TRUE(mvtest::ReadPng(before, &a));
    ASSERT_TRUE(mvtest::ReadPng(after, &b));
    EXPECT_EQ(a.w, c.desktopW);
    EXPECT_EQ(b.w, CSettings::kLogicalWidth);
    EXPECT_EQ(b.h, CSettings::kLogicalHeight);
  } else {
    EXPECT_EQ(seen.fullScreenOffFrame, 0u);
    EXPECT_FALSE(seen.windowedAtEnd);
  }
  if (!std::getenv("MV_KEEP_OPTIONS_SHOTS")) fs::remove_all(dir);
}

// clang-format off
const OptionsCase kCases[] = {
    // name, desktop, clicks; settings kept, settings line, profile attributes, notice, windowed
    {"SliderThenCancel", 1366, 768, {kMusicSlider, kCancel},
     true, nullptr, "MovesLimitMode=\"1\"", false, false},
    {"TimedThenOk", 1366, 768, {kTimedBox, kOk},
     false, "Fullscreen=1", "TimedMode=\"1\" MovesLimitMode=\"0\"", false, false},
    // No room for a window: the box stays on, the notice says why, and OK keeps full screen.
    {"FullScreenOnASmallScreen", 1366, 768, {kFullScreenBox, kNoticeOk, kOk},
     false, "Fullscreen=1", nullptr, true, false},
    {"FullScreenOffOnALargeScreen", 1920, 1080, {kFullScreenBox, kOk},
     false, "Fullscreen=0", nullptr, false, true},
};
// clang-format on

INSTANTIATE_TEST_SUITE_P(OptionsFromTheMenu, OptionsProgram, testing::ValuesIn(kCases),
                         [](const testing::TestParamInfo<OptionsCase>& i) {
                           return std::string(i.param.name);
                         });

}  // namespace
