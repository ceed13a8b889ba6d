#pragma once
// The scripted match-3 player of the whole-program plays: whenever the board is still it picks a swap
// that makes a line (the one clearing most tiles when it plays to win, one clearing none when it plays
// to lose, or what the play's own choice asks for) and clicks the two pieces one after the other; it
// answers the result dialogs with their own buttons, looking first that the dialog's panel is on the
// screen, and gets through the logo, the loading screen and the menu on its way. The board is read
// through the running program's own objects.
#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "app/headless_runner.h"
#include "app/help.h"
#include "app/main_menu.h"
#include "app/options.h"
#include "app/veiled_app.h"
#include "gui/pictures_set.h"
#include "match3/m3.h"
#include "match3/pieces/m3_coin_item.h"
#include "match3/pieces/m3_standart_item.h"
#include "shell/screen_factory.h"
#include "support/dialog_checks.h"
#include "support/scripted_input.h"
#include "town/house.h"

namespace mvtest {

inline CM3* Board() {
  return g_mainMenu ? dynamic_cast<CM3*>(g_mainMenu->screen(static_cast<int>(ScreenKind::Match3))) : nullptr;
}

// No piece moves or waits on the board (flying tiles may still be on their way) and it takes the player's
// input; unless `picked` allows it, no piece is picked either.
inline bool Still(CM3& b, bool picked = false) {
  if (!b.levelLoaded || !b.FlowTakesInput() || !b.IsInputEnabled() || b.bannerState != 0 ||
      (b.selection.selected && !picked))
    return false;
  for (const auto& cell : b.cells) {
    if (!cell) continue;
    if (cell->incoming || cell->refillDelay > 0) return false;
    const CM3Item* p = cell->item.get();
    if (p && (p->swapping || p->falling || p->done || p->delay > 0)) return false;
  }
  return true;
}

// What a swap's lines would do, on a copy of the board: the tiles they clear, and the remaining tiles
// whose column they stir up at or below the tile (a new piece comes to the tile then). -1 for no line.
struct SwapEffect {
  int tiles = -1, stirred = 0, placed = 0;
};

inline bool Removes(CM3& b, const CM3Item* piece, int tileColour) {
  if (CM3Item::GetKind(piece) != kM3ItemStandart) return false;
  const CM3ItemType* type = b.ItemType(static_cast<const CM3StandartItem*>(piece)->colour);
  return type && type->RemovesTile(tileColour);
}

// The board's pieces with those of two cells swapped, and the mask of the lines that makes.
struct Swapped {
  CM3Item* grid[kM3CellCount];
  unsigned char mask[kM3CellCount] = {};
};
// False when the swap makes no line.
inline bool SwapLines(CM3& b, int x1, int y1, int x2, int y2, Swapped* s) {
  b.CopyItemGrid(s->grid);
  std::swap(s->grid[M3Index(x1, y1)], s->grid[M3Index(x2, y2)]);
  return b.FindMatches(s->grid, s->mask) != 0;
}

inline SwapEffect Effect(CM3& b, int x1, int y1, int x2, int y2) {
  Swapped swapped;
  CM3Item* const* grid = swapped.grid;
  const unsigned char* mask = swapped.mask;
  SwapEffect e;
  if (!SwapLines(b, x1, y1, x2, y2, &swapped)) return e;
  e.tiles = 0;
  for (int i = 0; i < kM3CellCount; ++i) {
    const CM3Cell* cell = b.cells[i].get();
    if (!cell || !cell->tile.present) continue;
    const bool removes = Removes(b, grid[i], cell->tile.colour);
    if (mask[i] && removes) {
      ++e.tiles;
      continue;
    }
    // A piece that can clear the tile is swapped onto it, for a later line.
    if (!mask[i] && removes && (i == M3Index(x1, y1) || i == M3Index(x2, y2))) ++e.placed;
    for (int y = cell->y; y < kM3Rows; ++y)
      if (mask[M3Index(cell->x, y)]) {
        ++e.stirred;
        break;
      }
  }
  return e;
}

struct Swap {
  int x1 = -1, y1 = -1, x2 = -1, y2 = -1;
  long score = 0;
  bool fire = false;  // in place of a swap, two clicks on the piece at (x1, y1): a bonus set off
};

inline Swap FireAt(int x, int y) { return Swap{x, y, x, y, 0, true}; }

// To win: the most tiles cleared, then pieces that can clear a tile moved onto it, then the most tiles
// stirred; to lose: no tile cleared. Equal swaps are
// told apart by a fixed sequence of draws, so that the player does not keep stirring one corner.
// Calls fn(x1, y1, x2, y2) for every pair of neighbouring cells the board would let the player swap.
template <class Fn>
inline void ForEachSwap(CM3& b, Fn&& fn) {
  for (int x = 0; x < kM3Columns; ++x)
    for (int y = 0; y < kM3Rows; ++y)
      for (const auto& [dx, dy] : {std::pair{1, 0}, std::pair{0, 1}}) {
        const int x2 = x + dx, y2 = y + dy;
        if (b.Cell(x, y) && b.Cell(x2, y2) && b.CanSwap(x, y, x2, y2)) fn(x, y, x2, y2);
      }
}

inline Swap ChooseSwap(CM3& b, bool toWin, uint32_t* seed) {
  Swap best;
  bool found = false;
  ForEachSwap(b, [&](int x, int y, int x2, int y2) {
    const SwapEffect e = Effect(b, x, y, x2, y2);
    if (e.tiles < 0) return;
    *seed = *seed * 1103515245u + 12345u;
    const long draw = (*seed >> 16) % 100;
    const long score =
        toWin ? e.tiles * 1000000L + e.placed * 10000L + e.stirred * 100L + draw : -e.tiles * 1000000L + draw;
    if (!found || score > best.score) best = {x, y, x2, y2, score};
    found = true;
  });
  return best;
}

// The swap whose lines `score` rates highest (above 0), given the board's grid after the swap and the
// lines' mask; with orAny, any swap with a line when none rates above 0, so that the play goes on. x1 is
// -1 without a swap.
inline Swap BestSwap(CM3& b,
                     const std::function<long(const unsigned char* mask, CM3Item* const* grid)>& score,
                     bool orAny = true) {
  Swap best, any;
  ForEachSwap(b, [&](int x, int y, int x2, int y2) {
    CM3Item* grid[kM3CellCount];
    b.CopyItemGrid(grid);
    std::swap(grid[M3Index(x, y)], grid[M3Index(x2, y2)]);
    unsigned char mask[kM3CellCount] = {};
    if (b.FindMatches(grid, mask) == 0) return;
    if (any.x1 < 0) any = {x, y, x2, y2, 0};
    const long v = score(mask, grid);
    if (v > 0 && v > best.score) best = {x, y, x2, y2, v};
  });
  return best.x1 >= 0 || !orAny ? best : any;
}

using CellList = std::vector<std::pair<int, int>>;
inline bool AnyMasked(const unsigned char* mask, const CellList& cells) {
  for (const auto& [x, y] : cells)
    if (M3InGrid(x, y) && mask[M3Index(x, y)]) return true;
  return false;
}

// A swap whose lines cover a neighbour of cell (cx, cy); none (x1 -1) when the board has no such swap.
inline Swap SwapBeside(CM3& b, int cx, int cy) {
  const CellList sides = {{cx, cy + 1}, {cx, cy - 1}, {cx + 1, cy}, {cx - 1, cy}};
  return BestSwap(
      b, [&](const unsigned char* mask, CM3Item* const*) -> long { return AnyMasked(mask, sides); }, false);
}

constexpr int kMenuPlay = 1, kMenuExit = 3, kMenuPlayer = 5, kMenuName = 6;

struct Seen {
  std::map<std::string, double> panelShown;  // by dialog: the share of its panel the frame showed
  int moves = 0;                             // counted by the board of the last level played
  int levelsStarted = 0;
  int lastLevel = 0;
  bool completeDialog = false, failedDialog = false, outOfMoves = false;
  int houseBuilding = 0;
  int levelAfterEnd = 0;
  bool backAtMenu = false;
  int idleMenuClicks = 0;  // clicks on the menu while it was slid out
  bool exitAsked = false;  // the exit confirmation came
};

// The scripted player: `toWin` decides its swaps, `plays` how many level screens it plays; it quits a
// lost level and collects a won one. With `tour` it first opens every dialog the level has besides its
// results: the menu, the options from the menu, and the help from the game bar.
class Player {
 public:
  Player(bool toWin, int plays, bool tour = false)
      : toWin_(toWin), plays_(plays), tour_(tour ? Tour::Menu : Tour::Done) {}

