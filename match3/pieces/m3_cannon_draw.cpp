// The cannon on the board, its ball in flight, and the fuse cell's tile, flash and systems.
#include <algorithm>
#include <cmath>
#include <numbers>

#include "match3/m3.h"
#include "match3/m3_cell_update_steps.h"
#include "match3/m3_render_cell.h"
#include "match3/pieces/m3_cannon_item.h"
#include "match3/pieces/m3_piece_kinds.h"
#include "media/texture_info.h"

namespace {

constexpr double kRecoilPixels = 15;
constexpr double kFlashFall = 2.0;  // per second

// How far the barrel has kicked back (0..1) flightTime seconds after the shot.
double Recoil(double t) {
  // A quick kick and a slower return: 0.5 at 0.05 s, the full 1 at 0.1 s, then a cubic fall that
  // is down to 0.125 at 0.25 s and 0 from 0.4 s on.
  if (t < 0.1) return t / 0.1;
  if (t < 0.4) return std::pow((0.4 - t) / 0.3, 3);
  return 0;
}

void UpdateFuseCell(CM3Cell& cell, double dt) {
  CM3Cell::CannonTarget& t = cell.cannonTarget;
  if (!t.shown) return;
  // The shot's flash dies away; a retired cannon's tile fades.
  if (t.flash > 0) t.flash = std::max(0.0, t.flash - kFlashFall * dt);
  if (t.fade > 0) t.fade = std::max(0.0, t.fade - dt);
  // Both results are stored before the test, because a joined condition would skip the second
  // system while the first still runs. The cell stays shown until both have ended.
  const bool first = M3StepParticles(t.effect[0], dt);
  const bool second = M3StepParticles(t.effect[1], dt);
  if (!first && !second) t.shown = false;
}

bool DrawFuseCell(const CM3Cell& cell, int layer, double alpha) {
  const CM3Cell::CannonTarget& t = cell.cannonTarget;
  const CM3* board = CM3::Current();
  if (!t.shown || !board) return false;
  // Layer 31 gets the particle systems, and any other layer passed in gets the tile and its flash.
  // The return value tells whether the cell is shown at all.
  if (layer == 31) {
    for (const auto& e : t.effect)
      if (e) e->Render(alpha);
    return true;
  }
  const M3CannonGraphics& g = board->graphics.cannons;
  const double a = (1 - t.fade) * alpha;
  if (g.cannonTile) g.cannonTile->Render(cell.screenX, cell.screenY, a, kM3CellPictureScale);
  if (t.flash > 0 && g.whiteSquare) g.whiteSquare->Render(cell.screenX, cell.screenY, t.flash * a, kM3CellPictureScale);
  return true;
}

}  // namespace

// A cannon marked as done fades out with the progress of its mark. Until then its opacity comes
// from the appearing fade.
double CM3CannonItem::Alpha(const CM3& board) const {
  // No pause banner reaches this: the cannon is not drawn under one.
  return done ? std::clamp(1 - markProgress, 0.0, 1.0) : appear.Opacity(&board);
}

void CM3CannonItem::Render(int layer) {
  const CM3* board = CM3::Current();
  if (mode != kModeCannon || !board || board->bannerState != 0) return;
  if (layer != 16 && layer != kM3LayerDying && layer != 33) return;
  const M3CannonGraphics& g = board->graphics.cannons;
  const double a = Alpha(*board);
  // This layer holds only the shot, so the barrel is not drawn a second time here.
  if (layer == 33) {
    if (!firing) return;
    double mx, my, tx, ty;
    board->CellToScreen(muzzleX, muzzleY, &mx, &my);
    board->CellToScreen(targetX, targetY, &tx, &ty);
    // Capped at 1 so that a late frame cannot carry the ball past its target. A flight without
    // duration puts it there at once. Halfway through the flight, the ball is midway between the
    // two cells on both axes.
    const double f = flightDuration > 0 ? std::min(flightTime / flightDuration, 1.0) : 1.0;
    if (g.ball) g.ball->Render(mx + (tx - mx) * f, my + (ty - my) * f, a, 1.0, flightTime * 1.2);
    if (shot) shot->Render(1.0);
    return;
  }
  if (!g.cannon) return;
  // The recoil runs on the flight clock and applies only while firing. If the flight ends before
  // 0.4 s, the barrel is back in place at once.
  const double r = firing ? Recoil(flightTime) * kRecoilPixels : 0;
  const double cw = board->cellW;
  double cx, cy;
  board->CellToScreen(fromX, fromY, &cx, &cy);
  constexpr double kPi = std::numbers::pi;
  // Each case adds the recoil against the direction of the shot: to the right for a shot to the
  // left, downwards for a shot upwards. The picture points left without a turn, and the other
  // directions rotate it. The left case starts from the muzzle cell, the others from the cannon's
  // own cell less one cell width.
  switch (direction) {
    case kM3CannonLeft: {
      double mx, my;
      board->CellToScreen(muzzleX, muzzleY, &mx, &my);
      g.cannon->Render(mx + r + 7, cy + 2, a, 0.5, 0);
      break;
    }
    case kM3CannonRight:
      g.cannon->Render(cx - cw - r + 14, cy, a, 0.5, kPi);
      break;
    case kM3CannonUp:
      g.cannon->Render(cx - cw + 11, cy + r - 2, a, 0.5, kPi / 2);
      break;
    default:
      g.cannon->Render(cx - cw, cy - r, a, 0.5, -kPi / 2);
      break;
  }
}

void M3RegisterCannonTarget() {
  M3BoardSteps& s = M3EditBoardSteps();
  s.cellSteps[kM3CellCannonTarget] = UpdateFuseCell;
  s.drawings[kM3DrawCannonTarget] = DrawFuseCell;
  s.cellQuestions[kM3CellCannonTargetShown] = [](const CM3Cell& cell) { return cell.cannonTarget.shown; };
}
