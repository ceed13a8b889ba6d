// Gravity and refill, one step a frame: a piece that has landed settles into its cell; an empty cell
// takes the piece straight above it, else one sliding in from the upper left, else from the upper
// right; cells that nothing can ever fall into get new pieces from above the board. A piece moves one
// cell a step; the next step starts once it has landed and the cell below is free.
#include <memory>
#include <utility>

#include "match3/m3.h"
#include "match3/pieces/m3_piece_kinds.h"
#include "match3/pieces/m3_standart_item.h"

namespace {

bool RightWall(const CM3Cell* c) { return c && c->HasRightWall(); }
bool BottomWall(const CM3Cell* c) { return c && c->HasBottomWall(); }

bool AnyBlocking(const CM3Cell& c) {
  for (bool b : c.blocking)
    if (b) return true;
  return false;
}

// Pieces that never leave their cell by falling.
bool NeverFalls(const CM3Item& item) {
  switch (item.kind) {
    case kM3ItemBonus:
    case kM3ItemStump:
    case kM3ItemToggleButton:
    case kM3ItemCannon:
    case kM3ItemCoin:
    case kM3ItemFireSource:
    case kM3ItemKey:
    case kM3ItemBombBombButton:
    case kM3ItemLeaf:
    case kM3ItemTrunk:
    case kM3ItemBottle:
    case kM3ItemBombButton:
      return true;
    case kM3ItemStone:
      return M3AskPiece(&item, kM3AskStoneType) == 1;
    default:
      return false;
  }
}

// A standard piece that is chained or marked by a bonus effect stays.
bool StandardHeld(const CM3Item& item) {
  return item.kind == kM3ItemStandart &&
         (item.chained || static_cast<const CM3StandartItem&>(item).blinkActive);
}

// A drop falls only straight and never onto a tile; a box falls only straight.
bool DirectionRefused(const CM3& board, const CM3Item& item, int x, int y, int dir) {
  if (item.kind == kM3ItemKaplja) {
    if (dir != 0) return true;
    const CM3Cell* below = board.Cell(x, y + 1);
    return below && below->tile.present;
  }
  return item.kind == kM3ItemBox && dir != 0;
}

void StartFallStep(CM3Item& piece, int toX, int toY, bool fromAbove) {
  piece.toX = toX;
  piece.toY = toY;
  piece.falling = true;
  piece.fallProgress = 0;
  piece.landed = false;
  piece.fromAbove = fromAbove;
}

}  // namespace

bool CM3::CanSpawnAt(int x, int y) const {
  const CM3Cell* cell = Cell(x, y);
  if (!cell) return false;
  if (y == 0) return true;
  if (const CM3Cell* above = Cell(x, y - 1)) return above->HasBottomWall();
  // Nothing above: a slide from the upper right may come instead.
  const CM3Cell* upperRight = Cell(x + 1, y - 1);
  if (upperRight && !upperRight->HasBottomWall() && !cell->HasRightWall()) return false;
  if (x == 0) return true;
  const CM3Cell* upperLeft = Cell(x - 1, y - 1);
  if (!upperLeft || upperLeft->HasBottomWall()) return true;
  const CM3Cell* left = Cell(x - 1, y);
  return left && left->HasRightWall();
}

bool CM3::CanFall(int x, int y, int dir) const {
  const CM3Cell* cell = Cell(x, y);
  const CM3Item* item = cell ? cell->item.get() : nullptr;
  if (!item || item->swapping || item->done || item->spawnEffectActive) return false;
  if (cell->pendingBonus != 0 || cell->respawn || cell->HasBottomWall()) return false;
  if (NeverFalls(*item) || StandardHeld(*item)) return false;
  return !DirectionRefused(*this, *item, x, y, dir);
}

bool CM3::StraightFallPending(int x, int y, int dir) const {
  const CM3Cell* cell = Cell(x, y);
  if (!cell || cell->HasBottomWall()) return false;
  // A piece that stays in (x, y) stops whatever comes down the column, so a slide into the cell below
  // need not wait for it. This holds for every piece that never falls, leaves and toggle buttons
  // included: a hole under them would otherwise stay open for as long as the column above is busy.
  if (const CM3Item* item = cell->item.get()) {
    if (NeverFalls(*item) || StandardHeld(*item) || DirectionRefused(*this, *item, x, y, dir)) return false;
  }
  for (int r = y; r >= 1; --r) {
    const CM3Cell* c = Cell(x, r);
    if (!c) continue;
    if (r != y && c->HasBottomWall()) return false;
    if (c->incoming) return true;
  }
  return false;
}

void CM3::ApplyGravity() {
  for (int pass = 0; pass < 3; ++pass) {
    for (int y = 0; y < kM3Rows; ++y) {
      for (int x = 0; x < kM3Columns; ++x) {
        CM3Cell* cell = Cell(x, y);
        if (!cell || cell->item || cell->refillDelay > 0 || cell->blast.active || AnyBlocking(*cell))
          continue;

        if (CM3Item* in = cell->incoming.get()) {
          if (!in->landed) continue;
          in->falling = false;
          in->fromX = in->toX = x;
          in->fromY = in->toY = y;
          in->bouncing = true;
          cell->item = std::move(cell->incoming);
          continue;
        }

        if (CanSpawnAt(x, y)) {
          const int colour = PickRandomItemType(x);
          if (colour < 0) continue;  // a level without colours refills nothing
          auto piece = CM3StandartItem::Create(colour, nullptr, false);
          piece->fromX = x;
          piece->fromY = y - 1;
          CellToScreen(x, y - 1, &piece->x, &piece->y);
          StartFallStep(*piece, x, y, true);
          cell->incoming = std::move(piece);
          continue;
        }

        int sx = x, sy = y - 1;
        bool found = false;
        if (pass == 0) {
          found = CanFall(x, y - 1, 0);
        } else if (!CanFall(x, y - 1, 0) && !StraightFallPending(x, y - 1, 0)) {
          const CM3Cell* up = Cell(x, y - 1);
          if (pass == 1) {
            const CM3Cell* upperLeft = Cell(x - 1, y - 1);
            found = CanFall(x - 1, y - 1, -1) && !BottomWall(upperLeft) && !RightWall(upperLeft) &&
                    !RightWall(Cell(x - 1, y)) && !BottomWall(up);
            sx = x - 1;
          } else {
            found = CanFall(x + 1, y - 1, 1) && !BottomWall(Cell(x + 1, y - 1)) && !BottomWall(up) &&
                    !RightWall(up) && !RightWall(cell);
            sx = x + 1;
          }
        }
        if (!found) continue;
        CM3Cell* source = Cell(sx, sy);
        std::unique_ptr<CM3Item> piece = std::move(source->item);
        StartFallStep(*piece, x, y, false);
        cell->incoming = std::move(piece);
      }
    }
  }
}
