// Counting the moves left on boards drawn as text, the cells a dice may go to, and when a still board
// is counted.
#include <gtest/gtest.h>

#include <functional>
#include <random>
#include <string>

#include "match_fixture.h"

namespace mvtest {
namespace {

// Unlike the swap cases, the setup may be null here; the test checks it before calling.
struct CountCase {
  const char* name;
  std::vector<const char*> board;
  std::function<void(RulesTest&, CM3&)> setup;
  int moves;
};
// Failures name the case, not its bytes.
void PrintTo(const CountCase& c, std::ostream* os) { *os << c.name; }

class PossibleMoves : public RulesTest, public ::testing::WithParamInterface<CountCase> {};

TEST_P(PossibleMoves, CountsTheSwapsThatMakeALine) {
  const CountCase& c = GetParam();
  Build(c.board);
  if (c.setup) c.setup(*this, board);
  EXPECT_EQ(board.CountPossibleMoves(), c.moves);
  // The yes-or-no answer is a separate call, so each board also checks that it agrees with the
  // full count.
  EXPECT_EQ(board.HasPossibleMove(), c.moves != 0);
}

// A swap counts once however many lines it makes. In 1121 over 2212, each row has one swap at its
// right end, and trading the two pieces of column 2 completes both rows at once, which gives
// three. A wall can cost a move in two ways: between the swapped pieces it forbids the swap, and
// inside the resulting line it breaks the line. A bonus counts as one move although it has four
// neighbours.
INSTANTIATE_TEST_SUITE_P(
    Boards, PossibleMoves,
    ::testing::Values(
        CountCase{"none", {"0120", "1201", "2012"}, nullptr, 0},
        CountCase{"no_cycle_of_five", {"01234", "23401", "40123", "12340"}, nullptr, 0},
        CountCase{"right_end", {"1121"}, nullptr, 1}, CountCase{"left_end", {"1211"}, nullptr, 1},
        CountCase{"from_below", {"112", "..1"}, nullptr, 1},
        CountCase{"three_ways", {"1121", "2212"}, nullptr, 3},
        CountCase{"five_ways", {"11211", "22122"}, nullptr, 5},
        CountCase{
            "walled_off", {"1121"}, [](RulesTest&, CM3& b) { b.Cell(2, 0)->rightWall.present = true; }, 0},
        CountCase{"floored_off",
                  {"112", "..1"},
                  [](RulesTest&, CM3& b) { b.Cell(2, 0)->bottomWall.present = true; },
                  0},
        CountCase{
            "chained_piece", {"1121"}, [](RulesTest&, CM3& b) { b.Cell(3, 0)->item->chained = true; }, 0},
        CountCase{"line_across_a_wall",
                  {"1121"},
                  [](RulesTest&, CM3& b) { b.Cell(0, 0)->rightWall.present = true; },
                  0},
        CountCase{"only_a_bonus",
                  {"0120", "1201", "2012"},
                  [](RulesTest& t, CM3&) { t.PutKind(1, 1, kM3ItemBonus); },
                  1},
        CountCase{"a_waiting_dice", {"123"}, [](RulesTest&, CM3& b) { b.Cell(1, 0)->pendingBonus = 5; }, 1},
        CountCase{
            "a_waiting_other_bonus", {"123"}, [](RulesTest&, CM3& b) { b.Cell(1, 0)->pendingBonus = 1; }, 0}),
    [](const ::testing::TestParamInfo<CountCase>& info) { return std::string(info.param.name); });

// The count as the rule states it: every allowed swap tried on a copy with the whole-board finder.
int CountBySearch(CM3& board) {
  // The swaps are tried on a copied grid of pointers and undone after each try, so the pieces on
  // the board stay where they are.
  CM3Item* grid[kM3CellCount];
  board.CopyItemGrid(grid);
  int count = 0;
  auto tryPair = [&](int x1, int y1, int x2, int y2) {
    if (!board.CanSwap(x1, y1, x2, y2)) return;
    std::swap(grid[M3Index(x1, y1)], grid[M3Index(x2, y2)]);
    // The finder looks at the whole board, so a line that is already there makes every allowed
    // swap that leaves it intact count as a move. The faster count has to agree on such boards
    // too.
    if (board.FindMatches(grid, nullptr) != 0) ++count;
    std::swap(grid[M3Index(x1, y1)], grid[M3Index(x2, y2)]);
  };
  for (int x = 0; x < kM3Columns; ++x)
    for (int y = 0; y < kM3Rows; ++y) {
      // Pairing each cell with its right and lower neighbour visits every adjacent pair once;
      // trying all four sides would count each move twice.
      if (x + 1 < kM3Columns) tryPair(x, y, x + 1, y);
      if (y + 1 < kM3Rows) tryPair(x, y, x, y + 1);
    }
  return count;
}

TEST_F(RulesTest, TheCountAgreesWithTryingEverySwapOnTheWholeBoard) {
  // Boards with lines, walls, holes, arrows, chains and pieces about to land.
  std::mt19937 rng(5);
  auto chance = [&](int percent) { return std::uniform_int_distribution<int>(0, 99)(rng) < percent; };
  for (int round = 0; round < 60; ++round) {
    // Cells skipped in this round would otherwise keep their piece and walls from the round
    // before.
    for (auto& cell : board.cells) cell.reset();
    // The type table outlives a round, so the arrow flag is written each time, to false as well as
    // true. Type 2 is in play in every round because at least three colours are used.
    board.itemTypes[2].arrow = round % 3 == 0;
    const int colours = 3 + round % 3;
    for (int x = 0; x < 9; ++x)
      for (int y = 0; y < 7; ++y) {
        if (chance(5)) continue;  // no cell
        CM3Cell& cell = AddCell(x, y);
        cell.rightWall.present = chance(8);
        cell.bottomWall.present = chance(8);
        // Such a cell has a piece on its way in and none lying in it, which is the case where a
        // landing piece can hold back matches.
        if (chance(8)) {
          auto in = std::make_unique<CM3StandartItem>(0);
          in->falling = true;
          cell.incoming = std::move(in);
          continue;
        }
        Put(x, y, std::uniform_int_distribution<int>(0, colours - 1)(rng))->chained = chance(5);
      }
    EXPECT_EQ(board.CountPossibleMoves(), CountBySearch(board)) << "round " << round;
  }
}

// Column 20 has no right neighbour, so a scan that stops one column early would miss it. The
// ordinary pieces hold no three of a kind and cannot make a line: the bonus at (20, 1) gives one
// move and the dice waiting at (20, 0) the other.
TEST_F(RulesTest, BonusesAndWaitingDiceInTheLastColumnCount) {
  Put(18, 0, 0);
  Put(19, 0, 1);
  Put(20, 0, 2);
  Put(18, 1, 1);
  Put(19, 1, 2);
  PutKind(20, 1, kM3ItemBonus);
  board.Cell(20, 0)->pendingBonus = 5;
  EXPECT_EQ(board.CountPossibleMoves(), 2);
}

TEST_F(RulesTest, ADiceGoesToACellOfTheLastMoveFirst) {
  Build({"0120", "1201", "2012"});
  // The two cells of the move are (2, 1) and (3, 1). Their active flags are false, as after a
  // match has consumed them, but the coordinates are still used.
  board.lastMove = {{false, false}, {2, 3}, {1, 1}};
  int x = -1, y = -1;
  ASSERT_TRUE(board.FindDicePlace(&x, &y));
  EXPECT_EQ(x, 2);
  EXPECT_EQ(y, 1);

  // Each step rules out one more cell of the move, so the search goes from (2, 1) to (3, 1) and
  // then to the rest of the board.
  board.Cell(2, 1)->attr.DisableBonus = 1;
  ASSERT_TRUE(board.FindDicePlace(&x, &y));
  EXPECT_EQ(x, 3);

  board.Cell(3, 1)->item->chained = true;  // not selectable
  ASSERT_TRUE(board.FindDicePlace(&x, &y));
  EXPECT_EQ(x, 0) << "the first candidate, column by column";
  EXPECT_EQ(y, 0);
}

TEST_F(RulesTest, OneDiceAtATime) {
  Build({"0120", "1201"});
  EXPECT_TRUE(board.IsBonusCandidate(0, 0, 5));
  // A dice waiting in one cell blocks another one anywhere on the board, not just in that cell.
  board.Cell(3, 1)->pendingBonus = 5;  // waiting for its cell to empty
  EXPECT_FALSE(board.IsBonusCandidate(0, 0, 5));
  int x, y;
  EXPECT_FALSE(board.FindDicePlace(&x, &y));
  EXPECT_TRUE(board.IsBonusCandidate(0, 0, 1)) << "other bonuses may still come";
  PutKind(1, 0, kM3ItemBonus);
  EXPECT_FALSE(board.IsBonusCandidate(1, 0, 1)) << "only on a standard piece";
}

TEST_F(RulesTest, AStillBoardIsCountedWhenItsLastCountWasLow) {
  Build({"11211", "22122"});
  board.possibleMoves = 0;
  // The step is added to the timer: 2.41 seconds are too short and 2.61 are enough, so the limit
  // lies between them.
  board.settleTimer = 2.4;
  board.IdleHint(0.01);
  EXPECT_EQ(board.possibleMoves, 0) << "not still long enough";
  board.settleTimer = 2.6;
  board.IdleHint(0.01);
  EXPECT_EQ(board.possibleMoves, 5);

  // Rebuilding the board does not touch the stored count, which stands in for a board that changed
  // without a move.
  Build({"1121"});  // one move left, but the count of 5 stands until the next move
  board.IdleHint(0.01);
  EXPECT_EQ(board.possibleMoves, 5);
  board.matchingSuspended = true;
  board.possibleMoves = 0;
  board.IdleHint(0.01);
  EXPECT_EQ(board.possibleMoves, 0) << "nothing is counted once the level is decided";
  EXPECT_EQ(board.reshuffles, 0);
}

TEST_F(RulesTest, OneMoveLeftAfterAMovePlacesADice) {
  Build({"1121"});
  // These are the two cells whose swap would give 1112, the single move on this board. The test
  // accepts the dice in any cell and checks that exactly one was placed.
  board.movesMade = 1;
  board.lastMove = {{false, false}, {2, 3}, {0, 0}};
  board.settleTimer = 3;
  board.IdleHint(0.01);
  EXPECT_EQ(board.possibleMoves, 1);
  EXPECT_EQ(board.reshuffles, 0);
  int dice = 0;
  for (int x = 0; x < 4; ++x)
    if (board.Cell(x, 0)->pendingBonus == 5) {
      ++dice;
      EXPECT_TRUE(Piece(x, 0)->done) << "the piece makes way for the dice";
    }
  EXPECT_EQ(dice, 1);
}

}  // namespace
}  // namespace mvtest
