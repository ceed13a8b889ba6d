// What stops a cannon ball, and the scan that fires the cannons whose fuse cell was matched.
#include "match3/m3.h"
#include "match3/m3_neighbours.h"
#include "match3/pieces/m3_cannon_item.h"
#include "match3/pieces/m3_coin_item.h"
#include "match3/pieces/m3_piece_kinds.h"

namespace {

// Decides which cells stop a cannon ball and which cannons a match sets off. The tests only read
// the board, while CannonBoardScan goes over it column by column and calls Fire at once, so a
// cannon earlier in that order fires before the later ones are looked at. The mask holds one byte
// per cell, found with M3Index, and a null mask fires nothing.
CM3CannonItem* CannonIn(const CM3Cell* cell) {
  return cell ? M3PieceAs<CM3CannonItem>(cell->item.get(), kM3ItemCannon) : nullptr;
}

// The side of `cell` towards the neighbour (dx, dy).
M3Side SideTowards(int dx, int dy) {
  return dx < 0 ? kM3SideLeft : dx > 0 ? kM3SideRight : dy < 0 ? kM3SideUp : kM3SideDown;
}

}  // namespace

bool IsCannonTarget(const CM3& board, int x, int y) {
  const CM3Cell* cell = board.Cell(x, y);
  if (!cell) return false;
  // Covers belong to the cell, so they count whatever its piece is doing: a falling box over ice
  // still stops the ball, a falling box over a bare cell does not.
  const bool covered = cell->fog.present || cell->ice.present || cell->ice.forming || cell->zhuk.present ||
                       cell->attr.HiddenCannonTarget != 0;
  const CM3Item* piece = cell->item.get();
  if (!piece || piece->falling || piece->done || piece->swapping) return covered;
  switch (piece->kind) {
    case kM3ItemBox:
    case kM3ItemStone:
    case kM3ItemLeaf:
    case kM3ItemBombButton:
    case kM3ItemStump:
      return true;
    case kM3ItemCoin: {
      const int v = M3AskPiece(piece, kM3AskCoinVariant);
      // Other variants, such as a frozen coin, let the ball pass unless the cell is covered.
      return v == kM3CoinPlain || v == kM3CoinDusty || v == kM3CoinStoned || v == kM3CoinWithBug || covered;
    }
    case kM3ItemStandart:
      return piece->chained || covered;
    case kM3ItemBonus: {
      const int t = M3AskPiece(piece, kM3AskBonusType);
      return t == 2 || t == 6 || t == 8 || covered;
    }
    default:
      return covered;
  }
}

bool IsCoinCannonTarget(const CM3Cell* cell) {
  if (!cell || cell->GetItemKind() != kM3ItemCoin) return false;
  switch (M3AskPiece(cell->item.get(), kM3AskCoinVariant)) {
    case kM3CoinLocked:
    case kM3CoinMould:
    case kM3CoinFrozen:
    case kM3CoinLeft:
    case kM3CoinRight:
    case kM3CoinWithBug:
      return true;
    default:
      return false;
  }
}

void CannonBoardScan(CM3& board, const unsigned char* mask) {
  if (!mask) return;
  for (int x = 0; x < kM3Columns; ++x)
    for (int y = 0; y < kM3Rows; ++y) {
      CM3Cell* cell = board.Cell(x, y);
      CM3CannonItem* cannon = CannonIn(cell);
      // hasFuse is tested before the mask because the fuse coordinates default to (0, 0), which
      // would otherwise read the mask of a real cell.
      if (!cannon || cannon->mode != CM3CannonItem::kModeCannon || !cannon->hasFuse || cannon->firing) continue;
      if (!mask[M3Index(cannon->fuseX, cannon->fuseY)] || !M3ReactionReaches(*cell)) continue;
      // The fuse burns into the cannon only where no wall stands between them.
      if (!M3Neighbour(board, *cell, SideTowards(cannon->fuseX - x, cannon->fuseY - y))) continue;
      cannon->Fire(board);
    }
}

bool M3CannonNextTarget(const CM3& board, int x, int y, int* tx, int* ty) {
  const CM3CannonItem* cannon = CannonIn(board.Cell(x, y));
  // The outputs stay untouched when the piece or its mode rules the cell out.
  return cannon && cannon->mode == CM3CannonItem::kModeCannon && cannon->FirstTarget(board, tx, ty);
}
