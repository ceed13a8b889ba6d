// Whole-program runs: the real entry, headless, on a manual clock.
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <stdlib.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <initializer_list>
#include <string>
#include <vector>

#include "app/headless_runner.h"
#include "app/program.h"
#include "app/program_steps.h"
#include "app/program_version.h"
#include "app/veiled_app.h"
#include "engine/process_flags.h"
#include "engine/qor.h"
#include "gui/widget_manager.h"
#include "media/cursor.h"
#include "media/render_list.h"
#include "media/resource_manager.h"
#include "media/settings.h"
#include "media/sound_manager.h"
#include "media/updating_list.h"
#include "platform/clock.h"
#include "support/shipped_tree.h"

namespace {

size_t IndexOf(const std::vector<std::string>& v, const std::string& s) {
  auto it = std::find(v.begin(), v.end(), s);
  return it == v.end() ? std::string::npos : static_cast<size_t>(it - v.begin());
}

// Each name of `order` is among the steps, after the one before it.
void ExpectInOrder(const std::vector<std::string>& steps, std::initializer_list<std::string> order) {
  size_t last = 0;
  for (const std::string& s : order) {
    const size_t i = IndexOf(steps, s);
    ASSERT_NE(i, std::string::npos) << s;
    EXPECT_GE(i, last) << s;
    last = i;
  }
}

TEST(Startup, RunsTheFramesAndShutsDownInOrder) {
  HeadlessOptions o;
  o.frames = 86;
  o.desktopW = 1366;
  o.desktopH = 768;
  AddKey(&o, 27, 65);           // Escape ends the logo once its first picture is shown
  AddClick(&o, 683, 384, 80);   // a click ends the loading screen once the list is loaded
  // The flag a run leaves set must be clear again through every frame of the next one.
  ShuttingDown = true;
  int framesShuttingDown = 0;
  // Every service is reachable through its pointer on every frame, and no pointer outlives the run.
  int framesWithAllServices = 0;
  o.afterFrame = [&](uint64_t) {
    framesShuttingDown += ShuttingDown ? 1 : 0;
    framesWithAllServices += g_settings && g_renderList && g_widgetManager && g_updatingList &&
                                     g_resourceManager && g_cursor && g_soundManager && g_app
                                 ? 1
                                 : 0;
  };
  HeadlessResult r = RunHeadless(o);
  EXPECT_FALSE(r.failed) << SummaryLine(r);
  EXPECT_EQ(r.exitCode, 0);
  EXPECT_EQ(r.frames, 86u);
  EXPECT_EQ(framesWithAllServices, 86);
  EXPECT_FALSE(g_settings || g_renderList || g_widgetManager || g_updatingList || g_resourceManager || g_cursor ||
               g_soundManager || g_app);
  EXPECT_EQ(r.startupState, 5);  // logo, loading, game
  EXPECT_TRUE(r.messageBoxes.empty()) << SummaryLine(r);
  // The log names the version the build was made as, before the frame loop starts.
  EXPECT_THAT(ProgramVersion(), testing::MatchesRegex("[0-9]+\\.[0-9]+\\.[0-9]+"));
  ExpectInOrder(r.log, {"Mirrowvale " + std::string(ProgramVersion()), "Application: Mirrowvale",
                        "Entering the frame loop"});

  const std::vector<std::string>& steps = ProgramSteps();
  ExpectInOrder(steps, {"engine created", "engine initiated", "services created", "callbacks registered",
                        "application created", "frame loop ended", "shutting down", "windows closed",
                        "services deleted", "engine released"});
  // The services come and go in a fixed order; the sound manager's music thread decodes from the
  // resource manager's cached bytes, so it is stopped and deleted first.
  ExpectInOrder(steps, {"render list created", "widget manager created", "updating list created",
                        "GUI options ready", "resource manager created", "profile store created",
                        "cursor created", "sound manager created", "services created"});
  ExpectInOrder(steps, {"windows closed", "widget manager deleted", "cursor deleted", "profile store deleted",
                        "sound manager deleted", "application deleted", "render list deleted",
                        "updating list deleted", "resource manager deleted", "services deleted"});

  // ShuttingDown: clear from the start through the last frame, set once the loop has ended and for
  // the whole teardown.
  EXPECT_EQ(framesShuttingDown, 0);
  for (const char* s : {"engine created", "services created", "application created", "frame loop ended"})
    EXPECT_FALSE(ProgramStepWhileShuttingDown(s)) << s;
  for (const char* s : {"shutting down", "windows closed", "sound manager deleted", "engine released"})
    EXPECT_TRUE(ProgramStepWhileShuttingDown(s)) << s;
  EXPECT_TRUE(ShuttingDown);
}

TEST(Startup, WindowedModeNeedsAScreenLargerThanTheLogicalOne) {
  struct Case {
    int w, h;
    bool windowedAllowed;
  } cases[] = {{1366, 768, false}, {1367, 769, true}, {1920, 1080, true}, {1367, 768, false}};
  for (const Case& c : cases) {
    HeadlessOptions o;
    o.frames = 2;
    o.desktopW = c.w;
    o.desktopH = c.h;
    HeadlessResult r = RunHeadless(o);
    EXPECT_FALSE(r.failed) << c.w << "x" << c.h << " " << SummaryLine(r);
    EXPECT_EQ(ProgramWindowedAllowed(), c.windowedAllowed) << c.w << "x" << c.h;
  }
}

// The user folder at start: temporary files that saves cut short left are removed (not one of a save
// running now), and a damaged "Profiles.dat" is set aside with one message, in each run.
TEST(Startup, StaleTemporaryFilesGoAndADamagedPlayerFileIsToldEachRun) {
  namespace fs = std::filesystem;
  std::string folder = (fs::temp_directory_path() / "mv_startup_user_XXXXXX").string();
  ASSERT_NE(::mkdtemp(folder.data()), nullptr);
  folder += "/";
  const auto write = [&](const std::string& name, const std::string& bytes) {
    std::ofstream(folder + name, std::ios::binary) << bytes;
  };
  for (int run = 0; run < 2; ++run) {
    write("Profiles.dat", "<meta active=\"0\"/><profile name=\"Ann\"");
    for (const char* stale : {".Profiles.dat.aB3xY9", ".Settings.dat.Q1w2E3"}) {
      write(stale, "cut short");
      fs::last_write_time(folder + stale, fs::file_time_type::clock::now() - std::chrono::hours(2));
    }
    write(".Settings.dat.Fresh1", "a save running now");
    HeadlessOptions o;
    o.frames = 2;
    o.userFolder = folder;
    HeadlessResult r = RunHeadless(o);
    EXPECT_FALSE(r.failed) << SummaryLine(r);
    EXPECT_EQ(r.messageBoxes,
              std::vector<std::string>{"Mirrowvale: The player file \"" + folder +
                                       "Profiles.dat\" could not be read. It has been kept as \"" + folder +
                                       "Profiles.dat.bad\", and the game starts without players."})
        << run;
    EXPECT_FALSE(fs::exists(folder + ".Profiles.dat.aB3xY9")) << run;
    EXPECT_FALSE(fs::exists(folder + ".Settings.dat.Q1w2E3")) << run;
    EXPECT_TRUE(fs::exists(folder + ".Settings.dat.Fresh1")) << run;
    EXPECT_TRUE(fs::exists(folder + "Profiles.dat.bad")) << run;
  }
  std::error_code ec;
  fs::remove_all(folder, ec);
}

TEST(Startup, AFrameIsCapturedAsPixels) {
  HeadlessOptions o;
  o.frames = 3;
  std::string path = testing::TempDir() + "startup_frame2.png";
  o.screenshots.push_back({2, path});
  HeadlessResult r = RunHeadless(o);
  ASSERT_FALSE(r.failed) << SummaryLine(r);
  FILE* f = std::fopen(path.c_str(), "rb");
  ASSERT_NE(f, nullptr);
  unsigned char sig[8] = {};
  EXPECT_EQ(std::fread(sig, 1, 8, f), 8u);
  std::fclose(f);
  EXPECT_EQ(sig[1], 'P');
  EXPECT_EQ(sig[2], 'N');
  EXPECT_EQ(sig[3], 'G');
}

}  // namespace

