// The story after a town build, in the running program: the player has just won the level that builds
// the bridge, whose step names a story. Before the build the river runs open where the bridge will
// stand; once built, a stone bridge crosses it. The story comes up once the step is built; its thunder page
// holds against a stream of clicks, swaps the narrator's picture and turns by itself; the last click
// ends the story and the controller drops it.
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>
#include <utility>
#include <vector>

#include "app/headless_runner.h"
#include "platform/pixels.h"
#include "app/main_menu.h"
#include "gui/pictures_set.h"
#include "shell/profile_manager.h"
#include "shell/screen_factory.h"
#include "town/house.h"
#include "town/personage.h"

namespace fs = std::filesystem;

namespace {

// Frames of 40 ms: the logo ends at 34, the loading screen is clicked through at 50 and the menu is up
// by frame 76. From then on the player clicks every 8 frames (0.32 s), in a corner of the town where the
// menu has no button: only the story's full-screen click can take them.
constexpr uint32_t kStepMs = 40;
constexpr uint64_t kFirstClick = 85, kClickEvery = 8;
constexpr uint64_t kFrames = 370;
constexpr int kBridgePosition = 3;  // the sequence position whose win builds the bridge

// The mean colour of a box of the frame, channel by channel (red, green, blue).
struct Rgb {
  double r = -1, g = -1, b = -1;
};
Rgb MeanColour(const plat::Image& img, int x1, int y1, int x2, int y2) {
  double sum[3] = {0, 0, 0};
  int n = 0;
  for (int y = y1; y < y2 && y < img.h; ++y)
    for (int x = x1; x < x2 && x < img.w; ++x, ++n)
      for (int c = 0; c < 3; ++c) sum[c] += (img.At(x, y) >> (16 - 8 * c)) & 255;
  if (n == 0) return {};
  return {sum[0] / n, sum[1] / n, sum[2] / n};
}

// Where the bridge's crown will stand, above the river.
constexpr int kCrownX1 = 675, kCrownY1 = 664, kCrownX2 = 691, kCrownY2 = 676;

CPersonage* OpenStory() {
  return g_mainMenu ? dynamic_cast<CPersonage*>(g_mainMenu->screen(static_cast<int>(ScreenKind::Story)))
                    : nullptr;
}

struct Seen {
  uint64_t buildFrame = 0, builtFrame = 0, storyFrame = 0, storyGoneFrame = 0;
  int step = 0;
  bool storyWhileBuilding = false;
  std::string story;
  std::vector<std::pair<uint64_t, int>> pages;  // frame, page shown from then on
  uint64_t thunderFrame = 0;                    // the thunder page came up
  int stateAtTurn = -1;                         // the thunder state when the page turned
  bool blocks = false;
  double calmAtTurn = -1, surprisedAtTurn = -1;  // the narrator's two pictures
  Rgb crownBefore, crownAfter;                   // the bridge's place in the frame before and once built
};

TEST(TownStory, TheBridgeStepTellsItsStoryWithAThunderPageThatHoldsThenTurnsByItself) {
  const fs::path dir = fs::temp_directory_path() / ("mv_town_story_" + std::to_string(::getpid()));
  fs::remove_all(dir);
  fs::create_directories(dir);
  std::ofstream(dir / "Profiles.dat", std::ios::binary)
      << "<meta active=\"0\" />\n<profile name=\"T\" level=\"" << kBridgePosition
      << "\" InitStatus=\"0\" />\n";

  HeadlessOptions o;
  o.stepMs = kStepMs;
  o.frames = kFrames;
  o.desktopW = 1366;
  o.desktopH = 768;
  o.seed = 5;
  o.haveSeed = true;
  o.userFolder = dir.string() + "/";
  AddKey(&o, 27, 34);
  AddClick(&o, 683, 384, 50);
  for (uint64_t f = kFirstClick; f < kFrames; f += kClickEvery) AddClick(&o, 1000, 700, f);

  Seen seen;
  // The frame on which the build starts, and the one on which it ends.
  auto menuUp = [] { return g_mainMenu && g_mainMenu->logoMenu() && g_mainMenu->logoMenu()->TakesClicks(); };
  o.wantImage = [&](uint64_t) {
    if (!g_house) return false;
    if (!seen.buildFrame) return menuUp();
    return !seen.builtFrame && g_house->building() == 0;
  };
  o.onImage = [&](uint64_t, const plat::Image& img) {
    (seen.buildFrame ? seen.crownAfter : seen.crownBefore) = MeanColour(img, kCrownX1, kCrownY1, kCrownX2, kCrownY2);
  };
  o.afterFrame = [&](uint64_t f) {
    if (!g_house || !g_mainMenu || !g_profileManager) return;
    CPersonage* story = OpenStory();
    if (!seen.buildFrame && menuUp()) {
      // What a won match-3 level does: the step is looked up at the won position, the profile moves on,
      // and the controller starts the build.
      seen.buildFrame = f;
      seen.step = g_house->ElementForLevel(g_profileManager->GetLevel());
      g_profileManager->AdvanceLevel();
      g_house->StartBuilding(seen.step);
      return;
    }
    if (!seen.buildFrame) return;
    if (g_house->building() != 0 && story) seen.storyWhileBuilding = true;
    if (!seen.builtFrame && g_house->building() == 0) seen.builtFrame = f;
    if (story && !seen.storyFrame) {
      seen.storyFrame = f;
      seen.story = g_house->lastStory();
      seen.blocks = story->thunderBlocksClicks();
    }
    if (story && (seen.pages.empty() || seen.pages.back().second != story->page())) {
      seen.pages.emplace_back(f, story->page());
      if (story->page() == 1) seen.thunderFrame = f;
      if (story->page() == 2) {
        seen.stateAtTurn = story->thunderState();
        seen.calmAtTurn = story->set()->GetAlpha(CPersonage::kPictureA);
        seen.surprisedAtTurn = story->set()->GetAlpha(CPersonage::kPictureB);
      }
    }
    if (seen.storyFrame && !story && !seen.storyGoneFrame) seen.storyGoneFrame = f;
  };
  const HeadlessResult r = RunHeadless(o);
  ASSERT_FALSE(r.failed) << SummaryLine(r);
  ASSERT_NE(seen.buildFrame, 0u) << "the menu never took clicks";
  EXPECT_EQ(seen.step, 2);

  // Before the build the river shows blue where the bridge will be; the built bridge is grey stone.
  EXPECT_GT(seen.crownBefore.b, seen.crownBefore.r + 40);
  EXPECT_GT(seen.crownBefore.b, seen.crownBefore.g + 20);
  const Rgb& a = seen.crownAfter;
  EXPECT_GT(a.r, 60);
  EXPECT_LT(std::max({a.r, a.g, a.b}) - std::min({a.r, a.g, a.b}), 24)
      << "built bridge " << a.r << " " << a.g << " " << a.b;

  // The story comes once the step is built, not during the build show.
  ASSERT_NE(seen.storyFrame, 0u) << "no story after the build";
  EXPECT_FALSE(seen.storyWhileBuilding);
  EXPECT_GE(seen.storyFrame, seen.builtFrame);
  EXPECT_LE(seen.storyFrame, seen.builtFrame + 1);
  EXPECT_EQ(seen.story, "Story1");
  EXPECT_TRUE(seen.blocks);

  // Three pages, each shown once; the first turned by a click once the dialog had faded in.
  ASSERT_EQ(seen.pages.size(), 3u);
  EXPECT_EQ(seen.pages[0].second, 0);
  EXPECT_EQ(seen.pages[1].second, 1);
  EXPECT_EQ(seen.pages[2].second, 2);
  const double firstPageSeconds = (seen.pages[1].first - seen.pages[0].first) * kStepMs / 1000.0;
  EXPECT_GE(firstPageSeconds, 0.5);  // the fade-in
  EXPECT_LE(firstPageSeconds, 0.5 + 2 * kClickEvery * kStepMs / 1000.0);

  // The thunder page ignored every click and turned by itself about 5.7 s after it came up, after the
  // narrator's picture was swapped.
  int clicksOnThunder = 0;
  for (uint64_t f = kFirstClick; f < kFrames; f += kClickEvery)
    if (f > seen.thunderFrame && f < seen.pages[2].first) ++clicksOnThunder;
  EXPECT_GE(clicksOnThunder, 15);
  const double thunderSeconds = (seen.pages[2].first - seen.thunderFrame) * kStepMs / 1000.0;
  EXPECT_GE(thunderSeconds, 5.65);
  EXPECT_LE(thunderSeconds, 5.85);
  EXPECT_EQ(seen.stateAtTurn, CPersonage::kThunderDone);
  EXPECT_DOUBLE_EQ(seen.calmAtTurn, 0.0);
  EXPECT_DOUBLE_EQ(seen.surprisedAtTurn, 1.0);

  // A click on the last page ends the story; it fades out and the controller lets it go.
  ASSERT_NE(seen.storyGoneFrame, 0u) << "the story was still open at the end";
  const double lastPageSeconds = (seen.storyGoneFrame - seen.pages[2].first) * kStepMs / 1000.0;
  EXPECT_GE(lastPageSeconds, 0.5);
  EXPECT_LE(lastPageSeconds, 0.5 + 2 * kClickEvery * kStepMs / 1000.0);
  fs::remove_all(dir);
}

}  // namespace
