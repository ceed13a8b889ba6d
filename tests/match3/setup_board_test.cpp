// What the set-up makes of each cell's attributes: walls, tiles, the one piece by precedence, ice,
// floor buttons, chains and the fly-in.
#include "board_fixture.h"
#include "effects/spline_flyer.h"
#include "match3/pieces/m3_piece_kinds.h"

namespace mvtest {
namespace {

using SetupBoardTest = BoardTest;

// "Last" means the order in which the set-up applies the attributes, not the order in the level
// text: BottomWall is written before BottomBoards in the first case and still wins. The cases show
// boards giving way to stones and to a plain wall, and stones to a plain wall. A value other than
// 1 counts as well, as RightWall -1 and BottomBoards 2 show.
TEST_F(SetupBoardTest, TheLastWallAttributeOfASideDecidesItsKind) {
  struct Case {
    const char* attrs;
    bool bottom;
    int bottomKind;
    bool right;
    int rightKind;
  };
  const Case cases[] = {
      {"BottomWall=\"1\" BottomBoards=\"1\"", true, kM3WallPlain, false, 0},
      {"BottomStones=\"1\"", true, kM3WallStones, false, 0},
      {"BottomBoards=\"2\" BottomStones=\"1\"", true, kM3WallStones, false, 0},
      {"RightBoards=\"1\"", false, 0, true, kM3WallBoards},
      {"RightStones=\"1\" RightWall=\"-1\" BottomBoards=\"1\"", true, kM3WallBoards, true, kM3WallPlain},
      {"", false, 0, false, 0},
  };
  for (const Case& c : cases) {
    // The empty neighbour at (1, 0) is there so that its left side can be asked about below.
    CM3& b = StartLevel(LevelXml(Items(4), {{0, 0, std::string("AnyItem=\"1\" ") + c.attrs}, {1, 0, ""}}));
    const CM3Cell* cell = b.Cell(0, 0);
    EXPECT_EQ(cell->bottomWall.present, c.bottom) << c.attrs;
    EXPECT_EQ(cell->bottomWall.kind, c.bottomKind) << c.attrs;
    EXPECT_EQ(cell->rightWall.present, c.right) << c.attrs;
    EXPECT_EQ(cell->rightWall.kind, c.rightKind) << c.attrs;
    // The strength starts at 0 for the bottom side in all the cases, with or without a wall.
    EXPECT_EQ(cell->bottomWall.strength, 0);
    // A wall between two cells is seen from both: the right wall of (0, 0) has to be the left wall
    // of (1, 0).
    EXPECT_EQ(b.Cell(1, 0)->HasLeftWall(), c.right);
  }
}

// The cells pit attributes against each other: Item wins over Coin, Coin over Box, and AnyItem
// over Bonus and Key. Kaplja stands alone, to show that its piece is made at all.
TEST_F(SetupBoardTest, OnePiecePerCellByPrecedence) {
  CM3& b = StartLevel(LevelXml(Items(4), {{0, 0, "Item=\"2\" Coin=\"1\""},
                                          {1, 0, "Tiles=\"3\" Item=\"1\""},
                                          {2, 0, "Coin=\"1\" Box=\"2\""},
                                          {3, 0, "AnyItem=\"1\" Bonus=\"1\" Key=\"1\""},
                                          {4, 0, "Kaplja=\"1\""}}));
  const CM3StandartItem* p = Standard(b.Cell(0, 0));
  ASSERT_NE(p, nullptr);
  // Item numbers in the level count from 1, piece colours from 0, so Item 2 becomes colour 1.
  EXPECT_EQ(p->colour, 1);
  EXPECT_EQ(b.levelCoinTotal, 1);  // only the coin of (2, 0) was made
  ASSERT_NE(Standard(b.Cell(1, 0)), nullptr);
  EXPECT_EQ(Standard(b.Cell(1, 0))->colour, 0);
  // A tile lies under the piece and does not compete with it, so this cell gets both. Its colour
  // keeps the level's number: Tiles 3 stays 3, whereas Item 1 becomes 0.
  EXPECT_TRUE(b.Cell(1, 0)->tile.present);
  EXPECT_EQ(b.Cell(1, 0)->tile.colour, 3);
  EXPECT_EQ(b.Cell(1, 0)->tile.opacity, 1.0);
  EXPECT_NE(Standard(b.Cell(3, 0)), nullptr);
  ASSERT_NE(b.Cell(2, 0), nullptr);
  EXPECT_EQ(b.Cell(2, 0)->GetItemKind(), kM3ItemCoin);
  ASSERT_NE(b.Cell(4, 0), nullptr);
  EXPECT_EQ(b.Cell(4, 0)->GetItemKind(), kM3ItemKaplja);
}

// A bomb or bomb button of any group value is made by its kind's maker with the cell's attributes;
// the kind says what an unknown group means, and no rule of lower precedence applies instead.
TEST_F(SetupBoardTest, BombGroupsOutsideOneAndTwoReachTheirMaker) {
  static std::vector<int> asked;
  asked.clear();
  const int kinds[] = {kM3ItemBombButton, kM3ItemBombBombButton, kM3ItemLeaf};
  M3PieceKindOf(kM3ItemStandart);  // the kinds register on the table's first use: before the stand-ins
  // The table of kinds is shared by the whole test program, so the real entries are kept here and
  // put back as soon as the level is built, before the checks.
  M3PieceKind saved[3];
  for (int i = 0; i < 3; ++i) {
    saved[i] = M3EditPieceKind(kinds[i]);
    M3EditPieceKind(kinds[i]).make = [](const M3CellAttributes& a) -> std::unique_ptr<CM3Item> {
      // Packs three attributes into one number: group 5 with Bricks 1 gives 5 * 100 + 1 = 501, and
      // BombBombButton -3 gives -30. The three kinds share this maker, so the record shows what
      // was passed on, not which kind was asked.
      asked.push_back(a.BombButtonItem * 100 + a.BombBombButton * 10 + a.Bricks);
      // A maker has to hand back a real piece, as the last check wants each of the three cells
      // filled.
      return std::make_unique<CM3StandartItem>(-1);
    };
  }
  CM3& b = StartLevel(LevelXml(Items(4), {{0, 0, "BombButtonItem=\"5\" Bricks=\"1\""},
                                          {1, 0, "BombBombButton=\"-3\""},
                                          {2, 0, "BombButtonItem=\"2\""}}));
  for (int i = 0; i < 3; ++i) M3EditPieceKind(kinds[i]) = saved[i];
  EXPECT_EQ(asked, (std::vector<int>{501, -30, 200}));
  for (int x = 0; x < 3; ++x) EXPECT_NE(b.Cell(x, 0)->item, nullptr) << x;
}

// The two cells lie far apart, and the expected side is worked out from each cell's place on the
// screen. Only the first has a chain, so the chained flag is tested both ways.
TEST_F(SetupBoardTest, AStandardPieceFliesInToItsCell) {
  CM3& b = StartLevel(LevelXml(Items(4), {{0, 0, "Item=\"1\" Chain=\"1\""}, {9, 8, "Item=\"2\""}}));
  for (auto [x, y] : {std::pair{0, 0}, {9, 8}}) {
    const CM3Cell* cell = b.Cell(x, y);
    const CM3StandartItem* p = Standard(cell);
    ASSERT_NE(p, nullptr);
    // Start and target cell are the same: the fly-in is a flight across the screen and not a move
    // on the grid.
    EXPECT_EQ(p->fromX, x);
    EXPECT_EQ(p->toX, x);
    EXPECT_EQ(p->fromY, y);
    EXPECT_EQ(p->toY, y);
    ASSERT_TRUE(p->flight1.active);
    ASSERT_NE(p->flight1.flyer, nullptr);
    EXPECT_GE(p->flight1.spin, 3.0);
    EXPECT_LE(p->flight1.spin, 3.5);
    // From beyond the screen edge nearer to the cell, towards the cell's corner.
    const bool right = cell->screenX >= 683, below = cell->screenY > 380;
    if (right) {
      // The piece already stands at its starting point. The check asks for at least 50 units
      // outwards from the cell on each axis, not for the exact random distance.
      EXPECT_GE(p->x, cell->screenX + 50);
    } else {
      EXPECT_LE(p->x, cell->screenX - 50);
    }
    if (below) {
      EXPECT_GE(p->y, cell->screenY + 50);
    } else {
      EXPECT_LE(p->y, cell->screenY - 50);
    }
    // The flyer has to start where the piece stands, or the piece would jump when the flight
    // begins.
    EXPECT_DOUBLE_EQ(p->flight1.flyer->startX, p->x);
    EXPECT_DOUBLE_EQ(p->flight1.flyer->startY, p->y);
  }
  EXPECT_TRUE(Standard(b.Cell(0, 0))->chained);
  EXPECT_FALSE(Standard(b.Cell(9, 8))->chained);
  // Input is held back once the level has been set up, while the pieces have yet to fly in.
  EXPECT_TRUE(b.levelStart.inputHeld);
}

// BombButton values 1 and 2 give a button with three idle effects, 3 gives one with a single idle
// effect, and 4 and -1 lie outside the known groups. Frozen is set on the first cell alone, so the
// second one shows that ice does not come with a button.
TEST_F(SetupBoardTest, IceAndFloorButtons) {
  CM3& b = StartLevel(LevelXml(Items(4), {{0, 0, "AnyItem=\"1\" Frozen=\"1\" BombButton=\"1\""},
                                          {1, 0, "AnyItem=\"1\" BombButton=\"2\""},
                                          {2, 0, "AnyItem=\"1\" BombButton=\"3\""},
                                          {3, 0, "AnyItem=\"1\" BombButton=\"4\""},
                                          {4, 0, "AnyItem=\"1\" BombButton=\"-1\""}}));
  EXPECT_TRUE(b.Cell(0, 0)->ice.forming);
  EXPECT_FALSE(b.Cell(1, 0)->ice.forming);
  for (int x : {0, 1}) {
    const CM3Cell::BombButtonState& bb = b.Cell(x, 0)->bombButton;
    EXPECT_TRUE(bb.present);
    EXPECT_EQ(bb.group, x + 1);
    EXPECT_TRUE(bb.idle1 && bb.idle2 && bb.idle3);
    // Started at the cell's centre.
    EXPECT_FLOAT_EQ(bb.idle1->X(), b.Cell(x, 0)->screenX + 32);
    EXPECT_FLOAT_EQ(bb.idle1->Y(), b.Cell(x, 0)->screenY + 32);
  }
  // Despite the variable's name this is the cell's floor button, not its ice state.
  const CM3Cell::BombButtonState& ice = b.Cell(2, 0)->bombButton;
  EXPECT_TRUE(ice.present && ice.idle1 && !ice.idle2 && !ice.idle3);
  // No such button groups: no button at all.
  for (int x : {3, 4}) {
    EXPECT_FALSE(b.Cell(x, 0)->bombButton.present);
    EXPECT_FALSE(b.Cell(x, 0)->bombButton.idle1);
  }
}

// With four item types the valid numbers are 1 to 4. The level asks for 50, -2 and 5, the last
// being just one too high; 4 is the highest valid number and must come out unchanged as colour 3.
TEST_F(SetupBoardTest, ColoursTheLevelDoesNotHaveAreDrawnAtRandom) {
  CM3& b = StartLevel(LevelXml(Items(4), {{0, 0, "Item=\"50\""}, {1, 0, "Item=\"-2\""}, {2, 0, "Item=\"5\""},
                                          {3, 0, "Item=\"4\""}}));
  for (int x = 0; x < 3; ++x) {
    const CM3StandartItem* p = Standard(b.Cell(x, 0));
    ASSERT_NE(p, nullptr) << x;
    // The colour is random, so only its range can be checked.
    EXPECT_GE(p->colour, 0) << x;
    EXPECT_LT(p->colour, 4) << x;
  }
  EXPECT_EQ(ColourAt(3, 0), 3);
}

// Attribute values far out of range, negative, or too large for a 32-bit integer must still give a
// board that loads and runs.
TEST_F(SetupBoardTest, SenselessValuesAreSetUpPlayedAndDrawnWithoutHarm) {
  const char* bad[] = {
      "Item=\"50\" Tiles=\"7\" BombButton=\"99\"", "Item=\"-2\" Tiles=\"-3\" Chain=\"-1\" Frozen=\"7\"",
      "AnyItem=\"99999999999\" Tiles=\"2147483647\"", "BombBombButton=\"5\"", "BombButtonItem=\"-1\"",
      "Coin=\"77\"", "Stone=\"9\"", "ToggleButton=\"8\" ToggleParam=\"Blocked: x=99 y=-4\"",
      "Stump=\"2\" NeededItem=\"40\" NeededCompleteStumpX=\"400\" NeededCompleteStumpY=\"-9\"",
      "Bonus=\"-5\" Chain=\"1\"", "Zhuk=\"33\" Fog=\"-1\" BlackFog=\"4\" AnyItem=\"1\"",
      "Trunk=\"1\" Param=\"Item=\xff x=999 y=-1\"", "Cannon=\"-7\" Box=\"1000\" Key=\"-1\"",
      "Kaplja=\"2\" Bottle=\"3\" FireSource=\"-2\" Bricks=\"5\"",
      "RightWall=\"-9\" BottomStones=\"12\" AnyItem=\"1\" BombButton=\"3\""};
  std::vector<LevelCell> cells = Rect(0, 0, 6, 4, "AnyItem=\"1\"");
  // Eight bad cells go into row 5 and the rest into row 7: for i = 9, 9 / 8 * 2 is 2 in integer
  // arithmetic, which gives (9, 7). The rectangle of ordinary pieces lies above them.
  for (size_t i = 0; i < std::size(bad); ++i) cells.push_back({static_cast<int>(i), 5 + static_cast<int>(i) / 8 * 2, bad[i]});
  CM3& b = StartLevel(LevelXml(Items(5), cells));
  ASSERT_TRUE(b.levelLoaded);
  for (const auto& cell : b.cells) {
    if (!cell) continue;
    // A bad tile number may lead to no tile or to a valid colour, but a tile that is present must
    // not keep the bad number.
    EXPECT_TRUE(!cell->tile.present || M3ValidTileColour(cell->tile.colour));
    if (const CM3StandartItem* p = Standard(cell.get())) {
      EXPECT_GE(p->colour, 0);
      EXPECT_LT(p->colour, 5);
    }
  }
  // About 3.3 s of play at 60 frames a second. Nothing is checked afterwards: the test passes if
  // updating and drawing get through it.
  for (int i = 0; i < 200; ++i) {
    b.Update(1.0 / 60);
    b.Render();
  }
}

// Without item types AnyItem has nothing to choose from: the cells are made but stay empty, and
// the level still counts as loaded.
TEST_F(SetupBoardTest, ALevelWithoutItemTypesHasNoStandardPieces) {
  CM3& b = StartLevel(LevelXml({}, Rect(0, 0, 5, 5, "AnyItem=\"1\"")));
  // Counting the 5 x 5 cells makes sure that the loop did look at some, since an empty board would
  // pass the null check too.
  int cells = 0;
  for (const auto& cell : b.cells) {
    if (!cell) continue;
    ++cells;
    EXPECT_EQ(cell->item, nullptr);
  }
  EXPECT_EQ(cells, 25);
  EXPECT_TRUE(b.levelLoaded);
}

}  // namespace
}  // namespace mvtest
