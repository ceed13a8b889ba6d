/*
 * Drives the running game with random input through callbacks handed to RunHeadless, and watches
 * its pictures for a standstill. After a frame, moreInput updates the counts and lets SoakPlayer
 * queue its next action, chosen from the live globals (menu, board, top picture set). On every
 * tenth frame onImage reduces the picture to a hash, and StuckWatch adds up game time while that
 * hash stays equal and clicks go out. The two callbacks share the `clicked` flag and the
 * SoakResult; once that is marked stuck, moreInput ends the run.
 */
#include "app/headless_soak.h"

#include <unistd.h>

#include <array>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <random>
#include <utility>
#include <vector>

#include "app/main_menu.h"
#include "shell/profile_manager.h"
#include "shell/screen_factory.h"
#include "app/veiled_app.h"
#include "gui/pictures_set.h"
#include "match3/m3.h"

namespace fs = std::filesystem;

namespace {

constexpr int kScreenW = 1366, kScreenH = 768;
constexpr int kCaptureEvery = 10;  // frames between two looks at the screen
constexpr int kBlock = 16;         // the screen is compared in blocks of this many pixels
constexpr int kCursorMargin = 48;  // blocks this near the pointer are left out (the cursor is drawn)
constexpr int kExitButton = 3;     // the main menu's exit: the soak keeps the program running

// The game screens a level-sequence entry can start, in ScreenKind order.
constexpr std::array<ScreenKind, 5> kGameScreens = {ScreenKind::Match3, ScreenKind::Solitaire, ScreenKind::Mahjong,
                                                     ScreenKind::Hog, ScreenKind::Ftd};

// Null without a menu, without a match-3 screen, or when the screen in that slot is not a CM3, so
// callers test the result.
CM3* Board() {
  return g_mainMenu ? dynamic_cast<CM3*>(g_mainMenu->screen(static_cast<int>(ScreenKind::Match3))) : nullptr;
}

CPicturesSet* TopSet() {
  const auto& stack = CPicturesSet::InputStack();
  return stack.empty() ? nullptr : stack.back();
}

// Visible elements of other kinds are left out: a click aimed at one would be counted as a button
// press.
bool Clickable(const PictureElement& e) {
  return e.visible && (e.kind == PictureElementKind::Button || e.kind == PictureElementKind::Touch ||
                       e.kind == PictureElementKind::Checkbox || e.kind == PictureElementKind::Slider);
}

// The main menu's exit button, where a click would end the program.
bool OnExit(const CPicturesSet* top, int x, int y) {
  // The exit matters only while the main menu's own set is on top; with another set there the same
  // place is an ordinary point.
  if (!g_mainMenu || top != g_mainMenu->logoMenu()) return false;
  const PictureElement* e = top->FindElement(kExitButton);
  if (!e) return false;
  const double ex = top->OffsetX(), ey = top->OffsetY();
  // Element corners are relative to their set, so the set's offset is added before comparing with
  // a screen position. Four pixels more on each side keep clicks off the edge.
  return x >= e->tx1 + ex - 4 && x <= e->tx2 + ex + 4 && y >= e->ty1 + ey - 4 && y <= e->ty2 + ey + 4;
}

// The screen in blocks, each a quantised average colour, without the blocks near the pointer.
uint64_t ScreenHash(const plat::Image& img, int pointerX, int pointerY) {
  uint64_t h = 1469598103934665603ull;
  // Xor followed by multiplication makes the result depend on the order of the values as well. The
  // odd multiplier loses nothing modulo 2^64, so two sequences that differ in a single value end
  // in different hashes.
  const auto mix = [&](uint64_t v) { h = (h ^ v) * 1099511628211ull; };
  for (int by = 0; by < img.h; by += kBlock)
    for (int bx = 0; bx < img.w; bx += kBlock) {
      // Overlap test in both directions. With the pointer at x = 100 the columns starting at 48 to
      // 144 are affected: 32 + 16 is not above 52, and 160 is not below 148.
      if (bx + kBlock > pointerX - kCursorMargin && bx < pointerX + kCursorMargin &&
          by + kBlock > pointerY - kCursorMargin && by < pointerY + kCursorMargin)
        continue;
      uint32_t r = 0, g = 0, b = 0, n = 0;
      // Every second pixel each way is enough for an average: 64 samples for a full block, fewer
      // where the picture's edge cuts it.
      for (int y = by; y < std::min(img.h, by + kBlock); y += 2)
        for (int x = bx; x < std::min(img.w, bx + kBlock); x += 2) {
          const uint32_t p = img.At(x, y);
          r += (p >> 16) & 0xFF;
          g += (p >> 8) & 0xFF;
          b += p & 0xFF;
          ++n;
        }
      if (n == 0) continue;
      // Dropping three bits hides faint changes: averages from 80 to 87 all count as 10, while 88
      // counts as 11.
      mix((r / n) >> 3);
      mix((g / n) >> 3);
      mix((b / n) >> 3);
    }
  return h;
}

}  // namespace

