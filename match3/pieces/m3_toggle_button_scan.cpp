// Which matches press a toggle button: those in the free neighbour cells that hold no stone, coin, leaf
// or box, while the button's own cell is free itself.
#include "match3/m3.h"
#include "match3/pieces/m3_toggle_button_item.h"

namespace {

// No fog, ice, beetle or lock: the cell takes part in the board's scans.
bool Free(const CM3Cell& c) { return !c.fog && !c.ice.present && !c.zhuk && !c.lock.locked; }

// Pieces whose matched cell does not press a button.
bool Presses(const CM3Cell& c) {
  switch (c.GetItemKind()) {
    case kM3ItemStone:
    case kM3ItemCoin:
    case kM3ItemLeaf:
    case kM3ItemBox:
      return false;
    default:
      return true;
  }
}

}  // namespace

std::array<const CM3Cell*, 4> M3ToggleNeighbours(const CM3& board, int x, int y) {
  const CM3Cell* cell = board.Cell(x, y);
  std::array<const CM3Cell*, 4> n = {board.Cell(x, y + 1), board.Cell(x, y - 1), board.Cell(x + 1, y),
                                     board.Cell(x - 1, y)};
  if (!cell) return {};
  const bool wall[4] = {cell->HasBottomWall(), n[1] && n[1]->HasBottomWall(), cell->HasRightWall(),
                        n[3] && n[3]->HasRightWall()};
  for (int i = 0; i < 4; ++i)
    if (n[i] && (wall[i] || !Free(*n[i]))) n[i] = nullptr;
  return n;
}

void ToggleButtonBoardScan(CM3& board, const unsigned char* mask) {
  if (!mask) return;
  for (int x = 0; x < kM3Columns; ++x) {
    for (int y = 0; y < kM3Rows; ++y) {
      CM3Cell* cell = board.Cell(x, y);
      if (!cell || cell->GetItemKind() != kM3ItemToggleButton || !Free(*cell)) continue;
      auto& button = static_cast<CM3ToggleButtonItem&>(*cell->item);
      if (button.done || button.invisible) continue;
      for (const CM3Cell* n : M3ToggleNeighbours(board, x, y))
        if (n && mask[M3Index(n->x, n->y)] && Presses(*n)) button.pressPending = true;
    }
  }
}
