// Keys on the board: a key beside a locked coin opens it (not through a wall), a swap that brings a key
// beside one is a move, a match lets a key slide along the cleared cells of its row, and a blast in the
// row holds a sliding key.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "match3/pieces/m3_coin_item.h"
#include "match3/pieces/m3_key_item.h"
#include "match_fixture.h"

namespace mvtest {
namespace {

class KeyTest : public RulesTest {
 public:
  CM3KeyItem* Key(int x, int y) { return Place<CM3KeyItem>(x, y); }
  bool KeyGone(CM3KeyItem* key) const {
    for (const auto& d : board.dying)
      if (d.get() == key) return true;
    return false;
  }
};

TEST_F(KeyTest, AKeyBesideALockedCoinOpensItButNotThroughAWall) {
  for (const bool wall : {false, true}) {
    SCOPED_TRACE(wall ? "wall" : "no wall");
    Reset();
    CM3KeyItem* key = Key(0, 0);
    CM3CoinItem* coin = PutCoin(1, 0, kM3CoinLocked);
    board.Cell(0, 0)->rightWall.present = wall;
    key->Update(1.0 / 60);
    EXPECT_EQ(key->sliding, !wall);
    EXPECT_EQ(board.Cell(1, 0)->IsBlocked(), !wall) << "the cells it passes are flagged";
    RunFrames(0.5);
    EXPECT_EQ(coin->variant, wall ? kM3CoinLocked : kM3CoinPlain);
    EXPECT_EQ(KeyGone(key), !wall);
    EXPECT_EQ(Piece(0, 0) != key, !wall) << "a used key leaves its cell";
    EXPECT_EQ(board.smallEffects.size(), wall ? 0u : 1u) << "the lock breaks into fragments";
    EXPECT_FALSE(board.Cell(1, 0)->IsBlocked());
  }
}

TEST_F(KeyTest, ASwapThatPutsAKeyBesideALockedCoinIsAMoveAndOthersAreNot) {
  Key(0, 0);
  Put(1, 0, 1);
  PutCoin(2, 0, kM3CoinLocked);
  Build({"", "234"});
  EXPECT_TRUE(board.SwapMakesMatch(0, 0, 1, 0));
  ASSERT_TRUE(board.MakeMove(0, 0, 1, 0));
  RunFrames(1.0);
  EXPECT_EQ(M3CoinOf(board.Cell(2, 0))->variant, kM3CoinPlain);
  // Two cells away it is no move, and a key is never swapped up or down.
  Reset();
  Key(0, 0);
  Put(1, 0, 1);
  Put(2, 0, 2);
  PutCoin(3, 0, kM3CoinLocked);
  Build({"", "234"});
  EXPECT_FALSE(board.SwapMakesMatch(0, 0, 1, 0));
  EXPECT_EQ(board.CanSwap(0, 0, 0, 1), 0);
}

TEST_F(KeyTest, AfterAMatchAKeySlidesAlongTheClearedCellsToTheFirstObstacleOrTheCoin) {
  struct Case {
    const char* name;
    int beyond;  // what stands after the line: 0 a piece, 1 a locked coin
    int stop;    // where the key rests, -1 when it opened the coin
  };
  const Case cases[] = {{"a piece after the line", 0, 3}, {"a locked coin after the line", 1, -1}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Reset();
    Build({".1112", "23434"});
    CM3KeyItem* key = Key(0, 0);
    if (c.beyond == 1) PutCoin(4, 0, kM3CoinLocked);
    board.ResolveMatches();
    ASSERT_TRUE(key->sliding);
    EXPECT_EQ(key->toX, c.beyond == 1 ? 4 : 3);
    // Until the slide is over (later refills may line up and send it on).
    for (int i = 0; i < 120 && key->sliding; ++i) Frame();
    if (c.stop < 0) {
      EXPECT_TRUE(KeyGone(key));
      EXPECT_EQ(M3CoinOf(board.Cell(4, 0))->variant, kM3CoinPlain);
    } else {
      EXPECT_EQ(Piece(c.stop, 0), key);
      EXPECT_EQ(key->fromX, c.stop);
      EXPECT_FALSE(key->sliding);
    }
  }
}

TEST_F(KeyTest, ABlastInTheRowHoldsASlidingKey) {
  CM3KeyItem* key = Key(0, 0);
  AddCell(1, 0);
  AddCell(2, 0);
  key->StartSlide(2);
  CM3Cell& blasted = *board.Cell(2, 0);
  blasted.blast.active = true;
  const double x0 = key->x;
  for (int i = 0; i < 30; ++i) key->Update(1.0 / 60);
  EXPECT_EQ(key->x, x0);
  EXPECT_EQ(key->slideTime, 0);
  blasted.blast.active = false;
  for (int i = 0; i < 10; ++i) key->Update(1.0 / 60);
  EXPECT_GT(key->x, x0);
}

}  // namespace
}  // namespace mvtest
