// One frame of a board cell, in a fixed order: the lock and match-flash fades, the resting piece and
// the removal of a marked one (with what takes its place), the refill delay, the falling piece, the
// hazards, the blast wave, ice, the floor button, and the fading of walls, tiles and effects.
#include <algorithm>
#include <utility>

#include "match3/m3.h"
#include "match3/m3_cell_update_steps.h"
#include "match3/pieces/m3_piece_kinds.h"
#include "match3/pieces/m3_standart_item.h"
#include "media/sound_sample.h"

namespace {

constexpr double kLockRate = 6.0;        // lock opacity per second, both ways
constexpr double kFlashRise = 10.0;      // match flash per second, rising
constexpr double kFlashFall = 1.0;       // and falling
constexpr double kMarkRate = 10.0;       // a marked piece goes 0.1 s after its cell's wave passed
constexpr double kRefillDelay = 0.1;     // an emptied cell waits this long before it is refilled
constexpr double kRespawnDelay = 0.5;    // a spawned piece is not free for matching before it
constexpr int kRespawnColour = 0;

void UpdateLock(CM3Cell& cell, double dt) {
  const double step = cell.lock.locked ? kLockRate * dt : -kLockRate * dt;
  cell.lock.opacity = std::clamp(cell.lock.opacity + step, 0.0, 1.0);
}

void UpdateMatchFlash(CM3Cell& cell, double dt) {
  CM3Cell::MatchFlash& f = cell.matchFlash;
  if (f.state == 1) {
    f.opacity += kFlashRise * dt;
    if (f.opacity >= 1.0) {
      f.opacity = 1.0;
      f.state = -1;
    }
  } else if (f.state == -1) {
    f.opacity -= kFlashFall * dt;
    if (f.opacity <= 0) {
      f.opacity = 0;
      f.state = 0;
    }
  }
}

// A piece placed at rest in the cell.
void PlaceInCell(CM3Cell& cell, std::unique_ptr<CM3Item> piece) {
  piece->fromX = piece->toX = cell.x;
  piece->fromY = piece->toY = cell.y;
  piece->x = cell.screenX;
  piece->y = cell.screenY;
  cell.item = std::move(piece);
}

// The bonus the cell waits for, with its appearance effects; null while the board cannot make it.
std::unique_ptr<CM3Item> MakePendingBonus(CM3Cell& cell) {
  auto make = M3PieceKindOf(kM3ItemBonus).makeForCell;
  return make ? make(cell, cell.pendingBonus) : nullptr;
}

// The marked piece leaves through its Destroy (into the dying list), and the cell takes what follows
// it: a pending bonus, a spawned piece, what the piece held, or nothing for a while.
void RemoveMarkedPiece(CM3* board, CM3Cell& cell) {
  const M3PieceKind& kind = M3PieceKindOf(cell.item->kind);
  std::unique_ptr<CM3Item> successor = kind.takeSuccessor ? kind.takeSuccessor(*cell.item, cell) : nullptr;
  const bool wasStandard = cell.item->kind == kM3ItemStandart;
  cell.DestroyItem(false);
  if (wasStandard && cell.respawn) cell.blocking[1] = false;

  if (cell.pendingBonus == 0 && !cell.respawn) {
    if (successor)
      PlaceInCell(cell, std::move(successor));
    else
      cell.refillDelay = kRefillDelay;
    return;
  }
  cell.blocking[1] = false;
  if (cell.pendingBonus == 0) {
    auto piece = CM3StandartItem::Create(kRespawnColour, nullptr, false);
    piece->delay = kRespawnDelay;
    piece->spawnEffectActive = true;
    piece->spawnEffectTime = 0;
    PlaceInCell(cell, std::move(piece));
  } else if (auto bonus = MakePendingBonus(cell)) {
    PlaceInCell(cell, std::move(bonus));
    if (board) PlaySample(board->sounds.bonusAppears);
  } else {
    cell.refillDelay = kRefillDelay;  // no such bonus can be made: the cell is refilled instead
  }
  cell.respawn = false;
  cell.pendingBonus = 0;
}

void UpdatePiece(CM3* board, CM3Cell& cell, double dt) {
  if (cell.item) cell.item->Update(dt);
  // A committed swap has put another piece here: it is the one that counts now.
  CM3Item* piece = cell.item.get();
  if (!piece || !piece->done || piece->swapping) return;
  // The wave of a blast on its way holds the piece until it has passed.
  if (cell.blast.active && cell.blast.waveDelay > 0) return;
  piece->markProgress += kMarkRate * dt;
  if (piece->markProgress > 1.0) RemoveMarkedPiece(board, cell);
}

}  // namespace

void CM3::UpdateCells(double dt) {
  for (auto& cell : cells)
    if (cell) cell->Update(dt);
}

void CM3Cell::Update(double dt) {
  CM3* board = CM3::Current();
  UpdateLock(*this, dt);
  UpdateMatchFlash(*this, dt);
  blastRepeatTimer += dt;
  UpdatePiece(board, *this, dt);
  if (refillDelay > 0) refillDelay = std::max(0.0, refillDelay - dt);
  if (incoming) incoming->Update(dt);
  if (fog.present || fog.effect) M3RunCellStep(kM3CellFog, *this, dt);
  if (blackFog.effect) M3RunCellStep(kM3CellBlackFog, *this, dt);
  M3UpdateCellBlast(board, *this, dt);
  M3UpdateCellIce(board, *this, dt);
  M3UpdateCellFloorButton(*this, dt);
  M3RunCellStep(kM3CellBurning, *this, dt);
  if (zhuk.present) M3RunCellStep(kM3CellBeetle, *this, dt);
  M3UpdateCellNoFire(board, *this, dt);
  M3RunCellStep(kM3CellCannonTarget, *this, dt);
  M3UpdateCellFades(*this, dt);
}
