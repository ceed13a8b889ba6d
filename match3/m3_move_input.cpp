// The player's moves with the mouse: a press picks a piece; a press and release on a neighbour of the
// picked piece swaps them (click, click); pressing a piece and dragging it more than 10 pixels towards
// a neighbour swaps at once.
#include <algorithm>
#include <cmath>

#include "match3/m3.h"
#include "match3/pieces/m3_piece_kinds.h"
#include "shell/profile_manager.h"

namespace {

constexpr double kDragDistanceSq = 100.0;  // more than 10 pixels
constexpr int kThroughWallHintStatus = 8;
constexpr int kThroughWallHintMaxShows = 2;

}  // namespace

bool CM3::IsInputEnabled() const {
  return !levelOver && !reshuffle.active && !reshuffle.forced && !levelStart.inputHeld;
}

void CM3::OnBoardMouseDown(double px, double py, bool open) {
  mouseX = px;
  mouseY = py;
  if (!open || !IsInputEnabled() || bannerState != 0) return;
  int x = 0, y = 0;
  if (!CellFromPoint(&x, &y, px, py)) return;
  Selection& s = selection;
  bool press = true;  // the press point and pressed cell follow
  if (s.selected) {
    const CProfileManager* pm = g_profileManager;
    if (pm && !pm->GetHintStatus(kThroughWallHintStatus) && !pm->HintsDisabled() &&
        throughWallHintShows < kThroughWallHintMaxShows)
      throughWallHintArmed = true;
    if (CanSwap(x, y, s.x, s.y)) {
      s.release = true;
      s.selected = s.pressed = true;
    } else if (x == s.x && y == s.y) {
      s.selected = s.pressed = s.release = false;
      press = false;
    } else if (!IsSelectable(x, y)) {
      press = false;
    } else {
      s.x = x;
      s.y = y;
      s.pressed = true;
    }
  } else if (IsSelectable(x, y)) {
    s.x = x;
    s.y = y;
    s.selected = s.pressed = true;
  } else {
    press = false;
  }
  if (press) {
    s.pressX = px;
    s.pressY = py;
    s.pressedX = x;
    s.pressedY = y;
  }
  if (auto click = M3PieceKindOf(kM3ItemBonus).click) click(*this, x, y);
}

void CM3::OnBoardMouseMove(double px, double py, bool open) {
  mouseX = px;  // the board remembers the pointer whatever it does with it
  mouseY = py;
  Selection& s = selection;
  if (!s.selected || !s.pressed || !open || !IsInputEnabled() || bannerState != 0) return;
  const double dx = px - s.pressX, dy = py - s.pressY;
  if (dx * dx + dy * dy <= kDragDistanceSq) return;
  int tx = s.pressedX, ty = s.pressedY;
  // Ties go to the horizontal axis; at the board's edge the target stays the pressed cell.
  if (std::fabs(dx) >= std::fabs(dy))
    tx = std::clamp(tx + (dx < 0 ? -1 : 1), 0, kM3Columns - 1);
  else
    ty = std::clamp(ty + (dy < 0 ? -1 : 1), 0, kM3Rows - 1);
  if (throughWallHintShows < kThroughWallHintMaxShows && g_profileManager &&
      !g_profileManager->HintsDisabled())
    throughWallHintArmed = true;
  if (!CanSwap(tx, ty, s.pressedX, s.pressedY)) return;
  MakeMove(tx, ty, s.pressedX, s.pressedY);
  s.selected = s.pressed = s.release = false;
}

void CM3::OnBoardMouseUp(double px, double py, bool open) {
  mouseX = px;
  mouseY = py;
  Selection& s = selection;
  if (s.release) {
    if (!open || !IsInputEnabled()) return;            // the flags wait for a release the board may take
    if (bannerState == 1 || bannerState == 2) return;  // this release only brings the board back
    int x = 0, y = 0;
    // A release on a cell ends the selection whether or not the pair could be swapped, so a refused
    // swap never leaves a piece picked that the player has let go of.
    if (bannerState == 0 && CellFromPoint(&x, &y, px, py) && s.selected) {
      MakeMove(x, y, s.x, s.y);
      s.selected = s.pressed = s.release = false;
    }
    s.release = false;
  }
  s.pressed = false;
}