namespace {

class Boxes final : public plat::MessageBoxSink {
 public:
  void OnMessageBox(const std::string& caption, const std::string& text, plat::BoxIcon) override {
    seen.push_back(caption + ": " + text);
  }
  std::vector<std::string> seen;
};

// The engine exists but cannot be initiated (here a desktop of unknown format, so no device): the
// player is told, no service is made, and the engine is shut down and released; the entry returns 0.
TEST(Startup, FailedInitiateTellsTheUserAndTearsDownTheEngine) {
  Boxes boxes;
  plat::ManualClock clock;
  plat::PlatformConfig cfg;
  cfg.headless = true;
  cfg.clock = &clock;
  cfg.messageBoxes = &boxes;
  cfg.userFolderOverride = testing::TempDir();
  ProgramHooks hooks;
  cfg.desktopOverride = plat::DisplayMode{1366, 768, 60, plat::PixelFormat::Unknown};
  hooks.beforeInitiate = [] { g_qor->System_SetStateBool(QOR_WINDOWED, true); };
  bool servicesMade = false;
  hooks.afterServices = [&] { servicesMade = true; };
  EXPECT_EQ(RunProgram(cfg, hooks), 0);
  ASSERT_EQ(boxes.seen.size(), 1u);
  EXPECT_EQ(boxes.seen[0], "Brumel: Cannot initialize system, please reinstall");
  EXPECT_FALSE(servicesMade);
  const std::vector<std::string>& steps = ProgramSteps();
  EXPECT_NE(IndexOf(steps, "engine created"), std::string::npos);
  EXPECT_EQ(IndexOf(steps, "engine initiated"), std::string::npos);
  EXPECT_EQ(IndexOf(steps, "render list created"), std::string::npos);
  EXPECT_NE(IndexOf(steps, "engine released"), std::string::npos);
  EXPECT_EQ(g_qor, nullptr);
  EXPECT_EQ(g_settings, nullptr);
  EXPECT_EQ(g_renderList, nullptr);
}

// Without a display the engine cannot be created: the program says so and ends with 0.
TEST(Startup, NoDisplayTellsTheUserAndEndsCleanly) {
  Boxes boxes;
  plat::PlatformConfig cfg;  // not headless: the offscreen driver the tests run on is refused
  cfg.messageBoxes = &boxes;
  cfg.userFolderOverride = testing::TempDir();
  EXPECT_EQ(RunProgram(cfg), 0);
  ASSERT_EQ(boxes.seen.size(), 1u);
  EXPECT_EQ(boxes.seen[0], "Mirrowvale: Cannot initialize system");
  EXPECT_EQ(IndexOf(ProgramSteps(), "engine created"), std::string::npos);
}

}  // namespace

