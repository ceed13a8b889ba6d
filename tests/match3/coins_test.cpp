// Coins on the board: what a match beside them and a blast do by variant, what keeps a match from
// them, the dusty coin's wipe, the idle spin's timing by the coins on the board, the level coin total,
// the beetle coins' unlocking, and the halves' swap, slide and join.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "board_fixture.h"
#include "match3/pieces/m3_coin_item.h"
#include "match3/pieces/m3_piece_kinds.h"
#include "match_fixture.h"

namespace mvtest {
namespace {

class CoinTest : public RulesTest {
 public:
  CM3CoinItem* Coin(int x, int y, int variant) {
    CM3CoinItem* coin = PutCoin(x, y, variant);
    coin->appearing = false;
    return coin;
  }
  int DyingCoins() const {
    // The dying list's coins.
    int n = 0;
    for (const auto& d : board.dying) n += d && d->kind == kM3ItemCoin;
    return n;
  }
};

// A 3 x 3 board whose middle (1, 1) is left for the coin, with lines above and below it.
const std::vector<const char*> kLinesAboveAndBelow = {"000", "1.2", "333"};
// Only a line above it.
const std::vector<const char*> kLineAbove = {"000", "1.2", "343"};

TEST_F(CoinTest, APlainCoinBesideTwoMatchedCellsIsCollectedOnceAndLeapsOff) {
  Build(kLinesAboveAndBelow);
  CM3CoinItem* coin = Coin(1, 1, kM3CoinPlain);
  board.ResolveMatches();
  EXPECT_TRUE(coin->done);
  EXPECT_EQ(board.coinsOnBoard, 1);
  RunFrames(0.3);
  EXPECT_EQ(Piece(1, 1), nullptr);
  EXPECT_EQ(DyingCoins(), 1);
  EXPECT_TRUE(coin->dying);
  EXPECT_LT(coin->vy, 0);  // it leaps upwards first
  Run(*coin, 1.5);
  EXPECT_TRUE(coin->dead);
  board.dying.clear();
  EXPECT_EQ(board.destroyedCoins, 1);
}

TEST_F(CoinTest, OnlyPlainAndDustyCoinsAnswerAMatchBesideThem) {
  for (int v = kM3CoinPlain; v <= kM3CoinWithBug; ++v) {
    SCOPED_TRACE(v);
    Reset();
    Build(kLineAbove);
    CM3CoinItem* coin = Coin(1, 1, v);
    board.ResolveMatches();
    EXPECT_EQ(coin->done, v == kM3CoinPlain);
    EXPECT_EQ(coin->changePending, v == kM3CoinDusty);
  }
}

TEST_F(CoinTest, AWallOrACellTheScansDoNotReachKeepsACoin) {
  struct Keeper {
    const char* name;
    void (*apply)(CM3& board);
  };
  const Keeper keepers[] = {
      {"wall", [](CM3& b) { b.Cell(1, 0)->bottomWall.present = true; }},
      {"fog", [](CM3& b) { b.Cell(1, 1)->fog.blocking = true; }},
      {"ice", [](CM3& b) { b.Cell(1, 1)->ice.present = true; }},
      {"beetle", [](CM3& b) { b.Cell(1, 1)->zhuk.present = true; }},
      {"toggle lock", [](CM3& b) { b.Cell(1, 1)->lock.locked = true; }},
  };
  for (const Keeper& k : keepers) {
    SCOPED_TRACE(k.name);
    Reset();
    Build(kLineAbove);
    CM3CoinItem* coin = Coin(1, 1, kM3CoinPlain);
    k.apply(board);
    board.ResolveMatches();
    EXPECT_FALSE(coin->done);
  }
}

TEST_F(CoinTest, AWipedDustyCoinIsPlainButNotCollectedForASecond) {
  Build(kLineAbove);
  CM3CoinItem* coin = Coin(1, 1, kM3CoinDusty);
  board.ResolveMatches();
  EXPECT_FALSE(coin->done);
  coin->Update(1.0 / 60);
  EXPECT_EQ(coin->variant, kM3CoinPlain);
  EXPECT_NE(coin->dustEffect, nullptr);
  // Another match beside it within the second changes nothing.
  auto lineAbove = [&] {
    for (int x = 0; x < 3; ++x) Put(x, 0, 0);
  };
  lineAbove();
  board.ResolveMatches();
  EXPECT_FALSE(coin->done);
  Run(*coin, 1.01);
  lineAbove();
  board.ResolveMatches();
  EXPECT_TRUE(coin->done);
}

TEST_F(CoinTest, ABlastCollectsPlainAndDustyCoinsBreaksAStoneShellAndStopsAtTheOthers) {
  struct Case {
    int variant;
    bool done, pending, blastGoesOn;
  };
  const Case cases[] = {
      {kM3CoinPlain, true, false, true},   {kM3CoinDusty, true, false, true},   {kM3CoinLocked, false, false, false},
      {kM3CoinMould, false, false, false}, {kM3CoinStoned, false, true, true},  {kM3CoinFrozen, false, false, false},
      {kM3CoinLeft, false, false, true},   {kM3CoinRight, false, false, true},  {kM3CoinWithBug, false, false, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.variant);
    Reset();
    AddCell(0, 0);
    CM3CoinItem* coin = Coin(1, 0, c.variant);
    board.Cell(1, 0)->blastRepeatTimer = 1.0;
    board.Cell(1, 0)->Hit(0, 0, 0, false);
    EXPECT_EQ(coin->done, c.done);
    EXPECT_EQ(coin->changePending, c.pending);
    EXPECT_EQ(board.Cell(1, 0)->blast.active, c.blastGoesOn);
  }
  // A broken shell leaves fragments and a plain coin.
  Reset();
  AddCell(0, 0);
  CM3CoinItem* stoned = Coin(1, 0, kM3CoinStoned);
  board.Cell(1, 0)->blastRepeatTimer = 1.0;
  board.Cell(1, 0)->Hit(0, 0, 0, false);
  RunFrames(0.5);
  EXPECT_EQ(stoned->variant, kM3CoinPlain);
  EXPECT_EQ(board.smallEffects.size(), 1u);
}

TEST_F(CoinTest, IdleSpinsComeSoonerWithFewCoinsOnTheBoard) {
  struct Case {
    int onBoard, variant;
    double next;  // the draw's middle (the engine double answers the middle of every range)
    bool shakes;
  };
  const Case cases[] = {
      {3, kM3CoinPlain, 4.0, false},  {10, kM3CoinPlain, 11.5, false}, {11, kM3CoinPlain, 20.0, false},
      {3, kM3CoinDusty, 4.0, true},   {11, kM3CoinStoned, 30.0, true}, {11, kM3CoinLocked, 3.5, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.onBoard) + " coins, variant " + std::to_string(c.variant));
    Reset();
    CM3CoinItem* coin = Coin(0, 0, c.variant);
    EXPECT_EQ(coin->nextActionTime, 16.5);  // the first wait: 3 to 30 s
    board.coinsOnBoard = c.onBoard;
    coin->idleTimer = coin->nextActionTime;
    coin->Update(0.001);
    EXPECT_NEAR(coin->nextActionTime, c.next, 1e-5);
    EXPECT_TRUE(coin->busy);
    EXPECT_EQ(coin->shaking, c.shakes);
    // A spin runs through the twelve frames in 0.6 s; a shake lasts a second.
    Run(*coin, c.shakes ? 1.05 : 0.61);
    EXPECT_FALSE(coin->busy);
    EXPECT_EQ(coin->frame, 0);
  }
  // Moulds, halves and beetle coins stay still.
  for (int v : {kM3CoinMould, kM3CoinLeft, kM3CoinRight, kM3CoinWithBug}) {
    Reset();
    CM3CoinItem* coin = Coin(0, 0, v);
    coin->idleTimer = coin->nextActionTime;
    coin->Update(0.001);
    EXPECT_FALSE(coin->busy) << v;
  }
}

TEST_F(CoinTest, BeetleCoinsUnlockOneByOneAfterTheLastBeetlePausedByAHintPopUp) {
  CM3CoinItem* coins[3] = {Coin(0, 0, kM3CoinWithBug), Coin(1, 0, kM3CoinWithBug), Coin(2, 0, kM3CoinWithBug)};
  Put(3, 0, 1);
  board.Cell(3, 0)->zhuk.present = true;
  board.ShuffleCoins();
  for (CM3CoinItem* c : coins) EXPECT_EQ(c->unlockDelay, 0) << "a beetle is still there";
  board.Cell(3, 0)->zhuk.present = false;
  engine.ints = {0, 1};  // the shuffle's draws: the last swaps with the first, then the middle stays
  board.ShuffleCoins();
  EXPECT_NEAR(coins[2]->unlockDelay, 0.01, 1e-9);
  EXPECT_NEAR(coins[1]->unlockDelay, 0.21, 1e-9);
  EXPECT_NEAR(coins[0]->unlockDelay, 0.41, 1e-9);

  // A hint pop-up holds the countdown.
  board.flow.hint = std::make_unique<CGameScreen>();
  for (CM3CoinItem* c : coins) Run(*c, 0.5);
  for (CM3CoinItem* c : coins) EXPECT_EQ(c->variant, kM3CoinWithBug);
  board.flow.hint.reset();

  Run(*coins[2], 0.02);
  EXPECT_LT(coins[2]->beetleOverlayAlpha, 1.0);
  Run(*coins[2], 0.6);
  EXPECT_EQ(coins[2]->variant, kM3CoinPlain);
  Run(*coins[1], 0.15);
  EXPECT_EQ(coins[1]->beetleOverlayAlpha, 1.0);
  Run(*coins[1], 0.1);
  EXPECT_LT(coins[1]->beetleOverlayAlpha, 1.0);
}

TEST_F(CoinTest, DestroyingAHalfDoesNothing) {
  CM3CoinItem* half = Coin(0, 0, kM3CoinLeft);
  board.Cell(0, 0)->item.release();
  half->Destroy();
  EXPECT_FALSE(half->dying);
  EXPECT_TRUE(board.dying.empty());
  delete half;
  EXPECT_EQ(board.destroyedCoins, 0);
}

// A row of halves: L at 0 and R at `right`, the cells between matched standard pieces.
class HalvesTest : public CoinTest {
 public:
  void Row(int right) {
    Coin(0, 0, kM3CoinLeft);
    for (int x = 1; x < right; ++x) Put(x, 0, 1)->done = true;
    Coin(right, 0, kM3CoinRight);
    std::fill(std::begin(mask), std::end(mask), 0);
    for (int x = 1; x < right; ++x) mask[M3Index(x, 0)] = 1;
  }
  CM3CoinItem* HalfAt(int x) const {
    CM3CoinItem* c = M3CoinOf(board.Cell(x, 0));
    return c && c->IsHalf() ? c : nullptr;
  }
  // The scan with the mask once, then frames (cells, then the scan with an empty mask) until a
  // plain coin stands in the row; its column, or -1.
  int RunToJoin(double seconds) {
    CoinBoardScan(board, mask, false);
    unsigned char none[kM3CellCount] = {};
    for (double t = 0; t < seconds; t += 1.0 / 60) {
      board.UpdateCells(1.0 / 60);
      CoinBoardScan(board, none, false);
      for (int x = 0; x < kM3Columns; ++x)
        if (CM3CoinItem* c = M3CoinOf(board.Cell(x, 0)); c && c->variant == kM3CoinPlain) return x;
    }
    return -1;
  }
};

TEST_F(HalvesTest, AMatchBetweenTheHalvesLetsThemShareTheGapAndJoinWhereTheyMeet) {
  struct Case {
    int right, leftTarget, join;
  };
  // L takes half of the gap (integer division) and R the rest; they join in L's cell.
  const Case cases[] = {{2, 1, 1}, {3, 1, 1}, {4, 2, 2}, {5, 2, 2}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.right);
    Reset();
    Row(c.right);
    CoinBoardScan(board, mask, false);
    ASSERT_NE(HalfAt(0), nullptr);
    EXPECT_TRUE(HalfAt(0)->sliding);
    EXPECT_EQ(HalfAt(0)->targetX, c.leftTarget);
    EXPECT_TRUE(HalfAt(c.right)->sliding);
    EXPECT_EQ(HalfAt(c.right)->targetX, c.leftTarget);
    EXPECT_TRUE(board.Cell(c.leftTarget, 0)->IsBlocked());  // reserved: nothing falls in
    EXPECT_EQ(board.coinsOnBoard, 1);
    Reset();
    Row(c.right);
    EXPECT_EQ(RunToJoin(3.0), c.join);
    EXPECT_EQ(board.coinsOnBoard, 1) << "the pair, then the joined coin, count once";
    EXPECT_EQ(board.levelCoinTotal, 0);
    for (int x = 0; x <= c.right; ++x) EXPECT_FALSE(board.Cell(x, 0)->IsBlocked()) << x;
  }
}