  // The frames whose pixels the player looks at, and the look. With MV_PLAY_SHOTS set, each frame
  // looked at is also saved in that folder, for a look by eye.
  bool WantsPixels(uint64_t frame) const { return look_ && frame == lookFrame_; }
  void OnPixels(const plat::Image& img, uint64_t frame) {
    if (!WantsPixels(frame)) return;
    seen.panelShown[lookName_] = look_(img);
    if (const char* dir = std::getenv("MV_PLAY_SHOTS"))
      plat::SavePng(img, std::string(dir) + "/" + lookName_ + ".png");
    look_ = nullptr;
  }

  // Input for the next frames; false once the player is done (back at the menu, or on a screen that
  // followed the last level it played).
  bool Step(uint64_t frame, std::vector<HeadlessInput>* more) {
    if (nextScreenFrame) return frame < nextScreenFrame + linger;
    if (frame < busyUntil_) return true;
    if (!g_mainMenu) {
      // The logo ends with Escape (not during its first fade-in) and the loading screen with a click once
      // it has loaded: both are asked again until they go.
      if (g_app && g_app->State() == CVeiledApp::kLogo)
        Act(
            frame, [&] { Key(more, 27, frame); }, 15);
      if (g_app && g_app->State() == CVeiledApp::kLoading)
        Act(
            frame, [&] { Click(more, 683, 384, frame); }, 15);
      return true;
    }
    CM3* b = Board();
    if (b != board_) {
      board_ = b;
      if (b) {
        ++seen.levelsStarted;
        seen.lastLevel = b->levelIndex;
        if (seen.levelsStarted > plays_) {  // the next screen came on its own
          nextScreenFrame = frame;
          return linger > 0;
        }
      }
    }
    if (g_house && g_house->building()) {
      seen.houseBuilding = g_house->building();
      // While the town builds the pointer moves onto Exit's place and rests there (the menu stays out).
      CPicturesSet* menu = g_mainMenu->logoMenu();
      if (!b && !parked_ && menu) Act(frame, [&] { Mouse(more, *menu, kMenuExit, frame, false); });
      parked_ = true;
    }
    if (!b) return AtMenu(frame, more);
    seen.moves = b->movesMade;
    if (CPicturesSet* d = b->flow.complete.get()) {
      seen.completeDialog = true;
      if (d->TakesClicks() && !b->flow.transferStarted &&
          !LookFirst("level complete", frame, Panel(&M3Flow::complete)))
        Act(frame, [&] { ClickElement(more, *d, 1, frame); });
      return true;
    }
    if (CPicturesSet* d = b->flow.failed.get()) {
      seen.failedDialog = true;
      seen.outOfMoves = d->GetAlpha(10) == 1.0;
      if (d->TakesClicks() && !LookFirst("level failed", frame, Panel(&M3Flow::failed)))
        Act(frame, [&] { ClickElement(more, *d, 2, frame); });
      return true;
    }
    if (tour_ != Tour::Done) {
      TourStep(*b, frame, more);
      return true;
    }
    if (b->selection.selected && !b->selection.pressed && Still(*b, true) && !b->levelOver) {
      // The first piece of the last swap went in a line that came about as it was clicked: the second
      // click picked its neighbour, which is let go again.
      const CM3Cell* picked = b->Cell(b->selection.x, b->selection.y);
      if (picked)
        Act(frame,
            [&] { Click(more, picked->screenX + b->cellW / 2, picked->screenY + b->cellH / 2, frame); });
      return true;
    }
    if (!Still(*b) || b->levelOver) return true;
    Swap s;
    if (choose)
      s = choose(*b, frame);
    else if (!preferSwap || !preferSwap(*b, &s))
      s = ChooseSwap(*b, toWin_, &seed_);
    if (s.x1 < 0) return true;  // the board reshuffles itself
    const CM3Cell* a = b->Cell(s.x1, s.y1);
    const CM3Cell* c = b->Cell(s.x2, s.y2);
    // A bonus is double-clicked from the next frame on, the player looking on meanwhile.
    const uint64_t first = s.fire ? frame + 1 : frame, second = s.fire ? frame + 5 : frame + 2;
    Act(
        frame,
        [&] {
          Click(more, a->screenX + b->cellW / 2, a->screenY + b->cellH / 2, first);
          Click(more, c->screenX + b->cellW / 2, c->screenY + b->cellH / 2, second);
        },
        s.fire ? 1 : 6);
    return true;
  }

