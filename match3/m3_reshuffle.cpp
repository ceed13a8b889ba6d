// The reshuffle of a board without moves: every ordinary piece takes a new colour, holding the piece it
// replaces so that the two cross-fade for a second. The colours are drawn again until the board has
// no line and at least one move, at most a fixed number of times.
#include <memory>
#include <utility>

#include "match3/m3.h"
#include "match3/pieces/m3_standart_item.h"

namespace {

constexpr int kMaxReshufflePasses = 10000;

// Pieces the reshuffle leaves alone: anything but a resting ordinary piece, chained ones, those in
// locked or DisableBonus cells, and colours that are never drawn.
bool Reshufflable(const CM3& board, const CM3Cell& cell) {
  const CM3Item* item = cell.item.get();
  if (!item || item->kind != kM3ItemStandart || item->chained || item->done || item->swapping) return false;
  if (cell.lock.locked || cell.attr.DisableBonus != 0) return false;
  const CM3ItemType* type = board.ItemType(static_cast<const CM3StandartItem*>(item)->colour);
  return type && type->chance != 0;
}

// Colours cannot make a move where no two neighbours may be swapped at all.
bool AnySwappablePair(CM3& board) {
  for (int x = 0; x < kM3Columns; ++x)
    for (int y = 0; y < kM3Rows; ++y)
      if (board.CanSwap(x, y, x + 1, y) || board.CanSwap(x, y, x, y + 1)) return true;
  return false;
}

}  // namespace

void CM3::StartReshuffle() {
  ++reshuffles;
  reshuffle.active = true;
  reshuffle.time = 0;
  for (int pass = 0; pass < kMaxReshufflePasses; ++pass) {
    bool any = false;
    for (int y = kM3Rows - 1; y >= 0; --y) {
      for (int x = 0; x < kM3Columns; ++x) {
        CM3Cell* cell = Cell(x, y);
        if (!cell || !Reshufflable(*this, *cell)) continue;
        const int colour = PickRandomItemType(x);
        if (colour < 0) continue;
        cell->item = CM3StandartItem::Create(colour, std::move(cell->item), true);
        any = true;
      }
    }
    if (!any) return;  // nothing a new colour could change
    CM3Item* grid[kM3CellCount];
    CopyItemGrid(grid);
    if (FindMatches(grid, nullptr) == 0 && (HasPossibleMove() || !AnySwappablePair(*this))) return;
  }
}
