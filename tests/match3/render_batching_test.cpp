// The board reaches the engine in runs of one picture: the number of draw calls does not grow with
// the number of cells.
#include <functional>

#include "render_fixture.h"

namespace mvtest {
namespace {

using RenderBatchingTest = RenderBoardTest;

// A square board of n x n cells: pieces of four colours in diagonal stripes, goal tiles of two colours
// on every third cell, a plain wall below every fourth.
void Fill(CM3& board, int n, const std::function<void(int, int)>& put) {
  for (int x = 0; x < n; ++x)
    for (int y = 0; y < n; ++y) {
      put(x, y);
      CM3Cell* cell = board.Cell(x, y);
      if ((x + 2 * y) % 3 == 0) {
        cell->tile.present = true;
        cell->tile.colour = 1 + (x % 2);
      }
      if ((x + y) % 4 == 0 && y + 1 < n) cell->bottomWall = {true, kM3WallPlain, 0};
    }
}

TEST_F(RenderBatchingTest, DrawCallsStayTheSameFromASmallToAFullBoard) {
  NamePictures();
  NamedTypes(4);
  int batches[2] = {0, 0};
  size_t quads[2] = {0, 0};
  const int sizes[2] = {3, 10};
  for (int i = 0; i < 2; ++i) {
    for (auto& cell : board.cells) cell.reset();
    Fill(board, sizes[i], [&](int x, int y) { Put(x, y, (x + y) % 4); });
    engine.quads.clear();
    board.RenderBoard();
    batches[i] = Batches();
    quads[i] = engine.quads.size();
  }
  EXPECT_GT(quads[1], 8 * quads[0]);
  EXPECT_EQ(batches[1], batches[0]);
  // Overlay, back, two tile sets, two goal tiles, the outline's straight and corner pieces, four
  // colours of pieces, the wall's shadow and the wall.
  EXPECT_LE(batches[1], 14);
}

}  // namespace
}  // namespace mvtest
