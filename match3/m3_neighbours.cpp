/*
 * Resolves a cell's side to the neighbour reachable there, or null, and builds the mask test on
 * that lookup; the two remaining predicates judge one cell by its own state alone.
 */
#include "match3/m3_neighbours.h"

#include "match3/m3.h"

CM3Cell* M3Neighbour(const CM3& board, const CM3Cell& cell, M3Side side) {
  // A cell owns its right and bottom walls: the wall to the left or above is the neighbour's.
  switch (side) {
    case kM3SideLeft: {
      CM3Cell* n = board.Cell(cell.x - 1, cell.y);
      // An absent neighbour has no wall to ask about, so the null test comes first.
      return n && !n->HasRightWall() ? n : nullptr;
    }
    case kM3SideUp: {
      CM3Cell* n = board.Cell(cell.x, cell.y - 1);
      return n && !n->HasBottomWall() ? n : nullptr;
    }
    case kM3SideDown:
      return cell.HasBottomWall() ? nullptr : board.Cell(cell.x, cell.y + 1);
    case kM3SideRight:
      return cell.HasRightWall() ? nullptr : board.Cell(cell.x + 1, cell.y);
  }
  return nullptr;
}

bool M3HasMaskedNeighbour(const CM3& board, const CM3Cell& cell, const unsigned char* mask) {
  bool found = false;
  // The walk cannot stop early; once found is set, the remaining neighbours skip the mask read.
  M3ForEachNeighbour(board, cell,
                     [&](const CM3Cell& n, M3Side) { found = found || mask[M3Index(n.x, n.y)]; });
  return found;
}

bool M3ReactionReaches(const CM3Cell& cell) {
  return !cell.fog.blocking && !cell.ice.present && !cell.zhuk.present && !cell.lock.locked;
}

bool M3PressesButton(const CM3Cell& c) {
  // A new piece kind presses buttons unless it is listed here.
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
