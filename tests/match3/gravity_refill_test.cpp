// Falling, sliding and refilling: where new pieces appear, which pieces fall and how, and cascades
// that run until the board is still with no hole left.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <ostream>
#include <string>

#include "match_fixture.h"

namespace mvtest {
namespace {

// One board and the answer expected for one of its cells. In the rows a blank is a place with no
// cell at all and a dot is a cell without a piece; x counts from the left and y from the top.
struct SpawnCase {
  const char* name;
  std::vector<const char*> board;
  // Runs on the finished board; nullptr when the case needs no walls.
  std::function<void(CM3&)> walls;
  int x, y;
  bool spawns;
};
// Failures name the case, not its bytes.
void PrintTo(const SpawnCase& c, std::ostream* os) { *os << c.name; }

class SpawnCells : public RulesTest, public ::testing::WithParamInterface<SpawnCase> {};

// Asks the rule directly, without letting gravity run, so each case rests on cells and walls
// alone.
TEST_P(SpawnCells, NewPiecesAppearOnlyWhereNothingCanFallIn) {
  const SpawnCase& c = GetParam();
  Build(c.board);
  // Calling an empty std::function throws, so the cases without walls must be skipped here.
  if (c.walls) c.walls(board);
  EXPECT_EQ(board.CanSpawnAt(c.x, c.y), c.spawns);
}

// With no cell straight above, the two upper neighbours decide. For (1, 1) under a hole, an open
// (0, 0) means a piece can slide in and nothing spawns; a wall on the left side of (1, 1) or a
// floor under (0, 0) closes that way, and the cell must make its own pieces. The names become
// parts of test names, so they must be unique and hold only letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(
    Cells, SpawnCells,
    ::testing::Values(
        SpawnCase{"top_row", {"..", ".."}, nullptr, 1, 0, true},
        SpawnCase{"under_a_cell", {"..", ".."}, nullptr, 1, 1, false},
        SpawnCase{"under_a_bottom_wall",
                  {"..", ".."},
                  [](CM3& b) { b.Cell(1, 0)->bottomWall.present = true; },
                  1,
                  1,
                  true},
        SpawnCase{"hole_above_left_edge", {" .", ".."}, nullptr, 0, 1, false},  // slides in from (1, 0)
        SpawnCase{"hole_above_walled_from_the_right",
                  {" .", ".."},
                  [](CM3& b) { b.Cell(0, 1)->rightWall.present = true; },
                  0,
                  1,
                  true},
        SpawnCase{"hole_above_nothing_around", {"  ", ". "}, nullptr, 0, 1, true},
        SpawnCase{"hole_above_upper_left_open", {". ", ".."}, nullptr, 1, 1, false},
        SpawnCase{"hole_above_upper_left_open_left_wall",
                  {". ", ".."},
                  [](CM3& b) { b.Cell(0, 1)->rightWall.present = true; },
                  1,
                  1,
                  true},
        SpawnCase{"hole_above_upper_left_floored",
                  {". ", ".."},
                  [](CM3& b) { b.Cell(0, 0)->bottomWall.present = true; },
                  1,
                  1,
                  true}),
    [](const ::testing::TestParamInfo<SpawnCase>& info) { return std::string(info.param.name); });

struct FallCase {
  const char* name;
  // Takes the fixture as well as the board because PutKind, which replaces the piece, belongs to
  // the fixture.
  std::function<void(RulesTest&, CM3&)> setup;  // the piece tested rests in (1, 0)
  // The answers expected from CanFall; diagonal stands for both sides, so a case cannot expect
  // them to differ.
  bool straight, diagonal;
};
// Failures name the case, not its bytes.
void PrintTo(const FallCase& c, std::ostream* os) { *os << c.name; }

class Falls : public RulesTest, public ::testing::WithParamInterface<FallCase> {};

// The last argument of CanFall is the column step: 0 is straight down, -1 down to the left, 1 down
// to the right. The row below is empty and open, so a refusal comes from what the setup changed.
// The setup runs after Put because it alters or replaces that piece.
TEST_P(Falls, WhichPiecesLeaveTheirCellAndHow) {
  const FallCase& c = GetParam();
  Build({"...", "..."});
  Put(1, 0, 0);
  c.setup(*this, board);
  EXPECT_EQ(board.CanFall(1, 0, 0), c.straight);
  EXPECT_EQ(board.CanFall(1, 0, -1), c.diagonal);
  EXPECT_EQ(board.CanFall(1, 0, 1), c.diagonal);
}

INSTANTIATE_TEST_SUITE_P(
    Pieces, Falls,
    ::testing::Values(
        FallCase{"standard", [](RulesTest&, CM3&) {}, true, true},
        FallCase{"chained", [](RulesTest&, CM3& b) { b.Cell(1, 0)->item->chained = true; }, false, false},
        FallCase{"blinking",
                 [](RulesTest&, CM3& b) {
                   // The cast is unchecked and relies on Put having placed a CM3StandartItem in
                   // the cell.
                   static_cast<CM3StandartItem*>(b.Cell(1, 0)->item.get())->blinkActive = true;
                 },
                 false, false},
        FallCase{"marked", [](RulesTest&, CM3& b) { b.Cell(1, 0)->item->done = true; }, false, false},
        FallCase{"swapping", [](RulesTest&, CM3& b) { b.Cell(1, 0)->item->swapping = true; }, false, false},
        FallCase{"on_a_bottom_wall", [](RulesTest&, CM3& b) { b.Cell(1, 0)->bottomWall.present = true; },
                 false, false},
        FallCase{"bonus_waiting", [](RulesTest&, CM3& b) { b.Cell(1, 0)->pendingBonus = 5; }, false, false},
        FallCase{"respawn_waiting", [](RulesTest&, CM3& b) { b.Cell(1, 0)->respawn = true; }, false, false},
        FallCase{"bonus_piece", [](RulesTest& t, CM3&) { t.PutKind(1, 0, kM3ItemBonus); }, false, false},
        FallCase{"coin", [](RulesTest& t, CM3&) { t.PutKind(1, 0, kM3ItemCoin); }, false, false},
        FallCase{"box", [](RulesTest& t, CM3&) { t.PutKind(1, 0, kM3ItemBox); }, true, false},
        FallCase{"drop", [](RulesTest& t, CM3&) { t.PutKind(1, 0, kM3ItemKaplja); }, true, false},
        FallCase{"drop_over_a_tile",
                 [](RulesTest& t, CM3& b) {
                   // The tile lies in the cell below, not under the drop itself; without it the
                   // drop falls straight, as in the case before.
                   t.PutKind(1, 0, kM3ItemKaplja);
                   b.Cell(1, 1)->tile.present = true;
                 },
                 false, false}),
    [](const ::testing::TestParamInfo<FallCase>& info) { return std::string(info.param.name); });

struct PendingCase {
  const char* name;
  std::function<void(RulesTest&, CM3&)> setup;  // the piece tested rests in (1, 2)
  bool pending;                                 // a piece on its way down the column counts
  const char* hole;                             // where the hole under it is filled from this step
};
// GoogleTest finds this by the type of its argument, so it has to stay in the same namespace as
// PendingCase.
void PrintTo(const PendingCase& c, std::ostream* os) { *os << c.name; }

class StraightFirst : public RulesTest, public ::testing::WithParamInterface<PendingCase> {};

// A piece is falling into (1, 1), above the tested piece; (1, 3) below it is empty. A slide from the
// upper left waits for a piece coming straight down the column, but not when the tested piece stops
// everything coming down: leaves and toggle buttons never fall, like the other fixed pieces.
TEST_P(StraightFirst, ASlideWaitsOnlyForAPieceThatCanReachTheHole) {
  const PendingCase& c = GetParam();
  Build({"234", "0.1", "203", "4.4"});
  auto falling = std::make_unique<KindPiece>(kM3ItemStandart);
  falling->fromX = falling->toX = 1;
  falling->toY = 1;
  falling->falling = true;
  board.Cell(1, 1)->incoming = std::move(falling);
  c.setup(*this, board);
  // Both pointers are taken after the setup, since PutKind puts another piece into (1, 2) and the
  // comparison below is by identity.
  CM3Item* above = Piece(1, 2);
  CM3Item* left = Piece(0, 2);
  // Asked before gravity runs, because ApplyGravity starts moves and so changes the state the
  // question is about.
  EXPECT_EQ(board.StraightFallPending(1, 2, 0), c.pending);
  board.ApplyGravity();
  // One step is enough: a piece that has started towards the hole is already the cell's incoming
  // one, and null means that nothing set out.
  const CM3Item* in = board.Cell(1, 3)->incoming.get();
  const std::string from = !in ? "none" : in == above ? "above" : in == left ? "upper_left" : "other";
  EXPECT_EQ(from, c.hole);
}

// Chained and swapping pieces both refuse to fall, yet differ here: the chained one lets the slide
// from (0, 2) go ahead, while the swapping one still counts as pending and leaves the hole empty
// for this step.
INSTANTIATE_TEST_SUITE_P(
    Pieces, StraightFirst,
    ::testing::Values(
        PendingCase{"leaf", [](RulesTest& t, CM3&) { t.PutKind(1, 2, kM3ItemLeaf); }, false, "upper_left"},
        PendingCase{"toggle_button", [](RulesTest& t, CM3&) { t.PutKind(1, 2, kM3ItemToggleButton); }, false,
                    "upper_left"},
        PendingCase{"bonus", [](RulesTest& t, CM3&) { t.PutKind(1, 2, kM3ItemBonus); }, false, "upper_left"},
        PendingCase{"chained", [](RulesTest&, CM3& b) { b.Cell(1, 2)->item->chained = true; }, false,
                    "upper_left"},
        PendingCase{"box_falls_itself", [](RulesTest& t, CM3&) { t.PutKind(1, 2, kM3ItemBox); }, true, "above"},
        PendingCase{"swapping_piece_waits", [](RulesTest&, CM3& b) { b.Cell(1, 2)->item->swapping = true; },
                    true, "none"}),
    [](const ::testing::TestParamInfo<PendingCase>& info) { return std::string(info.param.name); });

TEST_F(RulesTest, PiecesFallStraightAndNewOnesFillTheColumnFromTheTop) {
  Build({"0", "1", ".", "."});
  // The pointers are kept to show that the same pieces arrive, not merely pieces of the same type.
  CM3Item* top = Piece(0, 0);
  CM3Item* second = Piece(0, 1);
  ASSERT_TRUE(RunUntilStill());
  EXPECT_EQ(Piece(0, 3), second);
  EXPECT_EQ(Piece(0, 2), top);
  EXPECT_TRUE(NoHole());
  EXPECT_NE(Piece(0, 0), nullptr);
  EXPECT_DOUBLE_EQ(top->y, CellY(2)) << "at rest in its new cell";
}

// The wall holds the 0 in place and cuts off the two cells below it. Pieces can then only appear
// in (0, 1), and one of them has to fall on to fill (0, 2).
TEST_F(RulesTest, ACellUnderABottomWallGetsNewPiecesAppearingInIt) {
  Build({"0", ".", "."});
  board.Cell(0, 0)->bottomWall.present = true;
  CM3Item* walled = Piece(0, 0);
  ASSERT_TRUE(RunUntilStill());
  EXPECT_EQ(Piece(0, 0), walled);
  EXPECT_TRUE(NoHole());
}

// The chained 2 stays above the hole at (1, 1), so both the 0 and the 1 could slide into it; the
// upper left is tried first and the 0 wins.
TEST_F(RulesTest, APieceThatCannotFallIsPassedBySlidesFromTheUpperLeftFirst) {
  Build({"021", "3.4"});
  Piece(1, 0)->chained = true;
  CM3Item* left = Piece(0, 0);
  ASSERT_TRUE(RunUntilStill());
  EXPECT_EQ(Piece(1, 1), left);
  EXPECT_TRUE(NoHole());

  // With the upper left walled off, the slide comes from the upper right.
  Build({"021", "3.4"});
  // The board is built anew, so the chain has to be set again.
  Piece(1, 0)->chained = true;
  // This wall stands beside the cell the piece would leave; in the spawn cases the side wall is in
  // the row of the cell to be filled. Either one closes the slide.
  board.Cell(0, 0)->rightWall.present = true;
  CM3Item* right = Piece(2, 0);
  ASSERT_TRUE(RunUntilStill());
  EXPECT_EQ(Piece(1, 1), right);
  EXPECT_TRUE(NoHole());
}

TEST_F(RulesTest, AFallingPieceThatLinesUpCascadesAndTheTriplesAddUp) {
  // The three 0s go; the 2 above falls onto the two 2s below and makes a second line.
  SetTypes({0, 0, 0, 1, 1});  // refills draw 3 and 4 only, never three alike in a column
  // The 0s leave rows 1 to 3, the 2 drops from row 0 to row 3 and meets the 2s in rows 4 and 5:
  // two triples in all. A chance line among the refills would spoil that count.
  Build({"2", "0", "0", "0", "2", "2"});
  CM3Item* two = Piece(0, 0);
  ASSERT_TRUE(RunUntilStill());
  EXPECT_EQ(board.matchedTriples, 2);
  EXPECT_FALSE(board.IsPlayerMoved(two));
  EXPECT_TRUE(NoHole());
}

TEST_F(RulesTest, ABoardFullOfLinesCascadesUntilStillWithNoHole) {
  RandomDraws(7);
  Build({"00011122", "33344400", "11122233", "44400011", "22233344", "00011122", "33344400", "11122233"});
  board.Cell(3, 4)->bottomWall.present = true;
  board.Cell(5, 2)->rightWall.present = true;
  ASSERT_TRUE(RunUntilStill());
  // Each of the eight rows starts with two lines of three and no column has one, which gives 16
  // triples; cascades can only add to them, hence a lower bound.
  EXPECT_GE(board.matchedTriples, 16);
  EXPECT_TRUE(NoHole());
  EXPECT_EQ(Matches(), 0);
  // Every piece must also record the cell it rests in as its own position; null entries are places
  // of the grid without a cell.
  for (const auto& cell : board.cells) {
    if (!cell) continue;
    EXPECT_EQ(cell->item->fromX, cell->x);
    EXPECT_EQ(cell->item->fromY, cell->y);
  }
}

}  // namespace
}  // namespace mvtest
