// A trunk's content description read into records: keys, values, ranges, the cells it needs, what the
// level's coin total gains, and text that is long, cut short or holds characters where digits belong.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "match3/pieces/m3_trunk_item.h"
#include "match_fixture.h"

namespace mvtest {
namespace {

// A record as "Kind<value>(x,y)".
std::string Describe(const TrunkContent& c) {
  std::string s;
  if (c.coinVariant) s = "Coin" + std::to_string(c.coinVariant);
  if (c.key) s = "Key";
  if (c.drop) s = "Drop";
  if (c.fire) s = "Fire";
  if (c.bonus) s = "Rocket";
  if (c.itemColour) s = "Item" + std::to_string(c.itemColour);
  if (c.stoneValue) s = "Stone" + std::to_string(c.stoneValue);
  if (c.bombButtonGroup) s = "Button" + std::to_string(c.bombButtonGroup);
  if (c.bombGroup) s = "Bomb" + std::to_string(c.bombGroup);
  if (c.boxValue) s = "Box" + std::to_string(c.boxValue);
  if (c.beetleKind) s = "Zhuk" + std::to_string(c.beetleKind);
  if (s.empty()) s = "Nothing";
  return s + "(" + std::to_string(c.targetX) + "," + std::to_string(c.targetY) + ")";
}

struct ParseCase {
  const char* name;
  const char* text;
  std::vector<std::string> records;
  int coinTotal;
  std::vector<std::pair<int32_t, int32_t>> needed = {};
  bool hasContent = true;
};
void PrintTo(const ParseCase& c, std::ostream* os) { *os << c.name; }

class TrunkParse : public RulesTest, public ::testing::WithParamInterface<ParseCase> {};

TEST_P(TrunkParse, TheDescriptionGivesItsRecordsNeededCellsAndCoins) {
  const ParseCase& c = GetParam();
  board.levelCoinTotal = 0;
  CM3TrunkItem trunk;
  trunk.ParseDescription(c.text);
  std::vector<std::string> got;
  for (const TrunkContent& r : trunk.content) got.push_back(Describe(r));
  EXPECT_EQ(got, c.records);
  EXPECT_EQ(board.levelCoinTotal, c.coinTotal);
  EXPECT_EQ(trunk.neededCells, c.needed);
  EXPECT_EQ(trunk.hasContent, c.hasContent);
}

INSTANTIATE_TEST_SUITE_P(
    Descriptions, TrunkParse,
    ::testing::Values(
        ParseCase{"coin_range", "Coin=1x=2-4y=5", {"Coin1(2,5)", "Coin1(3,5)", "Coin1(4,5)"}, 3},
        ParseCase{"right_half_is_no_coin_of_its_own", "Coin=8x=1y=1", {"Coin8(1,1)"}, 0},
        ParseCase{"item_colour_column", "Item=3x=0y=0-1", {"Item3(0,0)", "Item3(0,1)"}, 0},
        ParseCase{"box_zero_is_five", "Box=0x=1y=1", {"Box5(1,1)"}, 0},
        ParseCase{"need_names_its_first_cell", "Need=x=3-5y=1", {}, 0, {{3, 1}}},
        ParseCase{"bonus_is_a_rocket_whatever_the_digit", "Bonus=5x=1y=1", {"Rocket(1,1)"}, 0},
        ParseCase{"spaces_ignored_y_outer_x_inner",
                  "Coin=1 x=3 y=4 Item=2 x=5-6 y=2-3",
                  {"Coin1(3,4)", "Item2(5,2)", "Item2(6,2)", "Item2(5,3)", "Item2(6,3)"},
                  1},
        ParseCase{"every_key", "Key=x=0y=0 Drop=1x=1y=0 Fire=x=2y=0 Stone=2x=3y=0 Button=1x=4y=0 Bomb=2x=5y=0 Zhuk=3x=6y=0",
                  {"Key(0,0)", "Drop(1,0)", "Fire(2,0)", "Stone2(3,0)", "Button1(4,0)", "Bomb2(5,0)", "Zhuk3(6,0)"},
                  0},
        ParseCase{"nearest_key_first", "Item=1x=0y=0Coin=1x=20y=10", {"Item1(0,0)", "Coin1(20,10)"}, 1},
        ParseCase{"off_the_board_skipped_parse_goes_on", "Coin=1x=21y=0 Key=1x=0y=11 Item=1x=19-21y=0 Fire=1x=1y=1",
                  {"Fire(1,1)"}, 0},
        ParseCase{"negative_and_empty_ranges_add_nothing", "Item=1x=-1y=0 Item=1x=3-1y=0 Key=1x=2y=2",
                  {"Key(2,2)"}, 0},
        ParseCase{"no_key_still_has_content", "hello x=1 y=1", {}, 0},
        ParseCase{"empty_text_has_none", "", {}, 0, {}, false},
        ParseCase{"need_only_has_content", "Need=x=7y=1", {}, 0, {{7, 1}}},
        // The value character must be a digit where the key needs one; a coin of value 0 names no piece
        // and credits nothing.
        ParseCase{"non_digit_value_skips_its_entry", "Coin=#x=1y=1 Item=:x=2y=2 Stone=1x=3y=3", {"Stone1(3,3)"}, 0},
        ParseCase{"coin_zero_credits_nothing", "Coin=0x=1y=1", {"Nothing(1,1)"}, 0},
        // A key with no "x=" or "y=" after it ends the parse; what came before stays.
        ParseCase{"key_without_x_ends_the_parse", "Key=1x=1y=1 Coin=1 y=2", {"Key(1,1)"}, 0},
        ParseCase{"key_without_y_ends_the_parse", "Coin=1x=2y=2 Coin=1x=3", {"Coin1(2,2)"}, 1},
        ParseCase{"key_at_the_very_end", "Coin=1x=4y=4 Coin=", {"Coin1(4,4)"}, 1}),
    [](const ::testing::TestParamInfo<ParseCase>& info) { return std::string(info.param.name); });

// A long description is read whole, from a string; a trunk holds at most one board's worth of pieces,
// and the coin total counts only the coins it holds.
TEST_F(RulesTest, ALongDescriptionIsReadWholeAndTheTrunkHoldsAtMostOneBoardOfPieces) {
  board.levelCoinTotal = 0;
  CM3TrunkItem far;
  far.ParseDescription(std::string(20000, 'z') + "Key=1 x=3 y=4");
  ASSERT_EQ(far.content.size(), 1u);
  EXPECT_EQ(Describe(far.content[0]), "Key(3,4)");

  std::string full;
  while (full.size() < 20000) full += "Coin=1x=0-20y=0-10 ";
  CM3TrunkItem big;
  big.ParseDescription(full);
  EXPECT_EQ(big.content.size(), CM3TrunkItem::kMaxContent);
  EXPECT_EQ(board.levelCoinTotal, static_cast<int>(CM3TrunkItem::kMaxContent));
}

// A description of a megabyte, of entries that add no piece, is read in one pass, and a cell it needs
// many times is needed once.
TEST_F(RulesTest, AMegabyteOfEntriesWithoutPiecesIsReadInOnePassAndANeededCellIsKeptOnce) {
  board.levelCoinTotal = 0;
  std::string text;
  while (text.size() < (1u << 20)) text += "Need=x=1y=2 Item=1x=40y=0 ";
  text += "Key=x=3y=4";
  CM3TrunkItem trunk;
  trunk.ParseDescription(text);
  ASSERT_EQ(trunk.content.size(), 1u);
  EXPECT_EQ(Describe(trunk.content[0]), "Key(3,4)");
  EXPECT_EQ(trunk.neededCells, (std::vector<std::pair<int32_t, int32_t>>{{1, 2}}));
}

}  // namespace
}  // namespace mvtest