  Seen seen;
  uint64_t linger = 0;           // frames to go on once the next screen has come on its own
  uint64_t nextScreenFrame = 0;  // when it came
  // At the menu with nothing open, before Play is pressed (played false) or once the plays are over
  // (played true): true while it has something to do there.
  std::function<bool(uint64_t frame, std::vector<HeadlessInput>* more, bool played)> atMenu;
  // The swap to make on a still board in place of the player's own choice.
  std::function<Swap(CM3& b, uint64_t frame)> choose;
  // Or a swap the test wants made now before the player chooses; false leaves the choice to the player.
  std::function<bool(CM3& b, Swap* swap)> preferSwap;

 private:
  enum class Tour { Menu, Options, Resume, Help, Done };

  // The look at a dialog of the board's flow: the share of its panel the frame shows.
  static std::function<double(const plat::Image&)> Panel(std::unique_ptr<CPicturesSet> M3Flow::*set) {
    return [set](const plat::Image& img) {
      CM3* b = Board();
      return b && (b->flow.*set) ? mvtest::PanelShown(img, *(b->flow.*set)) : -1.0;
    };
  }
  // Asks for the next frame's pixels, once for each dialog; true while that look is still to come.
  bool LookFirst(const std::string& name, uint64_t frame, std::function<double(const plat::Image&)> look) {
    if (seen.panelShown.count(name)) return false;
    if (!look_) {
      look_ = std::move(look);
      lookName_ = name;
      lookFrame_ = frame + 1;
    }
    busyUntil_ = lookFrame_ + 1;
    return true;
  }