// Reads the live globals, so it describes the moment of the call; RunSoak calls it from inside the
// run. A missing application object gives state -1, and without a menu the text ends early.
std::string SoakWhere() {
  std::string s = "app state " + std::to_string(g_app ? g_app->State() : -1);
  if (g_profileManager) s += ", profile level " + std::to_string(g_profileManager->GetLevel());
  if (!g_mainMenu) return s;
  // Indexed together with kGameScreens, so both lists must keep the same order.
  static const char* const kNames[] = {"match-3", "solitaire", "mahjong", "hidden objects", "find the difference"};
  bool any = false;
  for (size_t k = 0; k < kGameScreens.size(); ++k)
    if (g_mainMenu->screen(static_cast<int>(kGameScreens[k]))) {
      s += std::string(", ") + kNames[k] + " screen";
      any = true;
    }
  if (!any) s += ", menu";
  if (CM3* b = Board()) {
    s += ", level " + std::to_string(b->levelIndex) + " moves " + std::to_string(b->movesMade);
    s += b->levelOver ? ", level over" : "";
    s += b->won ? ", won" : "";
    s += b->resultShown ? ", result shown" : "";
    if (b->flow.complete)
      s += ", complete dialog (fade " + std::to_string(b->flow.complete->FadeValue()) +
           (b->flow.transferStarted ? ", transfer started" : "") + (b->flow.finished ? ", finished" : "") + ")";
    if (b->flow.failed) s += ", failed dialog";
    if (b->flow.menu) s += ", menu dialog";
  }
  const CPicturesSet* top = TopSet();
  s += top ? (top->TakesClicks() ? ", top set takes clicks" : ", top set fading or sliding") : ", no set";
  return s;
}

namespace {

// The random player: every few frames one action, chosen by draws from its own generator.
class SoakPlayer {
 public:
  explicit SoakPlayer(uint32_t seed) : rng_(seed) {}

  // Input for the coming frames, and whether clicks went out with it.
  void Step(uint64_t frame, std::vector<HeadlessInput>* more, SoakResult* r) {
    if (frame < nextAction_) return;
    // The next action comes 3 to 14 frames later. This is set before the returns below, so a step
    // that sends nothing still uses up its turn.
    nextAction_ = frame + 3 + Draw(12);
    if (!g_mainMenu) {
      // The logo ends with Escape; the loading screen, and a first-name form, with clicks and letters.
      if (g_app && g_app->State() == CVeiledApp::kLogo) {
        Key(more, 27, frame);
        return;
      }
    }
    // On a board that takes moves most actions are swaps; elsewhere most are the top dialog's buttons.
    const int what = static_cast<int>(Draw(100));
    CPicturesSet* top = TopSet();
    CM3* b = Board();
    const bool board = b && b->levelLoaded && b->FlowTakesInput() && b->IsInputEnabled();
    // A swap that finds no pair sends nothing and falls through to the choices below, with the
    // same draw.
    if (board && what < 85 && SwapOnBoard(*b, frame, more)) {
      ++r->swaps;
      r->clicks += 2;
      return;
    }
    // On a board the draws 85 to 87 come here, 88 to 97 become random points and 98 and 99 a
    // letter. Elsewhere 0 to 59 are buttons and 60 to 97 random points. A set that takes no
    // clicks, or has no target, falls through too.
    if (what < (board ? 88 : 60) && top && top->TakesClicks() && ClickElement(*top, frame, more)) {
      ++r->buttons;
      ++r->clicks;
      return;
    }
    if (what > 97) {
      Key(more, 'A' + static_cast<int>(Draw(26)), frame);
      return;
    }
    int x = static_cast<int>(Draw(kScreenW)), y = static_cast<int>(Draw(kScreenH));
    // A point on the exit is dropped, not drawn again; the player waits for its next turn.
    if (OnExit(top, x, y)) return;
    if (Draw(4) == 0) {
      // The end lies up to 150 pixels away each way and is held on the screen: 1300 + 150 becomes
      // 1365. It needs its own exit check, since the release happens there.
      int x2 = std::clamp(x + static_cast<int>(Draw(301)) - 150, 0, kScreenW - 1);
      int y2 = std::clamp(y + static_cast<int>(Draw(301)) - 150, 0, kScreenH - 1);
      if (OnExit(top, x2, y2)) return;
      Drag(more, x, y, x2, y2, frame);
    } else {
      Click(more, x, y, frame);
    }
    // A drag counts as one click here. Letters do not count, so they never advance the stuck time.
    ++r->clicks;
  }

