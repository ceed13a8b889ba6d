// A bonus piece frame by frame: the recoverable's swell and re-arming, the star's strikes, the delayed
// blast, the pulse and the jitter of an armed bonus, its appearing, and the rolling dynamite.
#include <algorithm>

#include "engine/qor.h"
#include "match3/m3.h"
#include "match3/m3_cell_update_steps.h"
#include "match3/pieces/m3_bonus_item.h"
#include "media/sound_sample.h"

namespace {

constexpr double kFlickerStep = 0.04;
constexpr double kJitterAfter = 0.1;
constexpr float kJitter = 2.0f;
constexpr double kDyingRate = 3.0;
constexpr double kAppearTime = 1.0;
constexpr double kAppearEffectTime = 0.5;

// e(t) = 2t^2 up to the middle, then 1 - 2(1 - t)^2.
double Ease(double t) { return t < 0.5 ? 2 * t * t : 1 - 2 * (1 - t) * (1 - t); }

}  // namespace

// The step on each axis is the sign of the difference and the count is the longer distance, so the
// walk fits straight and 45-degree lines, with both end cells included. From (2, 3) to (5, 3) it
// visits x = 2, 3, 4 and 5. With equal ends it visits one cell, and missing cells are skipped.
template <class Fn>
void CM3BonusItem::ForRollLine(CM3& board, Fn&& fn) const {
  const int dx = toX > fromX ? 1 : toX < fromX ? -1 : 0, dy = toY > fromY ? 1 : toY < fromY ? -1 : 0;
  const int n = std::max(std::abs(toX - fromX), std::abs(toY - fromY));
  for (int k = 0; k <= n; ++k)
    if (CM3Cell* c = board.Cell(fromX + k * dx, fromY + k * dy)) fn(*c);
}

void CM3BonusItem::ClearRollLine(CM3& board) const {
  ForRollLine(board, [](CM3Cell& c) { c.blocking[1] = c.blocking[3] = false; });
}

void CM3BonusItem::UpdateRoll(CM3& board, double dt) {
  // Zeroed even while the roll is still waiting, so quiet time cannot build up until the piece has
  // arrived.
  board.quietTimer = 0;
  bool wait = false;
  // A single cell with both blocking[1] and an active blast holds the whole roll. rollTime does
  // not advance meanwhile, so the sound below waits too.
  ForRollLine(board, [&](CM3Cell& c) { wait = wait || (c.blocking[1] && c.blast.active); });
  if (wait) return;
  if (rollTime == 0) PlaySample(board.sounds.keyMoving);
  rollTime += dt;
  double x1 = 0, y1 = 0, x2 = 0, y2 = 0;
  board.CellToScreen(fromX, fromY, &x1, &y1);
  board.CellToScreen(toX, toY, &x2, &y2);
  if (rollTime <= rollDuration) {
    // The test for zero avoids a division by zero. A quarter of the way through the time, Ease
    // gives 0.125 of the distance, and at half time exactly 0.5.
    const double e = Ease(rollDuration > 0 ? rollTime / rollDuration : 1);
    x = x1 + (x2 - x1) * e;
    y = y1 + (y2 - y1) * e;
    return;
  }
  // The flags must go before fromX and fromY change, because the line is worked out from them.
  // They are also released when the move below is given up.
  ForRollLine(board, [](CM3Cell& c) { c.blocking[3] = false; });
  rolling = false;
  CM3Cell* from = board.Cell(fromX, fromY);
  CM3Cell* to = board.Cell(toX, toY);
  // With equal ends the target would be this piece's own cell, and clearing it would remove the
  // piece itself. In each of these cases the piece stays at its start.
  if (!from || !to || from->item.get() != this || from == to) {
    toX = fromX;
    toY = fromY;
    return;
  }
  to->DeleteItem(false);
  to->item = std::move(from->item);
  fromX = toX;
  fromY = toY;
  x = x2;
  y = y2;
}

void CM3BonusItem::Update(double dt) {
  CM3* board = CM3::Current();
  // The upper half of the swell passes at 8 per second and the lower at 4, so a full swell takes
  // about 0.0625 + 0.125 s.
  if (type == kBonusRecoverable && swell > 0) swell = std::clamp(swell - (swell >= 0.5 ? 8 : 4) * dt, 0.0, 1.0);
  if (rearmTime > 0) {
    rearmTime -= dt;
    if (rearmTime <= 0) {
      rearmTime = 0;
      activated = deferred = false;
    }
  }
  if (board && board->levelOver) bolts[0].reset();
  if (starRunning) {
    if (board) UpdateStrikes(*board, dt);
    for (auto& b : bolts)
      if (b) b->Update(dt);
    flickerTimer += dt;
    if (flickerTimer >= kFlickerStep) {
      flickerTimer = 0;
      flickerValue = g_qor->Random_Float(0, 1);
    }
  }
  if (blastPending) {
    blastWait += dt;
    // The waiting state is cleared before Explode, so whatever Explode sets in these fields is
    // kept.
    if (blastWait > (quick ? kQuickBlastWait : kBlastWait)) {
      quick = false;
      blastPending = false;
      blastWait = 0;
      Explode(type == kBonusDynamite ? 1 : 2, false, type == kBonusRecoverable);
      if (board) PlaySample(board->sounds.bonusStar);
    }
  }
  if (board && board->IsSelectable(fromX, fromY)) pulsePhase += dt;
  if (falling) armed = false;
  if (!armed) {
    jitterX = jitterY = jitterTimer = 0;
  } else {
    jitterTimer += dt;
    // The timer is not restarted here, so after the first 0.1 s each frame picks a new offset.
    if (jitterTimer > kJitterAfter) {
      jitterX = g_qor->Random_Float(-kJitter, kJitter);
      jitterY = g_qor->Random_Float(-kJitter, kJitter);
    }
  }
  if (dying) {
    if (charge > 0) charge -= kDyingRate * dt;
    if (charge <= 0) {
      charge = 0;
      dead = true;
    }
  }
  if (appearing) {
    appearTime += dt;
    if (appearTime > kAppearTime) appearing = false;
  }
  const CM3Cell* cell = board ? board->Cell(fromX, fromY) : nullptr;
  // A cell with blocking[1] freezes the whole effect, its clock included. A missing cell does not.
  if (appearEffect && !(cell && cell->blocking[1])) {
    appearEffectTime += dt;
    M3StepParticles(appearParticles, dt);
    if (appearBeams) {
      appearBeams->Update(static_cast<float>(dt));
      if (appearBeams->IsFinished()) appearBeams.reset();
    }
    // The hint needs the minimum time and the end of both effects. Clearing appearEffect first
    // makes it a single call.
    if (appearEffectTime > kAppearEffectTime && !appearParticles && !appearBeams) {
      appearEffect = false;
      if (board && board->hints) board->hints->OnBonusPlaced(fromX, fromY, type);
    }
  }
  // A roll sets the position itself, so the base update is left out. A dying piece takes the base
  // update even if it was rolling.
  if (rolling && board && !dying)
    UpdateRoll(*board, dt);
  else
    CM3Item::Update(dt);
  for (auto& e : directionEffects) M3StepParticles(e, dt);
}