#include "platform/image/decode.h"

namespace {

// The check screen draws pack and loose pictures, texture-pack regions and text through the real program.
TEST(CheckScreen, ShowsPicturesRegionsAndText) {
  HeadlessOptions o;
  o.frames = 4;
  o.checkScreen = true;
  std::string path = testing::TempDir() + "check_screen.png";
  o.screenshots.push_back({3, path});
  HeadlessResult r = RunHeadless(o);
  ASSERT_FALSE(r.failed) << SummaryLine(r);
  FILE* f = std::fopen(path.c_str(), "rb");
  ASSERT_NE(f, nullptr);
  std::vector<uint8_t> bytes(1 << 22);
  bytes.resize(std::fread(bytes.data(), 1, bytes.size(), f));
  std::fclose(f);
  plat::image::DecodedImage img;
  ASSERT_TRUE(plat::image::DecodeToArgb(bytes.data(), bytes.size(), &img));
  ASSERT_EQ(img.w, 1920);
  // The logical screen is scaled by 1920 / 1366 and centred vertically.
  const double s = 1920.0 / 1366.0, oy = (1080 - 768 * s) / 2;
  auto px = [&](int x, int y, int c) {  // c: 0 blue, 1 green, 2 red (bytes B, G, R, A)
    int X = static_cast<int>(x * s), Y = static_cast<int>(y * s + oy);
    return static_cast<int>(img.bytes[(static_cast<size_t>(Y) * img.w + X) * 4 + c]);
  };
  EXPECT_GT(px(560, 30, 1), px(560, 30, 2) + 40);  // the green title picture, from the pack
  EXPECT_GT(px(800, 160, 2), px(800, 160, 1) + 60);  // the magenta loose picture
  EXPECT_GT(px(175, 415, 0), px(175, 415, 2) + 60);  // the blue piece, a texture-pack region
}

}  // namespace

