// The shaped blast around a bonus piece: a plus or a diamond, shadowed by holes, walls, shielded boxes
// and cells a blast cannot pass, then the hits, the goal tiles and the board's reactions to it.
#include <cmath>
#include <cstring>
#include <iterator>

#include "match3/m3.h"
#include "match3/m3_cell_update_steps.h"
#include "match3/pieces/m3_bonus_item.h"
#include "match3/pieces/m3_box_item.h"
#include "match3/pieces/m3_piece_kinds.h"

namespace {

// [i * 5 + j], i = x - centre x + 2, j = y - centre y + 2.
constexpr unsigned char kPlus[25] = {0, 0, 0, 0, 0, 0, 0, 1, 0, 0, 0, 1, 1, 1, 0, 0, 0, 1, 0, 0, 0, 0, 0, 0, 0};
// The diamond holds the 13 cells at most two steps from the centre, counted along rows and
// columns. Index 2, for instance, is i = 0 and j = 2, the cell two to the left.
constexpr unsigned char kDiamond[25] = {0, 0, 1, 0, 0, 0, 1, 1, 1, 0, 1, 1, 1, 1, 1, 0, 1, 1, 1, 0, 0, 0, 1, 0, 0};

// The reactions to a bonus blast, in their order.
constexpr M3ReactionStep kBlastReactions[] = {
    kM3ReactCoins,         kM3ReactKeys,   kM3ReactBonuses,     kM3ReactFire,  kM3ReactBeetles,
    kM3ReactCannons,       kM3ReactToggleButtons, kM3ReactTrunks, kM3ReactBombButtons, kM3ReactWalls,
};

// The pieces that offer no power to a blast.
bool OffersNoPower(int kind) {
  // This affects only the power worked out in Explode; cells holding these pieces are still hit.
  switch (kind) {
    case kM3ItemBottle:
    case kM3ItemTrunk:
    case kM3ItemCannon:
    case kM3ItemKey:
    case kM3ItemKaplja:
    case kM3ItemFireSource:
    case kM3ItemBombBombButton:
    case kM3ItemToggleButton:
      return true;
    default:
      return false;
  }
}

// Coins are judged by more than their kind: variants 3, 4 and 6 add no power, nor does a coin in a
// locked cell.
bool CoinOffersPower(const CM3Cell& cell) {
  const int v = M3AskPiece(cell.item.get(), kM3AskCoinVariant);
  return !cell.lock.locked && v != 3 && v != 4 && v != 6;
}

// A 5 by 5 mask of the cells around the centre. Reads outside it give false and writes outside it
// are dropped, so callers can pass neighbour offsets unchecked.
class LocalMask {
 public:
  bool at(int i, int j) const { return i >= 0 && i < 5 && j >= 0 && j < 5 && m_[i * 5 + j]; }
  void set(int i, int j, bool v) {
    if (i >= 0 && i < 5 && j >= 0 && j < 5) m_[i * 5 + j] = v;
  }
  void clearColumn(int i) {
    for (int j = 0; j < 5; ++j) set(i, j, false);
  }
  void clearRow(int j) {
    for (int i = 0; i < 5; ++i) set(i, j, false);
  }

 private:
  bool m_[25] = {};
};

// The shadows of holes, walls, shielded boxes and cells a blast cannot pass.
void Shadow(const CM3& board, int cx, int cy, LocalMask& m) {
  // The mask is changed while it is being walked, column by column. An existing cell that has
  // already been cleared is skipped and casts no shadow of its own.
  for (int i = 0; i < 5; ++i) {
    for (int j = 0; j < 5; ++j) {
      const int x = cx + i - 2, y = cy + j - 2;
      if (!M3InGrid(x, y)) continue;
      const CM3Cell* cell = board.Cell(x, y);
      if (!cell) {
        // A hole right beside the centre takes away its whole side, diagonals included: one on the
        // left clears columns 0 and 1. A hole farther out shades nothing else.
        if (i == 1 && j == 2) m.clearColumn(0), m.clearColumn(1);
        if (i == 3 && j == 2) m.clearColumn(3), m.clearColumn(4);
        if (i == 2 && j == 1) m.clearRow(0), m.clearRow(1);
        if (i == 2 && j == 3) m.clearRow(3), m.clearRow(4);
        continue;
      }
      if (!m.at(i, j)) continue;
      // A cell that the blast cannot pass still takes the hit when it lies beside the centre; only
      // the row or column beyond it is cleared.
      const bool free = IsBonusTargetCell(board, x, y);
      const bool rightStop = cell->HasRightWall() || IsBoxShieldedRight(cell);
      const bool bottomStop = cell->HasBottomWall() || IsBoxShieldedBottom(cell);
      const CM3Cell* right = board.Cell(x + 1, y);
      const CM3Cell* below = board.Cell(x, y + 1);
      // Walls belong to a cell's right and bottom edges. Left of the centre a cell is therefore
      // cut off by its own right wall, while right of it the wall to check is that of the cell one
      // step nearer the centre. Rows work the same way with bottom walls.
      if (i < 2 && rightStop) m.set(i, j, false);
      if (i == 1 && j == 2) {
        if (rightStop) m.clearColumn(0), m.clearColumn(1);
        if (!free) m.clearColumn(0);
      }
      if ((i == 2 || i == 3) && (cell->HasRightWall() || IsBoxShieldedLeft(right))) m.set(i + 1, j, false);
      // A wall on the centre cell itself shades the whole side: a right wall there clears columns
      // 3 and 4, not just the cell next to it.
      if (i == 2 && j == 2 && (cell->HasRightWall() || IsBoxShieldedLeft(right))) m.clearColumn(3), m.clearColumn(4);
      if (i == 3 && j == 2 && !free) m.clearColumn(4);
      if (j < 2 && bottomStop) m.set(i, j, false);
      if (i == 2 && j == 1) {
        if (bottomStop) m.clearRow(0), m.clearRow(1);
        if (!free) m.clearRow(0);
      }
      if ((j == 2 || j == 3) && (cell->HasBottomWall() || IsBoxShieldedTop(below))) m.set(i, j + 1, false);
      if (i == 2 && j == 2 && (cell->HasBottomWall() || IsBoxShieldedTop(below))) m.clearRow(3), m.clearRow(4);
      if (i == 2 && j == 3 && !free) m.clearRow(4);
    }
  }
}

}  // namespace

