// The hidden-object entry of the sample sequence played through the whole program: a player standing
// at that entry presses Play, meets the tutorial, finds the chest and then the rest (one click finding
// the two overlapping objects), watches them fly home and light their icons, closes the won dialog and
// goes straight on to the next entry; in a second run the player uses the hint and then skips.
#include "minigames/hog/hog.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "app/headless_runner.h"
#include "app/main_menu.h"
#include "effects/bezier_trail.h"
#include "gui/pictures_set.h"
#include "shell/profile_manager.h"
#include "shell/screen_factory.h"
#include "support/entry_run.h"
#include "support/minigame_winners.h"

namespace fs = std::filesystem;

namespace {

constexpr int kHogPosition = 9;  // the sequence entry `Hog number="1"`

// A player at the hidden-object entry with hints switched off (the first level's pop-ups come all
// the same).
fs::path UserFolderAtTheEntry(const std::string& name) {
  return mvtest::UserFolderAtEntry("hog_" + name, kHogPosition, "EnabledHints=\"0\" CoinsCount=\"4\"");
}

HeadlessOptions Road(const fs::path& user, uint64_t frames) { return mvtest::PlayFromEntry(user, frames, 5); }

CHog* Hog() {
  return g_mainMenu ? dynamic_cast<CHog*>(g_mainMenu->screen(static_cast<int>(ScreenKind::Hog))) : nullptr;
}

// A click on the frame after this one.
void Click(std::vector<HeadlessInput>* more, int x, int y, uint64_t frame) { mvtest::Click(more, x, y, frame + 1); }

using mvtest::Centre;
using mvtest::Spot;

// The mean difference of the colour channels of two captures over a box around (cx, cy).
double BoxDifference(const plat::Image& a, const plat::Image& b, int cx, int cy, int half) {
  double sum = 0;
  int n = 0;
  for (int y = cy - half; y < cy + half; ++y)
    for (int x = cx - half; x < cx + half; ++x) {
      if (x < 0 || y < 0 || x >= a.w || y >= a.h) continue;
      const uint32_t p = a.At(x, y), q = b.At(x, y);
      for (int s = 0; s < 24; s += 8)
        sum += std::abs(static_cast<int>((p >> s) & 0xFF) - static_cast<int>((q >> s) & 0xFF));
      n += 3;
    }
  return n ? sum / n : 0;
}

TEST(HogGame, TheTutorialThenEveryObjectFoundWinsAndTheNextEntryStartsAtOnce) {
  const fs::path user = UserFolderAtTheEntry("win");
  HeadlessOptions o = Road(user, 760);
  struct Seen {
    uint64_t opened = 0, lastArrival = 0, completeShown = 0, ended = 0, nextStarted = 0;
    int level = 0, count = 0, askedTutorial = 0, foundByOtherClick = -1, pairFound = 0, hogCompleted = -1,
        profileLevel = 0, fanfares = 0;
    bool tutorialHidByChest = false, tutorialGone = false;
    std::string coins;
    plat::Image start, flight, end;
    int flyer = -1;
    double flyX = 0, flyY = 0;
  } seen;
  // The script: the tutorial's answer to another object, the chest, the others, then OK.
  int step = 0;
  uint64_t waitUntil = 0;
  size_t next = 0;
  std::vector<Spot> rest;
  o.moreInput = [&](uint64_t frame, std::vector<HeadlessInput>* more) {
    CHog* g = Hog();
    if (!g || frame < waitUntil) return true;
    waitUntil = frame + 6;
    if (step == 0 && g->MainDialog()->FadeValue() == 1.0 && !g->MainDialog()->Sliding() &&
        g->TutorialOpen()) {
      const Spot s = Centre(g->Item(0));
      Click(more, s.x, s.y, frame);  // another object while the tutorial waits for the chest
      ++step;
    } else if (step == 1) {
      seen.foundByOtherClick = g->Found();
      const Spot s = Centre(g->Item(CHog::kTutorialItem));
      Click(more, s.x, s.y, frame);
      ++step;
    } else if (step == 2) {
      seen.tutorialHidByChest = !g->TutorialOpen() && g->Slot(CHog::kTutorialItem).state >= 2;
      for (int i : {0, 1, 2, 3}) rest.push_back(Centre(g->Item(i)));
      rest.push_back({1130, 150});  // o4 and o5 at once
      for (int i : {6, 7, 8, 9, 11}) rest.push_back(Centre(g->Item(i)));
      ++step;
    } else if (step == 3 && next < rest.size()) {
      Click(more, rest[next].x, rest[next].y, frame);
      ++next;
    } else if (step == 3 && g->CompleteDialog() && g->CompleteDialog()->FadeValue() == 1.0) {
      Click(more, 683, 455, frame);  // OK
      ++step;
    }
    return true;
  };
  o.wantImage = [&](uint64_t frame) {
    CHog* g = Hog();
    if (!g) return false;
    if (seen.start.w == 0) return step == 1;  // the panel is in, nothing found yet
    if (seen.flight.w == 0) {
      // An object halfway home, well away from where it hid and from its icon.
      for (int i = 0; i < g->Count(); ++i) {
        const CSplineFlyer* f = g->Slot(i).flight.get();
        if (!f || g->Slot(i).state != 5 || f->length <= 0) continue;
        const double p = f->distance / f->length;
        const HogItem& it = g->Item(i);
        if (p > 0.35 && p < 0.6 && std::hypot(f->x - it.x, f->y - it.y) > 120 &&
            std::hypot(f->x - it.hx, f->y - it.hy) > 120) {
          seen.flyer = i;
          seen.flyX = f->x + it.w / 2.0;
          seen.flyY = f->y + it.h / 2.0;
          return true;
        }
      }
    }
    (void)frame;
    return seen.end.w == 0 && g->CompleteDialog() != nullptr;  // home, the dialog not yet faded in
  };
  o.onImage = [&](uint64_t, const plat::Image& img) {
    plat::Image& slot = seen.start.w == 0 ? seen.start : seen.flight.w == 0 ? seen.flight : seen.end;
    slot = img;
  };
  o.afterFrame = [&](uint64_t f) {
    CHog* g = Hog();
    if (g) {
      if (!seen.opened) {
        seen.opened = f;
        seen.level = g->Level();
        seen.count = g->Count();
      }
      if (g->TutorialOpen()) seen.askedTutorial = 1;
      if (seen.tutorialHidByChest && !g->HintPopup()) seen.tutorialGone = true;
      if (!seen.pairFound && g->Slot(4).state >= 2 && g->Slot(5).state >= 2) seen.pairFound = 1;
      if (!seen.lastArrival && g->Played(FindingSound::Arrived) == 12) seen.lastArrival = f;
      if (g->CompleteDialog() && !seen.completeShown) seen.completeShown = f;
      seen.fanfares = g->Played(FindingSound::Fanfare);
      if (const char* t = g->MainDialog()->GetText(CFindingGame::kCoinsText)) seen.coins = t;
    } else if (seen.opened && !seen.ended) {
      seen.ended = f;
      if (g_profileManager) {
        seen.profileLevel = g_profileManager->GetLevel();
        if (const CProfile* p = g_profileManager->Active()) seen.hogCompleted = p->HogCompleted;
      }
    }
    if (seen.ended && !seen.nextStarted && g_mainMenu &&
        g_mainMenu->screen(static_cast<int>(ScreenKind::Match3)))
      seen.nextStarted = f;
  };
  const HeadlessResult r = RunHeadless(o);
  ASSERT_FALSE(r.failed) << SummaryLine(r);
  ASSERT_GT(seen.opened, 160u);
  EXPECT_EQ(seen.level, 1);
  EXPECT_EQ(seen.count, 12);
  EXPECT_EQ(seen.askedTutorial, 1);
  EXPECT_EQ(seen.foundByOtherClick, 0);
  EXPECT_TRUE(seen.tutorialHidByChest);
  EXPECT_TRUE(seen.tutorialGone);
  EXPECT_EQ(seen.pairFound, 1);
  EXPECT_EQ(seen.coins, "4");
  // The won dialog comes half a second (31 frames of 16 ms) after the last object arrived.
  ASSERT_GT(seen.lastArrival, 0u) << "not every object came home";
  EXPECT_GE(seen.completeShown, seen.lastArrival + 30);
  EXPECT_LE(seen.completeShown, seen.lastArrival + 33);
  EXPECT_EQ(seen.fanfares, 1);
  ASSERT_GT(seen.ended, seen.completeShown) << "the game did not end";
  EXPECT_EQ(seen.profileLevel, kHogPosition + 1);
  EXPECT_EQ(seen.hogCompleted, 1);
  EXPECT_GT(seen.nextStarted, 0u) << "the next entry did not start";
  EXPECT_LE(seen.nextStarted, seen.ended + 1);

  // What the player saw: an object drawn on its way home, and at the end every icon lit and the
  // objects gone from their places.
  ASSERT_EQ(seen.start.w, 1366);
  ASSERT_EQ(seen.flight.w, 1366);
  ASSERT_EQ(seen.end.w, 1366);
  EXPECT_GT(
      BoxDifference(seen.flight, seen.start, static_cast<int>(seen.flyX), static_cast<int>(seen.flyY), 12),
      20)
      << "object " << seen.flyer << " at " << seen.flyX << "," << seen.flyY;
  for (int i = 0; i < 12; ++i) {
    const int ix = 40 + 90 * i + 32, iy = 668 + 32;
    EXPECT_GT(BoxDifference(seen.end, seen.start, ix, iy, 20), 8) << "icon " << i << " not lit";
  }
  plat::SavePng(seen.start, (user / "start.png").string());
  plat::SavePng(seen.flight, (user / "flight.png").string());
  plat::SavePng(seen.end, (user / "end.png").string());
  const std::string profiles = mvtest::ReadWholeFile(user / "Profiles.dat");
  EXPECT_NE(profiles.find("HogCompleted=\"1\""), std::string::npos) << profiles;
  // The captures stay with the user folder when something failed.
  if (!::testing::Test::HasFailure()) fs::remove_all(user);
}

TEST(HogGame, AfterTheTutorialTheHintPointsATrailAndAConfirmedSkipBringsTheMenuBack) {
  const fs::path user = UserFolderAtTheEntry("skip");
  HeadlessOptions o = Road(user, 560);
  struct Seen {
    uint64_t hintPressed = 0, trailFrom = 0, skipPressed = 0, ended = 0;
    double headX = 0, headY = 0;  // the trail's head in its first frame
    int target = -1, targetState = -1, missesAtSkip = -1, misses = -1, level = 0, hogCompleted = -1;
    double cx = 0, cy = 0;
    bool skipped = false, anyScreen = true, menuBack = false;
    bool trailSoundedPastSkip = false;  // the trail's sound still played once the press was handled
  } seen;
  int step = 0;
  uint64_t waitUntil = 0;
  o.moreInput = [&](uint64_t frame, std::vector<HeadlessInput>* more) {
    CHog* g = Hog();
    if (!g || frame < waitUntil) return true;
    waitUntil = frame + 4;
    CPicturesSet* main = g->MainDialog();
    if (step == 0 && g->TutorialOpen() && main->FadeValue() == 1.0 && !main->Sliding()) {
      const Spot s = Centre(g->Item(CHog::kTutorialItem));
      Click(more, s.x, s.y, frame);
      ++step;
    } else if (step == 1 && !g->HintPopup() && main->TakesClicks()) {
      Click(more, 1242, 739, frame);  // Hint
      seen.hintPressed = frame + 1;
      ++step;
    } else if (step == 2 && g->Trail()) {
      Click(more, 1242, 677, frame);  // Skip, while the trail's sound plays
      seen.skipPressed = frame + 1;
      seen.missesAtSkip = g->Played(FindingSound::Miss);
      ++step;
    } else if (step == 3 && g->SkipDialog() && g->SkipDialog()->FadeValue() == 1.0) {
      Click(more, 583, 455, frame);  // Yes
      ++step;
    }
    return true;
  };
  o.afterFrame = [&](uint64_t f) {
    CHog* g = Hog();
    if (g) {
      if (g->Trail() && !seen.trailFrom) {
        seen.trailFrom = f;
        seen.headX = g->Trail()->HeadX();
        seen.headY = g->Trail()->HeadY();
        seen.target = g->HintTarget();
        seen.targetState = g->Slot(seen.target).state;
        const Spot c = Centre(g->Item(seen.target));
        seen.cx = c.x;
        seen.cy = c.y;
      }
      seen.misses = g->Played(FindingSound::Miss);
      if (f == seen.skipPressed) seen.trailSoundedPastSkip = g->Sounding(FindingSound::Trail);
      seen.skipped = g->Skipped();
    } else if (seen.trailFrom && !seen.ended) {
      seen.ended = f;
    }
    if (f == o.frames && g_mainMenu && g_profileManager) {
      seen.level = g_profileManager->GetLevel();
      if (const CProfile* p = g_profileManager->Active()) seen.hogCompleted = p->HogCompleted;
      seen.anyScreen = g_mainMenu->IsAnyScreenOpen();
      seen.menuBack = g_mainMenu->logoMenu() && g_mainMenu->logoMenu()->FadeValue() == 1.0;
    }
  };
  const HeadlessResult r = RunHeadless(o);
  ASSERT_FALSE(r.failed) << SummaryLine(r);
  ASSERT_GT(seen.hintPressed, 0u) << "the hint button never took clicks";
  EXPECT_LE(seen.trailFrom, seen.hintPressed + 1);
  // The trail leaves from the hint button, (1235, 750), towards a hidden object.
  EXPECT_LT(std::hypot(seen.headX - 1235, seen.headY - 750), 40) << seen.headX << "," << seen.headY;
  EXPECT_EQ(seen.targetState, 1);
  EXPECT_NE(seen.target, CHog::kTutorialItem);
  ASSERT_GT(seen.skipPressed, 0u);
  // The sound plays in real time while the frames run on the manual clock: on a slow machine (the
  // sanitizer builds) it can end before the press is handled, and then a miss is the right answer.
  if (seen.trailSoundedPastSkip) {
    EXPECT_EQ(seen.misses, seen.missesAtSkip) << "the skip press was taken as a miss while the trail sounded";
  }
  EXPECT_TRUE(seen.skipped);
  EXPECT_GT(seen.ended, seen.skipPressed);
  // Skipped: the entry counts as played, nothing is won and the menu comes back.
  EXPECT_EQ(seen.level, kHogPosition + 1);
  EXPECT_EQ(seen.hogCompleted, 0);
  EXPECT_FALSE(seen.anyScreen);
  EXPECT_TRUE(seen.menuBack) << "ended at frame " << seen.ended;
  fs::remove_all(user);
}

}  // namespace
