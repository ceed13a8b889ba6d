// The colour of new pieces: weighted, never a third repeat in a column, and always ending.
#include <cstdint>
#include <vector>

#include "item_fixture.h"

namespace mvtest {
namespace {

using PickTypeTest = ItemBoardTest;

// Fractions from a small linear congruential generator, so long runs are reproducible.
void FillFractions(ItemEngine& e, int n, uint32_t seed) {
  for (int i = 0; i < n; ++i) {
    seed = seed * 1664525u + 1013904223u;
    e.floats.push_back((seed >> 8) / double(1u << 24));
  }
}

TEST_F(PickTypeTest, NoColumnGetsTheSameColourThreeTimesInARow) {
  SetTypes({1.0, 1.0, 0.3});
  FillFractions(engine, 40000, 12345);
  for (int column : {0, 7, 20}) {
    std::vector<int> seen;
    for (int i = 0; i < 3000; ++i) seen.push_back(board.PickRandomItemType(column));
    int counts[3] = {};
    for (size_t i = 0; i < seen.size(); ++i) {
      ASSERT_GE(seen[i], 0);
      ASSERT_LT(seen[i], 3);
      ++counts[seen[i]];
      if (i >= 2) {
        ASSERT_FALSE(seen[i] == seen[i - 1] && seen[i] == seen[i - 2]) << "column " << column << " at " << i;
      }
    }
    EXPECT_GT(counts[2], 0);  // the rare colour still comes
    EXPECT_GT(counts[0], counts[2]);
  }
}

TEST_F(PickTypeTest, EndsWhenARepeatCannotBeAvoided) {
  struct Case {
    const char* name;
    std::vector<double> chances;
    int expected;  // every pick
  } cases[] = {
      {"one type", {1.0}, 0},
      {"one type with a chance among zeros", {0.0, 2.0, 0.0}, 1},
      {"zero total", {0.0, 0.0}, 0},
      {"negative and zero", {-1.0, 0.0}, 0},
  };
  for (const Case& c : cases) {
    board.itemTypeCount = 0;
    for (double ch : c.chances) board.itemTypes[board.itemTypeCount++].chance = ch;
    for (int i = 0; i < 10; ++i) EXPECT_EQ(board.PickRandomItemType(3), c.expected) << c.name;
  }
  board.itemTypeCount = 0;
  EXPECT_EQ(board.PickRandomItemType(3), -1);  // no types at all: no colour
}

TEST_F(PickTypeTest, TypesWithoutChanceAreNeverDrawnEvenAtTheBottomOfTheRange) {
  SetTypes({0.0, 1.0, 1.0});
  engine.fraction = 0.0;  // every draw is r = 0
  for (int i = 0; i < 20; ++i) EXPECT_NE(board.PickRandomItemType(5), 0);
}

TEST_F(PickTypeTest, ARunOfIdenticalDrawsIsCutByTheRedrawBound) {
  SetTypes({1.0, 1.0});
  engine.fraction = 0.0;  // the generator only ever says type 0
  std::vector<int> seen;
  for (int i = 0; i < 6; ++i) seen.push_back(board.PickRandomItemType(2));
  EXPECT_EQ(seen, (std::vector<int>{0, 0, 1, 0, 0, 1}));
}

TEST_F(PickTypeTest, RunStateIsPerColumnAndIgnoresColumnsOutsideTheGrid) {
  SetTypes({1.0, 1.0});
  engine.fraction = 0.0;
  board.PickRandomItemType(0);
  board.PickRandomItemType(0);
  EXPECT_EQ(board.PickRandomItemType(1), 0);  // another column is not affected
  for (int column : {-1, 21, 1000}) EXPECT_EQ(board.PickRandomItemType(column), 0);
  EXPECT_EQ(board.refillRun[0], 2);
  EXPECT_EQ(board.refillRun[1], 1);
}

}  // namespace
}  // namespace mvtest