TEST_F(HalvesTest, AHalfThatLastMovedRightDoesNotTurnBackInTheSameCascade) {
  // L alone may move left over matched cells; having moved right it does not.
  Put(0, 0, 1);
  Coin(1, 0, kM3CoinLeft);
  Put(2, 0, 2);
  Coin(3, 0, kM3CoinRight);
  Put(4, 0, 3);
  std::fill(std::begin(mask), std::end(mask), 0);
  mask[M3Index(0, 0)] = 1;
  HalfAt(1)->lastDirection = 1;
  CoinBoardScan(board, mask, false);
  EXPECT_FALSE(HalfAt(1)->sliding);
  HalfAt(1)->lastDirection = 0;
  CoinBoardScan(board, mask, false);
  EXPECT_TRUE(HalfAt(1)->sliding);
  EXPECT_EQ(HalfAt(1)->targetX, 0);
  // A move forgets the direction.
  HalfAt(1)->lastDirection = 1;
  M3Notify(kM3NoticeCoinHalvesTick, board);
  EXPECT_EQ(HalfAt(1)->lastDirection, 0);
}

TEST_F(HalvesTest, ASwapThatBringsAHalfBesideItsPartnerIsAMoveAndSlidesItIn) {
  // L . R with a standard piece between; swapping L with that piece puts it beside R.
  Coin(0, 0, kM3CoinLeft);
  Put(1, 0, 1);
  Coin(2, 0, kM3CoinRight);
  Put(0, 1, 2);
  Put(1, 1, 3);
  Put(2, 1, 4);
  EXPECT_TRUE(board.IsSelectable(0, 0));
  EXPECT_TRUE(board.SwapMakesMatch(0, 0, 1, 0));
  EXPECT_FALSE(board.SwapMakesMatch(0, 0, 0, 1)) << "a vertical swap of a coin is refused anyway";
  ASSERT_TRUE(board.MakeMove(0, 0, 1, 0));
  for (int i = 0; i < 30 && !HalfAt(1); ++i) Frame();
  ASSERT_NE(HalfAt(1), nullptr);
  EXPECT_TRUE(HalfAt(1)->sliding);
  EXPECT_FALSE(board.IsSelectable(1, 0)) << "a sliding half cannot be picked";
  EXPECT_EQ(RunToJoin(2.0), 2);
  // A swap that puts it nowhere near its partner is no move.
  Reset();
  Coin(0, 0, kM3CoinLeft);
  Put(1, 0, 1);
  Put(2, 0, 2);
  Coin(3, 0, kM3CoinRight);
  EXPECT_FALSE(board.SwapMakesMatch(0, 0, 1, 0));
}