  int pointerX = kScreenW / 2, pointerY = kScreenH / 2;  // where the last message put the pointer

 private:
  // The standard fixes the numbers mt19937 gives for a seed, and a plain remainder keeps them the
  // same with every library, which a distribution class would not promise. A range of 0 uses up no
  // number.
  uint32_t Draw(uint32_t n) { return n ? static_cast<uint32_t>(rng_() % n) : 0; }

  void Put(std::vector<HeadlessInput>* more, plat::Msg m, int x, int y, uint64_t frame) {
    HeadlessInput in;
    in.frame = frame;
    // Positions stay in the 1366 x 768 system and are mapped at delivery, so the player needs no
    // knowledge of the desktop's size.
    in.logical = true;
    in.x = x;
    in.y = y;
    in.msg.msg = m;
    more->push_back(in);
    pointerX = x;
    pointerY = y;
  }
  void Click(std::vector<HeadlessInput>* more, int x, int y, uint64_t frame) {
    Put(more, plat::Msg::MouseMove, x, y, frame);
    Put(more, plat::Msg::LButtonDown, x, y, frame);
    Put(more, plat::Msg::LButtonUp, x, y, frame + 1);
  }
  // Press, a few moves on the way, release.
  void Drag(std::vector<HeadlessInput>* more, int x1, int y1, int x2, int y2, uint64_t frame) {
    // From x = 100 to 250 the moves go to 150, 200 and 250, one frame apart, and the release
    // follows at the end point. Multiplying before dividing by 3 makes the last move land exactly
    // on it.
    Put(more, plat::Msg::MouseMove, x1, y1, frame);
    Put(more, plat::Msg::LButtonDown, x1, y1, frame);
    for (int i = 1; i <= 3; ++i)
      Put(more, plat::Msg::MouseMove, x1 + (x2 - x1) * i / 3, y1 + (y2 - y1) * i / 3, frame + i);
    Put(more, plat::Msg::LButtonUp, x2, y2, frame + 4);
  }
  void Key(std::vector<HeadlessInput>* more, int vk, uint64_t frame) {
    // AddKey writes only into a HeadlessOptions, so a throwaway one collects its records to be
    // copied over.
    HeadlessOptions scratch;
    AddKey(&scratch, vk, frame);
    more->insert(more->end(), scratch.input.begin(), scratch.input.end());
  }

  // Picks evenly among the set's clickable elements and clicks the middle of one. False means
  // nothing was sent, and Step goes on to a random point.
  bool ClickElement(const CPicturesSet& set, uint64_t frame, std::vector<HeadlessInput>* more) {
    std::vector<const PictureElement*> targets;
    for (const PictureElement& e : set.Elements())
      if (Clickable(e) && !(g_mainMenu && &set == g_mainMenu->logoMenu() && e.id == kExitButton)) targets.push_back(&e);
    if (targets.empty()) return false;
    const PictureElement& e = *targets[Draw(static_cast<uint32_t>(targets.size()))];
    const int x = static_cast<int>((e.tx1 + e.tx2) / 2 + set.OffsetX());
    const int y = static_cast<int>((e.ty1 + e.ty2) / 2 + set.OffsetY());
    // An element may reach past the screen's edge, which would put its middle outside; the click
    // then goes to the nearest point inside.
    Click(more, std::clamp(x, 0, kScreenW - 1), std::clamp(y, 0, kScreenH - 1), frame);
    return true;
  }

