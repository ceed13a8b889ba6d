// The card-solitaire entry of the sample sequence played through the whole program: a player at that
// entry presses Play, and a scripted player reading the dealt cards through the current game takes
// cards, draws from the stock, puts a card aside, undoes a take and wins; the profile moves on and
// the next screen comes at once. A second run deals the same cards from the layout's seed, a player
// who only draws gets stuck, retries the same table with the easy deal, and gives up.
#include "minigames/solitaire/solitaire.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <string>

#include "app/headless_runner.h"
#include "app/main_menu.h"
#include "gui/pictures_set.h"
#include "media/sound_manager.h"
#include "shell/profile_manager.h"
#include "shell/screen_factory.h"
#include "support/entry_run.h"
#include "support/minigame_winners.h"
#include "support/png_file.h"

namespace fs = std::filesystem;

namespace {

using Card = SolitaireDealtCard;

constexpr int kSolitairePosition = 4;  // the card-solitaire entry of the sequence

// A player at the solitaire entry, past the introduction, without pop-ups.
fs::path UserFolderAtTheEntry(const std::string& name) {
  return mvtest::UserFolderAtEntry("sol_" + name, kSolitairePosition, "EnabledHints=\"0\" CoinsCount=\"3\"");
}

HeadlessOptions Road(const fs::path& user, uint64_t frames) {
  HeadlessOptions o = mvtest::PlayFromEntry(user, frames, 9);
  o.stepMs = 33;  // long plays: half the frames of the usual step
  // Only the captured frames are drawn: the plays are long.
  o.drawFrame = [shots = &o.screenshots](uint64_t f) {
    for (const HeadlessShot& s : *shots)
      if (s.frame == f) return true;
    return false;
  };
  return o;
}

using mvtest::Click;
using mvtest::ClickCard;
using mvtest::FreeFitting;

std::string Deal(const CSolitaire& g) {
  std::string d;
  for (const Card& c : g.Cards()) d += std::to_string(c.value.suit * 13 + c.value.rank) + ",";
  for (const CardValue& v : g.Stock()) d += std::to_string(v.suit * 13 + v.rank) + ";";
  return d;
}

// Pixels of the table's cards (y 170..420) that differ between two captures.
int TablesDifferIn(const fs::path& a, const fs::path& b) {
  plat::image::DecodedImage ia, ib;
  if (!mvtest::ReadPng(a.string(), &ia) || !mvtest::ReadPng(b.string(), &ib) || ia.w != ib.w || ia.h != ib.h) return -1;
  int n = 0;
  for (int y = 170; y < 420; ++y)
    for (int x = 0; x < ia.w; ++x) {
      const size_t i = (static_cast<size_t>(y) * ia.w + x) * 4;
      if (ia.bytes[i] != ib.bytes[i] || ia.bytes[i + 1] != ib.bytes[i + 1] || ia.bytes[i + 2] != ib.bytes[i + 2]) ++n;
    }
  return n;
}

// The table has slid in by then, and the players start after it.
constexpr uint64_t kShotFrame = 275;
// Pixels of the card stock's white in the table's rows of a capture.
int CardFacePixels(const fs::path& shot) {
  plat::image::DecodedImage img;
  if (!mvtest::ReadPng(shot.string(), &img)) return -1;
  int n = 0;
  for (int y = 170; y < 420 && y < img.h; ++y)
    for (int x = 0; x < img.w; ++x) {
      const size_t i = (static_cast<size_t>(y) * img.w + x) * 4;
      if (img.bytes[i] > 225 && img.bytes[i + 1] > 220 && img.bytes[i + 2] > 210) ++n;
    }
  return n;
}

constexpr int kOkX = 683, kOkY = 455, kGiveUpX = 583, kRetryX = 783, kAnswerY = 455;
constexpr int kPutAsideX = 458, kPutAsideY = 737, kUndoX = 1070, kUndoY = 737;

TEST(SolitaireGame, ASeededDealIsTakenDrawnPutAsideUndoneAndWonAndTheNextScreenComes) {
  const fs::path user = UserFolderAtTheEntry("win");
  HeadlessOptions o = Road(user, 2600);
  o.screenshots.push_back({kShotFrame, (user / "deal.png").string()});
  struct Seen {
    uint64_t opened = 0, completeShown = 0, ended = 0;
    int level = 0, takesSeen = 0, draws = 0, completed = -1, levelAfter = 0, musicMode = -1;
    bool putAside = false, undone = false, won = false, nextScreen = false;
    std::string deal;
    size_t cards = 0;
  } seen;
  uint64_t nextAction = 0;
  int step = 0;  // 0 put aside, 1 take, 2 undo, then play
  o.moreInput = [&](uint64_t f, std::vector<HeadlessInput>* more) {
    CSolitaire* g = CSolitaire::Current();
    if (g && g_mainMenu && g_mainMenu->screen(static_cast<int>(ScreenKind::Solitaire)) == g) {
      if (!seen.opened) {
        seen.opened = f;
        seen.level = g->Level();
        seen.deal = Deal(*g);
        seen.cards = g->Cards().size();
        nextAction = std::max(f + 45, kShotFrame + 1);  // the table has slid in and is captured
      }
      if (f == kShotFrame && g_soundManager) seen.musicMode = g_soundManager->GetMusicStatus().currentMode;
      seen.draws = std::max(seen.draws, g->Draws());
      seen.won = seen.won || g->Won();
      if (g->CompleteDialog() && !seen.completeShown) {
        seen.completeShown = f;
        nextAction = f + 30;
      }
      if (f < nextAction || g->AnyFlying() || g->UndoRunning()) return true;
      nextAction = f + 10;
      if (g->CompleteDialog()) {
        Click(more, kOkX, kOkY, f + 1);
        nextAction = f + 1000;
        return true;
      }
      if (g->Finished()) return true;
      const int fit = FreeFitting(*g);
      if (step == 0) {
        // A free card that does not fit goes aside.
        for (const Card& c : g->Cards())
          if (c.state == Card::kTableau && g->IsFree(c) && &c - g->Cards().data() != fit) {
            Click(more, kPutAsideX, kPutAsideY, f + 1);
            ClickCard(more, c, f + 4);
            step = 1;
            return true;
          }
        step = 1;
      }
      if (step == 1 && g->PutAsideCard() >= 0 && !seen.putAside) seen.putAside = true;
      if (step == 2 && g->Moves() == 1 && g->UndoAvailable()) {
        Click(more, kUndoX, kUndoY, f + 1);
        seen.undone = true;
        step = 3;
        return true;
      }
      if (fit >= 0) {
        ClickCard(more, g->Cards()[static_cast<size_t>(fit)], f + 1);
        if (step == 1) step = 2;
        seen.takesSeen = std::max(seen.takesSeen, g->Moves() + 1);
      } else if (!g->Stock().empty()) {
        Click(more, g->StockX() + 10, CSolitaire::kPileY + 60, f + 1);
      }
      return true;
    }
    if (seen.opened && !seen.ended) {
      seen.ended = f;
      if (g_profileManager) {
        seen.levelAfter = g_profileManager->GetLevel();
        if (const CProfile* p = g_profileManager->Active()) seen.completed = p->SolitaireCompleted;
      }
      seen.nextScreen = g_mainMenu && g_mainMenu->IsAnyScreenOpen();
      return false;  // the game is over and the next screen has come
    }
    return true;
  };
  const HeadlessResult r = RunHeadless(o);
  EXPECT_TRUE(r.messageBoxes.empty()) << SummaryLine(r);
  ASSERT_GT(seen.opened, 160u);
  EXPECT_LT(seen.opened, 260u);
  EXPECT_EQ(seen.level, 2);
  EXPECT_EQ(seen.cards, 12u);
  EXPECT_EQ(seen.musicMode, 3);
  EXPECT_TRUE(seen.putAside);
  EXPECT_TRUE(seen.undone);
  EXPECT_GT(seen.draws, 0);
  EXPECT_TRUE(seen.won);
  EXPECT_GT(seen.completeShown, seen.opened);
  ASSERT_GT(seen.ended, seen.completeShown) << "the game did not end";
  EXPECT_EQ(seen.completed, 1);
  EXPECT_EQ(seen.levelAfter, 5);
  EXPECT_TRUE(seen.nextScreen);
  const std::string profiles = mvtest::ReadWholeFile(user / "Profiles.dat");
  EXPECT_NE(profiles.find("SolitaireCompleted=\"1\""), std::string::npos) << profiles;

  // The same deal from the layout's seed in another run, and on its screenshot.
  const fs::path user2 = UserFolderAtTheEntry("stuck");
  HeadlessOptions o2 = Road(user2, 2600);
  o2.screenshots.push_back({kShotFrame, (user2 / "deal.png").string()});
  struct Stuck {
    std::string deal;
    uint64_t opened = 0, ended = 0;
    int noMoreCards = 0, retries = 0;
    bool easyAfterRetry = false, sameTableAfterRetry = false, failed = false, menuBack = false, won = false;
    uint64_t last = 0;
    int levelAfter = 0, failures = -1;
  } stuck;
  uint64_t next2 = 0;
  o2.moreInput = [&](uint64_t f, std::vector<HeadlessInput>* more) {
    CSolitaire* g = CSolitaire::Current();
    if (g && g_mainMenu && g_mainMenu->screen(static_cast<int>(ScreenKind::Solitaire)) == g) {
      if (!stuck.opened) {
        stuck.opened = f;
        stuck.deal = Deal(*g);
        next2 = std::max(f + 45, kShotFrame + 1);
      }
      stuck.failed = g->End().failed;
      stuck.won = stuck.won || g->Won();
      stuck.last = f;
      if (stuck.retries == 1 && !stuck.easyAfterRetry && g->Cards().size() == 12 && g->Draws() == 0) {
        stuck.easyAfterRetry = g->EasyDeal();
        stuck.sameTableAfterRetry = g->Cards()[5].value == CardValue{2, 3} && g->Cards()[0].x == 413;
      }
      if (f < next2) return true;
      next2 = f + 6;
      // Draws follow one another without waiting for the flights.
      if (!g->Stock().empty() && !g->Finished()) {
        Click(more, g->StockX() + 10, CSolitaire::kPileY + 60, f + 1);
        return true;
      }
      if (g->AnyFlying()) return true;
      next2 = f + 10;
      if (CPicturesSet* d = g->NoMoreCardsDialog()) {
        if (d->FadeValue() < 1) return true;
        ++stuck.noMoreCards;
        // Retry the first time, give up the second.
        if (stuck.retries == 0) {
          Click(more, kRetryX, kAnswerY, f + 1);
          ++stuck.retries;
        } else {
          Click(more, kGiveUpX, kAnswerY, f + 1);
        }
        next2 = f + 75;
        return true;
      }
      if (g->Finished()) return true;
      // Only draws; takes only once the stock is empty.
      if (const int fit = FreeFitting(*g); fit >= 0) {
        ClickCard(more, g->Cards()[static_cast<size_t>(fit)], f + 1);
      }
      return true;
    }
    if (stuck.opened && !stuck.ended) {
      stuck.ended = f;
      next2 = f + 30;
    }
    if (stuck.ended && f >= next2) {
      if (g_profileManager) {
        stuck.levelAfter = g_profileManager->GetLevel();
        if (const CProfile* p = g_profileManager->Active()) stuck.failures = p->SkipSolitairesCount;
      }
      stuck.menuBack = g_mainMenu && !g_mainMenu->IsAnyScreenOpen();
      return false;
    }
    return true;
  };
  const HeadlessResult r2 = RunHeadless(o2);
  EXPECT_TRUE(r2.messageBoxes.empty()) << SummaryLine(r2);
  EXPECT_EQ(stuck.deal, seen.deal);
  EXPECT_EQ(TablesDifferIn(user / "deal.png", user2 / "deal.png"), 0);
  EXPECT_GT(CardFacePixels(user / "deal.png"), 6 * 6000);  // six face-up cards on the table
  EXPECT_EQ(stuck.noMoreCards, 2);
  EXPECT_TRUE(stuck.easyAfterRetry);
  EXPECT_TRUE(stuck.sameTableAfterRetry);
  ASSERT_GT(stuck.ended, stuck.opened) << "the game did not end; won " << stuck.won << ", last frame " << stuck.last;
  EXPECT_TRUE(stuck.failed);
  EXPECT_EQ(stuck.failures, 1);
  EXPECT_EQ(stuck.levelAfter, 5);
  EXPECT_TRUE(stuck.menuBack);
  fs::remove_all(user);
  fs::remove_all(user2);
}

}  // namespace
