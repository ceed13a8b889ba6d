// The program's road on a fresh user folder: logo, loading, the first-name form (a name typed and
// confirmed), the menu over the town, and Play, which tells the new player's story and then starts the
// first entry of the level sequence.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "app/enter_name.h"
#include "app/game.h"
#include "app/headless_runner.h"
#include "app/main_menu.h"
#include "gui/pictures_set.h"
#include "shell/profile_manager.h"
#include "shell/screen_factory.h"
#include "support/first_run.h"
#include "support/png_file.h"

namespace fs = std::filesystem;

namespace {

std::string ReadFile(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

struct Seen {
  uint64_t firstNameFrame = 0, menuFrame = 0;
  std::string typed;
  int levelAfterPlay = 0;
  uint64_t storyFrame = 0;
  bool levelScreen = false;
};

TEST(Road, AFreshPlayerNamesHimselfReachesTheMenuAndPlays) {
  const fs::path dir = fs::temp_directory_path() / ("mv_road_" + std::to_string(::getpid()));
  fs::remove_all(dir);
  fs::create_directories(dir / "user");
  HeadlessOptions o = mvtest::FirstRun(520);  // the first-name form after frame 80, confirmed at 110
  o.userFolder = (dir / "user").string() + "/";
  // Without a sound device a notice covers the menu; its OK sits where the menu has a gap between buttons.
  AddClick(&o, 683, 435, 200);
  AddClick(&o, 683, 325, 270);  // Play, once the menu has faded and slid in
  AddClick(&o, 683, 384, 380);  // the story's two pages, once it has waited and faded in (frame 364)
  AddClick(&o, 683, 384, 400);
  const char* stages[] = {"logo", "loading", "first_name", "menu", "after_play"};
  const uint64_t shotFrames[] = {60, 78, 105, 260, 518};
  for (int i = 0; i < 5; ++i)
    o.screenshots.push_back({shotFrames[i], (dir / (std::string("road_") + stages[i] + ".png")).string()});
  Seen seen;
  o.afterFrame = [&](uint64_t frame) {
    if (!g_game) return;
    if (g_game->firstName()) {
      if (!seen.firstNameFrame) seen.firstNameFrame = frame;
      seen.typed = g_game->firstName()->Name();
    }
    if (g_mainMenu && !seen.menuFrame) seen.menuFrame = frame;
    if (g_mainMenu && g_mainMenu->screen(static_cast<int>(ScreenKind::Story)) && !seen.storyFrame)
      seen.storyFrame = frame;
    if (frame == o.frames && g_profileManager) {
      seen.levelAfterPlay = g_profileManager->GetLevel();
      seen.levelScreen = g_mainMenu && g_mainMenu->screen(static_cast<int>(ScreenKind::Match3));
    }
  };
  const HeadlessResult r = RunHeadless(o);
  ASSERT_FALSE(r.failed) << SummaryLine(r);
  EXPECT_GT(seen.firstNameFrame, 80u);
  EXPECT_EQ(seen.typed, "Zoe");
  EXPECT_GT(seen.menuFrame, 110u);
  EXPECT_GT(seen.storyFrame, 270u);
  // After the story the first entry, a match-3 level, is on screen.
  EXPECT_EQ(seen.levelAfterPlay, 1);
  EXPECT_TRUE(seen.levelScreen);

  const std::string profiles = ReadFile(dir / "user" / "Profiles.dat");
  EXPECT_NE(profiles.find("name=\"Zoe\""), std::string::npos) << profiles;
  EXPECT_NE(profiles.find("level=\"1\""), std::string::npos) << profiles;
  EXPECT_NE(profiles.find("InitStatus=\"0\""), std::string::npos) << profiles;

  // Each stage looks different from the one before it.
  plat::image::DecodedImage prev;
  for (int i = 0; i < 5; ++i) {
    plat::image::DecodedImage img;
    ASSERT_TRUE(mvtest::ReadPng((dir / (std::string("road_") + stages[i] + ".png")).string(), &img)) << stages[i];
    if (i > 0) {
      EXPECT_NE(img.bytes, prev.bytes) << stages[i];
    }
    prev = std::move(img);
  }
  if (!std::getenv("MV_KEEP_ROAD_SHOTS")) fs::remove_all(dir);
}

}  // namespace
