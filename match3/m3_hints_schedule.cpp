// The checkpoint scheduler: each frame the first usable checkpoint that is due shows its pop-up (hints
// on) or lights the hint button (hints off, or on request); markers count down and the button follows.
#include <algorithm>
#include <cmath>

#include "engine/qor.h"
#include "match3/m3.h"
#include "match3/m3_hints.h"
#include "match3/pieces/m3_coin_item.h"
#include "match3/pieces/m3_toggle_button_item.h"
#include "shell/profile_manager.h"

namespace {

constexpr double kBlinkFall = 3.0;     // the button's blink time falls by this a second
constexpr double kBlinkStart = 10.0;   // about 3.3 s of blinking
// At kMarkerFall units a second a marker lasts 13 / 4 = 3.25 seconds.
constexpr double kMarkerSeconds = 13.0;
constexpr double kMarkerFall = 4.0;
constexpr int kRectMargin = 9, kRectGrow = 20;

bool HintsOn() { return g_profileManager && !g_profileManager->HintsDisabled(); }

// Counts as fully appeared (1.0) when no level start is running, so the hints are not held up
// then.
double AppearValue(const CM3& b) { return b.levelStart.running ? b.levelStart.progress : 1.0; }

}  // namespace

// The order matters. available_ is cleared first and rebuilt by the checkpoint pass, so a frame
// that returns early leaves no hint to request. Arrows move even while a screen is open, but the
// clock, the checkpoints and the markers stand still.
void CM3Hints::Update(double dt) {
  blinkTime_ = std::max(0.0, blinkTime_ - kBlinkFall * dt);
  available_ = false;
  if (!enabled_) return;
  UpdateArrows(dt);
  const M3Flow& flow = board_.flow;
  if (flow.help || flow.menu || flow.complete) return;
  if (flow.hint) {
    // The annotation points at the hint button: it shows while the annotation is open.
    if (popupFile_ == kAnnotationFile) SetButton(true, 0);
    return;
  }
  // The clock already runs while the level appears or pieces fly; only the checkpoint pass and the
  // markers wait for that to end.
  timer_ += dt;
  if (AppearValue(board_) < 1.0 || board_.piecesFlying) return;
  UpdateCheckpoints();
  UpdateMarkersAndButton(dt);
}

void CM3Hints::UpdateCheckpoints() {
  const bool walking = IsAnyZhukWalking();
  for (Checkpoint& cp : checkpoints_) {
    if (cp.done || walking) continue;
    // Local copies, because the predecessor's times are added afresh each frame. With nextTime 20
    // and a predecessor shown at 35, this one is due at 55.
    int32_t startTime = cp.nextTime, startMoves = cp.nextMoves;
    if (cp.numToStart != 0) {
      const auto before = std::find_if(checkpoints_.begin(), checkpoints_.end(),
                                       [&](const Checkpoint& c) { return c.num == cp.numToStart; });
      // Being shown is not enough: the predecessor must be done. A repeating one stays open after
      // its showing and holds its followers back. An unknown number blocks the checkpoint as well.
      if (before == checkpoints_.end() || !before->done) continue;
      startTime += before->shownTime;
      startMoves += before->shownMoves;
    }
    if (!Usable(cp)) continue;
    // A request skips the due test, so a usable checkpoint shows long before its time. The request
    // stays set until a checkpoint with a file name is shown.
    if (requested_) {
      ShowCheckpoint(cp);
      return;
    }
    // A zero start sets no limit, and two non-zero ones must both be reached. With 30 seconds and
    // 5 moves, 40 seconds and 3 moves is still not due.
    const bool notDue = (startTime != 0 && timer_ < startTime) || (startMoves != 0 && board_.movesMade < startMoves);
    if (notDue) {
      available_ = true;
      continue;
    }
    if (HintsOn()) {
      ShowCheckpoint(cp);
      return;
    }
    available_ = true;
    if (startTime == 0 && startMoves == 0) cp.done = true;
    // The blink starts once and runs down. blinking_ stays set until a checkpoint shows, which
    // keeps this from restarting the blink every frame.
    if (!blinking_) {
      blinking_ = true;
      blinkTime_ = kBlinkStart;
    }
  }
}

