// The goal's tile colours: the first two distinct ones in x-major order, each with the last item type
// that removes it.
#include "board_fixture.h"

namespace mvtest {
namespace {

using TileGoalTest = BoardTest;

TEST_F(TileGoalTest, TwoColoursInColumnOrderWithTheLastRemovingType) {
  const std::vector<std::string> items = {"<Item fname=\"a\" remove_tile1=\"3\"/>",
                                          "<Item fname=\"b\" remove_tile1=\"1\" remove_tile4=\"3\"/>",
                                          "<Item fname=\"c\" remove_tile2=\"3\"/>", "<Item fname=\"d\"/>"};
  // Column 1 comes before column 4 although its tile sits in a lower row; 7 is no colour.
  CM3& b = StartLevel(LevelXml(items, {{4, 0, "AnyItem=\"1\" Tiles=\"2\""},
                                       {1, 5, "AnyItem=\"1\" Tiles=\"3\""},
                                       {1, 6, "AnyItem=\"1\" Tiles=\"3\""},
                                       {2, 0, "AnyItem=\"1\" Tiles=\"7\""},
                                       {6, 0, "AnyItem=\"1\" Tiles=\"4\""},
                                       {7, 0, "AnyItem=\"1\""}}));
  EXPECT_EQ(b.tileGoal.coloursInUse, 2);
  EXPECT_EQ(b.tileGoal.colour[0], 3);
  EXPECT_EQ(b.tileGoal.removingType[0], 2);  // a, b and c list 3: the last wins
  EXPECT_EQ(b.tileGoal.colour[1], 2);
  EXPECT_EQ(b.tileGoal.removingType[1], -1);  // no type removes green
  EXPECT_EQ(b.tileGoal.coinGoalState, 10);
  // The third colour is still a tile on the board; the senseless one is none.
  EXPECT_TRUE(b.Cell(6, 0)->tile.present);
  EXPECT_FALSE(b.Cell(2, 0)->tile.present);
}

TEST_F(TileGoalTest, NoTilesNoGoalColours) {
  CM3& b = StartLevel(LevelXml(Items(4), Rect(0, 0, 3, 3, "AnyItem=\"1\" Tiles=\"-1\"")));
  EXPECT_EQ(b.tileGoal.coloursInUse, 0);
  EXPECT_EQ(b.tileGoal.colour[0], -1);
  EXPECT_EQ(b.tileGoal.colour[1], -1);
  EXPECT_EQ(b.tileGoal.removingType[0], -1);
}

}  // namespace
}  // namespace mvtest
