// Turning a level index into a level file through "level\levels.xml", and what InitLevel does when
// that fails.
#include "board_fixture.h"

namespace mvtest {
namespace {

using LevelChoiceTest = BoardTest;

TEST_F(LevelChoiceTest, TheIndexCountsLevelEntriesOnly) {
  engine.files["level\\levels.xml"] =
      "<Levels><Level number=\"11\"/><Solitaire number=\"2\"/><Level number=\"12\"/><Level number=\"13\"/></Levels>"
      "<Other><Level number=\"99\"/></Other>"
      "<Levels><Mahjong number=\"1\"/><Level number=\"14\"/><Level/><Level number=\"L16\"/></Levels>";
  // Index -> file number; the count runs on across Levels elements, as the profile's sequence does.
  const std::pair<int, int> cases[] = {{1, 11}, {2, 12}, {3, 13}, {4, 14}, {5, 0}, {6, 0}, {7, 0}, {0, 0}, {-1, 0}};
  for (const auto& [index, file] : cases) {
    int n = -5;
    EXPECT_TRUE(CM3::FindLevelFileNumber(index, &n));
    EXPECT_EQ(n, file) << "index " << index;
  }
}

TEST_F(LevelChoiceTest, InitLevelLoadsTheChosenFile) {
  engine.files["level\\levels.xml"] =
      "<Levels><Level number=\"5\"/><Solitaire number=\"2\"/><Level number=\"6\"/><Level number=\"7\"/></Levels>";
  WriteLevel(7, LevelXml(Items(4), Rect(0, 0, 4, 4, "AnyItem=\"1\""), "TimeLimit=\"77\" MovesLimit=\"8\""));
  board = std::make_unique<CM3>();
  board->Start(nullptr);
  board->InitLevel(3);
  EXPECT_TRUE(board->levelLoaded);
  EXPECT_EQ(board->levelIndex, 3);
  EXPECT_EQ(board->levelFileNumber, 7);
  EXPECT_EQ(board->TimeLimit, 77);
  EXPECT_NE(Standard(board->Cell(3, 3)), nullptr);
}

TEST_F(LevelChoiceTest, NoUsableSequenceOrEntryBuildsNoBoard) {
  WriteLevel(1, LevelXml(Items(4), Rect(0, 0, 4, 4, "AnyItem=\"1\"")));
  struct Case {
    const char* levels;  // null: no file
    int index;
    bool touched;  // InitLevel went past the sequence
  };
  const Case cases[] = {
      {nullptr, 1, false},
      {"<Levels><Level number=\"1\"/>", 1, false},  // does not parse
      {"<!-- nothing -->", 1, false},               // no root
      {"<Levels><Level number=\"1\"/></Levels>", 2, true},
      {"<Levels><Level/></Levels>", 1, true},
      {"<Levels><Level number=\"0\"/></Levels>", 1, true},
  };
  for (const Case& c : cases) {
    if (c.levels)
      engine.files["level\\levels.xml"] = c.levels;
    else
      engine.files.erase("level\\levels.xml");
    CM3 b;
    b.Start(nullptr);
    b.levelIndex = -7;
    b.InitLevel(c.index);
    EXPECT_FALSE(b.levelLoaded) << c.index;
    EXPECT_EQ(b.levelIndex, c.touched ? c.index : -7) << (c.levels ? c.levels : "no file");
    for (const auto& cell : b.cells) EXPECT_EQ(cell, nullptr);
    b.Update(0.1);  // an empty board does nothing
    b.Render();
  }
}

}  // namespace
}  // namespace mvtest
