#pragma once
// The tile-pairs board: the blocks in layout order, the grid that finds a block by cell and layer, the
// bounds of the layout, and the rules that make a block free. Neighbours count only while they are on
// the board (state 1): the deal's set-aside block and the side slot's block never block another.
#include <memory>
#include <vector>

#include "minigames/tiles/mhj_block.h"

class MhjBoard {
 public:
  MhjBoard();

  // No blocks, an empty grid and the bounds at their starting values.
  void Clear();
  // A new block (state 0) at the cell, entered in the grid and the list, with the bounds widened; null
  // when the cell lies outside 0..38 x 0..38 x 0..7 or is taken. A fixed symbol outside 0..19 is none.
  MhjBlock* Add(int x, int y, int layer, int fixedSymbol);
  // Drops the last block of the list (the deal pairs blocks; an odd one out has no partner).
  void DropLast();

  // The block entered at a cell, or null (also outside the grid).
  MhjBlock* At(int x, int y, int layer) const;
  // Takes a block out of its cell, and enters it again.
  void Lift(const MhjBlock& b);
  void Enter(MhjBlock* b);

  bool IsBlockedSides(const MhjBlock& b) const;
  bool IsBlockedLeft(const MhjBlock& b) const;
  bool IsCovered(const MhjBlock& b) const;
  bool IsBlocked(const MhjBlock& b) const { return IsBlockedSides(b) || IsCovered(b); }

  int Count() const { return static_cast<int>(blocks_.size()); }
  MhjBlock& Block(int i) const { return *blocks_[static_cast<size_t>(i)]; }

  // The layout's bounds: cells, the highest layer (at least 1), and the pictures' extent.
  int minX = 0, maxX = 0, minY = 0, maxY = 0, highest = 1;
  double minSX = 0, maxSX = 0, minSY = 0, maxSY = 0;
  int offsetX = 0, offsetY = 0;  // added to every block's place on screen

  // A block's picture: 39 pixels a cell, each layer 10 pixels right and up; it spans 80 pixels.
  static constexpr double kCellPixels = 39, kLayerShift = 10, kPictureSpan = 80;

 private:
  // Whether a cell holds a block on the board; columns beyond the grid count as empty.
  bool Holds(int x, int y, int layer) const;
  bool SideHolds(int x, int y, int layer) const;

  std::vector<std::unique_ptr<MhjBlock>> blocks_;
  std::vector<MhjBlock*> grid_;
};

// Symbols 0 to 3 all match one another; any other symbol matches only itself.
bool MhjSymbolsMatch(int a, int b);
// 16, 17, 18 and 19 symbol kinds for levels 1 to 4, 20 from level 5 on.
int MhjSymbolKindsForLevel(int level);
