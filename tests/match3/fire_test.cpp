// Fire on the board: matched cells touching a torch light in waves 0.2 s apart, outward from it; a
// fireproof cell and a wall stop it; frozen coins beside the fire thaw; a long fire burns shorter near
// its source; moves burn the cells down and they go out; a fire that ran far with nothing left burning
// makes every torch burn longer.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "board_fixture.h"
#include "effects/particle_description.h"
#include "match3/pieces/m3_coin_item.h"
#include "match3/pieces/m3_fire_source_item.h"
#include "match3/pieces/m3_piece_kinds.h"
#include "match_fixture.h"
#include "support/shipped_tree.h"

namespace mvtest {
namespace {

class FireTest : public RulesTest {
 public:
  void SetUp() override {
    RulesTest::SetUp();
    endless.Lifetime = -1;  // flames burn until stopped
    board.graphics.chainFireIce.onFire1 = board.graphics.chainFireIce.onFire2 = &endless;
  }
  void TearDown() override { board.graphics.chainFireIce.onFire1 = board.graphics.chainFireIce.onFire2 = nullptr; }

  // A torch at (0, 0) and a row of standard pieces (1..n, 0) matched.
  void Row(int n) {
    Place<CM3FireSourceItem>(0, 0);
    for (int x = 1; x <= n; ++x) {
      Put(x, 0, 1);
      mask[M3Index(x, 0)] = 1;
    }
  }
  double Delay(int x, int y) const { return board.Cell(x, y)->burning.igniteDelay; }
  void Cells(double seconds) {
    for (double t = 0; t < seconds - 1e-9; t += 1.0 / 60) board.UpdateCells(1.0 / 60);
  }

  ParticleDescription endless;
};

TEST_F(FireTest, MatchedCellsTouchingTheTorchLightInWavesOutwardAndAFireproofCellOrAWallStopsThem) {
  Row(5);
  FireBoardScan(board, mask, true);
  for (int x = 1; x <= 5; ++x) EXPECT_NEAR(Delay(x, 0), 0.01 + 0.2 * (x - 1), 1e-9) << x;
  EXPECT_EQ(board.Cell(5, 0)->burning.reach, 5);
  EXPECT_EQ(board.Cell(5, 0)->burning.burnSteps, CM3FireSourceItem::kStepsToFireOff);
  EXPECT_EQ(board.fireReach, 5);

  struct Stop {
    const char* name;
    void (*apply)(CM3& b);
  };
  const Stop stops[] = {{"fireproof", [](CM3& b) { b.Cell(3, 0)->attr.DisableFire = 1; }},
                        {"wall", [](CM3& b) { b.Cell(2, 0)->rightWall.present = true; }}};
  for (const Stop& s : stops) {
    SCOPED_TRACE(s.name);
    board.ClearBoard();
    std::fill(std::begin(mask), std::end(mask), 0);
    Row(5);
    s.apply(board);
    FireBoardScan(board, mask, true);
    EXPECT_GT(Delay(2, 0), 0);
    for (int x = 3; x <= 5; ++x) EXPECT_EQ(Delay(x, 0), 0) << x;
  }
  // Without a torch or a burning cell nothing lights.
  board.ClearBoard();
  for (int x = 1; x <= 3; ++x) Put(x, 0, 1);
  FireBoardScan(board, mask, true);
  EXPECT_EQ(Delay(1, 0), 0);
}

TEST_F(FireTest, ACellLightsAfterItsDelayBurnsForItsMovesAndGoesOut) {
  Row(2);
  FireBoardScan(board, mask, true);
  CM3Cell::Burning& b = board.Cell(2, 0)->burning;
  Cells(0.15);
  EXPECT_EQ(b.state, 0) << "the second wave waits 0.2 s";
  Cells(0.1);
  ASSERT_EQ(b.state, 1);
  EXPECT_EQ(b.movesLeft, 3);
  EXPECT_NE(b.flame[0], nullptr);
  for (int move = 0; move < 3; ++move) {
    TickFire(board);
    Cells(1.2);
    EXPECT_EQ(b.state == 1, move < 2) << "after move " << move + 1 << ": it goes out a second after its last";
  }
  TickFire(board);
  EXPECT_EQ(b.movesLeft, 0);
  // A match through a burning cell feeds it again.
  std::fill(std::begin(mask), std::end(mask), 0);
  CM3Cell::Burning& first = board.Cell(1, 0)->burning;
  first.state = 1;
  first.movesLeft = 1;
  mask[M3Index(1, 0)] = 1;
  FireBoardScan(board, mask, true);
  EXPECT_EQ(first.movesLeft, 3);
}

TEST_F(FireTest, FrozenCoinsBesideTheFireThaw) {
  Row(3);
  CM3CoinItem* near = PutCoin(3, 1, kM3CoinFrozen);
  CM3CoinItem* far = PutCoin(5, 1, kM3CoinFrozen);
  FireBoardScan(board, mask, true);
  EXPECT_TRUE(near->changePending);
  EXPECT_FALSE(far->changePending);
  EXPECT_EQ(board.smallEffects.size(), 1u) << "its ice breaks into fragments";
  near->Update(1.0 / 60);
  EXPECT_EQ(near->variant, kM3CoinPlain);
  // While a frozen coin is on the board the fire sources stay; once none is, they are marked done.
  board.fireStartState = 1;
  far->Update(1.0 / 60);
  EXPECT_EQ(board.fireStartState, 0);
  EXPECT_EQ(M3AskKind(kM3ItemFireSource, kM3AskFireSourcesDone), 1);
  EXPECT_TRUE(Piece(0, 0)->done);
}

TEST_F(FireTest, MoreThanEightCellsSetAlightShortenTheBurningNearTheSource) {
  Row(11);
  // Cells near the torch burn already from an earlier match.
  for (int x = 1; x <= 3; ++x) {
    CM3Cell::Burning& b = board.Cell(x, 0)->burning;
    b.state = 1;
    b.movesLeft = b.burnSteps = 3;
    b.reach = x;
  }
  for (int x = 1; x <= 3; ++x) mask[M3Index(x, 0)] = 0;
  FireBoardScan(board, mask, true);
  // Eight lit (4..11, reach up to 11): the fire is not long enough.
  for (int x = 1; x <= 3; ++x) EXPECT_EQ(board.Cell(x, 0)->burning.movesLeft, 3) << x;
  // Ten lit, reach 13: two of the burning cells with reach below 6 lose a move, row by row.
  for (int x = 12; x <= 13; ++x) {
    Put(x, 0, 1);
    mask[M3Index(x, 0)] = 1;
  }
  FireBoardScan(board, mask, true);
  EXPECT_EQ(board.Cell(1, 0)->burning.movesLeft, 2);
  EXPECT_EQ(board.Cell(2, 0)->burning.movesLeft, 2);
  EXPECT_EQ(board.Cell(3, 0)->burning.movesLeft, 3);
  // Only the player's own match shortens it.
  FireBoardScan(board, mask, false);
  EXPECT_EQ(board.Cell(1, 0)->burning.movesLeft, 2);
}

TEST_F(FireTest, AFireThatRanFarWithNothingBurningMakesEveryTorchBurnLonger) {
  CM3FireSourceItem* torch = Place<CM3FireSourceItem>(0, 0);
  CM3FireSourceItem* other = Place<CM3FireSourceItem>(3, 3);
  board.fireReach = 15;
  torch->Update(1.0 / 60);
  EXPECT_EQ(torch->stepsToFireOff, 3);
  board.fireReach = 16;
  AddCell(1, 1).burning.state = 1;
  torch->Update(1.0 / 60);
  EXPECT_EQ(torch->stepsToFireOff, 3) << "something still burns";
  board.Cell(1, 1)->burning.state = 0;
  torch->Update(1.0 / 60);
  EXPECT_EQ(torch->stepsToFireOff, 5);
  EXPECT_EQ(other->stepsToFireOff, 5);
  EXPECT_EQ(board.fireReach, 0);
}

}  // namespace
}  // namespace mvtest