// Decides whether the hint still fits the board, and retires it for good when it neither fits nor
// waits for a change. It also refreshes each tracked condition's found position, which
// AddHighlights reads afterwards.
bool CM3Hints::Usable(Checkpoint& cp) {
  // onlyGone starts false for an empty list, so a checkpoint without conditions does not pass as
  // one whose pieces have all gone.
  bool allPresent = true, waitingChange = false, onlyGone = !cp.conditions.empty(), goneChange = false;
  bool onePresent = false, hasCell = false, cellHit = false;
  for (Condition& c : cp.conditions) {
    const bool tracked = c.item || c.zhuk;
    const bool found = tracked && Locate(c);
    if (tracked && !found) allPresent = false;
    // A condition with onChange waits for its piece to disappear, so its presence does not help.
    if (c.onChange != 0) {
      allPresent = false;
      waitingChange = true;
    }
    if (c.onChange == 0 || found) onlyGone = false;
    if (c.item && c.onChange != 0 && !found && cp.needAll == 0) goneChange = true;
    if (tracked && c.onChange == 0 && found) onePresent = true;
    if (c.cell) {
      if (const CM3Cell* cell = board_.Cell(c.x, c.y)) {
        hasCell = true;
        cellHit = cellHit || cell->hitThisTurn;
      }
    }
  }
  bool usable = false;
  // With needAll 0 and no cell condition, all tracked pieces must be present, or an awaited piece
  // gone. A cell not hit this turn is enough by itself, even if a piece is missing. With needAll
  // set, one present piece, an unhit cell or a list of nothing but vanished onChange conditions
  // will do.
  if (cp.needAll == 0)
    usable = (allPresent && (!hasCell || !cellHit)) || (!allPresent && hasCell && !cellHit) || goneChange;
  else
    usable = onePresent || (hasCell && !cellHit) || onlyGone;
  if (!usable && !waitingChange) Disable(cp);
  return usable;
}

void CM3Hints::Disable(Checkpoint& cp) {
  cp.done = true;
  // Stamps a checkpoint that was never shown, so that those following it count their time and
  // moves from now. An earlier showing keeps its own stamp.
  if (cp.shownTime == 0 && cp.shownMoves == 0) {
    cp.shownTime = static_cast<int32_t>(timer_);
    cp.shownMoves = board_.movesMade;
  }
  if (g_qor)
    g_qor->System_Log("hint timer=%.0lf moves=%d Hint %d disabled: cannot use\n", timer_, board_.movesMade, cp.num);
}

bool CM3Hints::Locate(Condition& c) const {
  // Cleared first, so a piece that has gone does not leave its last position in use. A falling
  // piece is reported at the cell it is falling into.
  c.found = false;
  if (c.serial < 0) return false;
  for (const auto& cell : board_.cells) {
    if (!cell) continue;
    const bool here = c.zhuk ? cell->zhuk.present && cell->zhuk.serial == c.serial
                             : (cell->item && cell->item->serial == c.serial) ||
                                   (cell->incoming && cell->incoming->serial == c.serial);
    if (!here) continue;
    c.found = true;
    c.foundX = cell->x;
    c.foundY = cell->y;
    return true;
  }
  return false;
}

// Books the showing first and opens the pop-up last. A showing suppressed further down therefore
// still counts and still moves a repeating checkpoint on.
void CM3Hints::ShowCheckpoint(Checkpoint& cp) {
  if (cp.fname.empty()) {
    // Nothing to show: the checkpoint is spent, so that it does not hold the pass for ever.
    cp.done = true;
    return;
  }
  requested_ = false;
  if (g_qor)
    g_qor->System_Log("hint timer=%.0lf moves=%d show hint %d (%s)\n", timer_, board_.movesMade, cp.num,
                      cp.fname.c_str());
  // Each showing draws its own highlights, so a repeating checkpoint does not pile them up.
  rects_.clear();
  if (cp.hintMask != 0) AddHighlights(cp);
  const bool marked = PlaceMarkers(cp);
  cp.shownTime = static_cast<int32_t>(timer_);
  cp.shownMoves = board_.movesMade;
  if (cp.repeatingPeriod == 0 && cp.movesRepeatingPeriod == 0) {
    cp.done = true;
    if (g_qor)
      g_qor->System_Log("hint timer=%.0lf moves=%d Hint %d disabled after display\n", timer_, board_.movesMade,
                        cp.num);
  } else if (cp.repeatingPeriod != 0) {
    // The next time follows from the planned one, not from the actual showing: 30 with a period of
    // 60 gives 90, even if a request showed it at 10. When both periods are set, only the time one
    // advances.
    cp.nextTime += cp.repeatingPeriod;
  } else {
    cp.nextMoves += cp.movesRepeatingPeriod;
  }
  blinking_ = false;
  if (board_.levelOver || board_.scatter.active) return;
  // The markers on the board replace the pop-up.
  if (marked) {
    if (g_qor) g_qor->System_Log("%s", "powerUpsHelp");
    return;
  }
  OpenPopup(cp.fname, cp.helpPageAfterHint);
}

void CM3Hints::AddRect(int x, int y, int mask) {
  double sx = 0, sy = 0;
  board_.CellToScreen(x, y, &sx, &sy);
  Rect r;
  // For a 64-pixel cell at 100 the frame runs from 91 to 175: 9 pixels before the cell and 11 past
  // its far edge at 164.
  r.left = static_cast<int32_t>(sx) - kRectMargin;
  r.top = static_cast<int32_t>(sy) - kRectMargin;
  r.right = r.left + board_.cellW + kRectGrow;
  r.bottom = r.top + board_.cellH + kRectGrow;
  r.mask = mask;
  rects_.push_back(r);
}