  // One step of the tour: the menu from the game bar, the options from the menu (cancelled), back to
  // the board, the help from the game bar (closed); each looked at once it takes clicks.
  void TourStep(CM3& b, uint64_t frame, std::vector<HeadlessInput>* more) {
    CPicturesSet* bar = b.flow.gameDialog.get();
    CPicturesSet* menu = b.flow.menu.get();
    const auto* options = dynamic_cast<const COptions*>(b.flow.options.get());
    const auto* help = dynamic_cast<const CHelp*>(b.flow.help.get());
    switch (tour_) {
      case Tour::Menu:
        if (menu && menu->TakesClicks()) {
          if (LookFirst("menu", frame, Panel(&M3Flow::menu))) return;
          Act(frame, [&] { ClickElement(more, *menu, m3flow::kOptions, frame); });
          tour_ = Tour::Options;
        } else if (!menu && bar && bar->TakesClicks() && Still(b)) {
          Act(frame, [&] { ClickElement(more, *bar, m3flow::kMenuButton, frame); });
        }
        return;
      case Tour::Options:
        if (options && options->picturesSet() && options->picturesSet()->TakesClicks()) {
          const auto look = [](const plat::Image& img) {
            const CM3* board = Board();
            const auto* o = board ? dynamic_cast<const COptions*>(board->flow.options.get()) : nullptr;
            return o && o->picturesSet() ? mvtest::PanelShown(img, *o->picturesSet()) : -1.0;
          };
          if (LookFirst("options from a level", frame, look)) return;
          Act(frame, [&] { ClickElement(more, *options->picturesSet(), COptions::kCancel, frame); });
          tour_ = Tour::Resume;
        }
        return;
      case Tour::Resume:
        if (!options && menu && menu->TakesClicks()) {
          Act(frame, [&] { ClickElement(more, *menu, m3flow::kResume, frame); });
          tour_ = Tour::Help;
        }
        return;
      case Tour::Help:
        if (help && help->background() && help->pageSet() && help->interfaceSet()) {
          CPicturesSet* back = help->background();
          CPicturesSet* buttons = help->interfaceSet();
          if (back->FadeValue() != 1.0 || help->pageSet()->FadeValue() != 1.0 || !buttons->TakesClicks())
            return;
          const auto look = [](const plat::Image& img) {
            const CM3* board = Board();
            const auto* h = board ? dynamic_cast<const CHelp*>(board->flow.help.get()) : nullptr;
            return h ? mvtest::PanelShown(img, *h->background(), {h->pageSet(), h->interfaceSet()}) : -1.0;
          };
          if (LookFirst("help from a level", frame, look)) return;
          Act(frame, [&] { ClickElement(more, *buttons, CHelp::kClose, frame); });
          tour_ = Tour::Done;
        } else if (!help && !menu && bar && bar->TakesClicks() && Still(b)) {
          Act(frame, [&] { ClickElement(more, *bar, m3flow::kHelpButton, frame); });
        }
        return;
      case Tour::Done:
        return;
    }
  }

