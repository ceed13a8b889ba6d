// Which pairs may be swapped, which swaps count as moves, and what a counted or refused swap does.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <tuple>

#include "match_fixture.h"

namespace mvtest {
namespace {

// One pair to ask about. The setup runs after the plain board is built and gets the fixture for
// placing special kinds and the board for walls, chains and tiles.
struct SwapCase {
  const char* name;
  // Builds the board; the pair tested is (0, 0) with (x2, y2).
  std::function<void(RulesTest&, CM3&)> setup;
  int x2, y2;
  int allowed;
};
// Failures name the case, not its bytes.
void PrintTo(const SwapCase& c, std::ostream* os) { *os << c.name; }

class CanSwapCases : public RulesTest, public ::testing::WithParamInterface<SwapCase> {};

TEST_P(CanSwapCases, AnswersForThePair) {
  const SwapCase& c = GetParam();
  Build({"012", "120", "201"});
  c.setup(*this, board);
  EXPECT_EQ(board.CanSwap(0, 0, c.x2, c.y2), c.allowed);
  // A wall is stored in the left or upper cell of the pair it separates. Asking in reverse order
  // checks that it is found when that cell comes second.
  EXPECT_EQ(board.CanSwap(c.x2, c.y2, 0, 0), c.allowed) << "either order";
}

// The test calls the setup without checking it, so cases that change nothing need a callable that
// does nothing rather than a null one.
auto Nothing = [](RulesTest&, CM3&) {};

// The pair must be side by side with no wall between and both pieces free to move. Whether a line
// results plays no part here. The special kinds add limits of their own: a drop swaps up and down
// but not across, a key across but not up and down, and neither goes onto a cell with a tile.
INSTANTIATE_TEST_SUITE_P(
    Pairs, CanSwapCases,
    ::testing::Values(
        SwapCase{"right_neighbour", Nothing, 1, 0, 1}, SwapCase{"lower_neighbour", Nothing, 0, 1, 1},
        SwapCase{"two_apart", Nothing, 2, 0, 0}, SwapCase{"diagonal", Nothing, 1, 1, 0},
        SwapCase{"itself", Nothing, 0, 0, 0},
        SwapCase{"right_wall_between", [](RulesTest&, CM3& b) { b.Cell(0, 0)->rightWall.present = true; }, 1, 0, 0},
        SwapCase{"bottom_wall_between", [](RulesTest&, CM3& b) { b.Cell(0, 0)->bottomWall.present = true; }, 0, 1,
                 0},
        SwapCase{"wall_elsewhere", [](RulesTest&, CM3& b) { b.Cell(1, 0)->rightWall.present = true; }, 1, 0, 1},
        SwapCase{"empty_cell", [](RulesTest&, CM3& b) { b.Cell(1, 0)->item.reset(); }, 1, 0, 0},
        SwapCase{"no_cell", [](RulesTest&, CM3& b) { b.cells[M3Index(1, 0)].reset(); }, 1, 0, 0},
        SwapCase{"chained", [](RulesTest&, CM3& b) { b.Cell(1, 0)->item->chained = true; }, 1, 0, 0},
        SwapCase{"marked", [](RulesTest&, CM3& b) { b.Cell(1, 0)->item->done = true; }, 1, 0, 0},
        SwapCase{"iced", [](RulesTest&, CM3& b) { b.Cell(1, 0)->ice.present = true; }, 1, 0, 0},
        SwapCase{"blocked", [](RulesTest&, CM3& b) { b.Cell(1, 0)->blocking[2] = true; }, 1, 0, 0},
        SwapCase{"piece_falling_in", [](RulesTest&, CM3& b) { b.Cell(1, 0)->incoming = std::make_unique<KindPiece>(1); },
                 1, 0, 0},
        SwapCase{"stone", [](RulesTest& t, CM3&) { t.PutKind(1, 0, kM3ItemStone); }, 1, 0, 0},
        SwapCase{"drop_across", [](RulesTest& t, CM3&) { t.PutKind(1, 0, kM3ItemKaplja); }, 1, 0, 0},
        SwapCase{"drop_up_and_down", [](RulesTest& t, CM3&) { t.PutKind(0, 1, kM3ItemKaplja); }, 0, 1, 1},
        SwapCase{"drop_onto_a_tile",
                 [](RulesTest& t, CM3& b) {
                   // Up and down is the direction a drop may take, so the tile in the target cell
                   // is what refuses this pair.
                   t.PutKind(0, 1, kM3ItemKaplja);
                   b.Cell(0, 0)->tile.present = true;
                 },
                 0, 1, 0},
        SwapCase{"key_across", [](RulesTest& t, CM3&) { t.PutKind(1, 0, kM3ItemKey); }, 1, 0, 1},
        SwapCase{"key_up_and_down", [](RulesTest& t, CM3&) { t.PutKind(0, 1, kM3ItemKey); }, 0, 1, 0},
        SwapCase{"key_onto_a_tile",
                 [](RulesTest& t, CM3& b) {
                   // Across is allowed for a key, so again the tile in the target cell alone
                   // decides.
                   t.PutKind(1, 0, kM3ItemKey);
                   b.Cell(0, 0)->tile.present = true;
                 },
                 1, 0, 0},
        SwapCase{"bonus", [](RulesTest& t, CM3&) { t.PutKind(1, 0, kM3ItemBonus); }, 1, 0, 1}),
    [](const ::testing::TestParamInfo<SwapCase>& info) { return std::string(info.param.name); });

// A swap of (2, 0) and (2, 1) makes a row of three 1s and a column of three 2s at once.
constexpr const char* kTwoLines[] = {"1120", "3410", "0323", "4021"};

TEST_F(RulesTest, ASwapThatMatchesCommitsCountsAndResolvesBothLines) {
  Build({kTwoLines[0], kTwoLines[1], kTwoLines[2], kTwoLines[3]});
  board.settleTimer = 3;
  board.possibleMoves = 4;
  // The pointers are taken before the move because the pieces trade cells later; they show which
  // piece ended up where.
  CM3Item* a = Piece(2, 0);
  CM3Item* b = Piece(2, 1);
  ASSERT_TRUE(board.SwapMakesMatch(2, 0, 2, 1));
  // The move is counted as soon as it is accepted, before any frame runs. Zeroing the count of
  // possible moves and the settle timer makes the old count void, so the board must be still again
  // before a new one.
  ASSERT_TRUE(board.MakeMove(2, 0, 2, 1));
  EXPECT_TRUE(a->swapping && b->swapping && a->swapValid);
  EXPECT_EQ(board.movesMade, 1);
  EXPECT_EQ(board.possibleMoves, 0);
  EXPECT_EQ(board.settleTimer, 0);
  EXPECT_TRUE(board.hideMoveHintRequested);

  // Long enough for the swap to end and its lines to resolve, while the marked pieces are still in
  // their cells to be counted.
  RunFrames(0.25);
  EXPECT_EQ(Piece(2, 0), b) << "the pieces traded cells";
  EXPECT_EQ(Piece(2, 1), a);
  EXPECT_EQ(board.matchedTriples, 2);
  EXPECT_FALSE(board.lastMove.active[0] || board.lastMove.active[1]) << "both cells of the move were matched";
  EXPECT_TRUE(board.IsPlayerMoved(a));
  EXPECT_TRUE(board.IsPlayerMoved(b));
  int marked = 0;
  for (int x = 0; x < 4; ++x)
    for (int y = 0; y < 4; ++y) {
      const CM3Item* p = Piece(x, y);
      if (p && p->done) ++marked;
    }
  // Row 0 becomes 1110 and column 2 reads 1, 2, 2, 2 from the top. The two lines share no cell, so
  // three and three make six.
  EXPECT_EQ(marked, 6);
}

TEST_F(RulesTest, ASwapThatMatchesNothingGoesBackAndCountsNothing) {
  Build({"012", "120", "201"});
  CM3Item* a = Piece(0, 0);
  CM3Item* b = Piece(1, 0);
  board.possibleMoves = 3;
  ASSERT_FALSE(board.SwapMakesMatch(0, 0, 1, 0));
  // MakeMove reports that the swap started, not that it matched: the pair is allowed, so it
  // returns true. Column 0 becomes 1, 1, 2, one short of a line, and swapValid stays false.
  ASSERT_TRUE(board.MakeMove(0, 0, 1, 0));
  EXPECT_TRUE(a->swapping);
  EXPECT_FALSE(a->swapValid);
  // This run covers the way out and the way back, so it is longer than the 0.25 seconds used for a
  // swap that stays.
  RunFrames(0.4);
  EXPECT_EQ(Piece(0, 0), a);
  EXPECT_EQ(Piece(1, 0), b);
  EXPECT_FALSE(a->swapping || b->swapping);
  EXPECT_DOUBLE_EQ(a->x, CellX(0));
  EXPECT_EQ(board.movesMade, 0);
  EXPECT_EQ(board.possibleMoves, 3);
  EXPECT_FALSE(board.lastMove.active[0]);
  EXPECT_FALSE(board.hideMoveHintRequested);
}

TEST_F(RulesTest, ABonusAlwaysMakesAMove) {
  Build({"012", "120", "201"});
  // The same pair on the same board makes no match with ordinary pieces; the bonus alone turns it
  // into a move, whichever side it is on.
  PutKind(1, 0, kM3ItemBonus);
  EXPECT_TRUE(board.SwapMakesMatch(0, 0, 1, 0));
  EXPECT_TRUE(board.SwapMakesMatch(1, 0, 0, 0));
}

TEST_F(RulesTest, MakeMoveRefusesPairsThePlayerCouldNotSwap) {
  Build({"0120", "1201", "2012"});
  PutKind(3, 2, kM3ItemStone);
  // In order: two apart, diagonal, a stone as partner, a cell with itself, and a column outside
  // the grid, which has to be refused before it is used to find a cell.
  for (auto [x1, y1, x2, y2] :
       {std::tuple{0, 0, 2, 0}, {0, 0, 1, 1}, {2, 2, 3, 2}, {0, 0, 0, 0}, {-1, 0, 0, 0}}) {
    EXPECT_FALSE(board.MakeMove(x1, y1, x2, y2)) << x1 << "," << y1 << " " << x2 << "," << y2;
  }
  // Every cell is checked, not just the named pairs, so a refused move that set a neighbour
  // swapping would show.
  for (const auto& cell : board.cells) {
    if (cell && cell->item) {
      EXPECT_FALSE(cell->item->swapping);
    }
  }
  EXPECT_EQ(board.movesMade, 0);
}

}  // namespace
}  // namespace mvtest
