// A blast reaching a cell: who takes it (the beetle, the fog, the ice, the chain, the piece by its
// kind), then the blast effect that the cell update plays out, then the walls around the source.
#include <cmath>

#include "match3/m3.h"
#include "match3/m3_cell_update_steps.h"
#include "match3/pieces/m3_piece_kinds.h"

namespace {

constexpr double kRepeatTime = 0.05;  // a second blast within this time counts as the same one
constexpr double kQuietDelay = 0.5;
constexpr double kWaveDelayPerCell = 0.1;
constexpr int kBonusTypeRecoverable = 8;

bool IsStandardOrBonus(const CM3Item* piece) {
  return piece && (piece->kind == kM3ItemStandart || piece->kind == kM3ItemBonus);
}

// The pieces that no blast removes: the blast ends on them.
bool StopsBlasts(int kind) {
  switch (kind) {
    case kM3ItemBottle:
    case kM3ItemTrunk:
    case kM3ItemStump:
    case kM3ItemCannon:
    case kM3ItemKey:
    case kM3ItemKaplja:
    case kM3ItemFireSource:
    case kM3ItemToggleButton:
      return true;
    default:
      return false;
  }
}

// The blast removes what the cell holds: the floor button goes off, the piece is marked, a piece
// falling in is destroyed, and a selection or press on the cell lets go.
void Remove(CM3& board, CM3Cell& cell) {
  cell.TriggerBombButton();
  if (CM3Item* piece = cell.item.get()) {
    piece->done = true;
    if (IsStandardOrBonus(piece)) board.BreakWallsAround(cell.x, cell.y);
  }
  if (cell.incoming && cell.incoming->kind != kM3ItemBonus && cell.incoming->kind != kM3ItemKaplja)
    cell.DestroyItem(true);
  CM3::Selection& s = board.selection;
  if (s.selected && s.x == cell.x && s.y == cell.y) s.selected = false;
  if (s.pressed && s.pressedX == cell.x && s.pressedY == cell.y) s.pressed = false;
}

// What happens to the cell when the blast comes from elsewhere; false when the blast ends here.
bool TakeBlast(CM3& board, CM3Cell& cell, int fromX, int fromY) {
  if (cell.zhuk.present && M3HitBeetle(cell)) return false;
  if (cell.fog.present) {
    cell.fog.triggered = true;
    return true;
  }
  if (cell.ice.present) {
    cell.ice.hit = true;
    return true;
  }
  CM3Item* piece = cell.item.get();
  if (IsStandardOrBonus(piece) && piece->chained) {
    board.BreakChain(cell, *piece);
    return true;
  }
  const bool fromOwnCell = fromX == cell.x && fromY == cell.y;
  if (piece) {
    // The bonuses, coins and bomb buttons answer for themselves; so may any other kind.
    switch (M3BlastPiece(board, cell, *piece, fromX, fromY)) {
      case kM3BlastTaken:
        return true;
      case kM3BlastStopped:
        return false;
      case kM3BlastNotHandled:
        break;
    }
    if (StopsBlasts(piece->kind)) return false;
    // A bomb goes off only by the blast of its own cell.
    if (piece->kind == kM3ItemBombBombButton && !fromOwnCell) return false;
  }
  Remove(board, cell);
  return true;
}

// The blast effect: two particle systems at the cell centre and the wave's delay by the distance.
void StartEffect(CM3& board, CM3Cell& cell, int fromX, int fromY, double delay, bool quiet) {
  CM3Cell::Blast& b = cell.blast;
  b.active = true;
  b.waveDone = false;
  const bool fromOwnCell = fromX == cell.x && fromY == cell.y;
  const CM3Cell* source = board.Cell(fromX, fromY);
  const bool bombSource = source && source->GetItemKind() == kM3ItemBombBombButton;
  const M3BonusGraphics& bonus = board.graphics.bonus;
  ParticleDescription* descs[2] = {fromOwnCell ? bonus.explosion1a : bonus.explosion2a,
                                   fromOwnCell ? bonus.explosion1b : bonus.explosion2b};
  if (bombSource) {
    descs[0] = board.graphics.bombs.mechExplosion;
    descs[1] = board.graphics.bombs.mechExplosion2;
  }
  double cx = 0, cy = 0;
  M3CellCentre(&board, cell, &cx, &cy);
  for (int i = 0; i < 2; ++i) {
    if (fromOwnCell) b.effect[i].reset();
    if (!quiet && !b.effect[i]) b.effect[i] = M3StartParticles(descs[i], cx, cy);
  }
  b.startDelay = delay + (quiet ? kQuietDelay : 0);
  if (fromX < 0 && fromY < 0) {
    b.waveDelay = 0;
    return;
  }
  double d = std::hypot(static_cast<double>(cell.x - fromX), static_cast<double>(cell.y - fromY));
  if (d == 0) d = 0.0001;
  if (b.waveDelay <= 0 || d < 0.01) b.waveDelay = d * kWaveDelayPerCell;
}

}  // namespace

void CM3Cell::Hit(int fromX, int fromY, double delay, bool quiet) {
  CM3* board = CM3::Current();
  if (!board || board->Cell(x, y) != this || lock.locked) return;
  if (GetItemKind() != kM3ItemBombBombButton && blastRepeatTimer < kRepeatTime) return;
  blastRepeatTimer = 0;

  CM3Item* piece = item.get();
  bool goesOn = true;
  if (fromX == x && fromY == y && GetItemKind() != kM3ItemBombBombButton) {
    // A blast from the cell on itself spares its piece; only a bonus that set it off is used up.
    if (piece && piece->kind == kM3ItemBonus && M3AskPiece(piece, kM3AskBonusType) != kBonusTypeRecoverable)
      piece->done = true;
    TriggerBombButton();
    board->BreakWallsAround(x, y);
  } else {
    goesOn = TakeBlast(*board, *this, fromX, fromY);
  }
  if (goesOn) StartEffect(*board, *this, fromX, fromY, delay, quiet);
  board->BreakWallsAround(fromX, fromY);
}