  bool AtMenu(uint64_t frame, std::vector<HeadlessInput>* more) {
    if (seen.levelsStarted > 0 && !seen.levelAfterEnd && g_profileManager)
      seen.levelAfterEnd = g_profileManager->GetLevel();
    if (g_mainMenu->IsAnyScreenOpen()) return true;
    CPicturesSet* menu = g_mainMenu->logoMenu();
    if (CPicturesSet* exit = g_mainMenu->exitConfirm()) {
      seen.exitAsked = true;
      if (exit->TakesClicks()) Act(frame, [&] { ClickElement(more, *exit, 2, frame); });
      return true;
    }
    if (menu && menu->TakesClicks() && g_mainMenu->idle()) {
      // The menu slid out (after a town step) takes no button: the first click only brings it back, even
      // one on Exit's place without a move before it.
      ++seen.idleMenuClicks;
      Act(frame, [&] { Mouse(more, *menu, kMenuExit, frame, true); });
      return true;
    }
    const bool played = seen.levelsStarted >= plays_;
    if (atMenu && atMenu(frame, more, played)) {
      Act(frame, [] {});
      return true;
    }
    if (played) {
      seen.backAtMenu = true;
      return false;
    }
    if (menu && menu->TakesClicks()) {
      Act(frame, [&] { ClickElement(more, *menu, kMenuPlay, frame); });
    } else {
      Act(frame, [&] { Nudge(more, frame); });
    }
    return true;
  }
  // Leaves the game a few frames to answer before the next action.
  template <class F>
  void Act(uint64_t frame, F&& f, uint64_t wait = 6) {
    f();
    busyUntil_ = frame + wait;
  }

