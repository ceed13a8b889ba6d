// Beetles on the board: where an awake beetle may walk, its pace of one step a move, waking, what a
// blast does to a walking beetle, the coin kinds 2 and 4 leave, the flyer slots, the turn's ease, and
// the beetles of the fifth sample level slain and flying off while their coins unlock.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>

#include "board_fixture.h"
#include "match3/pieces/m3_beetle.h"
#include "match3/pieces/m3_coin_item.h"
#include "match3/pieces/m3_leaf_item.h"
#include "match3/pieces/m3_piece_kinds.h"
#include "match_fixture.h"
#include "support/shipped_tree.h"

namespace mvtest {
namespace {

// Places beetles on a small rules board, moves time on by hand and reads back their state: 2 is
// asleep, 3 is awake and waiting, 4 is walking. A step begins by reserving the neighbour through
// its present flag and ends with the beetle's whole block moved into that cell. Hits take a beetle
// off its cell and hand its animation to a flyer slot, which UpdateFlyers then carries off the
// screen. The tests share the board of the fixture, so loops over cases call Reset first; the last
// test plays a full level through BoardTest instead.
class BeetleTest : public RulesTest {
 public:
  // A beetle of `kind` on a standard piece at (x, y), awake and ready to walk.
  CM3Cell::Beetle& Awake(int x, int y, int kind = 1) {
    // A piece already in the cell is kept, which lets a test put a leaf under the beetle before
    // calling this.
    if (!Piece(x, y)) Put(x, y, 1);
    board.StartZhuk(x, y, kind);
    // The reference is to the cell's block, not to the beetle: once a step is finished it names
    // the emptied cell, and the beetle must be read from its new one.
    CM3Cell::Beetle& b = board.Cell(x, y)->zhuk;
    b.state = 3;
    // With this value the next single update can start a step, whereas after TickZhuks the beetle
    // waits half a second.
    b.timer = 1.0;
    return b;
  }
  CM3CoinItem* Coin(int x, int y, int variant) { return PutCoin(x, y, variant); }
  void Cells(double seconds) {
    // The small slack keeps rounding in the summed time from adding a frame: 0.4 s is meant to be
    // 24 updates, not 25.
    for (double t = 0; t < seconds - 1e-9; t += 1.0 / 60) board.UpdateCells(1.0 / 60);
  }
};

TEST_F(BeetleTest, AnAwakeBeetleWalksOnlyIntoCellsItMayEnter) {
  struct Case {
    const char* name;
    // The fillers capture nothing, so that they convert to plain function pointers; the fixture
    // reaches them as the argument.
    void (*fill)(BeetleTest& t);  // the only neighbour, (1, 0)
    bool walks;
  };
  const Case cases[] = {
      {"standard piece", [](BeetleTest& t) { t.Put(1, 0, 2); }, true},
      {"leaf", [](BeetleTest& t) { t.PutKind(1, 0, kM3ItemLeaf); }, true},
      {"bonus", [](BeetleTest& t) { t.PutKind(1, 0, kM3ItemBonus); }, true},
      {"bomb button", [](BeetleTest& t) { t.PutKind(1, 0, kM3ItemBombButton); }, true},
      {"toggle button", [](BeetleTest& t) { t.PutKind(1, 0, kM3ItemToggleButton); }, true},
      {"plain coin", [](BeetleTest& t) { t.Coin(1, 0, kM3CoinPlain); }, true},
      {"dusty coin", [](BeetleTest& t) { t.Coin(1, 0, kM3CoinDusty); }, true},
      {"stoned coin", [](BeetleTest& t) { t.Coin(1, 0, kM3CoinStoned); }, true},
      {"left half", [](BeetleTest& t) { t.Coin(1, 0, kM3CoinLeft); }, true},
      {"right half", [](BeetleTest& t) { t.Coin(1, 0, kM3CoinRight); }, true},
      {"locked coin", [](BeetleTest& t) { t.Coin(1, 0, kM3CoinLocked); }, false},
      {"mould", [](BeetleTest& t) { t.Coin(1, 0, kM3CoinMould); }, false},
      {"frozen coin", [](BeetleTest& t) { t.Coin(1, 0, kM3CoinFrozen); }, false},
      {"beetle coin", [](BeetleTest& t) { t.Coin(1, 0, kM3CoinWithBug); }, false},
      {"empty", [](BeetleTest& t) { t.AddCell(1, 0); }, false},
      {"stone", [](BeetleTest& t) { t.PutKind(1, 0, kM3ItemStone); }, false},
      {"box", [](BeetleTest& t) { t.PutKind(1, 0, kM3ItemBox); }, false},
      {"key", [](BeetleTest& t) { t.PutKind(1, 0, kM3ItemKey); }, false},
      {"drop", [](BeetleTest& t) { t.PutKind(1, 0, kM3ItemKaplja); }, false},
      {"fire source", [](BeetleTest& t) { t.PutKind(1, 0, kM3ItemFireSource); }, false},
      {"bomb", [](BeetleTest& t) { t.PutKind(1, 0, kM3ItemBombBombButton); }, false},
      {"stump", [](BeetleTest& t) { t.PutKind(1, 0, kM3ItemStump); }, false},
      {"another beetle", [](BeetleTest& t) { t.Put(1, 0, 2), t.board.StartZhuk(1, 0, 1); }, false},
      {"a reserved target", [](BeetleTest& t) { t.Put(1, 0, 2), t.board.Cell(1, 0)->zhuk.present = true; }, false},
      {"a wall between", [](BeetleTest& t) { t.Put(1, 0, 2), t.board.Cell(0, 0)->rightWall.present = true; }, false},
      {"a toggle lock", [](BeetleTest& t) { t.Put(1, 0, 2), t.board.Cell(1, 0)->lock.locked = true; }, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Reset();
    // Comes before the filler because the wall case changes cell (0, 0), which must exist by then.
    Put(0, 0, 1);
    c.fill(*this);
    Awake(0, 0);
    board.Cell(0, 0)->UpdateZhuk(1.0 / 60);
    EXPECT_EQ(board.Cell(0, 0)->zhuk.state, c.walks ? 4 : 3);
    if (!c.walks) continue;
    EXPECT_EQ(board.Cell(0, 0)->zhuk.targetX, 1);
    EXPECT_TRUE(board.Cell(1, 0)->zhuk.present) << "the target is reserved";
    // Facing right is 270; a step to the left, in the next test, gives 90.
    EXPECT_EQ(board.Cell(0, 0)->zhuk.targetAngle, 270);
  }
}

TEST_F(BeetleTest, ABeetleTakesOneStepAMoveAndABlockedOneTriesAgainAfterTheNextMove) {
  Build({"123", "231"});
  CM3Cell::Beetle& b = Awake(1, 0);
  // Copied by value, since b will refer to an emptied block after the step. The serial travels
  // with the beetle and proves that the same one arrived.
  const int serial = b.serial;
  // Every neighbour but (0, 0) is kept: it is the only way.
  board.Cell(2, 0)->lock.locked = true;
  // Marks the cell as taken without placing a real beetle there, just as a walker's reservation
  // does.
  board.Cell(1, 1)->zhuk.present = true;
  board.Cell(0, 0)->lock.locked = true;
  Cells(2.0);
  EXPECT_EQ(board.Cell(1, 0)->zhuk.state, 3) << "nowhere to go";
  board.Cell(0, 0)->lock.locked = false;
  board.TickZhuks();
  Cells(0.4);
  EXPECT_EQ(board.Cell(1, 0)->zhuk.state, 3) << "not before half a second after the move";
  // Together with the 0.4 s before, this makes 0.6 s since the move and passes the half-second
  // wait.
  Cells(0.2);
  EXPECT_EQ(board.Cell(1, 0)->zhuk.state, 4);
  Cells(1.0);
  EXPECT_FALSE(board.Cell(1, 0)->zhuk.present) << "the whole block moved";
  EXPECT_EQ(board.Cell(0, 0)->zhuk.serial, serial);
  EXPECT_EQ(board.Cell(0, 0)->zhuk.state, 3);
  EXPECT_EQ(board.Cell(0, 0)->zhuk.angle, 90);
  // Its next step waits for the next move.
  board.Cell(1, 1)->zhuk.present = false;
  // Both neighbours of (0, 0) hold standard pieces and are free, so it is the pace of one step a
  // move that holds the beetle, not a lack of room.
  Cells(3.0);
  EXPECT_EQ(board.Cell(0, 0)->zhuk.state, 3);
  board.TickZhuks();
  Cells(0.6);
  EXPECT_EQ(board.Cell(0, 0)->zhuk.state, 4);
}

TEST_F(BeetleTest, AMatchBesideWakesASleeperAndAnyMatchWakesKindFive) {
  Build({"111", "222", "333", "333"});
  board.StartZhuk(0, 1, 1);
  board.StartZhuk(1, 3, 1);
  board.StartZhuk(2, 3, 5);
  board.StartZhuk(2, 1, 1);
  // The wall belongs to the upper cell and parts (2, 0) from (2, 1), so the match above does not
  // reach the sleeper below it.
  board.Cell(2, 0)->bottomWall.present = true;
  // A new beetle is not asleep at once; a little over a second brings it to state 2, from which
  // the waking is tested.
  Cells(1.1);
  ASSERT_EQ(board.Cell(0, 1)->zhuk.state, 2);
  unsigned char mask[kM3CellCount] = {};
  // The mask alone stands for the match: the top row is marked, and no pieces are resolved or
  // removed.
  for (int x = 0; x < 3; ++x) mask[M3Index(x, 0)] = 1;
  board.WakeZhuksByMask(mask);
  EXPECT_EQ(board.Cell(0, 1)->zhuk.state, 3);
  EXPECT_EQ(board.Cell(1, 3)->zhuk.state, 2) << "far from the match";
  EXPECT_EQ(board.Cell(2, 3)->zhuk.state, 3);
  // Kind 5 turns into kind 1 as it wakes, so later code sees an ordinary beetle.
  EXPECT_EQ(board.Cell(2, 3)->zhuk.kind, 1);
  EXPECT_EQ(board.Cell(2, 1)->zhuk.state, 2) << "behind a wall";
}

TEST_F(BeetleTest, ABlastHurtsAWalkingBeetleInItsCellBeforeHalfWayAndInItsTargetAfter) {
  struct Case {
    double progress;
    bool onTarget, hurt;
  };
  // Half way is the border: at 0.3 the beetle is hit through its own cell, at 0.7 through the
  // target, and a blast on the other cell misses it.
  const Case cases[] = {{0.3, false, true}, {0.7, false, false}, {0.3, true, false}, {0.7, true, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.progress) + (c.onTarget ? " target" : " own cell"));
    Reset();
    Put(1, 0, 2);
    CM3Cell::Beetle& b = Awake(0, 0, 3);
    board.Cell(0, 0)->UpdateZhuk(1.0 / 60);
    ASSERT_EQ(b.state, 4);
    // Set by hand to freeze the step at this point. The beetle's data stays in (0, 0) until the
    // step ends, so b is valid in the target cases too.
    b.progress = c.progress;
    CM3Cell& hit = *board.Cell(c.onTarget ? 1 : 0, 0);
    hit.blastRepeatTimer = 1.0;
    hit.Hit(-1, -1, 0, false);
    EXPECT_EQ(b.hitsLeft, c.hurt ? 3 : 4);
    EXPECT_EQ(board.Cell(0, 0)->IsZhukMoving(), c.progress < 0.5);
    // The target reports a moving beetle after half way although its own block is just a
    // reservation.
    EXPECT_EQ(board.Cell(1, 0)->IsZhukMoving(), c.progress > 0.5);
  }
}

TEST_F(BeetleTest, KindsTwoAndFourLeaveACoinOnlyOverAStandardPiece) {
  struct Case {
    int kind, hits;
    bool onLeaf, coin;
  };
  const Case cases[] = {{1, 1, false, false}, {2, 1, false, true}, {2, 1, true, false}, {3, 4, false, false},
                        {4, 4, false, true},  {5, 1, false, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.kind);
    Reset();
    if (c.onLeaf) PutKind(0, 0, kM3ItemLeaf);
    CM3Cell::Beetle& b = Awake(0, 0, c.kind);
    b.state = 2;
    // Gives every hit but the last, so kinds that need one hit skip the loop. Kind 4 takes three
    // here, is still present, and falls to the fourth below.
    for (int i = 1; i < c.hits; ++i) EXPECT_TRUE(board.Cell(0, 0)->HitZhuk(false));
    EXPECT_TRUE(board.Cell(0, 0)->zhuk.present);
    EXPECT_TRUE(board.Cell(0, 0)->HitZhuk(false));
    EXPECT_FALSE(board.Cell(0, 0)->zhuk.present);
    EXPECT_EQ(board.Cell(0, 0)->GetItemKind(), c.coin ? kM3ItemCoin : c.onLeaf ? kM3ItemLeaf : kM3ItemStandart);
    EXPECT_EQ(board.beetleCoins, c.coin ? 1 : 0);
    if (c.coin) {
      EXPECT_EQ(M3CoinOf(board.Cell(0, 0))->variant, kM3CoinPlain);
    }
    EXPECT_TRUE(board.flyers.slots[0].animation) << "it flies off";
    // The return value tells whether a beetle was there to take the hit, so it turns false once
    // the cell is clear.
    EXPECT_FALSE(board.Cell(0, 0)->HitZhuk(false)) << "no beetle is left to hit";
  }
}

TEST_F(BeetleTest, ASlainBeetleFliesOffTheScreenOrDisappearsWithEverySlotBusy) {
  Put(0, 0, 1);
  board.StartZhuk(0, 0, 1);
  board.Cell(0, 0)->zhuk.angle = 90;
  board.Cell(0, 0)->RenderZhuk(1.0);
  board.Cell(0, 0)->HitZhuk(false);
  CM3Flyer& slot = board.flyers.slots[0];
  ASSERT_TRUE(slot.animation);
  EXPECT_NEAR(slot.angle, 90, 1e-4);
  EXPECT_EQ(slot.x, CellX(0) + 27);
  // The slot receives the animation at the hit, but its flight is not made until this first
  // update.
  board.UpdateFlyers(1.0 / 60);
  ASSERT_TRUE(slot.flight);
  bool done = false;
  double lastX = slot.x;
  // The limit of 600 frames, or ten seconds, keeps a flight that never ends from hanging the test.
  for (int i = 0; i < 600 && !done; ++i) {
    board.UpdateFlyers(1.0 / 60);
    done = !slot.flight && !slot.animation;
    // The position is recorded while the slot is in use, because the slot is emptied in the same
    // update that ends the flight.
    if (!done) lastX = slot.x;
  }
  EXPECT_TRUE(done);
  EXPECT_LT(lastX, 0) << "it left by the left edge, the way it faced";
  board.UpdateFlyers(1.0 / 60);
  EXPECT_FALSE(board.flyers.any);

  // Fills every slot with a blank animation, so the next slain beetle finds none free.
  for (CM3Flyer& s : board.flyers.slots) s.animation = std::make_unique<CSceneAnimation>();
  CM3Cell::Beetle& b = Awake(1, 0);
  // Kept for comparing addresses only; the animation may be gone after the hit, so it must not be
  // dereferenced.
  CSceneAnimation* animation = b.animation.get();
  board.Cell(1, 0)->HitZhuk(false);
  for (const CM3Flyer& s : board.flyers.slots) EXPECT_NE(s.animation.get(), animation);
  EXPECT_FALSE(board.Cell(1, 0)->zhuk.present);
  board.ClearBoard();
  EXPECT_FALSE(board.flyers.slots[0].animation) << "the board's clean-up frees the flyers";
}

TEST(BeetleEase, TheTurnOvershootsAlongItsTwentyOneSamples) {
  const double samples[21] = {0,    0.014, 0.04,  0.073, 0.122, 0.174, 0.237, 0.3,   0.36,  0.422, 0.5,
                              0.56, 0.64,  0.729, 0.865, 0.994, 1.064, 1.113, 1.109, 1.029, 1.0};
  // The samples lie 5% of the duration apart. With 0.8 s, i = 10 is 0.4 s and gives 0.5, while i =
  // 17 is 0.68 s and gives the peak of 1.113.
  for (int i = 0; i <= 20; ++i) EXPECT_NEAR(EaseOvershoot(0.05 * i * 0.8, 0.8), samples[i], 1e-9) << i;
  // Between samples the curve is a straight line: 0.025 is half way from 0 to 0.05, so the result
  // is half of 0.014.
  EXPECT_NEAR(EaseOvershoot(0.025, 1.0), 0.007, 1e-9);
  // Time past the duration holds the end value instead of reading beyond the last sample.
  EXPECT_EQ(EaseOvershoot(2.0, 1.0), 1.0);
  EXPECT_EQ(EaseOvershoot(0, 0.5), 0.0);
}

// The fifth sample level: its beetles slain by blasts fly off, the kind-2 one leaves a coin on its
// standard piece, and once none is left the two beetle coins unlock and become plain.
class BeetleLevelTest : public BoardTest {};

TEST_F(BeetleLevelTest, TheFifthLevelsBeetlesFlyOffAndTheirCoinsUnlock) {
  const std::string level = ShippedTreeFile("level/005.xml");
  if (level.empty()) GTEST_SKIP() << "no shipped level";
  // StartLevel stores the text as level file 1, so the board runs it as level 1 whatever its
  // number on disk.
  CM3& b = StartLevel(level);
  ASSERT_TRUE(b.levelLoaded);
  const int beetles[3][2] = {{2, 2}, {7, 2}, {8, 4}};
  for (const auto& [x, y] : beetles) ASSERT_TRUE(b.Cell(x, y)->zhuk.present) << x << "," << y;
  EXPECT_EQ(b.Cell(7, 2)->zhuk.kind, 2);
  EXPECT_EQ(b.levelCoinTotal, 3);
  // None of the three needs more than one hit, and all are struck before any update runs, so each
  // needs a flyer slot at the same moment.
  for (const auto& [x, y] : beetles) EXPECT_TRUE(b.Cell(x, y)->HitZhuk(false));
  EXPECT_EQ(b.Cell(7, 2)->GetItemKind(), kM3ItemCoin) << "the kind-2 beetle left a coin";
  EXPECT_EQ(b.beetleCoins, 1);
  int flying = 0;
  for (const CM3Flyer& s : b.flyers.slots) flying += s.animation != nullptr;
  EXPECT_EQ(flying, 3);
  // One second of full board updates, not just cell updates: the coins unlock during these, after
  // the last beetle has gone.
  for (int i = 0; i < 60; ++i) b.Update(1.0 / 60);
  for (const auto& [x, y] : {std::pair{3, 7}, std::pair{7, 7}}) {
    const CM3CoinItem* coin = M3CoinOf(b.Cell(x, y));
    // M3CoinOf can return null, so this stops the test before the variant is read.
    ASSERT_NE(coin, nullptr);
    EXPECT_EQ(coin->variant, kM3CoinPlain) << x;
  }
}

}  // namespace
}  // namespace mvtest
