#pragma once
// A started board without files: cells put into the grid by hand, 64-pixel cells from the origin
// (100, 50), and item types with 128 x 128 pictures (double size, as the game's pieces are).
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "item_engine.h"
#include "match3/m3.h"
#include "match3/pieces/m3_standart_item.h"

namespace mvtest {

class ItemBoardTest : public ::testing::Test {
 protected:
  void SetUp() override {
    board.Start(nullptr);
    ASSERT_EQ(CM3::Current(), &board);
    board.cellW = board.cellH = 64;
    board.cellOriginX = 100;
    board.cellOriginY = 50;
    board.levelStart.running = false;
  }

  CM3Cell& AddCell(int x, int y) {
    auto& slot = board.cells[M3Index(x, y)];
    slot = std::make_unique<CM3Cell>();
    slot->x = x;
    slot->y = y;
    board.CellToScreen(x, y, &slot->screenX, &slot->screenY);
    return *slot;
  }
  // A standard piece resting in cell (x, y), made there if needed.
  CM3StandartItem* Put(int x, int y, int colour) {
    CM3Cell* cell = board.Cell(x, y);
    if (!cell) cell = &AddCell(x, y);
    auto piece = std::make_unique<CM3StandartItem>(colour);
    piece->fromX = piece->toX = x;
    piece->fromY = piece->toY = y;
    board.CellToScreen(x, y, &piece->x, &piece->y);
    CM3StandartItem* raw = piece.get();
    cell->item = std::move(piece);
    return raw;
  }
  void SetTypes(std::initializer_list<double> chances) {
    board.itemTypeCount = 0;
    for (double c : chances) {
      CM3ItemType& t = board.itemTypes[board.itemTypeCount++];
      t.chance = c;
      pictures.push_back(engine.MakePicture(128, 128));
      t.picture = pictures.back().get();
    }
  }
  // Runs `seconds` in steps of dt.
  static void Run(CM3Item& item, double seconds, double dt = 1.0 / 120) {
    for (double t = 0; t < seconds - 1e-9; t += dt) item.Update(dt);
  }
  double CellX(int x) const { return 100.0 + 64 * x; }
  double CellY(int y) const { return 50.0 + 64 * y; }

  ItemEngine engine;  // first in, last out: the board's destructor still draws on it
  std::vector<std::unique_ptr<CTextureInfo>> pictures;
  CM3 board;
};

}  // namespace mvtest
