// A match-3 level whose file is damaged, played from the menu of the whole program: the player is told,
// comes back to the menu, and the profile has not moved on.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "app/headless_runner.h"
#include "app/main_menu.h"
#include "app/veiled_app.h"
#include "gui/pictures_set.h"
#include "shell/screen_factory.h"
#include "support/shipped_tree.h"

namespace fs = std::filesystem;

namespace {

std::string ReadFile(const fs::path& p) {
  // Binary mode keeps the bytes as they are. A file that can't be opened gives an empty string, so
  // the searches made on it at the end of the test fail.
  std::ifstream in(p, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// AddClick writes only into a HeadlessOptions, so a scratch one collects the events, which are
// then appended to those already queued for this frame.
void Click(std::vector<HeadlessInput>* more, int x, int y, uint64_t frame) {
  HeadlessOptions scratch;
  AddClick(&scratch, x, y, frame);
  more->insert(more->end(), scratch.input.begin(), scratch.input.end());
}

void Key(std::vector<HeadlessInput>* more, int vk, uint64_t frame) {
  HeadlessOptions scratch;
  AddKey(&scratch, vk, frame);
  more->insert(more->end(), scratch.input.begin(), scratch.input.end());
}

TEST(UnreadableLevel, TellsThePlayerAndLeavesTheProfileWhereItWas) {
  const std::string tree = mvtest::ShippedTree();
  if (tree.empty()) GTEST_SKIP() << "no generated data tree";
  // The data as loose files, the first level's file cut in the middle of an element.
  const fs::path dir = fs::temp_directory_path() / ("mv_unreadable_level_" + std::to_string(::getpid()));
  fs::remove_all(dir);
  fs::create_directories(dir / "game");
  fs::copy(tree, dir / "game", fs::copy_options::recursive);
  // This must follow the copy, which would otherwise bring the whole file back. The temporary
  // stream closes at the end of the statement, so the cut text is on disk before the run starts.
  std::ofstream(dir / "game" / "level" / "001.xml", std::ios::trunc) << "<Level TimeLimit=\"60\"><Line num=";
  fs::create_directories(dir / "user");
  std::ofstream(dir / "user" / "Profiles.dat")
      << "<?xml version=\"1.0\" ?>\n<meta active=\"0\" />\n"
      << "<profile name=\"T\" level=\"1\" InitStatus=\"0\" EnabledHints=\"0\" CoinsCount=\"3\" />\n";

  HeadlessOptions o;
  // At 100 ms a frame this caps the run at 12 simulated seconds. If the menu never comes back, the
  // run ends here with backAtMenu still false.
  o.frames = 120;
  o.stepMs = 100;  // few frames: nothing here needs a smooth animation
  o.desktopW = 1366;
  o.desktopH = 768;
  o.seed = 3;
  o.haveSeed = true;
  o.programFolder = (dir / "game").string() + "/";
  o.userFolder = (dir / "user").string() + "/";
  bool played = false, levelStarted = false, backAtMenu = false;
  uint64_t waitUntil = 0;
  // The level's screen is gone again by the end, so its presence is sampled after each frame and
  // remembered.
  o.afterFrame = [&](uint64_t) {
    if (g_mainMenu && g_mainMenu->screen(static_cast<int>(ScreenKind::Match3))) levelStarted = true;
  };
  o.moreInput = [&](uint64_t frame, std::vector<HeadlessInput>* more) {
    // Nothing is sent before the application exists or while an earlier input is still taking
    // effect.
    if (frame < waitUntil || !g_app) return true;
    // Set before the state is looked at, so every path below waits at least three frames: after
    // acting at frame 12, the next look is at 15.
    waitUntil = frame + 3;
    if (g_app->State() == CVeiledApp::kLogo) {
      if (frame >= 12) Key(more, 27, frame);  // Escape, once the logo's first fade-in is over
      return true;
    }
    if (g_app->State() == CVeiledApp::kLoading) {
      Click(more, 683, 384, frame);
      return true;
    }
    if (!g_mainMenu) return true;
    CPicturesSet* menu = g_mainMenu->logoMenu();
    if (g_mainMenu->IsAnyScreenOpen() || !menu || !menu->TakesClicks()) return true;
    // The same menu state is met twice: first it leads to the click on Play, and the second time
    // it proves the return and ends the input.
    if (played) {
      backAtMenu = true;
      return false;
    }
    Click(more, 683, 325, frame);  // Play
    played = true;
    // Replaces the three-frame wait with ten, one second here, so a menu still taking clicks just
    // after the press isn't mistaken for the return.
    waitUntil = frame + 10;
    return true;
  };
  const HeadlessResult r = RunHeadless(o);
  EXPECT_EQ(r.exitCode, 0) << SummaryLine(r);
  EXPECT_TRUE(levelStarted);
  EXPECT_TRUE(backAtMenu) << SummaryLine(r);
  // Comparing the whole list also fails on a repeated message or an additional one.
  EXPECT_EQ(r.messageBoxes,
            std::vector<std::string>{"Mirrowvale: This level could not be loaded. The game's data may be damaged."});
  const std::string profiles = ReadFile(dir / "user" / "Profiles.dat");
  EXPECT_NE(profiles.find("level=\"1\""), std::string::npos) << profiles;
  EXPECT_NE(profiles.find("CoinsCount=\"3\""), std::string::npos) << profiles;
  fs::remove_all(dir);
}

}  // namespace
