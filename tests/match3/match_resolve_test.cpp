// What a resolved line does to its cells: pieces marked for removal, chains broken, goal tiles
// cleared by the colours that remove them, ice hit, and the player's swap recognised.
#include <gtest/gtest.h>

#include "match_fixture.h"

namespace mvtest {
namespace {

TEST_F(RulesTest, AChainedPieceInALineLosesItsChainAndStays) {
  Build({"1112", "2323"});
  // The chain sits on the middle piece of the row of three, and the line still counts as one
  // triple. The chain takes the removal in place of its piece, while the pieces at columns 0 and 2
  // are marked done.
  Piece(1, 0)->chained = true;
  board.ResolveMatches();
  EXPECT_FALSE(Piece(1, 0)->chained);
  EXPECT_FALSE(Piece(1, 0)->done);
  EXPECT_TRUE(Piece(0, 0)->done);
  EXPECT_TRUE(Piece(2, 0)->done);
  EXPECT_FALSE(Piece(3, 0)->done);
  EXPECT_EQ(board.smallEffects.size(), 1u) << "the chain breaks into fragments";
  EXPECT_EQ(board.matchedTriples, 1);
  for (int x = 0; x < 3; ++x) EXPECT_EQ(board.Cell(x, 0)->matchFlash.state, 1);
}

TEST_F(RulesTest, ALineClearsTheTilesItsColourRemoves) {
  Build({"1112", "2323"});
  // Type 1 now removes colour 3, so of the two tiles under the same line the one at (0, 0) goes
  // and the one of colour 2 at (1, 0) stays.
  board.itemTypes[1].remove_tile[0] = 3;
  board.Cell(0, 0)->tile.present = true;
  board.Cell(0, 0)->tile.colour = 3;
  board.Cell(1, 0)->tile.present = true;
  board.Cell(1, 0)->tile.colour = 2;  // a colour this type leaves
  board.Cell(2, 0)->ice.present = true;
  board.ResolveMatches();
  EXPECT_FALSE(board.Cell(0, 0)->tile.present);
  EXPECT_NE(board.Cell(0, 0)->tile.clearEffect, nullptr);
  EXPECT_TRUE(board.Cell(1, 0)->tile.present);
  EXPECT_EQ(board.boardEffects.size(), 1u) << "the cleared tile flies to its counter";
  EXPECT_TRUE(board.Cell(2, 0)->ice.hit);
}

TEST_F(RulesTest, OnlyTheCellsOfTheLastMoveMarkThePlayersPieces) {
  Build({"1112", "2323"});
  // The lists are the active flags, the columns and the rows: this move joined (2, 0) and (3, 0).
  // Column 2 ends the line of 1s and column 3 holds a 2, which leaves one half of the move
  // unmatched.
  board.lastMove = {{true, true}, {2, 3}, {0, 0}};
  board.ResolveMatches();
  EXPECT_TRUE(board.IsPlayerMoved(Piece(2, 0)));
  EXPECT_FALSE(board.IsPlayerMoved(Piece(0, 0)));
  EXPECT_FALSE(board.lastMove.active[0]) << "consumed by the match";
  EXPECT_TRUE(board.lastMove.active[1]) << "its cell was not in a line";
}

TEST_F(RulesTest, NoLineChangesNothing) {
  Build({"0120", "1201"});
  board.ResolveMatches();
  for (const auto& cell : board.cells) {
    if (!cell) continue;
    EXPECT_FALSE(cell->item->done);
    EXPECT_EQ(cell->matchFlash.state, 0);
  }
  EXPECT_EQ(board.matchedTriples, 0);
}

}  // namespace
}  // namespace mvtest
