// The cell's effects frame by frame: the blast wave and the shake it passes on, ice breaking and
// forming, the floor button's systems, the no-fire flames, and the fades of walls, tiles and effects.
#include <algorithm>
#include <memory>

#include "effects/particle_system.h"
#include "match3/m3.h"
#include "match3/m3_cell_update_steps.h"
#include "match3/m3_neighbours.h"
#include "match3/pieces/m3_standart_item.h"
#include "media/sound_sample.h"

namespace {

constexpr double kBlastStartDelayRate = 2.0;  // the blast's start delay falls twice as fast as time
// Blast particles that would play for ever stop emitting this far (in start-delay units) past the
// start delay, so that the board settles whatever the descriptions say.
constexpr double kBlastEmissionLimit = -6.0;
constexpr double kIceFormTime = 1.0;   // forming ice shows after this long
constexpr double kIceFormLimit = 4.0;  // and is there at the latest after this long
constexpr double kWallFadeRate = 30.0;
constexpr double kTileFadeRate = 2.0;

// The wave shakes the standard pieces of the four neighbours not behind a wall and not locked, in the
// order left, up, down, right.
void ShakeNeighbours(const CM3& board, const CM3Cell& cell) {
  M3ForEachNeighbour(board, cell, [](CM3Cell& n, M3Side) {
    if (n.lock.locked || n.GetItemKind() != kM3ItemStandart) return;
    static_cast<CM3StandartItem*>(n.item.get())->StartShake();
  });
}

}  // namespace

std::unique_ptr<CParticleSystem> M3StartParticles(ParticleDescription* desc, double x, double y) {
  auto ps = std::make_unique<CParticleSystem>();
  ps->Init(desc);
  ps->FireAt(static_cast<float>(x), static_cast<float>(y));
  return ps;
}

bool M3StepParticles(std::unique_ptr<CParticleSystem>& ps, double dt) {
  if (!ps) return false;
  ps->Update(static_cast<float>(dt));
  if (ps->IsFinished()) ps.reset();
  return ps != nullptr;
}

void M3CellCentre(const CM3* board, const CM3Cell& cell, double* x, double* y) {
  const int w = board ? board->cellW : kM3DefaultCellSize, h = board ? board->cellH : kM3DefaultCellSize;
  *x = cell.screenX + w / 2;
  *y = cell.screenY + h / 2;
}

void M3UpdateCellBlast(CM3* board, CM3Cell& cell, double dt) {
  CM3Cell::Blast& b = cell.blast;
  if (!b.active) return;
  if (board) board->settleTimer = 0;
  if (!b.waveDone) {
    if (b.waveDelay > 0) b.waveDelay = std::max(0.0, b.waveDelay - dt);
    if (b.waveDelay > 0) return;
    b.waveDone = true;
    if (board) ShakeNeighbours(*board, cell);
  }
  b.startDelay -= kBlastStartDelayRate * dt;
  bool alive = false;
  for (auto& ps : b.effect) {
    if (ps && b.startDelay < kBlastEmissionLimit) ps->Stop();
    alive = M3StepParticles(ps, dt) || alive;
  }
  if (!alive && b.startDelay <= 0) b.active = false;
}

void M3UpdateCellIce(CM3* board, CM3Cell& cell, double dt) {
  CM3Cell::Ice& ice = cell.ice;
  double cx = 0, cy = 0;
  M3CellCentre(board, cell, &cx, &cy);
  const bool wavePassed = !(cell.blast.active && cell.blast.waveDelay > 0);
  if (ice.present && ice.hit && wavePassed && !ice.effect) {
    ice.present = false;
    ice.hit = false;
    if (board) {
      ice.effect = M3StartParticles(board->graphics.chainFireIce.freezeBreak, cx, cy);
      board->smallEffects.push_back(
          std::make_unique<FragmentBurst>(cell.screenX, cell.screenY, &board->graphics.fragments.ice));
      PlaySample(board->sounds.breakIce);
    }
  }
  if (ice.forming) {
    // Until the first move the player waits for the ice.
    if (board && board->movesMade == 0) board->levelStart.inputHeld = true;
    ice.formingTime += dt;
    if (ice.formingTime > kIceFormTime && !ice.effect) {
      ice.effect = M3StartParticles(board ? board->graphics.chainFireIce.freezeSpawn : nullptr, cx, cy);
      if (board) PlaySample(board->sounds.spawnIce);
    }
    if (ice.effect) ice.effect->Update(static_cast<float>(dt));
    // The ice is there once its forming sparkle has played, and at the latest after the limit (a
    // sparkle that plays for ever stops emitting then).
    const bool played = ice.effect && ice.effect->IsFinished();
    if (played || ice.formingTime > kIceFormLimit) {
      if (played)
        ice.effect.reset();
      else if (ice.effect)
        ice.effect->Stop();
      ice.present = true;
      ice.forming = false;
    }
    return;
  }
  M3StepParticles(ice.effect, dt);
}

void M3UpdateCellFloorButton(CM3Cell& cell, double dt) {
  CM3Cell::BombButtonState& b = cell.bombButton;
  M3StepParticles(b.idle3, dt);
  M3StepParticles(b.idle1, dt);
  M3StepParticles(b.idle2, dt);
  M3StepParticles(b.clear1, dt);
  M3StepParticles(b.clear2, dt);
  if (!b.triggered || !b.present) return;
  b.fade -= dt;
  if (b.fade <= 0) {
    b.fade = 0;
    b.present = false;
  }
}

void M3UpdateCellNoFire(const CM3* board, CM3Cell& cell, double dt) {
  if (cell.attr.DisableFire == 0) return;
  ParticleDescription* descs[2] = {nullptr, nullptr};
  if (board) {
    descs[0] = board->graphics.chainFireIce.disableFire1;
    descs[1] = board->graphics.chainFireIce.disableFire2;
  }
  double cx = 0, cy = 0;
  M3CellCentre(board, cell, &cx, &cy);
  for (int i = 0; i < 2; ++i) {
    if (!cell.noFire[i])
      cell.noFire[i] = M3StartParticles(descs[i], cx, cy);
    else
      cell.noFire[i]->Update(static_cast<float>(dt));
  }
}

void M3UpdateCellFades(CM3Cell& cell, double dt) {
  M3StepParticles(cell.bonusEffect, dt);
  // A broken wall (strength 1.0 when it broke, 0 while intact) is gone as soon as it has faded out.
  for (M3Wall* wall : {&cell.bottomWall, &cell.rightWall}) {
    if (!wall->present || wall->strength <= 0) continue;
    wall->strength -= kWallFadeRate * dt;
    if (wall->strength <= 0) *wall = M3Wall{};
  }
  if (!cell.tile.present && cell.tile.opacity > 0)
    cell.tile.opacity = std::max(0.0, cell.tile.opacity - kTileFadeRate * dt);
  M3StepParticles(cell.tile.clearEffect, dt);
}