namespace {

// A scripted click at logical coordinates reaches the test screen's buttons through the whole road:
// window message, engine event, widget manager, picture set, owner.
TEST(PicturesSetScreen, AnswersAScriptedClick) {
  struct Case {
    int x, y;
    uint64_t frames;
    const char* summary;
  } cases[] = {{210, 212, 60, "messages 10001 1"},
               {444, 204, 60, "messages 10001 7"},
               {210, 302, 110, "messages 10001 2 10000"}};  // Quit fades the set out
  for (const Case& c : cases) {
    HeadlessOptions o;
    o.frames = c.frames;
    o.desktopW = 1366;  // a back buffer of the logical size keeps the software renderer quick
    o.desktopH = 768;
    o.picturesSet = true;
    AddClick(&o, c.x, c.y, 50);
    HeadlessResult r = RunHeadless(o);
    ASSERT_FALSE(r.failed) << SummaryLine(r);
    ASSERT_EQ(r.extra.size(), 1u);
    EXPECT_EQ(r.extra[0], std::string("picture set: loaded, ") + c.summary);
  }
}

}  // namespace

namespace {

namespace fs = std::filesystem;

// A program folder made by the test: the built game's loose files with a missing or damaged pack, or
// the data tree as loose files with one file taken away.
enum class Folder { NoPack, DamagedPack, LooseWithoutGameWindow, LooseComplete };

fs::path MakeProgramFolder(Folder kind) {
  const fs::path dir = fs::temp_directory_path() / ("mv_startup_data_" + std::to_string(::getpid()) + "_" +
                                                       std::to_string(static_cast<int>(kind)));
  fs::remove_all(dir);
  fs::create_directories(dir);
  if (kind == Folder::NoPack || kind == Folder::DamagedPack) {
    const char* game = std::getenv("MV_GAME_DIR");
    if (game && fs::is_directory(fs::path(game) / "logo")) fs::copy(fs::path(game) / "logo", dir / "logo");
    if (kind == Folder::DamagedPack) {
      std::ofstream pack(dir / "data.bin", std::ios::binary);
      pack << std::string("\xFF\xFF\xFF\x7F not a pack", 16);
    }
  } else {
    fs::copy(mvtest::ShippedTree(), dir, fs::copy_options::recursive);
    if (kind == Folder::LooseWithoutGameWindow) fs::remove(dir / "dialogs" / "game.txt");
  }
  return dir;
}

// Without the files the start-up needs the player is told, once, that the data are missing or damaged,
// and the program ends by itself with a non-zero code; a complete set of loose files needs no pack.
TEST(Startup, MissingDataTellsThePlayerAndEnds) {
  if (mvtest::ShippedTree().empty()) GTEST_SKIP() << "no generated data tree";
  const struct {
    const char* name;
    Folder folder;
    bool runs;
  } cases[] = {
      {"no data.bin", Folder::NoPack, false},
      {"damaged data.bin", Folder::DamagedPack, false},
      {"loose files without dialogs\\game.txt", Folder::LooseWithoutGameWindow, false},
      {"complete loose files", Folder::LooseComplete, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const fs::path dir = MakeProgramFolder(c.folder);
    HeadlessOptions o;
    o.frames = 32;
    o.stepMs = 100;  // the logo and the loading screen in few frames
    o.desktopW = 1366;
    o.desktopH = 768;
    o.programFolder = dir.string() + "/";
    AddKey(&o, 27, 12);  // the logo ends, after its first fade-in
    for (uint64_t f = 27; f < 32; f += 2) AddClick(&o, 683, 384, f);  // the loaded list is clicked away
    const HeadlessResult r = RunHeadless(o);
    if (c.runs) {
      EXPECT_EQ(r.exitCode, 0);
      EXPECT_EQ(r.frames, 32u);
      EXPECT_EQ(r.startupState, 5);
      EXPECT_TRUE(r.messageBoxes.empty()) << SummaryLine(r);
    } else {
      EXPECT_EQ(r.exitCode, 1) << SummaryLine(r);
      EXPECT_LT(r.frames, 32u) << "the program did not end by itself";
      EXPECT_EQ(r.messageBoxes,
                std::vector<std::string>{"Mirrowvale: The game's data is missing or damaged. Please reinstall the game."});
    }
    fs::remove_all(dir);
  }
}

}  // namespace