namespace mvtest {
namespace {

// The fourth sample level: a match through the cells beside the torch lights them, the two frozen coins
// beside those thaw, the torch goes in the first frame without a frozen coin, and the fire dies down
// within about a second.
class FireLevelTest : public BoardTest {};

TEST_F(FireLevelTest, TheFourthLevelsTorchThawsItsCoinsAndGoesAndTheFireDiesDown) {
  const std::string level = ShippedTreeFile("level/004.xml");
  if (level.empty()) GTEST_SKIP() << "no shipped level";
  CM3& b = StartLevel(level);
  ASSERT_TRUE(b.levelLoaded);
  ASSERT_EQ(b.Cell(1, 4)->GetItemKind(), kM3ItemFireSource);
  EXPECT_EQ(b.levelCoinTotal, 3);
  EXPECT_NE(b.Cell(0, 4)->attr.DisableFire, 0);
  ParticleDescription endless;
  endless.Lifetime = -1;
  b.graphics.chainFireIce.onFire1 = b.graphics.chainFireIce.onFire2 = &endless;
  for (int i = 0; i < 30; ++i) b.Update(1.0 / 60);
  EXPECT_EQ(b.Cell(1, 4)->GetItemKind(), kM3ItemFireSource) << "the frozen coins keep the torch";
  unsigned char mask[kM3CellCount] = {};
  mask[M3Index(2, 4)] = mask[M3Index(1, 5)] = mask[M3Index(0, 4)] = 1;
  FireBoardScan(b, mask, true);
  EXPECT_GT(b.Cell(2, 4)->burning.igniteDelay, 0);
  EXPECT_GT(b.Cell(1, 5)->burning.igniteDelay, 0);
  EXPECT_EQ(b.Cell(0, 4)->burning.igniteDelay, 0) << "fireproof";
  for (const auto& [x, y] : {std::pair{3, 4}, std::pair{1, 6}}) EXPECT_TRUE(M3CoinOf(b.Cell(x, y))->changePending);
  bool burnt = false;
  double out = -1;
  for (int i = 0; i < 180 && out < 0; ++i) {
    b.Update(1.0 / 60);
    const bool burning = b.Cell(2, 4)->burning.state != 0 || b.Cell(1, 5)->burning.state != 0;
    burnt |= burning;
    if (burnt && !burning) out = i / 60.0;
  }
  b.graphics.chainFireIce.onFire1 = b.graphics.chainFireIce.onFire2 = nullptr;
  EXPECT_TRUE(burnt);
  EXPECT_GT(out, 0.5);
  EXPECT_LT(out, 1.5) << "the fire went out within about a second";
  EXPECT_NE(b.Cell(1, 4)->GetItemKind(), kM3ItemFireSource) << "the torch went";
  for (const auto& [x, y] : {std::pair{3, 4}, std::pair{1, 6}}) EXPECT_EQ(M3CoinOf(b.Cell(x, y))->variant, kM3CoinPlain);
}

}  // namespace
}  // namespace mvtest