// Frames each condition's cell and the pieces that belong with it. Duplicates are not removed, so
// a cell reached in two ways gets two rectangles.
void CM3Hints::AddHighlights(const Checkpoint& cp) {
  const int mask = cp.hintMask;
  // Every piece of `kind` (and coin variant, 0 any) in a column or row, or on the whole board.
  const auto addPieces = [&](int kind, int variant, int column, int row) {
    for (const auto& cell : board_.cells) {
      if (!cell || (column >= 0 && cell->x != column) || (row >= 0 && cell->y != row)) continue;
      if (cell->GetItemKind() != kind) continue;
      if (variant != 0 && !M3IsCoinOf(cell->item.get(), variant)) continue;
      AddRect(cell->x, cell->y, mask);
    }
  };
  for (const Condition& c : cp.conditions) {
    // A tracked piece is framed where Locate last found it, not at the cell given in the file.
    const int x = c.found ? c.foundX : c.x, y = c.found ? c.foundY : c.y;
    const CM3Cell* cell = board_.Cell(x, y);
    if (!cell) continue;
    AddRect(x, y, mask);
    const CM3Item* piece = cell->item.get();
    switch (CM3Item::GetKind(piece)) {
      case kM3ItemFireSource:
        addPieces(kM3ItemCoin, kM3CoinFrozen, -1, -1);
        break;
      case kM3ItemCoin:
        // A locked coin brings in the keys of its row, other coins the kKaplja pieces of their
        // column.
        if (M3IsCoinOf(piece, kM3CoinLocked))
          addPieces(kM3ItemKey, 0, -1, y);
        else
          addPieces(kM3ItemKaplja, 0, x, -1);
        break;
      case kM3ItemBottle:
        addPieces(kM3ItemKaplja, 0, x, -1);
        break;
      default:
        break;
    }
    if (!cell->lock.locked) continue;
    // A toggle-locked cell: the cells its buttons switch and their neighbours, leaving out locked ones.
    for (int i = 0; i < std::min(cell->lock.controllerCount, CM3Cell::LockState::kControllers); ++i) {
      const CM3Cell* at = board_.Cell(cell->lock.controllerX[i], cell->lock.controllerY[i]);
      const auto* button = at ? M3PieceAs<CM3ToggleButtonItem>(at->item.get(), kM3ItemToggleButton) : nullptr;
      // The controller's cell may hold something other than a button by now; it is then passed
      // over.
      if (!button) continue;
      for (const M3CellList* list : {&button->blocked, &button->unblocked})
        for (const auto& [lx, ly] : *list)
          for (const auto& [dx, dy] : {std::pair{0, 0}, {1, 0}, {-1, 0}, {0, 1}, {0, -1}}) {
            const CM3Cell* n = board_.Cell(lx + dx, ly + dy);
            // Neighbours can lie outside the grid, hence the null test. The locked cell itself was
            // framed above.
            if (n && !n->lock.locked) AddRect(n->x, n->y, mask);
          }
    }
  }
}

bool CM3Hints::PlaceMarkers(const Checkpoint& cp) {
  bool placed = false;
  for (const Condition& c : cp.conditions) {
    if (c.powerUpName.empty()) continue;
    placed = true;  // the marker takes the pop-up's place, even when no slot is free
    Marker* slot = std::find_if(std::begin(markers_), std::end(markers_), [](const Marker& m) { return !m.inUse; });
    if (slot == std::end(markers_)) continue;
    *slot = Marker{};
    slot->inUse = true;
    // Any other name leaves both flags clear, and the marker is drawn without a second picture.
    slot->rocket = c.powerUpName == "Rocket";
    slot->b1 = c.powerUpName == "B1";
    slot->x = c.x;
    slot->y = c.y;
    slot->countdown = kMarkerSeconds;
  }
  return placed;
}

void CM3Hints::UpdateMarkersAndButton(double dt) {
  for (Marker& m : markers_) {
    if (!m.inUse) continue;
    m.countdown -= kMarkerFall * dt;
    // Resetting the slot frees it for PlaceMarkers.
    if (m.countdown <= 0) m = Marker{};
  }
  // Lit while the whole part is odd, so 9.x, 7.x, 5.x, 3.x and 1.x give five flashes of a third of
  // a second. At 0 the highlight stays off although blinking_ is still set.
  const bool lit = blinking_ && AppearValue(board_) >= 1.0 && static_cast<int>(blinkTime_) % 2 == 1;
  SetButton(available_, lit ? 1.0 : 0.0);
}
