// The find-the-difference entry of the sample sequence played through the whole program: a player
// standing at that entry presses Play, finds every difference with clicks on either half, sees the end
// dialog, and the profile moves on; in a second run the player is greeted, misses, uses the hint and
// skips.
#include "minigames/ftd/ftd.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "app/headless_runner.h"
#include "app/main_menu.h"
#include "effects/bezier_trail.h"
#include "gui/pictures_set.h"
#include "shell/profile_manager.h"
#include "shell/screen_factory.h"
#include "support/entry_run.h"
#include "support/minigame_winners.h"
#include "support/png_file.h"

namespace fs = std::filesystem;

namespace {

using mvtest::ReadWholeFile;

// A player at the find-the-difference entry (position 11), past the introduction; pop-ups as asked.
fs::path UserFolderAtTheEntry(const std::string& name, bool hints = false) {
  return mvtest::UserFolderAtEntry(
      "ftd_" + name, 11, std::string("EnabledHints=\"") + (hints ? "1" : "0") + "\" CoinsCount=\"7\"");
}

HeadlessOptions Road(const fs::path& user, uint64_t frames) { return mvtest::PlayFromEntry(user, frames, 9); }

// Pixels of the top rows (clear of the end dialog) that differ between the two halves of a capture.
int HalvesDifferIn(const fs::path& shot) {
  plat::image::DecodedImage img;
  if (!mvtest::ReadPng(shot.string(), &img) || img.w != 1366 || img.h < 250) return -1;
  int n = 0;
  for (int y = 0; y < 250; ++y)
    for (int x = 0; x < 683; ++x) {
      const size_t l = (static_cast<size_t>(y) * 1366 + x) * 4, r = l + 683 * 4;
      // The same picture drawn at another place may round an edge pixel by a unit.
      for (int c = 0; c < 3; ++c)
        if (std::abs(img.bytes[l + c] - img.bytes[r + c]) > 8) {
          ++n;
          break;
        }
    }
  return n;
}

CFtd* Ftd() {
  return g_mainMenu ? dynamic_cast<CFtd*>(g_mainMenu->screen(static_cast<int>(ScreenKind::Ftd))) : nullptr;
}

TEST(FtdGame, EveryDifferenceFoundWinsTheGameAndTheProfileMovesOn) {
  const fs::path user = UserFolderAtTheEntry("win");
  HeadlessOptions o = Road(user, 545);
  uint64_t frame = 209;  // the game opens at about frame 191
  for (const mvtest::Spot& s : mvtest::kFtdDifferences) AddClick(&o, s.x, s.y, frame += 6);
  AddClick(&o, 683, 455, 410);  // OK on the complete dialog
  o.screenshots.push_back({205, (user / "before.png").string()});
  o.screenshots.push_back({400, (user / "after.png").string()});
  struct Seen {
    uint64_t opened = 0, completeShown = 0, ended = 0;
    int gameLevel = 0, level = 0, count = 0, remainingAtStart = -1, found = 0, remainingAtEnd = -1,
        hogCompleted = -1;
    std::string remainingText, coinsText;
    bool skipped = true;
  } seen;
  o.afterFrame = [&](uint64_t f) {
    CFtd* g = Ftd();
    if (g) {
      if (!seen.opened) {
        seen.opened = f;
        seen.gameLevel = g->Level();
        seen.count = g->Count();
      }
      if (f == 205) {
        seen.remainingAtStart = g->Remaining();
        if (const char* t = g->MainDialog()->GetText(CFtd::kRemainingText)) seen.remainingText = t;
        if (const char* t = g->MainDialog()->GetText(CFtd::kCoinsText)) seen.coinsText = t;
      }
      seen.found = g->Found();
      seen.remainingAtEnd = g->Remaining();
      seen.skipped = g->Skipped();
      if (g->CompleteDialog() && !seen.completeShown) seen.completeShown = f;
    } else if (seen.opened && !seen.ended) {
      seen.ended = f;
      if (g_profileManager) {
        seen.level = g_profileManager->GetLevel();
        if (const CProfile* p = g_profileManager->Active()) seen.hogCompleted = p->HogCompleted;
      }
    }
  };
  const HeadlessResult r = RunHeadless(o);
  ASSERT_FALSE(r.failed) << SummaryLine(r);
  EXPECT_GT(seen.opened, 160u);
  EXPECT_LT(seen.opened, 205u);
  EXPECT_EQ(seen.gameLevel, 1);
  EXPECT_EQ(seen.count, 6);
  EXPECT_EQ(seen.remainingAtStart, 5);
  EXPECT_EQ(seen.remainingText, "5");
  EXPECT_EQ(seen.coinsText, "7");
  EXPECT_EQ(seen.found, 5);
  EXPECT_EQ(seen.remainingAtEnd, 0);
  EXPECT_GT(seen.completeShown, 239u);
  EXPECT_LT(seen.completeShown, 405u);
  EXPECT_FALSE(seen.skipped);
  ASSERT_GT(seen.ended, 410u) << "the game did not end";
  EXPECT_EQ(seen.level, 12);
  EXPECT_EQ(seen.hogCompleted, 1);
  // The patches make the halves differ; once found, the halves are alike.
  EXPECT_GT(HalvesDifferIn(user / "before.png"), 2000);
  EXPECT_EQ(HalvesDifferIn(user / "after.png"), 0);
  const std::string profiles = ReadWholeFile(user / "Profiles.dat");
  EXPECT_NE(profiles.find("level=\"12\""), std::string::npos) << profiles;
  EXPECT_NE(profiles.find("HogCompleted=\"1\""), std::string::npos) << profiles;
  fs::remove_all(user);
}

TEST(FtdGame, TheGreetingAMissAHintAndASkipBringTheMenuBack) {
  const fs::path user = UserFolderAtTheEntry("skip", true);
  HeadlessOptions o = Road(user, 615);
  AddClick(&o, 600, 250, 215);   // nothing there
  AddClick(&o, 132, 152, 300);   // a difference, under the greeting pop-up
  AddClick(&o, 600, 250, 360);   // the greeting closes
  AddClick(&o, 1240, 737, 400);  // the hint button
  AddClick(&o, 132, 152, 415);   // the difference again
  AddClick(&o, 110, 737, 425);   // skip
  AddClick(&o, 583, 455, 450);   // yes
  struct Seen {
    uint64_t opened = 0, ended = 0, trailFrom = 0, greetingFrom = 0, greetingTo = 0;
    int misses = 0, target = -1, found = 0, foundUnderGreeting = -1, level = 0;
    double chargeAfterHint = -1;
    bool skipped = false, menuBack = false, anyScreen = true;
  } seen;
  o.afterFrame = [&](uint64_t f) {
    CFtd* g = Ftd();
    if (g) {
      if (!seen.opened) seen.opened = f;
      if (g->HintPopup()) {
        if (!seen.greetingFrom) seen.greetingFrom = f;
        seen.greetingTo = f;
        seen.foundUnderGreeting = g->Found();
      }
      seen.misses = g->Played(FtdSound::Miss);
      if (g->Trail() && !seen.trailFrom) {
        seen.trailFrom = f;
        seen.target = g->HintTarget();
        seen.chargeAfterHint = g->Charge();
      }
      seen.found = g->Found();
      seen.skipped = g->Skipped();
    } else if (seen.opened && !seen.ended) {
      seen.ended = f;
    }
    if (f == o.frames && g_mainMenu && g_profileManager) {
      seen.level = g_profileManager->GetLevel();
      seen.anyScreen = g_mainMenu->IsAnyScreenOpen();
      seen.menuBack = g_mainMenu->logoMenu() && g_mainMenu->logoMenu()->FadeValue() == 1.0;
    }
  };
  const HeadlessResult r = RunHeadless(o);
  ASSERT_FALSE(r.failed) << SummaryLine(r);
  ASSERT_GT(seen.opened, 0u);
  // The first level greets after 1.5 s; the board waits under it, and the click that closes it finds
  // and misses nothing.
  EXPECT_GT(seen.greetingFrom, seen.opened + 90);
  EXPECT_LT(seen.greetingFrom, 300u);
  EXPECT_GT(seen.greetingTo, 360u);
  EXPECT_LT(seen.greetingTo, 400u);
  EXPECT_EQ(seen.foundUnderGreeting, 0);
  EXPECT_EQ(seen.misses, 1);
  EXPECT_GT(seen.trailFrom, 399u);
  EXPECT_GE(seen.target, 0);
  EXPECT_LT(seen.chargeAfterHint, 0.05);
  EXPECT_EQ(seen.found, 1);
  EXPECT_TRUE(seen.skipped);
  EXPECT_GT(seen.ended, 450u);
  // Skipped: the entry counts as played and the menu comes back instead of the next entry.
  EXPECT_EQ(seen.level, 12);
  EXPECT_FALSE(seen.anyScreen);
  EXPECT_TRUE(seen.menuBack);
  const std::string profiles = ReadWholeFile(user / "Profiles.dat");
  EXPECT_NE(profiles.find("level=\"12\""), std::string::npos) << profiles;
  EXPECT_NE(profiles.find("HogCompleted=\"0\""), std::string::npos) << profiles;
  fs::remove_all(user);
}

}  // namespace
