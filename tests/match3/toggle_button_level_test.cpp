// Toggle buttons read from a level file: the set-up's initial blocking, an invisible button that leaves
// a hole, listed places without a cell, and buttons whose number has no pictures.
#include <gtest/gtest.h>

#include <map>

#include "board_fixture.h"
#include "match3/pieces/m3_toggle_button_item.h"

namespace mvtest {
namespace {

class ToggleLevelTest : public BoardTest {
 protected:
  // A 4 x 4 board of random pieces (a tile for a goal) with the given cells in place of those.
  CM3& Start(const std::vector<LevelCell>& special) {
    std::vector<LevelCell> cells;
    for (int y = 0; y < 4; ++y)
      for (int x = 0; x < 4; ++x) {
        std::string attrs = x == 0 && y == 3 ? "AnyItem=\"1\" Tiles=\"1\"" : "AnyItem=\"1\"";
        for (const LevelCell& s : special)
          if (s.x == x && s.y == y) attrs = s.attrs;
        cells.push_back({x, y, attrs});
      }
    return StartLevel(LevelXml(Items(5), cells));
  }
  // Every masked cell's neighbours pressed, then a frame of the cells.
  void PressEverywhere() {
    unsigned char mask[kM3CellCount];
    std::fill(std::begin(mask), std::end(mask), 1);
    ToggleButtonBoardScan(*board, mask);
    board->UpdateCells(1.0 / 60);
  }
  bool Locked(int x, int y) const { return board->Cell(x, y)->lock.locked; }
};

TEST_F(ToggleLevelTest, AnInvisibleButtonLeavesAHoleAndItsCellsLockedForGood) {
  CM3& b = Start({{1, 1, R"(ToggleButton="1" ToggleParam="Blocked: x=0 y=0 > Unblocked: x=3 y=0 >")"},
                  {2, 2, R"(ToggleButton="3" ToggleParam="Invisible Blocked: x=2-3 y=3 x=9 y=9 >")"}});
  ASSERT_TRUE(b.levelLoaded);
  EXPECT_EQ(b.Cell(2, 2), nullptr) << "the invisible button's cell is gone, the button with it";
  ASSERT_EQ(b.Cell(1, 1)->GetItemKind(), kM3ItemToggleButton);
  EXPECT_TRUE(Locked(0, 0));
  EXPECT_EQ(b.Cell(0, 0)->lock.button, 1);
  EXPECT_FALSE(Locked(3, 0));
  EXPECT_EQ(b.Cell(3, 0)->lock.button, 1);
  for (const auto& [x, y] : {std::pair{2, 3}, std::pair{3, 3}}) {
    const CM3Cell::LockState& lock = b.Cell(x, y)->lock;
    EXPECT_TRUE(lock.locked);
    EXPECT_EQ(lock.button, 3);
    ASSERT_EQ(lock.controllerCount, 1);
    EXPECT_EQ(lock.controllerX[0], 2);
    EXPECT_EQ(lock.controllerY[0], 2);
  }

  for (int press = 0; press < 3; ++press) {
    PressEverywhere();
    EXPECT_EQ(Locked(0, 0), press % 2 == 1) << "the visible button flips on every press";
    EXPECT_TRUE(Locked(2, 3));
    EXPECT_TRUE(Locked(3, 3));
  }
}

TEST_F(ToggleLevelTest, AButtonNumberWithoutPicturesWorksAndDrawsNone) {
  CM3& b = Start({{1, 1, R"(ToggleButton="7" ToggleParam="Blocked: x=0 y=0 >")"},
                  {3, 3, R"(ToggleButton="1" ToggleParam="Blocked: x=3 y=0 >")"}});
  ASSERT_TRUE(b.levelLoaded);
  EXPECT_TRUE(Locked(0, 0));
  EXPECT_EQ(b.Cell(0, 0)->lock.button, 7);
  for (int i = 0; i < 90; ++i) b.UpdateCells(1.0 / 60);  // the buttons and the locks fade in
  b.levelStart.running = false;

  engine.quads.clear();
  b.RenderBoard();
  std::map<QorTexture, int> drawn;
  for (const QorQuad& q : engine.quads) ++drawn[q.tex];
  const auto count = [&](const char* name) {
    const QorTexture t = engine.Handle(name);
    return t ? drawn[t] : 0;
  };
  // Only button 1 draws: itself, its marks on the two neighbours it has, and the blocker over (3, 0).
  EXPECT_EQ(count("graph\\m3\\ToggleButton1.png"), 1);
  EXPECT_EQ(count("graph\\m3\\border\\toggle_activation_cell1.png"), 2);
  EXPECT_EQ(count("graph\\m3\\ToggleButtonBlocker1.png"), 1);
  for (const char* other : {"graph\\m3\\ToggleButton2.png", "graph\\m3\\ToggleButton3.png",
                            "graph\\m3\\ToggleButtonBlocker2.png", "graph\\m3\\ToggleButtonBlocker3.png"})
    EXPECT_EQ(count(other), 0) << other;

  PressEverywhere();  // button 7 still opens its cell
  EXPECT_FALSE(Locked(0, 0));
}

}  // namespace
}  // namespace mvtest
