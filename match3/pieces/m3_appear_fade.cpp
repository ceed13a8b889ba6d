/*
 * Runs the fade-in clock and merges it with the board's state into one opacity.
 */
#include "match3/pieces/m3_appear_fade.h"

#include <algorithm>

#include "match3/m3.h"

namespace {

double Ramp(double t) { return std::clamp((t - 0.3) / 0.7, 0.0, 1.0); }

}  // namespace

void M3AppearFade::Update(double dt) {
  if (!appearing) return;
  time += dt;
  if (time > kDuration) appearing = false;
}

double M3AppearFade::Opacity(const CM3* board) const {
  double o = appearing ? Ramp(time) : 1.0;
  if (!board) return o;
  // Scatter runs the ramp backwards: progress 0.35 gives 0.5, and from 0.7 the piece is hidden.
  if (board->scatter.active) o = std::min(o, Ramp(1.0 - board->scatter.progress));
  if (board->bannerState != 0) o *= board->bannerFade;
  return o;
}
