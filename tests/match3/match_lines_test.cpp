// Lines found on boards drawn as text: how many triples each shape counts and which cells it marks.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "match_fixture.h"

namespace mvtest {
namespace {

struct LineCase {
  const char* name;
  std::vector<const char*> board;
  int triples;
  std::vector<std::string> marked;  // the mask over the board's rectangle
};
// Failures name the case, not its bytes.
void PrintTo(const LineCase& c, std::ostream* os) { *os << c.name; }

class MatchLines : public RulesTest, public ::testing::WithParamInterface<LineCase> {};

TEST_P(MatchLines, CountsTriplesAndMarksTheirCells) {
  const LineCase& c = GetParam();
  Build(c.board);
  EXPECT_EQ(Matches(), c.triples);
  if (c.triples == 0) return;
  const int w = static_cast<int>(c.marked[0].size()), h = static_cast<int>(c.marked.size());
  EXPECT_EQ(MaskRows(w, h), c.marked);
}

INSTANTIATE_TEST_SUITE_P(
    Shapes, MatchLines,
    ::testing::Values(LineCase{"none", {"0120", "1201", "2012"}, 0, {}},
                      LineCase{"row_of_three", {"1112", "2323"}, 1, {"xxx.", "...."}},
                      LineCase{"column_of_three", {"12", "13", "12"}, 1, {"x.", "x.", "x."}},
                      LineCase{"row_of_four", {"22220", "01010"}, 2, {"xxxx.", "....."}},
                      LineCase{"row_of_five", {"333330"}, 3, {"xxxxx."}},
                      LineCase{"column_of_five", {"4", "4", "4", "4", "4"}, 3, {"x", "x", "x", "x", "x"}},
                      LineCase{"l_shape", {"1110", "1234", "1243"}, 2, {"xxx.", "x...", "x..."}},
                      LineCase{"t_shape", {"2220", "3214", "4201"}, 2, {"xxx.", ".x..", ".x.."}},
                      LineCase{"cross", {"3430", "4441", "0410"}, 2, {".x..", "xxx.", ".x.."}},
                      LineCase{"two_lines_apart",
                               {"11120", "20343", "20313", "02444"},
                               2,
                               {"xxx..", ".....", ".....", "..xxx"}}),
    [](const ::testing::TestParamInfo<LineCase>& info) { return std::string(info.param.name); });

TEST_F(RulesTest, WallsInsideALineBreakIt) {
  Build({"1110", "2020", "2313", "0210"});
  EXPECT_EQ(Matches(), 1);
  board.Cell(0, 0)->rightWall.present = true;  // between the first two of the row
  EXPECT_EQ(Matches(), 0);
  board.Cell(0, 0)->rightWall.present = false;
  board.Cell(2, 0)->rightWall.present = true;  // after the line: no effect
  EXPECT_EQ(Matches(), 1);

  board.Cell(2, 0)->rightWall.present = false;
  Build({"1113", "2323", "2312", "2031"});  // column 0 rows 1..3
  EXPECT_EQ(Matches(), 2);
  board.Cell(0, 2)->bottomWall.present = true;  // between the second and third of the column
  EXPECT_EQ(Matches(), 1);
}

TEST_F(RulesTest, ArrowPiecesLineUpInRowsButNeverInColumns) {
  board.itemTypes[1].arrow = true;
  Build({"1023", "1230", "1302"});
  EXPECT_EQ(Matches(), 0);
  Build({"1113", "0230", "2302"});
  EXPECT_EQ(Matches(), 1);
}

TEST_F(RulesTest, OnlyFreePiecesMatch) {
  // Each row is a line of three; one piece of it is held back in a different way.
  Build({"000", "111", "222", "333", "444"});
  board.Cell(1, 0)->item->done = true;
  board.Cell(1, 1)->item->swapping = true;
  board.Cell(1, 2)->item->delay = 0.2;
  board.Cell(1, 3)->fog.blocking = true;
  board.Cell(1, 4)->lock.locked = true;
  EXPECT_EQ(Matches(), 0);
  board.Cell(1, 4)->lock.locked = false;
  board.Cell(1, 4)->item->chained = true;  // a chained piece still matches (its chain breaks)
  EXPECT_EQ(Matches(), 1);
  board.matchingSuspended = true;
  EXPECT_EQ(Matches(), 0);
}

TEST_F(RulesTest, APieceAboutToLandBesideALineHoldsBackEveryMatch) {
  // Row 1: a line at columns 1..3; a piece falls into (0, 1), which has a piece below it.
  Build({"4..34", ".1113", "22323", "31110"});
  auto falling = std::make_unique<CM3StandartItem>(1);
  falling->falling = true;
  falling->fromX = 0;
  falling->fromY = 0;
  falling->toX = 0;
  falling->toY = 1;
  board.Cell(0, 1)->incoming = std::move(falling);
  Put(0, 2, 2);
  EXPECT_EQ(Matches(), 0) << "the line in row 3 waits too";

  // With a way down below it, the piece falls on and nothing waits.
  board.Cell(0, 2)->item.reset();
  EXPECT_EQ(Matches(), 2);

  // A wall between the landing cell and the line: the piece cannot lengthen it.
  Put(0, 2, 2);
  board.Cell(0, 1)->rightWall.present = true;
  EXPECT_EQ(Matches(), 2);
}

TEST_F(RulesTest, APieceAboutToLandOnAColumnHoldsBackTheMatch) {
  Build({"..2", "3.2", "2.1", "3.3", "2.1"});
  Put(1, 1, 0);
  Put(1, 2, 0);
  Put(1, 3, 0);
  Put(1, 4, 4);
  auto falling = std::make_unique<CM3StandartItem>(0);
  falling->falling = true;
  board.Cell(1, 0)->incoming = std::move(falling);
  EXPECT_EQ(Matches(), 0);
  // A free cell down to the left: it may slide there instead.
  board.Cell(0, 1)->item.reset();
  EXPECT_EQ(Matches(), 1);
}

}  // namespace
}  // namespace mvtest
