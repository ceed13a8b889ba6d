// The board layout file, the centring on (683, 404), point-to-cell and the current-board pointer.
#include "board_fixture.h"
#include "gui/picture_hooks.h"

namespace mvtest {
namespace {

using BoardGeometryTest = BoardTest;

// The origin is 683 or 404 minus half the pixel size of the used box, minus the offset of the
// box's first column or row. In the first case 683 - 5 * 64 / 2 - 2 * 64 = 395 and 404 - 4 * 64 /
// 2 - 1 * 64 = 212.
TEST_F(BoardGeometryTest, TheBoundingBoxOfTheCellsIsCentred) {
  struct Case {
    int x0, y0, w, h, cell;
    double originX, originY;
  };
  const Case cases[] = {
      {2, 1, 5, 4, 64, 395, 212},  // columns 2..6, rows 1..4
      {0, 0, 8, 7, 64, 427, 180},
      {0, 0, 21, 11, 64, 11, 52},
      {20, 10, 1, 1, 64, 683 - 1280 - 32, 404 - 640 - 32},
      {1, 1, 3, 3, 45, 683 - 45 - 67, 404 - 45 - 67},  // halves truncate
  };
  for (const Case& c : cases) {
    // The file asks for an origin of (-500, 9). No expected value contains either number, so the
    // centring must win over the file.
    engine.files["graph\\m3\\border\\board_def.xml"] =
        "<Layout CellW=\"" + std::to_string(c.cell) + "\" CellH=\"" + std::to_string(c.cell) +
        "\" CellOriginX=\"-500\" CellOriginY=\"9\"/>";
    StartLevel(LevelXml(Items(4), Rect(c.x0, c.y0, c.w, c.h, "")));
    EXPECT_EQ(board->cellOriginX, c.originX) << c.x0 << "," << c.y0 << " " << c.w << "x" << c.h;
    EXPECT_EQ(board->cellOriginY, c.originY);
    // Screen positions count from column 0 and row 0 of the grid, not from the first used cell. In
    // the first case the last column is 6, which gives 395 + 6 * 64 = 779.
    const CM3Cell* last = board->Cell(c.x0 + c.w - 1, c.y0 + c.h - 1);
    ASSERT_NE(last, nullptr);
    EXPECT_EQ(last->screenX, c.originX + c.cell * (c.x0 + c.w - 1));
    EXPECT_EQ(last->screenY, c.originY + c.cell * (c.y0 + c.h - 1));
  }
}

TEST_F(BoardGeometryTest, TheLayoutFileGivesCellSizeAndTileSets) {
  // The sets are siblings of Layout, and their n counts from 1, so n="5" fills sets[4] even though
  // it comes after n="6".
  engine.files["graph\\m3\\border\\board_def.xml"] =
      "<Layout CellW=\"48\" CellH=\"40\"/>"
      "<set n=\"1\" tile=\"a.png\" glow=\"g.png\" selected=\"s.png\" mouse_highlight=\"m.png\"/>"
      "<set n=\"2\" tile=\"b.png\" glow=\"g.png\" selected=\"s.png\"/>"
      "<set n=\"6\" tile=\"c.png\" glow=\"g.png\" selected=\"s.png\" mouse_highlight=\"m.png\"/>"
      "<set n=\"5\" tile=\"e.png\" glow=\"g.png\" selected=\"s.png\" mouse_highlight=\"m.png\"/>";
  CM3 b;
  EXPECT_TRUE(b.LoadBoardDef());
  EXPECT_EQ(b.cellW, 48);
  EXPECT_EQ(b.cellH, 40);
  // Comparing pointers works because the resource manager hands back the same texture for the same
  // path. The expected path also shows that the tile name is taken relative to the border folder.
  EXPECT_EQ(b.boardPictures.sets[0].tile, g_resourceManager->GetTexture("graph\\m3\\border\\a.png"));
  EXPECT_NE(b.boardPictures.sets[0].mouseHighlight, nullptr);
  EXPECT_EQ(b.boardPictures.sets[1].tile, nullptr);  // a string missing: the set is skipped
  EXPECT_NE(b.boardPictures.sets[4].tile, nullptr);
  // The layout text names neither of these pictures, so they must load independently of it.
  EXPECT_NE(b.boardPictures.borderCorner, nullptr);
  EXPECT_NE(b.boardPictures.stonesShadow, nullptr);
}

TEST_F(BoardGeometryTest, AMissingOrSenselessLayoutGivesSixtyFourPixelCells) {
  // Width and height fall back separately: "-3" by "50" has to give 64 by 50, while an unusable
  // pair gives 64 by 64.
  const char* files[] = {nullptr, "<Layout CellW=\"0\" CellH=\"0\"/>", "<Layout CellW=\"-3\" CellH=\"50\"/>",
                         "<Layout CellW=\"99999999\" CellH=\"x\"/>", "<Layout"};
  for (const char* f : files) {
    if (f)
      engine.files["graph\\m3\\border\\board_def.xml"] = f;
    else
      engine.files.erase("graph\\m3\\border\\board_def.xml");
    CM3 b;
    b.LoadBoardDef();
    EXPECT_EQ(b.cellW, 64) << (f ? f : "no file");
    EXPECT_EQ(b.cellH, f && std::string(f).find("50") != std::string::npos ? 50 : 64);
    int x = -1, y = -1;
    EXPECT_FALSE(b.CellFromPoint(&x, &y, 100, 100));  // no cells, but no division by zero either
  }
}

TEST_F(BoardGeometryTest, PointToCell) {
  // Three cells of a 2 x 2 box are given, which leaves (3, 2) as a hole for the third case below.
  StartLevel(LevelXml(Items(4), {{2, 1, ""}, {3, 1, ""}, {2, 2, ""}}));
  // Cells 2..3 x 1..2, 64 px: origin (683 - 128 - 64, 404 - 64 - 64) = (491, 276).
  ASSERT_EQ(board->cellOriginX, 491);
  ASSERT_EQ(board->cellOriginY, 276);
  struct Case {
    double sx, sy;
    bool found;
    int x, y;
  };
  // A cell owns its left and top edges but not its right and bottom ones: 255.9 / 64 still gives
  // column 3. When the point is inside the grid the coordinates are written even if the result is
  // false, so the hole reports (3, 2).
  const Case cases[] = {
      {491 + 128, 276 + 64, true, 2, 1},        {491 + 128 + 127.9, 276 + 64 + 63.9, true, 3, 1},
      {491 + 128 + 64, 276 + 128 + 5, false, 3, 2},  // a hole inside the box
      {491, 276, false, 0, 0},                  // inside the grid, no cell
  };
  for (const Case& c : cases) {
    int x = -1, y = -1;
    EXPECT_EQ(board->CellFromPoint(&x, &y, c.sx, c.sy), c.found) << c.sx << "," << c.sy;
    EXPECT_EQ(x, c.x);
    EXPECT_EQ(y, c.y);
  }
  // Outside the grid the selection is dropped.
  for (auto [sx, sy] : {std::pair{490.9, 300.0}, {600.0, 275.9}, {491.0 + 21 * 64, 300.0}, {600.0, 276.0 + 11 * 64}}) {
    // Each point lies just past one edge of the 21 x 11 grid: left, top, right, bottom. The flags
    // are raised anew for every point, since the previous miss has cleared them.
    board->selection.selected = board->selection.pressed = board->selection.release = true;
    int x = -1, y = -1;
    EXPECT_FALSE(board->CellFromPoint(&x, &y, sx, sy));
    EXPECT_FALSE(board->selection.selected || board->selection.pressed || board->selection.release);
  }
}

TEST_F(BoardGeometryTest, TheCurrentBoardAndThePictureHookLiveWithTheStartedScreen) {
  EXPECT_EQ(CM3::Current(), nullptr);
  EXPECT_EQ(GetPictureCellGeometryHook(), nullptr);
  auto first = std::make_unique<CM3>();
  // Start, not the constructor, makes a board current and installs the picture hook.
  first->Start(nullptr);
  first->cellOriginX = 10;
  first->cellOriginY = 20;
  EXPECT_EQ(CM3::Current(), first.get());
  PictureCellGeometryHook hook = GetPictureCellGeometryHook();
  ASSERT_NE(hook, nullptr);
  double x = 0, y = 0, w = 0, h = 0;
  // The hook takes column and row and answers from the current board: 10 + 2 * 64 = 138 and 20 + 3
  // * 64 = 212.
  ASSERT_TRUE(hook(2, 3, &x, &y, &w, &h));
  EXPECT_EQ(x, 10 + 128);
  EXPECT_EQ(y, 20 + 192);
  EXPECT_EQ(w, 64);
  EXPECT_EQ(h, 64);
  {
    CM3 notStarted;  // deleting a board that is not current leaves the current one
  }
  auto second = std::make_unique<CM3>();
  // The second board takes over while the first is still alive. Deleting the first must then leave
  // pointer and hook alone; only the deletion of the current board clears them.
  second->Start(nullptr);
  first.reset();
  EXPECT_EQ(CM3::Current(), second.get());
  EXPECT_NE(GetPictureCellGeometryHook(), nullptr);
  second.reset();
  EXPECT_EQ(CM3::Current(), nullptr);
  EXPECT_EQ(GetPictureCellGeometryHook(), nullptr);
}

}  // namespace
}  // namespace mvtest
