// Reading a toggle button's ToggleParam text: its two lists of ranges, the invisible mark, and texts
// that a level file might get wrong.
#include <gtest/gtest.h>

#include <string>
#include <utility>

#include "match3/pieces/m3_toggle_button_item.h"

namespace mvtest {
namespace {

struct ParamCase {
  const char* name;
  std::string text;
  M3CellList blocked, unblocked;
  bool invisible = false;
};
void PrintTo(const ParamCase& c, std::ostream* os) { *os << c.name; }

class ToggleParam : public ::testing::TestWithParam<ParamCase> {};

TEST_P(ToggleParam, GivesTheListedCells) {
  const ParamCase& c = GetParam();
  const M3ToggleLists lists = M3ParseToggleParam(c.text);
  EXPECT_EQ(lists.blocked, c.blocked);
  EXPECT_EQ(lists.unblocked, c.unblocked);
  EXPECT_EQ(lists.invisible, c.invisible);
}

TEST(ToggleParamBound, AListStopsAtTheRangeThatWouldTakeItPastItsBound) {
  // Whole-board ranges, one more than the bound holds; then a single cell the list never reaches.
  const std::string board = "x=0-20 y=0-10 ";
  const size_t wholeBoards = kM3MaxToggleListCells / kM3CellCount;
  std::string text = "Blocked: ";
  for (size_t i = 0; i <= wholeBoards; ++i) text += board;
  text += "x=1 y=1 > Unblocked: x=2 y=3 >";
  const M3ToggleLists lists = M3ParseToggleParam(text);
  EXPECT_EQ(lists.blocked.size(), kM3MaxToggleListCells);
  EXPECT_EQ(lists.blocked.back(), std::make_pair(20, 10));
  EXPECT_EQ(lists.unblocked, (M3CellList{{2, 3}}));
}

INSTANTIATE_TEST_SUITE_P(
    Texts, ToggleParam,
    ::testing::Values(
        // Column by column, then row by row inside a column.
        ParamCase{"both_lists", "Blocked: x=0-1 y=0-1 > Unblocked: x=6 y=0-1 >",
                  {{0, 0}, {0, 1}, {1, 0}, {1, 1}}, {{6, 0}, {6, 1}}},
        ParamCase{"invisible_anywhere", "Invisible Blocked: x=7-8 y=4 >", {{7, 4}, {8, 4}}, {}, true},
        ParamCase{"ranges_in_a_row", "Blocked: x=1 y=2 , x=3 y=4-5 >", {{1, 2}, {3, 4}, {3, 5}}, {}},
        // An end below its start adds nothing; the list goes on after it.
        ParamCase{"backward_range", "Blocked: x=3-1 y=0 x=5 y=2 >", {{5, 2}}, {}},
        ParamCase{"backward_rows", "Blocked: x=3 y=4-2 x=5 y=2 >", {{5, 2}}, {}},
        // A number outside the grid ends its list: that range and those after it are not read.
        ParamCase{"x_25_ends", "Blocked: x=1 y=1 x=25 y=0 x=2 y=2 > Unblocked: x=4 y=4 >", {{1, 1}}, {{4, 4}}},
        ParamCase{"y_11_ends", "Blocked: x=1 y=11 x=2 y=2 >", {}, {}},
        ParamCase{"negative_ends", "Blocked: x=-1 y=0 x=2 y=2 >", {}, {}},
        ParamCase{"huge_ends", "Blocked: x=99999999999999999999 y=0 >", {}, {}},
        ParamCase{"grid_corner", "Blocked: x=20 y=10 >", {{20, 10}}, {}},
        // A missing "y=" ends the list.
        ParamCase{"missing_y", "Blocked: x=1 y=1 x=2 >", {{1, 1}}, {}},
        // Without ">" a list runs to the end of the text, past any later word.
        ParamCase{"no_closing_mark", "Blocked: x=1 y=1 Unblocked: x=2 y=2", {{1, 1}, {2, 2}}, {{2, 2}}},
        ParamCase{"word_at_the_end", "Unblocked: x=1 y=1 > Blocked", {}, {{1, 1}}},
        ParamCase{"empty", "", {}, {}},
        // The whole text is read, however long.
        ParamCase{"500_characters", "Blocked: " + std::string(480, ' ') + "x=4 y=5 x=6 y=7 >", {{4, 5}, {6, 7}}, {}}),
    [](const ::testing::TestParamInfo<ParamCase>& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace mvtest