  // Two neighbouring cells, most often a swap that makes a line; clicked one after the other or dragged.
  bool SwapOnBoard(CM3& b, uint64_t frame, std::vector<HeadlessInput>* more) {
    // Each entry holds x and y of one cell, then of its neighbour. `lines` is the part of `any`
    // whose swap is allowed and makes a match. Looking only right and down enters each pair once;
    // in the last column and row this relies on Cell giving null past the board.
    std::vector<std::array<int, 4>> lines, any;
    for (int x = 0; x < kM3Columns; ++x)
      for (int y = 0; y < kM3Rows; ++y)
        for (const auto& [dx, dy] : {std::pair{1, 0}, std::pair{0, 1}}) {
          if (!b.Cell(x, y) || !b.Cell(x + dx, y + dy)) continue;
          any.push_back({x, y, x + dx, y + dy});
          if (b.CanSwap(x, y, x + dx, y + dy) && b.SwapMakesMatch(x, y, x + dx, y + dy))
            lines.push_back({x, y, x + dx, y + dy});
        }
    // Nine times in ten a matching swap when there is one, otherwise any pair, so refused swaps
    // get played too. `from` must stay a reference, since its address tells below which list was
    // chosen.
    const auto& from = !lines.empty() && Draw(10) < 9 ? lines : any;
    if (from.empty()) return false;
    auto pick = from[Draw(static_cast<uint32_t>(from.size()))];
    // Half the time the line that clears the most tiles: levels get won, and their ends played.
    if (&from == &lines && Draw(2)) {
      // Starting at -1 lets the first line win even if it clears no tile; on a tie the earlier one
      // stays.
      int best = -1;
      for (const auto& l : lines)
        if (const int t = TilesCleared(b, l); t > best) {
          best = t;
          pick = l;
        }
    }
    // Exchanges the two ends, so {2, 3, 3, 3} becomes {3, 3, 2, 3} and the move may start from
    // either piece.
    if (Draw(2)) std::swap(pick[0], pick[2]), std::swap(pick[1], pick[3]);
    const CM3Cell* a = b.Cell(pick[0], pick[1]);
    const CM3Cell* c = b.Cell(pick[2], pick[3]);
    const int ax = static_cast<int>(a->screenX + b.cellW / 2), ay = static_cast<int>(a->screenY + b.cellH / 2);
    const int cx = static_cast<int>(c->screenX + b.cellW / 2), cy = static_cast<int>(c->screenY + b.cellH / 2);
    if (Draw(2)) {
      Click(more, ax, ay, frame);
      // Two frames later, so that the first click's release at frame + 1 comes before this press.
      Click(more, cx, cy, frame + 2);
    } else {
      Drag(more, ax, ay, cx, cy, frame);
    }
    return true;
  }

  // Tiles under the pieces the swap's lines would remove.
  static int TilesCleared(CM3& b, const std::array<int, 4>& s) {
    // The swap is tried on a copy of the piece grid, so judging a move leaves the board as it is.
    // FindMatches marks the matched cells in the mask, and those that still have a tile are
    // counted.
    CM3Item* grid[kM3CellCount];
    b.CopyItemGrid(grid);
    std::swap(grid[M3Index(s[0], s[1])], grid[M3Index(s[2], s[3])]);
    unsigned char mask[kM3CellCount] = {};
    if (b.FindMatches(grid, mask) == 0) return 0;
    int tiles = 0;
    for (int i = 0; i < kM3CellCount; ++i)
      if (mask[i] && b.cells[i] && b.cells[i]->tile.present) ++tiles;
    return tiles;
  }

  std::mt19937 rng_;
  uint64_t nextAction_ = 0;
};

// Counts the game time in which the screen stayed the same while clicks arrived.
class StuckWatch {
 public:
  // At a look at the screen: true once the unchanged time reaches the limit.
  bool Look(uint64_t hash, bool clicked, double seconds, double limit) {
    // The first look has nothing to compare with and only stores its hash; a changed hash starts
    // the count again from zero.
    if (!seen_ || hash != last_) {
      seen_ = true;
      last_ = hash;
      unchanged_ = 0;
      return false;
    }
    // A look without clicks adds nothing but keeps the time gathered so far. By default a look is
    // worth 10 * 33 ms = 0.33 s, so the 60 s limit is reached after 182 equal looks with clicks:
    // 181 give 59.73 s, 182 give 60.06 s.
    if (clicked) unchanged_ += seconds;
    return unchanged_ >= limit;
  }

 private:
  // Needed because any hash value, 0 included, can be a real one.
  bool seen_ = false;
  uint64_t last_ = 0;
  double unchanged_ = 0;
};

}  // namespace

