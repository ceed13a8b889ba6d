// Whole-program runs: the real entry, headless, on a manual clock.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>

#include "app/headless_runner.h"
#include "app/program.h"
#include "app/program_steps.h"

namespace {

size_t IndexOf(const std::vector<std::string>& v, const std::string& s) {
  auto it = std::find(v.begin(), v.end(), s);
  return it == v.end() ? std::string::npos : static_cast<size_t>(it - v.begin());
}

TEST(Startup, RunsTheFramesAndShutsDownInOrder) {
  HeadlessOptions o;
  o.frames = 86;
  o.desktopW = 1366;
  o.desktopH = 768;
  AddKey(&o, 27, 65);           // Escape ends the logo once its first picture is shown
  AddClick(&o, 683, 384, 80);   // a click ends the loading screen once the list is loaded
  HeadlessResult r = RunHeadless(o);
  EXPECT_FALSE(r.failed) << SummaryLine(r);
  EXPECT_EQ(r.exitCode, 0);
  EXPECT_EQ(r.frames, 86u);
  EXPECT_EQ(r.startupState, 5);  // logo, loading, game
  EXPECT_TRUE(r.messageBoxes.empty()) << SummaryLine(r);

  const std::vector<std::string>& steps = ProgramSteps();
  const char* order[] = {"engine created", "engine initiated", "services created", "callbacks registered",
                         "application created", "frame loop ended", "shutting down", "windows closed",
                         "services deleted", "engine released"};
  size_t last = 0;
  for (const char* s : order) {
    size_t i = IndexOf(steps, s);
    ASSERT_NE(i, std::string::npos) << s;
    EXPECT_GE(i, last) << s;
    last = i;
  }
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