class CoinLevelTest : public BoardTest {};

TEST_F(CoinLevelTest, EveryCoinButARightHalfCountsAndAnUnknownVariantIsAPlainCoin) {
  CM3& b = StartLevel(LevelXml(Items(4), {{0, 0, "Coin=\"7\""},
                                          {1, 0, "Coin=\"8\""},
                                          {2, 0, "Coin=\"2\""},
                                          {3, 0, "Coin=\"12\""},
                                          {4, 0, "Coin=\"-1\""},
                                          {5, 0, "AnyItem=\"1\""}}));
  EXPECT_EQ(b.levelCoinTotal, 4);
  EXPECT_EQ(M3CoinOf(b.Cell(2, 0))->variant, kM3CoinDusty);
  EXPECT_EQ(M3CoinOf(b.Cell(3, 0))->variant, kM3CoinPlain);
  EXPECT_EQ(M3CoinOf(b.Cell(4, 0))->variant, kM3CoinPlain);
  // Its effects start at its cell.
  const CM3Cell* cell = b.Cell(2, 0);
  ASSERT_NE(M3CoinOf(cell)->shine, nullptr);
  EXPECT_EQ(M3CoinOf(cell)->shine->X(), static_cast<float>(cell->screenX + b.cellW / 2));
  unsigned char none[kM3CellCount] = {};
  CoinBoardScan(b, none, true);
  EXPECT_EQ(b.coinsOnBoard, 4);
}

}  // namespace
}  // namespace mvtest