// Sets up a profile folder of its own, runs the game with the player and the watch attached, and
// removes the folder again. A stuck run ends early on purpose, so callers must read `stuck` as
// well as `run.failed`.
SoakResult RunSoak(const SoakOptions& so) {
  SoakResult r;
  // Process id and seed together keep runs going on at the same time out of each other's folders.
  // Leftovers under the same name are cleared first.
  const fs::path user = fs::temp_directory_path() /
                        ("mv_soak_" + std::to_string(::getpid()) + "_" + std::to_string(so.seed));
  fs::remove_all(user);
  fs::create_directories(user);
  // The temporary stream closes at the end of this statement, so the profile is on disk before the
  // game starts.
  std::ofstream(user / "Profiles.dat") << "<meta active=\"0\" />\n<profile name=\"Soak\" level=\"1\" />\n";

  // The callbacks set below capture this function's locals by reference, so these options must not
  // be kept beyond it.
  HeadlessOptions o;
  o.frames = so.frames;
  o.stepMs = so.stepMs;
  o.desktopW = so.desktopW;
  o.desktopH = so.desktopH;
  o.seed = so.seed;
  o.haveSeed = true;
  o.programFolder = so.programFolder;
  o.userFolder = user.string() + "/";

  SoakPlayer player(so.seed);
  StuckWatch watch;
  bool clicked = false;  // clicks went out since the last look
  std::array<const CGameScreen*, kGameScreens.size()> screens{};
  o.wantImage = [&](uint64_t frame) { return frame % kCaptureEvery == 0; };
  // Using the same test for drawing and reading back guarantees that a picture looked at was also
  // drawn, while nine frames in ten skip the work.
  if (!so.drawAll) o.drawFrame = o.wantImage;
  o.onImage = [&](uint64_t frame, const plat::Image& img) {
    const double seconds = kCaptureEvery * so.stepMs / 1000.0;
    int px = 0, py = 0;
    LogicalToClient(player.pointerX, player.pointerY, &px, &py);
    // Once stuck, the watch is not asked again, so the frame, the description and the picture stay
    // those of the first detection.
    if (!r.stuck && watch.Look(ScreenHash(img, px, py), clicked, seconds, so.stuckSeconds)) {
      r.stuck = true;
      r.stuckFrame = frame;
      r.where = SoakWhere();
      if (!so.stuckShot.empty()) plat::SavePng(img, so.stuckShot);
    }
    // Cleared at each look, so a click counts only for the stretch between two looks in which it
    // was sent.
    clicked = false;
  };
  o.moreInput = [&](uint64_t frame, std::vector<HeadlessInput>* more) {
    if (so.afterFrame) so.afterFrame(frame);
    r.frames = frame;
    if (g_profileManager) {
      // Zero stands for not read yet: the first level is kept from then on, while the last one
      // follows every frame.
      if (r.firstLevel == 0) r.firstLevel = g_profileManager->GetLevel();
      r.lastLevel = g_profileManager->GetLevel();
    }
    if (g_mainMenu)
      for (size_t k = 0; k < kGameScreens.size(); ++k) {
        const CGameScreen* s = g_mainMenu->screen(static_cast<int>(kGameScreens[k]));
        // A start is a screen object that differs from the one seen in this slot the frame before.
        // A closed screen gives null, which is stored but not counted.
        if (s && s != screens[k]) ++r.screensStarted;
        screens[k] = s;
      }
    const int before = r.clicks;
    player.Step(frame, more, &r);
    // Or-ed in, because several actions can fall between two looks and a later idle frame must not
    // erase an earlier click.
    clicked |= r.clicks != before;
    return !r.stuck;
  };
  // The trails' bends come from the C library's generator.
  std::srand(so.seed);
  r.run = RunHeadless(o);
  fs::remove_all(user);
  return r;
}

// The figures in brackets need not add up to the clicks: a swap counts as two, and random points
// appear only in the total. With 400 buttons, 100 swaps and 300 random points it reads "900 clicks
// (400 on buttons, 100 swaps)".
std::string SoakSummary(const SoakOptions& so, const SoakResult& r) {
  std::string s = "seed " + std::to_string(so.seed) + ": " + std::to_string(r.frames) + " frames, " +
                  std::to_string(r.clicks) + " clicks (" + std::to_string(r.buttons) + " on buttons, " +
                  std::to_string(r.swaps) + " swaps), " + std::to_string(r.screensStarted) +
                  " game screens started, profile level " + std::to_string(r.firstLevel) + " -> " +
                  std::to_string(r.lastLevel);
  if (r.stuck)
    s += "; STUCK at frame " + std::to_string(r.stuckFrame) + " (" + r.where + ")";
  s += "; " + std::to_string(r.run.messageBoxes.size()) + " message boxes, " +
       std::to_string(r.run.openedLinks.size()) + " links opened" + (r.run.failed ? ", RUN FAILED" : "");
  return s;
}
