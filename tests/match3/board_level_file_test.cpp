// Reading "level\%03d.xml": limits, item types, every cell attribute, and malformed files.
#include <tinyxml.h>

#include "board_fixture.h"
#include "platform/platform_config.h"
#include "support/recorded_boxes.h"

namespace mvtest {
namespace {

using LevelFileTest = BoardTest;

TEST_F(LevelFileTest, EveryCellAttributeLandsInItsOwnField) {
  struct Attr {
    const char* name;
    // A pointer to member lets one loop compare every field by its attribute name. The table is
    // kept by hand, so an attribute missing from it is not checked here.
    int32_t M3CellAttributes::*field;
  };
  const Attr attrs[] = {
      {"AnyItem", &M3CellAttributes::AnyItem}, {"Bonus", &M3CellAttributes::Bonus},
      {"Box", &M3CellAttributes::Box}, {"Bricks", &M3CellAttributes::Bricks},
      {"Fog", &M3CellAttributes::Fog}, {"BlackFog", &M3CellAttributes::BlackFog},
      {"HiddenCannonTarget", &M3CellAttributes::HiddenCannonTarget}, {"Frozen", &M3CellAttributes::Frozen},
      {"Item", &M3CellAttributes::Item}, {"Stone", &M3CellAttributes::Stone},
      {"Tiles", &M3CellAttributes::Tiles}, {"Key", &M3CellAttributes::Key},
      {"Lock", &M3CellAttributes::Lock}, {"BottomWall", &M3CellAttributes::BottomWall},
      {"BottomStones", &M3CellAttributes::BottomStones}, {"BottomBoards", &M3CellAttributes::BottomBoards},
      {"RightWall", &M3CellAttributes::RightWall}, {"RightStones", &M3CellAttributes::RightStones},
      {"RightBoards", &M3CellAttributes::RightBoards}, {"FireSource", &M3CellAttributes::FireSource},
      {"Zhuk", &M3CellAttributes::Zhuk}, {"DisableBonus", &M3CellAttributes::DisableBonus},
      {"Moving", &M3CellAttributes::Moving}, {"Coin", &M3CellAttributes::Coin},
      {"ToggleButton", &M3CellAttributes::ToggleButton}, {"Kaplja", &M3CellAttributes::Kaplja},
      {"BombButton", &M3CellAttributes::BombButton}, {"BombBombButton", &M3CellAttributes::BombBombButton},
      {"Chain", &M3CellAttributes::Chain}, {"IsEmpty", &M3CellAttributes::IsEmpty},
      {"DisableFire", &M3CellAttributes::DisableFire}, {"Cannon", &M3CellAttributes::Cannon},
      {"Trunk", &M3CellAttributes::Trunk}, {"Bottle", &M3CellAttributes::Bottle},
      {"BombButtonItem", &M3CellAttributes::BombButtonItem}, {"Stump", &M3CellAttributes::Stump},
      {"NeededItem", &M3CellAttributes::NeededItem}, {"Count", &M3CellAttributes::Count},
      {"NeededCompleteStumpX", &M3CellAttributes::NeededCompleteStumpX},
      {"NeededCompleteStumpY", &M3CellAttributes::NeededCompleteStumpY},
  };
  // Distinct values show a swapped field; a second cell shows the defaults.
  std::string text;
  for (size_t i = 0; i < std::size(attrs); ++i) text += std::string(attrs[i].name) + "=\"" + std::to_string(100 + i) + "\" ";
  // Both strings survive because the loop above has already given Trunk the value 132 and
  // ToggleButton 124. The bare > inside the quotes must come through the parser unchanged.
  text += "Param=\"Coin=1 x=4 y=0\" ToggleParam=\"Blocked: x=0-2 y=0 >\"";
  WriteLevel(7, LevelXml(Items(2), {{3, 2, text}, {4, 2, ""}}, "num=\"7\" Version=\"2\" TimeLimit=\"240\" MovesLimit=\"30\""));
  CM3 b;
  ASSERT_TRUE(b.LoadLevelFile(7));
  EXPECT_EQ(b.levelFileNumber, 7);
  EXPECT_EQ(b.TimeLimit, 240);
  EXPECT_EQ(b.MovesLimit, 30);
  const CM3Cell* full = b.Cell(3, 2);
  const CM3Cell* empty = b.Cell(4, 2);
  ASSERT_TRUE(full && empty);
  EXPECT_EQ(full->x, 3);
  EXPECT_EQ(full->y, 2);
  for (size_t i = 0; i < std::size(attrs); ++i) {
    EXPECT_EQ(full->attr.*attrs[i].field, static_cast<int32_t>(100 + i)) << attrs[i].name;
    // An absent attribute reads as 0 except for the two stump coordinates, where -1 keeps "not
    // given" apart from column or row 0.
    const int32_t def = attrs[i].field == &M3CellAttributes::NeededCompleteStumpX ||
                                attrs[i].field == &M3CellAttributes::NeededCompleteStumpY
                            ? -1
                            : 0;
    EXPECT_EQ(empty->attr.*attrs[i].field, def) << attrs[i].name;
  }
  // Zone is not among the attributes written above, so loading leaves it at 0.
  EXPECT_EQ(full->attr.Zone, 0);
  // Trunk and ToggleButton together keep both strings.
  EXPECT_EQ(full->attr.Param, "Coin=1 x=4 y=0");
  EXPECT_EQ(full->attr.ToggleParam, "Blocked: x=0-2 y=0 >");
}

// Neither cell has a ToggleButton, so both lose ToggleParam. Only the second has a Trunk, so only
// it keeps Param.
TEST_F(LevelFileTest, StringsAreKeptOnlyForTheirPiece) {
  WriteLevel(1, LevelXml(Items(2), {{0, 0, "Param=\"Coin=1 x=1 y=1\" ToggleParam=\"Invisible\""},
                                    {1, 0, "Trunk=\"1\" Param=\"Key=1 x=2 y=2\" ToggleParam=\"Invisible\""}}));
  CM3 b;
  ASSERT_TRUE(b.LoadLevelFile(1));
  EXPECT_EQ(b.Cell(0, 0)->attr.Param, "");
  EXPECT_EQ(b.Cell(0, 0)->attr.ToggleParam, "");
  EXPECT_EQ(b.Cell(1, 0)->attr.Param, "Key=1 x=2 y=2");
  EXPECT_EQ(b.Cell(1, 0)->attr.ToggleParam, "");
}

TEST_F(LevelFileTest, ItemTypesTakeNameArrowChanceAndTileColours) {
  // The number in remove_tileN counts from 1, so remove_tile10 fills the last slot, index 9, and
  // remove_tile11 has no slot to go to. The arrow flag has no attribute of its own; it follows
  // from the item's name.
  WriteLevel(1, LevelXml({"<Item fname=\"fig_red\" remove_tile1=\"1\" remove_tile2=\"0\" remove_tile3=\"-4\" "
                          "remove_tile10=\"3\" remove_tile11=\"2\"/>",
                          "<Item fname=\"fig_arrow\" chance=\"0.7\"/>",
                          "<Item fname=\"fig_neg\" chance=\"-2\"/>", "<Item fname=\"fig_nan\" chance=\"nan\"/>"},
                         {{0, 0, "AnyItem=\"1\""}}));
  CM3 b;
  ASSERT_TRUE(b.LoadLevelFile(1));
  ASSERT_EQ(b.itemTypeCount, 4);
  const CM3ItemType& red = b.itemTypes[0];
  EXPECT_EQ(red.fname, "fig_red");
  EXPECT_FALSE(red.arrow);
  EXPECT_DOUBLE_EQ(red.chance, 1.0);
  EXPECT_EQ(red.remove_tile[0], 1);
  EXPECT_EQ(red.remove_tile[1], 0);
  EXPECT_EQ(red.remove_tile[2], 0);  // not above 0
  EXPECT_EQ(red.remove_tile[9], 3);
  // The picture path is built from fname, with the folder in front and .png behind.
  EXPECT_EQ(red.picture, g_resourceManager->GetTexture("graph\\m3\\fig_red.png"));
  EXPECT_NE(red.picture, nullptr);
  EXPECT_TRUE(b.itemTypes[1].arrow);
  EXPECT_DOUBLE_EQ(b.itemTypes[1].chance, 0.7);
  // A weight below 0 or not a number is never drawn.
  EXPECT_DOUBLE_EQ(b.itemTypes[2].chance, 0.0);
  EXPECT_DOUBLE_EQ(b.itemTypes[3].chance, 0.0);
}

TEST_F(LevelFileTest, AnItemPictureThatDoesNotLoadIsReportedOncePerItem) {
  // The sink is declared before the platform starts because the platform writes into it until
  // Shutdown.
  RecordedBoxes sink;
  if (!StartPlatformWithBoxes(&sink)) GTEST_SKIP() << "no headless video driver";
  engine.missingPictures = {"graph\\m3\\fig_gone.png"};
  WriteLevel(1, LevelXml({"<Item fname=\"fig_gone\"/>", "<Item fname=\"fig_ok\"/>", "<Item fname=\"fig_gone\"/>"},
                         {{0, 0, ""}}));
  CM3 b;
  // A picture that cannot be found is reported but does not fail the load.
  EXPECT_TRUE(b.LoadLevelFile(1));
  // Shutting down before the checks means that a failing ASSERT cannot leave the platform running
  // for the next test.
  plat::Shutdown();
  // The same missing name stands in two Items and gives two boxes, so reports are not merged by
  // name.
  EXPECT_EQ(sink.boxes, (std::vector<std::string>{"Cannot find item|fig_gone", "Cannot find item|fig_gone"}));
  ASSERT_EQ(b.itemTypeCount, 3);  // the type stays, without a picture
  EXPECT_EQ(b.itemTypes[0].picture, nullptr);
  EXPECT_NE(b.itemTypes[1].picture, nullptr);
}

TEST_F(LevelFileTest, NoMoreThanTenItemTypes) {
  // Thirteen types are offered and the first ten kept. The surplus is dropped without an error,
  // unlike an Item with no name, which ends the read.
  WriteLevel(1, LevelXml(Items(13), {{0, 0, ""}}));
  CM3 b;
  ASSERT_TRUE(b.LoadLevelFile(1));
  EXPECT_EQ(b.itemTypeCount, 10);
  EXPECT_EQ(b.itemTypes[9].fname, "fig_9");
  EXPECT_NE(b.Cell(0, 0), nullptr);  // elements after the ignored Items are still read
}

TEST_F(LevelFileTest, AnItemWithoutNameStopsTheRead) {
  engine.files["level\\001.xml"] =
      "<Level><Item fname=\"a\"/><Line num=\"0\"><Cell num=\"0\"/></Line>"
      "<Item chance=\"2\"/><Item fname=\"b\"/><Line num=\"1\"><Cell num=\"0\"/></Line></Level>";
  CM3 b;
  EXPECT_FALSE(b.LoadLevelFile(1));
  EXPECT_EQ(b.itemTypeCount, 1);
  EXPECT_NE(b.Cell(0, 0), nullptr);
  EXPECT_EQ(b.Cell(0, 1), nullptr);
}

TEST_F(LevelFileTest, CellsOutsideTheGridAndUnknownElementsAreIgnored) {
  // The grid is 21 columns by 11 rows, so valid numbers are 0..20 and 0..10. A num that is missing
  // or not a number drops the cell, and a Line without a valid num drops all its cells. Only (20,
  // 0) and (0, 10) remain.
  engine.files["level\\001.xml"] =
      "<Level Foo=\"1\"><Bogus/>"
      "<Line num=\"0\"><Cell num=\"21\" Item=\"1\"/><Cell num=\"-1\"/><Cell Item=\"1\"/><Cell num=\"abc\"/>"
      "<Cell num=\"20\" Unknown=\"9\" Item=\"x\"/><Other num=\"3\"/></Line>"
      "<Line num=\"11\"><Cell num=\"0\"/></Line><Line num=\"-1\"><Cell num=\"1\"/></Line>"
      "<Line><Cell num=\"2\"/></Line>"
      "<Line num=\"10\"><Cell num=\"0\" Tiles=\"1\"/><Cell num=\"0\" Tiles=\"2\"/></Line></Level>"
      "<Other/>";
  CM3 b;
  ASSERT_TRUE(b.LoadLevelFile(1));
  int count = 0;
  // The comparison adds 1 for each cell that exists, so the two Cell elements for (0, 10) count
  // once.
  for (const auto& c : b.cells) count += c != nullptr;
  EXPECT_EQ(count, 2);
  ASSERT_NE(b.Cell(20, 0), nullptr);
  EXPECT_EQ(b.Cell(20, 0)->attr.Item, 0);  // not a number: absent
  // A repeated cell replaces the earlier one.
  ASSERT_NE(b.Cell(0, 10), nullptr);
  EXPECT_EQ(b.Cell(0, 10)->attr.Tiles, 2);
  // Cell answers null for a column just outside the grid on either side, so a caller can ask for a
  // neighbour without checking the range first.
  EXPECT_EQ(b.Cell(-1, 0), nullptr);
  EXPECT_EQ(b.Cell(21, 0), nullptr);
}

TEST_F(LevelFileTest, MissingOrBrokenFilesLeaveNoCells) {
  // The cell is complete and only the end of the text is broken, yet no cell may appear: the whole
  // file has to parse before the board is filled. File 1 is not written at all, and file 3 is
  // empty.
  engine.files["level\\002.xml"] = "<Level><Line num=\"0\"><Cell num=\"0\"/></Line";
  engine.files["level\\003.xml"] = "";
  for (int n : {1, 2, 3}) {
    CM3 b;
    EXPECT_FALSE(b.LoadLevelFile(n)) << n;
    for (const auto& c : b.cells) EXPECT_EQ(c, nullptr);
  }
}

TEST_F(LevelFileTest, ReadingAgainClearsTheBoard) {
  WriteLevel(1, LevelXml(Items(3), Rect(0, 0, 3, 3, "AnyItem=\"1\"")));
  // The second level has fewer types, no MovesLimit and a single cell elsewhere, so anything
  // carried over from the first would show: 3 or 5 types instead of 2, or a cell still at (0, 0).
  WriteLevel(2, LevelXml(Items(2), {{5, 5, ""}}, "TimeLimit=\"9\""));
  CM3 b;
  ASSERT_TRUE(b.LoadLevelFile(1));
  ASSERT_TRUE(b.LoadLevelFile(2));
  EXPECT_EQ(b.itemTypeCount, 2);
  EXPECT_EQ(b.TimeLimit, 9);
  EXPECT_EQ(b.MovesLimit, 0);
  EXPECT_EQ(b.Cell(0, 0), nullptr);
  EXPECT_NE(b.Cell(5, 5), nullptr);
}

}  // namespace
}  // namespace mvtest
