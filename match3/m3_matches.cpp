// Which pieces may be picked and swapped, lines of three equal colours on a grid copy, and the number
// of swaps that would make one.
#include <cstdlib>
#include <cstring>

#include "match3/m3.h"
#include "match3/m3_standart_item.h"

namespace {

int ColourOf(const CM3Item* item) { return static_cast<const CM3StandartItem*>(item)->colour; }

// A wall inside a line; a grid copy may hold a piece where the board has no cell, which then counts
// as walled off.
bool HasWall(const CM3Cell* cell, bool right) {
  return !cell || (right ? cell->HasRightWall() : cell->HasBottomWall());
}

}  // namespace

bool CM3::IsStandardItemFree(const CM3Item* item) const {
  if (!item || item->kind != kM3ItemStandart || item->swapping || item->done || item->delay > 0 ||
      item->spawnEffectActive)
    return false;
  if (ColourOf(item) < 0) return false;  // no colour yet: matches nothing
  const CM3Cell* cell = Cell(item->fromX, item->fromY);
  if (!cell) return false;
  return !cell->fog && !(cell->blackFog && cell->blackFogLevel == 0) && !cell->zhuk && !cell->lock.locked;
}

bool CM3::IsSelectable(int x, int y) const {
  const CM3Cell* cell = Cell(x, y);
  if (!cell) return false;
  if (cell->lock.locked || (cell->blackFog && cell->blackFogLevel == 0) || cell->zhuk || cell->IsBlocked() ||
      cell->incoming || cell->ice.present || cell->fog)
    return false;
  const CM3Item* item = cell->item.get();
  if (!item || item->swapping || item->done || item->spawnEffectActive || item->chained) return false;
  switch (item->kind) {
    case kM3ItemStandart:
    case kM3ItemKaplja:
      return true;
    default:
      return false;  // of the other kinds only half coins, resting keys and bonuses can be picked
  }
}

int CM3::CanSwap(int x1, int y1, int x2, int y2) const {
  if (!IsSelectable(x1, y1) || !IsSelectable(x2, y2)) return 0;
  if (std::abs(x1 - x2) + std::abs(y1 - y2) != 1) return 0;
  const CM3Cell* a = Cell(x1, y1);
  const CM3Cell* b = Cell(x2, y2);
  const int ka = a->GetItemKind(), kb = b->GetItemKind();
  if (x1 == x2) {
    if (ka == kM3ItemKey || kb == kM3ItemKey || ka == kM3ItemCoin || kb == kM3ItemCoin) return 0;
    const CM3Cell* upper = y1 < y2 ? a : b;
    if (upper->HasBottomWall()) return 0;
    if ((ka == kM3ItemKaplja && b->tile.present) || (kb == kM3ItemKaplja && a->tile.present)) return 0;
  } else {
    if (ka == kM3ItemKaplja || kb == kM3ItemKaplja) return 0;
    if (((ka == kM3ItemKey || ka == kM3ItemCoin) && b->tile.present) ||
        ((kb == kM3ItemKey || kb == kM3ItemCoin) && a->tile.present))
      return 0;
    const CM3Cell* left = x1 < x2 ? a : b;
    if (left->HasRightWall()) return 0;
  }
  return 1;
}

int CM3::FindMatches(CM3Item* grid[kM3CellCount], unsigned char* mask) {
  if (matchingSuspended) return 0;
  unsigned char marks[kM3CellCount];
  std::memset(marks, 0, sizeof marks);
  int count = 0;
  auto sameFree = [&](const CM3Item* a, const CM3Item* b, const CM3Item* c) {
    return IsStandardItemFree(a) && IsStandardItemFree(b) && IsStandardItemFree(c) && ColourOf(a) == ColourOf(b) &&
           ColourOf(b) == ColourOf(c);
  };
  for (int y = 0; y < kM3Rows; ++y) {
    for (int x = 0; x + 2 < kM3Columns; ++x) {
      CM3Item* a = grid[M3Index(x, y)];
      if (!sameFree(a, grid[M3Index(x + 1, y)], grid[M3Index(x + 2, y)])) continue;
      if (HasWall(Cell(x, y), true) || HasWall(Cell(x + 1, y), true)) continue;
      marks[M3Index(x, y)] = marks[M3Index(x + 1, y)] = marks[M3Index(x + 2, y)] = 1;
      ++count;
    }
  }
  for (int x = 0; x < kM3Columns; ++x) {
    for (int y = 0; y + 2 < kM3Rows; ++y) {
      CM3Item* a = grid[M3Index(x, y)];
      if (!sameFree(a, grid[M3Index(x, y + 1)], grid[M3Index(x, y + 2)])) continue;
      // Arrow pieces never line up vertically; the three share one type, so the top one decides.
      if (static_cast<const CM3StandartItem*>(a)->IsFigArrow()) continue;
      if (HasWall(Cell(x, y), false) || HasWall(Cell(x, y + 1), false)) continue;
      marks[M3Index(x, y)] = marks[M3Index(x, y + 1)] = marks[M3Index(x, y + 2)] = 1;
      ++count;
    }
  }
  if (count != 0 && mask) std::memcpy(mask, marks, sizeof marks);
  return count;
}

int CM3::CountPossibleMoves() {
  CM3Item* grid[kM3CellCount];
  CopyItemGrid(grid);
  int count = 0;
  auto tryPair = [&](int x1, int y1, int x2, int y2) {
    if (!CanSwap(x1, y1, x2, y2)) return;
    std::swap(grid[M3Index(x1, y1)], grid[M3Index(x2, y2)]);
    if (FindMatches(grid, nullptr) != 0) ++count;
    std::swap(grid[M3Index(x1, y1)], grid[M3Index(x2, y2)]);
  };
  for (int y = 0; y < kM3Rows; ++y)
    for (int x = 0; x + 1 < kM3Columns; ++x) tryPair(x, y, x + 1, y);
  for (int x = 0; x < kM3Columns; ++x)
    for (int y = 0; y + 1 < kM3Rows; ++y) tryPair(x, y, x, y + 1);
  return count;
}
