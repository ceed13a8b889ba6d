// Toggle buttons on a board: what presses one (a match in a free neighbour, one press a pass), what does
// not (walls, locked or hazard cells, stones, coins, leaves, boxes), the flip of its lists with one
// sound, cells shared by two buttons, and what the lock leaves to gravity.
#include <gtest/gtest.h>

#include <memory>

#include "match3/pieces/m3_toggle_button_item.h"
#include "match_fixture.h"
#include "media/sound_sample.h"
#include "platform/audio/mixer.h"

namespace mvtest {
namespace {

class ToggleTest : public RulesTest {
 protected:
  // A button of `number` resting in (x, y) with the given lists.
  CM3ToggleButtonItem& Button(int x, int y, int number, const char* param) {
    CM3Cell* cell = board.Cell(x, y);
    if (!cell) cell = &AddCell(x, y);
    auto button = std::make_unique<CM3ToggleButtonItem>();
    button->ParseDescription(number, param);
    button->fromX = button->toX = x;
    button->fromY = button->toY = y;
    board.CellToScreen(x, y, &button->x, &button->y);
    CM3ToggleButtonItem& b = *button;
    cell->item = std::move(button);
    return b;
  }
  // The scan with only (x, y) masked, then one frame of the cells (the pressed buttons flip).
  void PressFrom(int x, int y) {
    unsigned char m[kM3CellCount] = {};
    m[M3Index(x, y)] = 1;
    ToggleButtonBoardScan(board, m);
    board.UpdateCells(1.0 / 60);
  }
  bool Locked(int x, int y) const { return board.Cell(x, y)->lock.locked; }
};

TEST_F(ToggleTest, TwoLinesTouchingAButtonFlipItsListsOnce) {
  Build({"11122",
         "33.44",
         "55533",
         "24242"});
  CM3ToggleButtonItem& button = Button(2, 1, 1, "Blocked: x=4 y=3 > Unblocked: x=0 y=3 >");
  ASSERT_FALSE(button.ApplyInitialBlocking());
  ASSERT_TRUE(Locked(4, 3));
  board.ResolveMatches();  // both lines touch the button: one press
  EXPECT_TRUE(button.pressPending);
  EXPECT_TRUE(Locked(4, 3)) << "the flip comes with the button's update";
  board.UpdateCells(1.0 / 60);
  EXPECT_FALSE(button.pressPending);
  EXPECT_FALSE(Locked(4, 3));
  EXPECT_TRUE(Locked(0, 3));
  EXPECT_EQ(board.Cell(0, 3)->lock.button, 1);
}

// What keeps a masked neighbour (1, 1) from pressing the button at (2, 1), or lets it.
struct PressCase {
  const char* name;
  void (*arrange)(ToggleTest& t, CM3& board);
  bool pressed;
};
void PrintTo(const PressCase& c, std::ostream* os) { *os << c.name; }

class TogglePress : public ToggleTest, public ::testing::WithParamInterface<PressCase> {};

TEST_P(TogglePress, AMaskedNeighbourPressesTheButtonOnlyWhenItCounts) {
  Build({"...",
         "1..",
         "..."});
  CM3ToggleButtonItem& button = Button(2, 1, 1, "Blocked: x=0 y=0 >");
  GetParam().arrange(*this, board);
  unsigned char m[kM3CellCount] = {};
  m[M3Index(1, 1)] = 1;
  ToggleButtonBoardScan(board, m);
  EXPECT_EQ(button.pressPending, GetParam().pressed);
}

INSTANTIATE_TEST_SUITE_P(
    Neighbours, TogglePress,
    ::testing::Values(
        PressCase{"standard_piece", [](ToggleTest&, CM3&) {}, true},
        PressCase{"empty_neighbour", [](ToggleTest&, CM3& b) { b.Cell(1, 1)->item.reset(); }, true},
        PressCase{"wall_between", [](ToggleTest&, CM3& b) { b.Cell(1, 1)->rightWall.present = true; }, false},
        PressCase{"stone", [](ToggleTest& t, CM3&) { t.PutKind(1, 1, kM3ItemStone); }, false},
        PressCase{"coin", [](ToggleTest& t, CM3&) { t.PutKind(1, 1, kM3ItemCoin); }, false},
        PressCase{"leaf", [](ToggleTest& t, CM3&) { t.PutKind(1, 1, kM3ItemLeaf); }, false},
        PressCase{"box", [](ToggleTest& t, CM3&) { t.PutKind(1, 1, kM3ItemBox); }, false},
        PressCase{"bonus", [](ToggleTest& t, CM3&) { t.PutKind(1, 1, kM3ItemBonus); }, true},
        PressCase{"neighbour_fog", [](ToggleTest&, CM3& b) { b.Cell(1, 1)->fog.blocking = true; }, false},
        PressCase{"neighbour_ice", [](ToggleTest&, CM3& b) { b.Cell(1, 1)->ice.present = true; }, false},
        PressCase{"neighbour_beetle", [](ToggleTest&, CM3& b) { b.Cell(1, 1)->zhuk.present = true; }, false},
        PressCase{"neighbour_locked", [](ToggleTest&, CM3& b) { b.Cell(1, 1)->lock.locked = true; }, false},
        PressCase{"button_fog", [](ToggleTest&, CM3& b) { b.Cell(2, 1)->fog.blocking = true; }, false},
        PressCase{"button_ice", [](ToggleTest&, CM3& b) { b.Cell(2, 1)->ice.present = true; }, false},
        PressCase{"button_locked", [](ToggleTest&, CM3& b) { b.Cell(2, 1)->lock.locked = true; }, false}),
    [](const ::testing::TestParamInfo<PressCase>& info) { return std::string(info.param.name); });

TEST_F(ToggleTest, WallsOnEverySideKeepTheirNeighbourOut) {
  Build({"...",
         "...",
         "..."});
  CM3ToggleButtonItem& button = Button(1, 1, 1, "");
  board.Cell(1, 1)->bottomWall.present = true;  // below
  board.Cell(1, 0)->bottomWall.present = true;  // above
  board.Cell(1, 1)->rightWall.present = true;   // right
  board.Cell(0, 1)->rightWall.present = true;   // left
  for (const auto& [x, y] : {std::pair{1, 2}, std::pair{1, 0}, std::pair{2, 1}, std::pair{0, 1}}) {
    unsigned char m[kM3CellCount] = {};
    m[M3Index(x, y)] = 1;
    ToggleButtonBoardScan(board, m);
    EXPECT_FALSE(button.pressPending) << x << "," << y;
  }
}

// "QR_activated.ogg" on a real voice of a mixer without a device: whether it plays, and where.
class ToggleSoundTest : public ToggleTest {
 protected:
  void SetUp() override {
    ToggleTest::SetUp();
    sample = std::make_unique<CSoundSample>(nullptr, "QR_activated.ogg",
                                            mixer.CreateBuffer(plat::audio::PcmFormat{}, 44100 * 4, 0), 1.0f);
    board.sounds.qrActivated = sample.get();
  }
  uint32_t Position() const {
    uint32_t p = 0;
    sample->Buffer()->GetCurrentPosition(&p, nullptr);
    return p;
  }
  plat::audio::Mixer mixer;
  std::unique_ptr<CSoundSample> sample;
};

TEST_F(ToggleSoundTest, TwoButtonsPressedInOneFramePlayTheSoundOnce) {
  Build({"....",
         "....",
         "...."});
  Button(0, 1, 1, "Blocked: x=0 y=0 >");
  Button(3, 1, 2, "Blocked: x=3 y=0 >");
  unsigned char m[kM3CellCount] = {};
  m[M3Index(1, 1)] = m[M3Index(2, 1)] = 1;
  ToggleButtonBoardScan(board, m);
  ASSERT_FALSE(sample->IsPlaying());
  board.UpdateCells(1.0 / 60);
  EXPECT_TRUE(Locked(0, 0));
  EXPECT_TRUE(Locked(3, 0));
  EXPECT_TRUE(sample->IsPlaying());

  // Playing already, it is not started again: both presses leave it where it is.
  ASSERT_TRUE(sample->Buffer()->SetCurrentPosition(4000));
  ToggleButtonBoardScan(board, m);
  board.UpdateCells(1.0 / 60);
  EXPECT_FALSE(Locked(0, 0));
  EXPECT_FALSE(Locked(3, 0));
  EXPECT_EQ(Position(), 4000u);
}

TEST_F(ToggleTest, ACellListedByTwoButtonsFollowsEitherAndShowsTheLastOnesBlocker) {
  for (CTextureInfo*& blocker : board.graphics.trunkToggle.toggleBlocker) {
    pictures.push_back(engine.MakePicture(130, 130));
    blocker = pictures.back().get();
  }
  Build({"......",
         "......",
         "......"});
  Button(0, 1, 1, "Blocked: x=3 y=0 >");
  Button(5, 1, 2, "Unblocked: x=3 y=0 >");
  CM3Cell& shared = *board.Cell(3, 0);
  for (int i : {0, 5}) static_cast<CM3ToggleButtonItem&>(*board.Cell(i, 1)->item).ApplyInitialBlocking();
  EXPECT_TRUE(shared.lock.locked);
  EXPECT_EQ(shared.lock.button, 2) << "the last button's number, though it leaves the cell open";

  PressFrom(4, 1);  // the second button opens it
  EXPECT_FALSE(shared.lock.locked);
  PressFrom(1, 1);  // the first locks it again
  EXPECT_TRUE(shared.lock.locked);
  EXPECT_EQ(shared.lock.button, 1);
  PressFrom(4, 1);
  PressFrom(4, 1);  // opened and locked again by the second
  EXPECT_TRUE(shared.lock.locked);
  EXPECT_EQ(shared.lock.button, 2);

  for (int i = 0; i < 30; ++i) board.UpdateCells(1.0 / 60);  // the lock fades in
  engine.quads.clear();
  shared.Render(35);
  ASSERT_EQ(engine.quads.size(), 1u);
  EXPECT_EQ(engine.quads[0].tex, board.graphics.trunkToggle.toggleBlocker[1]->texture);
}

TEST_F(ToggleTest, AListedPlaceWithoutACellIsSkipped) {
  Build({"...",
         "...",
         "  ."});
  CM3ToggleButtonItem& button = Button(1, 1, 1, "Blocked: x=0 y=2 x=2 y=2 > Unblocked: x=1 y=2 >");
  button.ApplyInitialBlocking();
  EXPECT_TRUE(Locked(2, 2));
  button.Toggle();
  EXPECT_FALSE(Locked(2, 2));
  EXPECT_EQ(board.Cell(0, 2), nullptr);
  EXPECT_EQ(board.Cell(1, 2), nullptr);
}

// The lock is none of the cell's blocking flags: a piece in a locked cell falls out of it like any other,
// and the piece falling in is locked in its turn.
TEST_F(ToggleTest, APieceInALockedCellFallsOutOfIt) {
  Build({"1",
         "."});
  board.Cell(0, 0)->lock.locked = true;
  EXPECT_TRUE(board.CanFall(0, 0, 0));
  CM3Item* piece = Piece(0, 0);
  RunFrames(1.0);
  EXPECT_EQ(Piece(0, 1), piece);
  EXPECT_FALSE(board.IsSelectable(0, 0));
  EXPECT_TRUE(board.IsSelectable(0, 1));
}

}  // namespace
}  // namespace mvtest