void M3RunBonusReactions(CM3& board, const M3ReactionStep* steps, size_t count, bool blast, bool force) {
  const M3Reaction r{board.bonusMask, false, board.movesMade, blast, force};
  for (size_t k = 0; k < count; ++k) M3RunReaction(steps[k], board, r);
}

// Works in separate passes over one mask: find the power, hit the cells, mark what went, then
// react. Called from within another blast, it neither clears the board's mask nor runs reactions;
// it adds its cells to the marks already there, leaving the reactions to the caller.
void CM3BonusItem::Explode(int mode, bool fromBlast, bool hitFlag) {
  CM3* board = CM3::Current();
  if (!board) return;
  const int cx = fromX, cy = fromY;
  board->quietTimer = 0;
  if (!fromBlast) std::memset(board->bonusMask, 0, sizeof board->bonusMask);

  const unsigned char* pattern = mode == 1 ? kPlus : kDiamond;
  LocalMask m;
  for (int i = 0; i < 5; ++i)
    for (int j = 0; j < 5; ++j) m.set(i, j, pattern[i * 5 + j] && board->Cell(cx + i - 2, cy + j - 2));
  Shadow(*board, cx, cy, m);

  // One power serves the whole blast, set by the farthest cell that offers any: distance 1 gives
  // 1.2, a diagonal about 1.24 and distance 2 gives 1.3. It stays 0 if none does. It is worked out
  // before the first hit, since hits can change the pieces it is read from.
  double power = 0;
  for (int i = 0; i < 5; ++i)
    for (int j = 0; j < 5; ++j) {
      CM3Cell* cell = m.at(i, j) ? board->Cell(cx + i - 2, cy + j - 2) : nullptr;
      if (!cell) continue;
      if (cell->attr.BlackFog) cell->blackFog.level = 10;
      if (i == 2 && j == 2) {
        // The hit pass below includes the centre cell, so the bonus is marked done before its own
        // cell is hit. A recoverable one is left unmarked and stays on the board.
        if (type != kBonusRecoverable) done = true;
        cell->TriggerBombButton();
        continue;
      }
      const int kind = cell->GetItemKind();
      if (kind == kM3ItemCoin ? CoinOffersPower(*cell) : !OffersNoPower(kind)) {
        double d = std::hypot(i - 2.0, j - 2.0);
        if (d == 0) d = 0.0001;
        power = std::max(power, d * 0.1 + 1.1);
      }
    }
  const bool clearsTiles = type == kBonusDynamite || type == kBonusRocket || type == kBonusDynaBox ||
                           type == kBonusStaticBomb || type == kBonusRecoverable;
  for (int i = 0; i < 5; ++i)
    for (int j = 0; j < 5; ++j) {
      CM3Cell* cell = m.at(i, j) ? board->Cell(cx + i - 2, cy + j - 2) : nullptr;
      if (!cell) continue;
      cell->Hit(cx, cy, power, hitFlag);
      // The lock is read after the hit, so a lock that the hit has just removed no longer protects
      // the tile.
      if (clearsTiles && !cell->lock.locked && cell->tile.present) board->ClearTile(*cell);
    }
  for (int i = 0; i < 5; ++i)
    for (int j = 0; j < 5; ++j) {
      const CM3Cell* cell = m.at(i, j) ? board->Cell(cx + i - 2, cy + j - 2) : nullptr;
      // Cells whose piece survived stay unmarked, so the reactions do not treat them as cleared.
      // The centre is marked in any case, which matters for a recoverable bonus that is not done.
      if (cell && (!cell->item || (i == 2 && j == 2) || cell->item->done)) board->bonusMask[M3Index(cell->x, cell->y)] = 1;
    }
  if (!fromBlast) M3RunBonusReactions(*board, kBlastReactions, std::size(kBlastReactions), true, true);

  if (type != kBonusRecoverable) return;
  swell = 1.0;
  const M3CannonGraphics& g = board->graphics.cannons;
  ParticleDescription* const descs[kDirections] = {g.multipleBombDown, g.multipleBombUp, g.multipleBombRight,
                                                   g.multipleBombLeft};
  // These offsets run in the same order as the descriptions above: down, up, right, left.
  // Reordering one list without the other would send effects the wrong way.
  const int di[kDirections] = {2, 2, 3, 1}, dj[kDirections] = {3, 1, 2, 2};
  const CM3Cell* own = board->Cell(cx, cy);
  double px = 0, py = 0;
  if (own) M3CellCentre(board, *own, &px, &py);
  // An effect starts only towards a neighbour still in the mask, so a side closed by a wall or a
  // hole shows none.
  for (int k = 0; k < kDirections; ++k)
    if (m.at(di[k], dj[k]) && board->Cell(cx + di[k] - 2, cy + dj[k] - 2)) directionEffects[k] = M3StartParticles(descs[k], px, py);
}
