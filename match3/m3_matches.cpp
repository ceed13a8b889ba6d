// Which pieces may be picked, which may take part in a line, and the lines of three or more equal
// colours on a grid copy. A piece about to land beside a line may still lengthen it, so while one is on
// its way nothing on the board matches.
#include "match3/m3_matches.h"

#include <cstring>

#include "match3/m3.h"
#include "match3/pieces/m3_piece_kinds.h"
#include "match3/pieces/m3_standart_item.h"

namespace {

int ColourOf(const CM3Item* item) { return static_cast<const CM3StandartItem*>(item)->colour; }

bool RightWall(const CM3Cell* c) { return c && c->HasRightWall(); }
bool BottomWall(const CM3Cell* c) { return c && c->HasBottomWall(); }

// A wall inside a line. A grid copy may hold a piece where the board has no cell: that is walled off.
bool WallInside(const CM3Cell* cell, bool right) {
  return !cell || (right ? RightWall(cell) : BottomWall(cell));
}

// The falling piece coming into n can go on from n into the cell at (n.x + dx, n.y + 1).
bool IsWayDown(const CM3& board, const CM3Cell& n, int dx) {
  const CM3Cell* target = board.Cell(n.x + dx, n.y + 1);
  if (!target || target->item || BottomWall(&n)) return false;
  if (dx == 0) return true;
  if (dx < 0) {
    const CM3Cell* left = board.Cell(n.x - 1, n.y);
    return !RightWall(left) && !BottomWall(left) && !RightWall(target);
  }
  const CM3Cell* below = board.Cell(n.x, n.y + 1);
  const CM3Cell* right = board.Cell(n.x + 1, n.y);
  return !RightWall(&n) && !RightWall(below) && !BottomWall(right);
}

// A piece is falling into n and will stop there: it lands beside whatever lies next to n.
bool LandsIn(const CM3& board, const CM3Cell& n, bool straightBelowCounts) {
  if (!n.incoming) return false;
  if (IsWayDown(board, n, -1) || IsWayDown(board, n, 1)) return false;
  return !(straightBelowCounts && IsWayDown(board, n, 0));
}

}  // namespace

bool CM3::IsStandardItemFree(const CM3Item* item) const {
  if (!item || item->kind != kM3ItemStandart || item->swapping || item->done || item->delay > 0 ||
      item->spawnEffectActive)
    return false;
  if (ColourOf(item) < 0) return false;  // no colour yet: matches nothing
  const CM3Cell* cell = Cell(item->fromX, item->fromY);
  if (!cell) return false;
  return !cell->fog.blocking && !cell->InUntouchedBlackFog() && !cell->zhuk.present && !cell->lock.locked;
}

bool CM3::IsSelectable(int x, int y) const {
  const CM3Cell* cell = Cell(x, y);
  if (!cell) return false;
  if (cell->lock.locked || cell->InUntouchedBlackFog() || cell->zhuk.present || cell->IsBlocked() || cell->incoming ||
      cell->ice.present || cell->fog.blocking)
    return false;
  const CM3Item* item = cell->item.get();
  if (!item || item->swapping || item->done || item->spawnEffectActive || item->chained) return false;
  switch (item->kind) {
    case kM3ItemStandart:
    case kM3ItemKaplja:
      return true;
    case kM3ItemCoin:
      return M3AskPiece(item, kM3AskHalfCoinPickable) != 0;
    case kM3ItemBonus:
      return M3AskPiece(item, kM3AskBonusType) != 6;
    case kM3ItemKey:
      return M3AskPiece(item, kM3AskKeySliding) == 0;
    default:
      return false;  // bombs, buttons, boxes, stones, leaves, fire, cannons, trunks, bottles, stumps
  }
}

M3Triple M3JudgeTriple(const CM3& board, CM3Item* const* grid, int x, int y, bool vertical) {
  const int dx = vertical ? 0 : 1, dy = vertical ? 1 : 0;
  if (!M3InGrid(x, y) || !M3InGrid(x + 2 * dx, y + 2 * dy)) return M3Triple::kNone;
  const CM3Item* a = grid[M3Index(x, y)];
  const CM3Item* b = grid[M3Index(x + dx, y + dy)];
  const CM3Item* c = grid[M3Index(x + 2 * dx, y + 2 * dy)];
  if (!board.IsStandardItemFree(a) || !board.IsStandardItemFree(b) || !board.IsStandardItemFree(c) ||
      ColourOf(a) != ColourOf(b) || ColourOf(b) != ColourOf(c))
    return M3Triple::kNone;
  if (!vertical) {
    const CM3Cell* left = board.Cell(x - 1, y);
    if (left && !RightWall(left) && LandsIn(board, *left, true)) return M3Triple::kHeldBack;
    const CM3Cell* right = board.Cell(x + 3, y);
    if (right && !RightWall(board.Cell(x + 2, y)) && LandsIn(board, *right, true)) return M3Triple::kHeldBack;
    const bool walled = WallInside(board.Cell(x, y), true) || WallInside(board.Cell(x + 1, y), true);
    return walled ? M3Triple::kWalled : M3Triple::kLine;
  }
  // Arrow pieces never line up vertically. The three share one type, so the copy's top piece decides:
  // a swap is judged as the board will be after it.
  if (static_cast<const CM3StandartItem*>(a)->IsFigArrow()) return M3Triple::kNone;
  // The cell straight below the one above is the line's top: a landing piece stops on it.
  const CM3Cell* above = board.Cell(x, y - 1);
  if (above && !BottomWall(above) && LandsIn(board, *above, false)) return M3Triple::kHeldBack;
  const bool walled = WallInside(board.Cell(x, y), false) || WallInside(board.Cell(x, y + 1), false);
  return walled ? M3Triple::kWalled : M3Triple::kLine;
}

int CM3::FindMatches(CM3Item* grid[kM3CellCount], unsigned char* mask) {
  if (matchingSuspended || !grid) return 0;
  unsigned char marks[kM3CellCount];
  std::memset(marks, 0, sizeof marks);
  int count = 0;
  for (int pass = 0; pass < 2; ++pass) {
    const bool vertical = pass == 1;
    for (int x = 0; x < kM3Columns; ++x) {
      for (int y = 0; y < kM3Rows; ++y) {
        const M3Triple t = M3JudgeTriple(*this, grid, x, y, vertical);
        if (t == M3Triple::kHeldBack) return 0;
        if (t != M3Triple::kLine) continue;
        for (int k = 0; k < 3; ++k) marks[M3Index(x + (vertical ? 0 : k), y + (vertical ? k : 0))] = 1;
        ++count;
      }
    }
  }
  if (count != 0 && mask) std::memcpy(mask, marks, sizeof marks);
  return count;
}
