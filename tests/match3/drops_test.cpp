// Drops and bottles: a vertical swap that puts a drop above a mould or a bottle is a move, a drop at
// rest above one falls in (the mould becomes a coin), a bottle makes a new drop for its column only
// while none is in it and only in place of an ordinary piece, and it bursts once, half a second after
// its third drop, blasting the cells around it.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "board_fixture.h"
#include "match3/pieces/m3_bottle_item.h"
#include "match3/pieces/m3_box_item.h"
#include "match3/pieces/m3_coin_item.h"
#include "match3/pieces/m3_kaplja_item.h"
#include "match_fixture.h"

namespace mvtest {
namespace {

class DropTest : public RulesTest {
 public:
  // Every cell may take a blast (none has had one for a while).
  void Settle() {
    for (auto& c : board.cells)
      if (c) c->blastRepeatTimer = 1.0;
  }
  // A bottle on (x, y) and (x, y + 1), the upper one drawn.
  CM3BottleItem* Bottle(int x, int y) {
    CM3BottleItem* upper = Place<CM3BottleItem>(x, y);
    Place<CM3BottleItem>(x, y + 1)->drawn = false;
    return upper;
  }
};

TEST_F(DropTest, AVerticalSwapThatPutsADropAboveAMouldOrABottleIsAMove) {
  for (const bool bottle : {false, true}) {
    SCOPED_TRACE(bottle ? "bottle" : "mould");
    Reset();
    Place<CM3KapljaItem>(0, 0);
    Put(0, 1, 1);
    if (bottle)
      Bottle(0, 2);
    else
      PutCoin(0, 2, kM3CoinMould);
    Build({" 23", " 34"});
    EXPECT_TRUE(board.SwapMakesMatch(0, 0, 0, 1));
    EXPECT_EQ(board.CanSwap(0, 0, 1, 0), 0) << "a drop moves only up and down";
  }
  // Above an ordinary piece the swap is no move.
  Reset();
  Place<CM3KapljaItem>(0, 0);
  Put(0, 1, 1);
  Put(0, 2, 2);
  Build({" 23", " 34"});
  EXPECT_FALSE(board.SwapMakesMatch(0, 0, 0, 1));
}

TEST_F(DropTest, ADropAtRestAboveAMouldFallsInAndTheMouldBecomesACoin) {
  CM3KapljaItem* drop = Place<CM3KapljaItem>(0, 0);
  CM3CoinItem* mould = PutCoin(0, 1, kM3CoinMould);
  drop->Update(1.0 / 60);
  EXPECT_NE(Piece(0, 0), drop) << "the drop left its cell";
  EXPECT_TRUE(drop->dying);
  EXPECT_TRUE(mould->filling);
  Run(*drop, 0.25);
  EXPECT_TRUE(drop->dead);
  Run(*mould, 1.01);
  EXPECT_EQ(mould->variant, kM3CoinPlain);
  EXPECT_FALSE(mould->filling);
}

TEST_F(DropTest, ABottleMakesANewDropOnlyWhileNoneIsInItsColumnAndOnlyInPlaceOfAnOrdinaryPiece) {
  struct Case {
    const char* name;
    void (*fill)(DropTest& t);  // what stands in the drop cell (0, 0); (0, 1) holds a piece
    bool made;
  };
  const Case cases[] = {
      {"a standard piece", [](DropTest& t) { t.Put(0, 0, 1); }, true},
      {"an empty cell", [](DropTest& t) { t.AddCell(0, 0); }, true},
      {"a coin", [](DropTest& t) { t.PutCoin(0, 0, kM3CoinPlain); }, false},
      {"a falling piece", [](DropTest& t) { t.Put(0, 0, 1)->falling = true; }, false},
      {"a drop in the column", [](DropTest& t) { t.Put(0, 0, 1), t.Place<CM3KapljaItem>(0, 1); }, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Reset();
    Put(0, 1, 2);
    c.fill(*this);
    board.Cell(0, 0)->attr.Kaplja = 1;
    CM3BottleItem* bottle = Bottle(0, 2);
    board.settleTimer = 0.4;
    bottle->Update(1.0 / 60);
    EXPECT_NE(board.Cell(0, 0)->GetItemKind(), kM3ItemKaplja) << "not before half a second of a still board";
    board.settleTimer = 0.6;
    bottle->Update(1.0 / 60);
    const CM3Item* p = Piece(0, 0);
    EXPECT_EQ(p && p->kind == kM3ItemKaplja, c.made);
    if (c.made) {
      EXPECT_EQ(static_cast<const CM3KapljaItem*>(p)->look, CM3KapljaItem::kBottleDrop);
    }
  }
}

TEST_F(DropTest, ABottleBurstsOnceHalfASecondAfterItsThirdDropBlastingTheCellsAroundIt) {
  Build({"123", "2.4", "3.1", "421"});
  CM3BottleItem* bottle = Bottle(1, 1);
  Settle();
  for (int d = 1; d <= 3; ++d) {
    bottle->AddDrop();
    if (d < 3) {
      Run(*bottle, 1.0);
      EXPECT_FALSE(bottle->done) << d << " drops";
    }
  }
  EXPECT_NE(bottle->bubbles, nullptr);
  Run(*bottle, 0.45);
  EXPECT_FALSE(bottle->done);
  EXPECT_TRUE(bottle->exploding);
  Run(*bottle, 0.1);
  EXPECT_TRUE(bottle->done);
  EXPECT_TRUE(board.Cell(1, 2)->item->done) << "both halves go";
  for (const auto& [x, y] : {std::pair{1, 0}, std::pair{1, 3}, std::pair{0, 1}, std::pair{0, 2}, std::pair{2, 1},
                             std::pair{2, 2}})
    EXPECT_TRUE(Piece(x, y)->done) << x << "," << y;
  for (const auto& [x, y] : {std::pair{0, 0}, std::pair{2, 0}, std::pair{0, 3}, std::pair{2, 3}})
    EXPECT_FALSE(Piece(x, y)->done) << "the corners stay: " << x << "," << y;
  EXPECT_EQ(board.smallEffects.size(), 1u);
  Run(*bottle, 1.0);
  EXPECT_EQ(board.smallEffects.size(), 1u) << "it bursts once";
}

TEST_F(DropTest, ABottleBurstStopsAtAWallAndAtABoxShieldFacingIt) {
  Build({"123", "2.4", "3.1", "421"});
  CM3BottleItem* bottle = Bottle(1, 1);
  board.Cell(0, 1)->rightWall.present = true;
  board.Cell(1, 0)->bottomWall.present = true;
  CM3BoxItem* shielded = Place<CM3BoxItem>(2, 2, 3);  // its shield on the left, facing the bottle
  CM3BoxItem* open = Place<CM3BoxItem>(2, 1, 1);      // its shield on the right, away from it
  Settle();
  for (int d = 0; d < 3; ++d) bottle->AddDrop();
  Run(*bottle, 0.6);
  ASSERT_TRUE(bottle->done);
  EXPECT_FALSE(Piece(0, 1)->done);
  EXPECT_FALSE(Piece(1, 0)->done);
  EXPECT_FALSE(shielded->done);
  EXPECT_TRUE(open->done);
  EXPECT_TRUE(Piece(1, 3)->done);
}

TEST_F(DropTest, ABottleIsDrawnOverItsTwoCellsGrowingWithItsFlash) {
  CM3BottleItem* bottle = Bottle(1, 1);
  bottle->appear.appearing = false;
  auto glass = engine.MakePicture(160, 250);
  board.graphics.stumpBottle.bottle = glass.get();
  for (const double flash : {0.0, 1.0}) {
    SCOPED_TRACE(flash);
    bottle->flash = flash;
    engine.quads.clear();
    bottle->Render(14);
    board.Cell(1, 2)->item->Render(14);
    ASSERT_FALSE(engine.quads.empty()) << "the upper piece draws, the lower one does not";
    const double s = 0.5 + 0.1 * flash;
    EXPECT_NEAR(engine.quads[0].v[0].x, CellX(1) + 30 - 80 * s, 0.01);
    EXPECT_NEAR(engine.quads[0].v[0].y, CellY(1) + 61 - 125 * s, 0.01);
    EXPECT_NEAR(engine.quads[0].v[2].y, CellY(1) + 61 + 125 * s, 0.01);
  }
  board.graphics.stumpBottle.bottle = nullptr;
}

class BottleLevelTest : public BoardTest {};

TEST_F(BottleLevelTest, OfABottleOnTwoCellsOnlyTheUpperPieceIsDrawn) {
  CM3& b = StartLevel(LevelXml(Items(4), {{0, 0, "Kaplja=\"1\""},
                                          {0, 1, "Bottle=\"1\""},
                                          {0, 2, "Bottle=\"1\""},
                                          {1, 0, "AnyItem=\"1\" Tiles=\"1\""}}));
  ASSERT_NE(M3BottleOf(b.Cell(0, 1)), nullptr);
  ASSERT_NE(M3BottleOf(b.Cell(0, 2)), nullptr);
  EXPECT_TRUE(M3BottleOf(b.Cell(0, 1))->drawn);
  EXPECT_FALSE(M3BottleOf(b.Cell(0, 2))->drawn);
  EXPECT_EQ(b.Cell(0, 0)->GetItemKind(), kM3ItemKaplja);
}

}  // namespace
}  // namespace mvtest
