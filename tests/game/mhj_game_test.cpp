// The tile-pairs entry of the sample sequence played through the whole program: a player at that entry
// presses Play, sees the tiles drop in and the music change, clears the board pair by pair, sees the
// end dialog, and the menu comes back with the game counted; in a second run the player sets a tile
// aside, exchanges through the slot, undoes, runs out of pairs with the slot full and deals again.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "app/headless_runner.h"
#include "app/main_menu.h"
#include "gui/pictures_set.h"
#include "media/sound_manager.h"
#include "minigames/tiles/mhj.h"
#include "shell/profile_manager.h"
#include "shell/screen_factory.h"
#include "support/entry_run.h"
#include "support/minigame_winners.h"

namespace fs = std::filesystem;

namespace {

constexpr int kMhjPosition = 7;  // the tile-pairs entry of the sequence

// A player at the tile-pairs entry, past the introduction, without pop-ups.
fs::path UserFolderAtTheEntry(const std::string& name) {
  return mvtest::UserFolderAtEntry("mhj_" + name, kMhjPosition, "EnabledHints=\"0\"");
}

HeadlessOptions Road(const fs::path& user, uint64_t frames) { return mvtest::PlayFromEntry(user, frames, 9); }

CMhj* Game() {
  return g_mainMenu ? dynamic_cast<CMhj*>(g_mainMenu->screen(static_cast<int>(ScreenKind::Mahjong)))
                    : nullptr;
}

using mvtest::Click;
using mvtest::ClickBlock;

// Pixels of the board's area that show a tile (its ivory face, lit or shaded) over the blue cloth.
int IvoryPixels(const plat::Image& img) {
  int n = 0;
  for (int y = 120; y < 520; y += 2)
    for (int x = 380; x < 960; x += 2) {
      const uint32_t p = img.At(x, y);
      const int r = (p >> 16) & 0xFF, g = (p >> 8) & 0xFF, b = p & 0xFF;
      if (r > 140 && g > 120 && r - b > 15) ++n;
    }
  return n;
}

// Pixels of the board's area that differ between two frames.
int ChangedPixels(const plat::Image& a, const plat::Image& b) {
  if (a.w != b.w || a.h != b.h || a.w < 960 || a.h < 520) return -1;
  int n = 0;
  for (int y = 120; y < 520; y += 2)
    for (int x = 380; x < 960; x += 2) n += a.At(x, y) != b.At(x, y);
  return n;
}

TEST(MhjGame, TheTilesDropInArePairedAwayAndTheMenuComesBackWithTheGameCounted) {
  const fs::path user = UserFolderAtTheEntry("win");
  HeadlessOptions o = Road(user, 1100);
  struct Seen {
    uint64_t opened = 0, openingEnded = 0, completeShown = 0, ended = 0;
    int level = 0, blocks = 0, pairsClicked = 0, musicBefore = -9, musicAfter = -9, completed = -1;
    int ivoryAt1 = -1, ivoryAt5 = -1, changed = -1, removed = 0;
    bool clearable = false, won = false;
  } seen;
  uint64_t nextClick = 0;
  o.drawFrame = [&](uint64_t f) { return seen.opened && (f == seen.opened + 62 || f == seen.opened + 312); };
  o.wantImage = o.drawFrame;
  plat::Image at1;
  o.onImage = [&](uint64_t f, const plat::Image& img) {
    if (f == seen.opened + 62) {
      at1 = img;
      seen.ivoryAt1 = IvoryPixels(img);
    } else {
      seen.ivoryAt5 = IvoryPixels(img);
      seen.changed = ChangedPixels(at1, img);
    }
  };
  o.moreInput = [&](uint64_t f, std::vector<HeadlessInput>* more) {
    CMhj* g = Game();
    if (g) {
      if (!seen.opened) {
        seen.opened = f;
        seen.level = g->Level();
        seen.blocks = g->Board().Count();
        seen.clearable = g->DealStats().clearable;
      }
      const int music = g_soundManager ? g_soundManager->GetMusicStatus().pendingMode : -9;
      if (g->Opening()) seen.musicBefore = music;
      if (!g->Opening() && !seen.openingEnded) {
        seen.openingEnded = f;
        seen.musicAfter = std::max(music, g_soundManager ? g_soundManager->GetMusicStatus().currentMode : -9);
      }
      seen.won = g->Won();
      seen.removed = 0;
      for (int i = 0; i < g->Board().Count(); ++i) seen.removed += g->Board().Block(i).state == kMhjRemoved;
      if (g->CompleteDialog() && !seen.completeShown) {
        seen.completeShown = f;
        Click(more, 683, 455, f + 45);  // OK, once it has faded in
      }
      // The deal's own clearing order, after the look at the fifth second.
      if (!g->Opening() && !g->Ended() && f >= nextClick && f > seen.opened + 312 &&
          mvtest::MhjClearingClick(*g, &seen.pairsClicked, f, more))
        nextClick = f + 4;
    } else if (seen.opened && !seen.ended) {
      seen.ended = f;
      if (const CProfile* p = g_profileManager ? g_profileManager->Active() : nullptr) {
        seen.completed = p->MahjongCompleted;
        seen.level = g_profileManager->GetLevel();
      }
      return false;
    }
    return true;
  };
  const HeadlessResult r = RunHeadless(o);
  ASSERT_FALSE(r.failed) << SummaryLine(r);
  ASSERT_GT(seen.opened, 160u);
  EXPECT_EQ(seen.blocks, 34);
  EXPECT_TRUE(seen.clearable);
  // The drop-in: at 1 s the upper tiles are still on their way, at 5 s all of them lie on the table.
  EXPECT_GT(seen.ivoryAt5, 8000);
  EXPECT_GT(seen.ivoryAt1, 1000);
  EXPECT_GT(seen.changed, 5000);
  // The menu's music plays through the opening; the level playlist follows it.
  EXPECT_NE(seen.musicBefore, 2);
  EXPECT_EQ(seen.musicAfter, 2);
  EXPECT_NEAR(static_cast<double>(seen.openingEnded - seen.opened), 250, 4);
  EXPECT_EQ(seen.removed, 34);
  EXPECT_TRUE(seen.won);
  EXPECT_GT(seen.completeShown, seen.openingEnded);
  ASSERT_GT(seen.ended, seen.completeShown) << "the game did not end";
  EXPECT_EQ(seen.completed, 1);
  EXPECT_EQ(seen.level, 8);
  const std::string profiles = mvtest::ReadWholeFile(user / "Profiles.dat");
  EXPECT_NE(profiles.find("level=\"8\""), std::string::npos) << profiles;
  EXPECT_NE(profiles.find("MahjongCompleted=\"1\""), std::string::npos) << profiles;
  fs::remove_all(user);
}

TEST(MhjGame, TheSlotExchangesUndoesAndAFullSlotWithoutPairsOffersANewDeal) {
  const fs::path user = UserFolderAtTheEntry("stuck");
  HeadlessOptions o = Road(user, 1000);
  enum Step { Wait, Aside, Exchange, Undo, Stuck, Retry, Redealt };
  struct Seen {
    uint64_t opened = 0, stuckAt = 0, dialogAt = 0, redealtAt = 0;
    Step step = Wait;
    MhjBlock* aside = nullptr;
    MhjBlock* other = nullptr;
    int asideSymbol = -1, otherSymbol = -1;
    bool inSlot = false, exchanged = false, undone = false, endedLost = false, dialogShown = false;
  } seen;
  uint64_t next = 0;
  o.drawFrame = [](uint64_t) { return false; };
  o.moreInput = [&](uint64_t f, std::vector<HeadlessInput>* more) {
    CMhj* g = Game();
    if (!g) return !seen.opened;
    if (!seen.opened) seen.opened = f;
    if (seen.step == Retry && !g->Ended() && g->Opening()) {
      // Dealt again: a new opening, the slot empty.
      seen.redealtAt = f;
      seen.step = Redealt;
      seen.inSlot = seen.inSlot && !g->SideBlock();
      return false;
    }
    if (g->Opening() || f < next) return true;
    next = f + 6;
    switch (seen.step) {
      case Wait: {
        // A free tile, and another free one whose symbol it does not match.
        MhjBoard& b = g->Board();
        for (int i = 0; i < b.Count() && !seen.other; ++i)
          for (int j = 0; j < b.Count() && !seen.other; ++j) {
            MhjBlock& x = b.Block(i);
            MhjBlock& y = b.Block(j);
            if (!b.IsBlocked(x) && !b.IsBlocked(y) && !MhjSymbolsMatch(x.symbol, y.symbol)) {
              seen.aside = &x;
              seen.other = &y;
            }
          }
        if (!seen.other) return false;
        seen.asideSymbol = seen.aside->symbol;
        seen.otherSymbol = seen.other->symbol;
        ClickBlock(more, seen.aside, f + 1);
        Click(more, 1298, 258, f + 4);  // the slot
        seen.step = Aside;
        break;
      }
      case Aside:
        seen.inSlot = g->SideBlock() == seen.aside;
        ClickBlock(more, seen.other, f + 1);
        Click(more, CMhj::kSlotX + 58, CMhj::kSlotY + 44, f + 4);  // the tile in the slot
        seen.step = Exchange;
        break;
      case Exchange:
        seen.exchanged = seen.aside->symbol == seen.otherSymbol && seen.other->symbol == seen.asideSymbol;
        Click(more, 510, 734, f + 1);  // undo
        seen.step = Undo;
        break;
      case Undo: {
        seen.undone = seen.aside->symbol == seen.asideSymbol && seen.other->symbol == seen.otherSymbol &&
                      g->SideBlock() == seen.aside;
        // Every tile that can be taken gets a symbol of its own: no pair is left, and the slot is full.
        MhjBoard& b = g->Board();
        int s = 3;
        for (int i = 0; i < b.Count(); ++i)
          if (!b.IsBlocked(b.Block(i))) b.Block(i).symbol = s++;
        seen.stuckAt = f;
        seen.step = Stuck;
        break;
      }
      case Stuck:
        seen.endedLost = g->Ended() && !g->Won();
        if (g->NoMovesDialog() && !seen.dialogAt) {
          seen.dialogAt = f;
          seen.dialogShown = true;
          Click(more, 583, 455, f + 40);  // retry, once it has faded in
          seen.step = Retry;
        }
        next = f + 1;
        break;
      case Retry:
        next = f + 1;
        break;
      default:
        return false;
    }
    return true;
  };
  const HeadlessResult r = RunHeadless(o);
  ASSERT_FALSE(r.failed) << SummaryLine(r);
  ASSERT_GT(seen.opened, 0u);
  EXPECT_TRUE(seen.inSlot);
  EXPECT_TRUE(seen.exchanged);
  EXPECT_TRUE(seen.undone);
  EXPECT_TRUE(seen.endedLost);
  ASSERT_TRUE(seen.dialogShown);
  // The offer comes two seconds after the end (125 frames of 16 ms).
  EXPECT_GE(seen.dialogAt - seen.stuckAt, 125u);
  EXPECT_LT(seen.dialogAt - seen.stuckAt, 140u);
  EXPECT_EQ(seen.step, Redealt);
  EXPECT_GT(seen.redealtAt, seen.dialogAt + 40);
  fs::remove_all(user);
}

}  // namespace
