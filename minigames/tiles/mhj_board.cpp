/*
 * Keeps two views of the same blocks: a list that owns them in the order they were added, and a
 * grid of plain pointers for lookup by cell and layer. Add fills both and widens the bounds, while
 * Lift and Enter change the grid alone. The free-block rules read neighbours through Holds, which
 * asks for the state as well as the presence, so a block can stay in its cell and stop blocking
 * once its state changes.
 */
#include "minigames/tiles/mhj_board.h"

#include <algorithm>

namespace {
size_t Index(int x, int y, int layer) {
  return (static_cast<size_t>(layer) * kMhjGridSize + static_cast<size_t>(y)) * kMhjGridSize +
         static_cast<size_t>(x);
}
bool InGrid(int x, int y, int layer) {
  return x >= 0 && x < kMhjGridSize && y >= 0 && y < kMhjGridSize && layer >= 0 && layer < kMhjLayers;
}
}  // namespace

MhjBoard::MhjBoard() { Clear(); }

void MhjBoard::Clear() {
  blocks_.clear();
  grid_.assign(static_cast<size_t>(kMhjGridSize) * kMhjGridSize * kMhjLayers, nullptr);
  minX = minY = 1000;
  maxX = maxY = 0;
  highest = 1;
  minSX = minSY = 1000.0;
  maxSX = maxSY = 0.0;
  offsetX = offsetY = 0;
}

MhjBlock* MhjBoard::Add(int x, int y, int layer, int fixedSymbol) {
  if (x < 0 || x > kMhjMaxCell || y < 0 || y > kMhjMaxCell || layer < 0 || layer >= kMhjLayers)
    return nullptr;
  if (At(x, y, layer)) return nullptr;
  auto b = std::make_unique<MhjBlock>();
  b->x = x;
  b->y = y;
  b->layer = layer;
  b->fixedSymbol = fixedSymbol >= 0 && fixedSymbol < kMhjSymbols ? fixedSymbol : -1;
  highest = std::max(highest, layer);
  minX = std::min(minX, x);
  maxX = std::max(maxX, x);
  minY = std::min(minY, y);
  maxY = std::max(maxY, y);
  const double sx = kCellPixels * x + kLayerShift * layer, sy = kCellPixels * y - kLayerShift * layer;
  minSX = std::min(minSX, sx);
  maxSX = std::max(maxSX, sx + kPictureSpan);
  minSY = std::min(minSY, sy);
  maxSY = std::max(maxSY, sy + kPictureSpan);
  grid_[Index(x, y, layer)] = b.get();
  blocks_.push_back(std::move(b));
  return blocks_.back().get();
}

void MhjBoard::DropLast() {
  if (blocks_.empty()) return;
  // Lift goes first, as the grid would otherwise keep a pointer to a destroyed block.
  Lift(*blocks_.back());
  blocks_.pop_back();
}

MhjBlock* MhjBoard::At(int x, int y, int layer) const {
  return InGrid(x, y, layer) ? grid_[Index(x, y, layer)] : nullptr;
}

void MhjBoard::Lift(const MhjBlock& b) {
  // The cell is cleared just when it still points at this block, so lifting a block twice, or one
  // whose cell another has taken, changes nothing.
  if (InGrid(b.x, b.y, b.layer) && grid_[Index(b.x, b.y, b.layer)] == &b)
    grid_[Index(b.x, b.y, b.layer)] = nullptr;
}

void MhjBoard::Enter(MhjBlock* b) {
  if (b && InGrid(b->x, b->y, b->layer)) grid_[Index(b->x, b->y, b->layer)] = b;
}

bool MhjBoard::Holds(int x, int y, int layer) const {
  const MhjBlock* b = At(x, y, layer);
  return b && b->state == kMhjOnBoard;
}

// A block is two rows tall, so a neighbour entered one row up or down still touches this one: for
// y 6 the rows 5, 6 and 7 are tried.
bool MhjBoard::SideHolds(int x, int y, int layer) const {
  for (int d = -1; d <= 1; ++d) {
    const int row = y + d;
    if (row < 0 || row > kMhjMaxCell) continue;
    if (Holds(x, row, layer)) return true;
  }
  return false;
}

bool MhjBoard::IsBlockedLeft(const MhjBlock& b) const {
  if (b.layer < 0 || b.layer >= kMhjLayers || b.x < 2 || b.x > kMhjMaxCell) return false;
  return SideHolds(b.x - 2, b.y, b.layer);
}

bool MhjBoard::IsBlockedSides(const MhjBlock& b) const {
  return IsBlockedLeft(b) && SideHolds(b.x + 2, b.y, b.layer);
}

bool MhjBoard::IsCovered(const MhjBlock& b) const {
  // The slot layer 100 fails this test and the one in IsBlockedLeft, so a block in the slot always
  // counts as free.
  if (b.layer < 0 || b.layer >= kMhjLayers - 1 || b.layer >= highest) return false;
  // A block at (4, 6) on layer 0 is covered by one at (5, 7) on layer 1, but not by one at (6, 6).
  for (int i = -1; i <= 1; ++i)
    for (int j = -1; j <= 1; ++j) {
      const int x = b.x + i, y = b.y + j;
      if (x < 0 || x > kMhjMaxCell || y < 0 || y > kMhjMaxCell) continue;
      if (Holds(x, y, b.layer + 1)) return true;
    }
  return false;
}

bool MhjSymbolsMatch(int a, int b) { return a == b || (a >= 0 && a <= 3 && b >= 0 && b <= 3); }

int MhjSymbolKindsForLevel(int level) { return level >= 5 ? 20 : 15 + std::max(level, 1); }