  bool toWin_;
  int plays_;
  Tour tour_;
  std::function<double(const plat::Image&)> look_;
  std::string lookName_;
  uint64_t lookFrame_ = 0;
  uint64_t busyUntil_ = 0;
  bool parked_ = false;  // the pointer went to rest during the town step
  CM3* board_ = nullptr;
  uint32_t seed_ = 7;
};

inline HeadlessOptions Road(const std::filesystem::path& user, uint64_t frames) {
  HeadlessOptions o;
  o.frames = frames;
  o.stepMs = 33;  // the board's animations take their time: fewer frames for the same play
  o.desktopW = 1366;
  o.desktopH = 768;
  o.seed = 11;
  o.haveSeed = true;
  o.userFolder = user.string() + "/";
  return o;
}

// `watch` adds what the test looks at to the options.
inline HeadlessResult Play(const std::filesystem::path& user, Player* player, uint64_t cap,
                           const std::function<void(HeadlessOptions*)>& watch = {}) {
  HeadlessOptions o = Road(user, cap);
  o.moreInput = [&](uint64_t frame, std::vector<HeadlessInput>* more) { return player->Step(frame, more); };
  if (watch) watch(&o);
  // The player looks at the frames it wants besides those the test watches.
  std::function<bool(uint64_t)> testWants = o.wantImage;
  std::function<void(uint64_t, const plat::Image&)> testSees = o.onImage;
  o.wantImage = [&, testWants](uint64_t frame) {
    return player->WantsPixels(frame) || (testWants && testWants(frame));
  };
  o.onImage = [&, testWants, testSees](uint64_t frame, const plat::Image& img) {
    player->OnPixels(img, frame);
    if (testWants && testSees && testWants(frame)) testSees(frame, img);
  };
  // The trails' bends come from the C library's generator: the same ones in every run.
  std::srand(1);
  return RunHeadless(o);
}

// Plays of one level that look for lines of their own: only the frames the player looks at are drawn, and
// the run ends once `finished` says so.
inline HeadlessResult PlayFor(const std::filesystem::path& user, Player* player, uint64_t cap,
                              const std::function<void(CM3&)>& watch, const std::function<bool()>& finished) {
  uint64_t endFrame = 0;
  return Play(user, player, cap, [&](HeadlessOptions* o) {
    o->drawFrame = [player](uint64_t f) { return player->WantsPixels(f); };
    o->afterFrame = [&](uint64_t f) {
      if (CM3* b = Board()) watch(*b);
      if (!endFrame && finished()) endFrame = f + 10;  // the last removals play out
    };
    const auto step = o->moreInput;
    o->moreInput = [step, &endFrame](uint64_t f, std::vector<HeadlessInput>* more) {
      return step(f, more) && !(endFrame && f >= endFrame);
    };
  });
}

// The cells beside a coin of `variant` on the board.
inline CellList BesideCoins(const CM3& b, int variant) {
  CellList out;
  for (const auto& cell : b.cells)
    if (const CM3CoinItem* c = M3CoinOf(cell.get()); c && c->variant == variant)
      for (const auto& [dx, dy] : {std::pair{0, 1}, std::pair{0, -1}, std::pair{1, 0}, std::pair{-1, 0}})
        out.push_back({cell->x + dx, cell->y + dy});
  return out;
}

// A swap that counts without a line: a key beside a locked coin, a drop above a mould or a bottle, a
// half beside its partner. x1 is -1 without one.
inline Swap SpecialSwap(CM3& b) {
  Swap found;
  ForEachSwap(b, [&](int x, int y, int x2, int y2) {
    if (found.x1 >= 0) return;
    CM3Item* grid[kM3CellCount];
    b.CopyItemGrid(grid);
    std::swap(grid[M3Index(x, y)], grid[M3Index(x2, y2)]);
    if (b.FindMatches(grid, nullptr) == 0 && b.SwapMakesMatch(x, y, x2, y2)) found = {x, y, x2, y2, 1};
  });
  return found;
}

// The cells beside the board's toggle buttons.
inline CellList BesideToggleButtons(const CM3& b) {
  CellList out;
  for (const auto& cell : b.cells)
    if (cell && cell->GetItemKind() == kM3ItemToggleButton)
      for (const auto& [dx, dy] : {std::pair{0, 1}, std::pair{0, -1}, std::pair{1, 0}, std::pair{-1, 0}})
        out.push_back({cell->x + dx, cell->y + dy});
  return out;
}

// The swap of a level won by its coins and tiles: lines beside a plain coin first, then lines that clear
// tiles, and, when no line clears a tile while tiles are left under locked cells, lines beside the toggle
// buttons that open them.
inline Swap CoinTilesAndButtons(CM3& b, uint32_t* seed) {
  const CellList coin = BesideCoins(b, kM3CoinPlain);
  const Swap forCoin =
      BestSwap(b, [&](const unsigned char* mask, CM3Item* const*) -> long { return AnyMasked(mask, coin); }, false);
  if (forCoin.x1 >= 0) return forCoin;
  const Swap forTiles = ChooseSwap(b, true, seed);
  bool lockedTiles = false;
  for (const auto& cell : b.cells) lockedTiles |= cell && cell->lock.locked && cell->tile.present;
  if (lockedTiles && forTiles.score < 1000000) {
    const CellList buttons = BesideToggleButtons(b);
    const Swap press =
        BestSwap(b, [&](const unsigned char* mask, CM3Item* const*) -> long { return AnyMasked(mask, buttons); }, false);
    if (press.x1 >= 0) return press;
  }
  return forTiles;
}

}  // namespace mvtest
