/*
 * Carries a standard piece through one frame: its fall and spin while dying, its spline flights,
 * its shake timer and the release of a held old piece. The flights write x and y after the dying
 * motion, so a flight's position wins in a frame that has both. The first flight ends on the
 * piece's own cell and starts the bounce.
 */
#include <algorithm>
#include <cmath>
#include <numbers>

#include "effects/spline_flyer.h"
#include "match3/m3.h"
#include "match3/pieces/m3_standart_item.h"

void CM3StandartItem::Update(double dt) {
  if (blinkActive) blinkPhase += 16.0 * dt;
  if (dying) UpdateDying(dt);
  UpdateFlights(dt);
  CM3Item::Update(dt);
  if (shake.active) {
    shake.remaining -= dt;
    if (shake.remaining <= 0) shake.active = false;
  }
  const CM3* board = CM3::Current();
  // The old piece is kept while a reshuffle runs and freed on the first update after it, or at
  // once when there is no board.
  if (holdsOldPiece && (!board || !board->reshuffle.active)) {
    heldPiece.reset();
    holdsOldPiece = false;
  }
}

void CM3StandartItem::UpdateDying(double dt) {
  constexpr double kTwoPi = 2.0 * std::numbers::pi;
  elapsed += dt;
  spinAngle += spinSpeed * dt;
  while (spinAngle >= kTwoPi) spinAngle -= kTwoPi;
  while (spinAngle <= -kTwoPi) spinAngle += kTwoPi;
  // The position moves with the speed from before this frame's gravity; the cap limits downward
  // speed only.
  x += vx * dt;
  y += vy * dt;
  vy = std::min(fallSpeedCap, vy + gravity * dt);
  if (elapsed >= fadeDelay + fadeDuration) dead = true;
}

namespace {

// One frame of a flight; true when it arrived this frame (the flyer is then gone).
bool StepFlight(CM3StandartItem::Flight& f, double dt, double* x, double* y) {
  if (!f.flyer) return false;
  f.flyer->UpdateSlowEnd(dt);
  if (!f.flyer->done) {
    *x = f.flyer->x;
    *y = f.flyer->y;
    f.progress = f.flyer->length > 0 ? std::clamp(f.flyer->distance / f.flyer->length, 0.0, 1.0) : 1.0;
    return false;
  }
  f.progress = 1.0;
  // The arrival frame leaves x and y alone, so UpdateFlights has to snap flight1 to its cell
  // itself.
  f.flyer.reset();
  return true;
}

}  // namespace

void CM3StandartItem::UpdateFlights(double dt) {
  CM3* board = CM3::Current();
  if (flight1.active) {
    if (board) board->piecesFlying = true;
    // A flight without a flyer has nowhere to go: it ends where the piece belongs.
    if (StepFlight(flight1, dt, &x, &y) || !flight1.flyer) {
      flight1.progress = 1.0;
      flight1.active = false;
      if (board) board->CellToScreen(fromX, fromY, &x, &y);
      bouncing = true;
    }
  }
  if (flight2.active) StepFlight(flight2, dt, &x, &y);
}
