// Moves made with the mouse: click on a piece then on its neighbour, or press and drag.
#include <gtest/gtest.h>

#include <string>

#include "match_fixture.h"

namespace mvtest {
namespace {

// Drives the three mouse handlers on a four by four board without lines. Offsets are pixels from
// the centre of the named cell. No frames run, so a started swap keeps its swapping flag and
// target for the checks to read.
class MouseMoves : public RulesTest {
 public:
  void SetUp() override {
    RulesTest::SetUp();
    Build({"0120", "1201", "2012", "0120"});
  }
  void Down(int x, int y, double dx = 0, double dy = 0) {
    board.OnBoardMouseDown(CentreX(x) + dx, CentreY(y) + dy, open);
  }
  void Up(int x, int y, double dx = 0, double dy = 0) {
    board.OnBoardMouseUp(CentreX(x) + dx, CentreY(y) + dy, open);
  }
  void MoveTo(int x, int y, double dx, double dy) {
    board.OnBoardMouseMove(CentreX(x) + dx, CentreY(y) + dy, open);
  }
  // The cell the piece of (x, y) is on its way to, or "-" when it does not swap.
  std::string SwapTarget(int x, int y) const {
    const CM3Item* p = Piece(x, y);
    if (!p || !p->swapping) return "-";
    return std::to_string(p->toX) + "," + std::to_string(p->toY);
  }
  bool open = true;
};

TEST_F(MouseMoves, ClickThenClickOnANeighbourSwaps) {
  Down(1, 1);
  Up(1, 1);
  EXPECT_TRUE(board.selection.selected);
  EXPECT_EQ(SwapTarget(1, 1), "-");
  Down(2, 1);
  EXPECT_EQ(SwapTarget(1, 1), "-") << "the swap waits for the release";
  Up(2, 1);
  EXPECT_EQ(SwapTarget(1, 1), "2,1");
  EXPECT_EQ(SwapTarget(2, 1), "1,1");
  EXPECT_FALSE(board.selection.selected || board.selection.pressed || board.selection.release);
}

TEST_F(MouseMoves, ClickingTheSelectedPieceAgainClearsTheSelection) {
  Down(1, 1);
  Up(1, 1);
  Down(1, 1);
  Up(1, 1);
  EXPECT_FALSE(board.selection.selected);
  // With the selection cleared this counts as a first click again. Had (1, 1) stayed selected, its
  // neighbour would have been swapped with it.
  Down(2, 1);
  Up(2, 1);
  EXPECT_EQ(SwapTarget(1, 1), "-");
  EXPECT_TRUE(board.selection.selected) << "the second click selected the other piece";
  EXPECT_EQ(board.selection.x, 2);
}

TEST_F(MouseMoves, ClickingAPieceFurtherAwayMovesTheSelection) {
  Down(0, 0);
  Up(0, 0);
  Down(3, 3);
  Up(3, 3);
  EXPECT_EQ(board.selection.x, 3);
  EXPECT_EQ(board.selection.y, 3);
  // Rows grow downwards, so (3, 2) lies directly above the selected (3, 3) and is its neighbour,
  // while (0, 0) and (3, 3) were too far apart to swap.
  Down(3, 2);
  Up(3, 2);
  EXPECT_EQ(SwapTarget(3, 3), "3,2");
}

struct DragCase {
  const char* name;
  double dx, dy;
  const char* target;  // where the piece of (1, 1) goes
};
// Failures name the case, not its bytes.
void PrintTo(const DragCase& c, std::ostream* os) { *os << c.name; }

class Drags : public MouseMoves, public ::testing::WithParamInterface<DragCase> {};

// No release follows the move: the drag itself starts the swap. The direction picks the partner,
// not the cell under the pointer, since 10.1 pixels from the centre is still inside the pressed
// cell.
TEST_P(Drags, SwapOnlyPastTenPixelsAlongTheLongerAxis) {
  const DragCase& c = GetParam();
  Down(1, 1);
  MoveTo(1, 1, c.dx, c.dy);
  EXPECT_EQ(SwapTarget(1, 1), c.target);
}

// The limit is exclusive: 10 pixels do nothing and 10.1 swap. The larger distance picks the axis
// and its sign the side, so (-12, 11) goes left and (3, -11) goes up to row 0, while equal
// distances of 12 go across. At (7, 7) neither axis passes ten.
INSTANTIATE_TEST_SUITE_P(
    Directions, Drags,
    ::testing::Values(DragCase{"ten_pixels", 10, 0, "-"}, DragCase{"just_past_ten", 10.1, 0, "2,1"},
                      DragCase{"left", -10.1, 0, "0,1"}, DragCase{"down", 0, 10.1, "1,2"},
                      DragCase{"up", 3, -11, "1,0"}, DragCase{"diagonal_tie_goes_across", 12, 12, "2,1"},
                      DragCase{"mostly_left", -12, 11, "0,1"}, DragCase{"diagonal_inside_ten", 7, 7, "-"}),
    [](const ::testing::TestParamInfo<DragCase>& info) { return std::string(info.param.name); });

TEST_F(MouseMoves, DraggingOffTheBoardsEdgeDoesNothing) {
  Down(0, 1);
  // Twenty pixels pass the limit, but column 0 has no partner on its left. The failed drag does
  // not use up the press.
  MoveTo(0, 1, -20, 0);
  EXPECT_EQ(SwapTarget(0, 1), "-");
  EXPECT_TRUE(board.selection.pressed);
}

TEST_F(MouseMoves, ADragSwapsOnceAndTheReleaseAddsNothing) {
  Down(1, 1);
  MoveTo(1, 1, 20, 0);
  // The first move already started the swap. Neither this one nor the release may start another
  // from the same press, or a piece could be sent on to (3, 1).
  MoveTo(1, 1, 40, 0);
  Up(1, 1, 40, 0);
  EXPECT_EQ(SwapTarget(1, 1), "2,1");
  EXPECT_EQ(SwapTarget(2, 1), "1,1");
  EXPECT_EQ(SwapTarget(3, 1), "-");
}

TEST_F(MouseMoves, AReleaseFarFromTheSelectionSwapsNothing) {
  // Selected (1, 1), pressed its neighbour (2, 1), dragged towards a wall and let go two cells away:
  // only a neighbour of the selection may be swapped with it.
  board.Cell(2, 1)->rightWall.present = true;
  Down(1, 1);
  Up(1, 1);
  Down(2, 1);
  // The wall refuses the pair (2, 1) and (3, 1), so this drag starts nothing and the press is
  // still open when the release comes.
  MoveTo(2, 1, 70, 0);
  Up(3, 1, 30, 0);
  for (int x = 0; x < 4; ++x)
    for (int y = 0; y < 4; ++y) EXPECT_EQ(SwapTarget(x, y), "-") << x << "," << y;
  EXPECT_FALSE(board.selection.pressed);
  EXPECT_FALSE(board.selection.release);
  EXPECT_FALSE(board.selection.selected) << "a release on a cell ends the selection, swap or not";
  Down(2, 1);
  Up(2, 1);
  EXPECT_EQ(SwapTarget(1, 1), "-") << "the next click starts a new selection";
  EXPECT_TRUE(board.selection.selected);
  EXPECT_EQ(board.selection.x, 2);
}

TEST_F(MouseMoves, AReleaseOverAGapInTheBoardKeepsTheSelection) {
  Down(1, 1);
  Up(1, 1);
  Down(2, 1);
  Up(5, 1);  // inside the grid, where the level has no cell
  EXPECT_TRUE(board.selection.selected);
  EXPECT_FALSE(board.selection.release);
  EXPECT_FALSE(board.selection.pressed);
  Down(2, 1);
  Up(2, 1);
  EXPECT_EQ(SwapTarget(1, 1), "2,1");
}

TEST_F(MouseMoves, NoMovesWhileTheBoardTakesNoInput) {
  // Tries both ways of moving, two clicks and then a drag of 30 pixels down, and returns true when
  // neither started a swap. Each blocking flag below is put back before the next is set, so one
  // cause is tested at a time.
  auto tryClickSwap = [&] {
    Down(1, 1);
    Up(1, 1);
    Down(2, 1);
    Up(2, 1);
    Down(1, 2);
    MoveTo(1, 2, 0, 30);
    return SwapTarget(1, 1) == "-" && SwapTarget(1, 2) == "-";
  };
  open = false;
  EXPECT_TRUE(tryClickSwap()) << "a dialog covers the board";
  open = true;
  board.reshuffle.active = true;
  EXPECT_TRUE(tryClickSwap()) << "a reshuffle runs";
  board.reshuffle.active = false;
  board.reshuffle.forced = true;
  EXPECT_TRUE(tryClickSwap()) << "a reshuffle waits";
  board.reshuffle.forced = false;
  board.bannerState = 2;
  EXPECT_TRUE(tryClickSwap()) << "the board is paused";
  board.bannerState = 0;
  board.levelOver = true;
  EXPECT_TRUE(tryClickSwap()) << "the level is over";
}

TEST_F(MouseMoves, AReleaseWaitsWhileInputIsClosed) {
  Down(1, 1);
  Up(1, 1);
  Down(2, 1);
  // Input closes between press and release. The ignored release leaves the press pending, so the
  // second one finishes the swap without a new press.
  open = false;
  Up(2, 1);
  EXPECT_TRUE(board.selection.release) << "the flags stay for a later release";
  open = true;
  Up(2, 1);
  EXPECT_EQ(SwapTarget(1, 1), "2,1");
}

}  // namespace
}  // namespace mvtest
