// How pieces are made, replaced, removed and counted: they die only through the board's dying list.
#include <cmath>

#include "effects/spline_flyer.h"
#include "item_fixture.h"

namespace mvtest {
namespace {

using ItemLifeTest = ItemBoardTest;

TEST_F(ItemLifeTest, DestroyHandsThePieceToTheDyingListWhichKeepsItUntilDead) {
  SetTypes({1, 1, 1});
  CM3StandartItem* p = Put(2, 2, 1);
  // Delay 0.1 + 0.1 * 0.5, duration 0.3 + 0.1 * 0.5: dead after 0.5 s.
  board.Cell(2, 2)->DestroyItem();
  EXPECT_EQ(board.Cell(2, 2)->item, nullptr);
  ASSERT_EQ(board.dying.size(), 1u);
  EXPECT_EQ(board.dying[0].get(), p);
  EXPECT_TRUE(p->dying);
  EXPECT_NEAR(p->fadeDelay, 0.15, 1e-6);
  EXPECT_NEAR(p->fadeDuration, 0.35, 1e-6);
  EXPECT_LT(p->vy, 0);  // thrown upwards first
  EXPECT_GT(p->vx, 0);  // Random_Int gave 0: not mirrored
  p->Destroy();         // a second Destroy must not enter it twice
  EXPECT_EQ(board.dying.size(), 1u);

  // The board moves the dying piece and deletes it once dead.
  board.levelLoaded = true;
  const double x0 = p->x;
  for (int i = 0; i < 49; ++i) board.Update(0.01);
  ASSERT_EQ(board.dying.size(), 1u);
  EXPECT_FALSE(p->dead);
  EXPECT_GT(p->x, x0);
  EXPECT_GT(std::abs(p->spinAngle), 0);
  EXPECT_LT(std::abs(p->spinAngle), 2 * M_PI);
  EXPECT_LE(p->vy, p->fallSpeedCap);
  EXPECT_EQ(board.removedByColour[1], 0);
  board.Update(0.01);
  board.Update(0.01);
  EXPECT_TRUE(board.dying.empty());
  EXPECT_EQ(board.removedByColour[1], 1);
}

TEST_F(ItemLifeTest, APieceRemovedWhileFallingTumblesInsteadOfFinishingItsFall) {
  SetTypes({1});
  CM3StandartItem* p = Put(1, 1, 0);
  p->falling = true;
  p->toY = 2;
  p->fallProgress = 0.9;
  board.Cell(1, 1)->DestroyItem();
  const double x0 = p->x, y0 = p->y, vx = p->vx, vy = p->vy;
  p->Update(0.1);
  EXPECT_NEAR(p->x, x0 + vx * 0.1, 1e-9);
  EXPECT_NEAR(p->y, y0 + vy * 0.1, 1e-9);
  EXPECT_FALSE(p->landed);
}

TEST_F(ItemLifeTest, RemovalCountsPerColourOnlyForPiecesThatLeftTheBoard) {
  SetTypes({1, 1, 1});
  Put(0, 0, 2);
  Put(1, 0, 2);
  Put(2, 0, -1);  // not yet coloured
  Put(3, 0, 7);   // outside the level's types
  for (int x = 0; x < 4; ++x) board.Cell(x, 0)->DestroyItem();
  EXPECT_EQ(board.removedByColour[2], 0);  // counted when deleted, not when destroyed
  board.dying.clear();
  for (int c = 0; c < kM3MaxItemTypes; ++c) EXPECT_EQ(board.removedByColour[c], c == 2 ? 2 : 0) << c;

  // Deleted without being removed (a re-roll, a reshuffle, the end of the level): no count.
  Put(0, 1, 1);
  board.Cell(0, 1)->DeleteItem(false);
  auto kept = CM3StandartItem::Create(1, CM3StandartItem::Create(1, nullptr, false), false);
  kept.reset();
  EXPECT_EQ(board.removedByColour[1], 0);
}

TEST_F(ItemLifeTest, CreateTakesPositionCellChainAndFlightOfTheReplacedPiece) {
  auto old = std::make_unique<CM3StandartItem>(0);
  old->x = 11;
  old->y = 22;
  old->fromX = 3;
  old->fromY = 4;
  old->chained = true;
  old->flight1.active = true;
  old->flight1.spin = 3.25;
  old->flight1.flyer = std::make_unique<CSplineFlyer>();
  CSplineFlyer* flyer = old->flight1.flyer.get();
  auto p = CM3StandartItem::Create(2, std::move(old), false);
  EXPECT_EQ(p->GetColour(), 2);
  EXPECT_EQ(p->kind, kM3ItemStandart);
  EXPECT_EQ(p->x, 11);
  EXPECT_EQ(p->y, 22);
  EXPECT_EQ(p->fromX, 3);
  EXPECT_EQ(p->fromY, 4);
  EXPECT_TRUE(p->chained);
  EXPECT_TRUE(p->flight1.active);
  EXPECT_EQ(p->flight1.flyer.get(), flyer);
  EXPECT_EQ(p->flight1.spin, 3.25);
  EXPECT_FALSE(p->holdsOldPiece);
  EXPECT_EQ(p->heldPiece, nullptr);
}

TEST_F(ItemLifeTest, KeepHoldsTheFirstOldPieceThroughRepeatedPassesAndDropsItWhenTheReshuffleEnds) {
  SetTypes({1, 1});
  board.reshuffle.active = true;
  CM3Cell& cell = AddCell(1, 1);
  CM3StandartItem* first = Put(1, 1, 0);
  // Two passes of the reshuffle over the same cell.
  cell.item = CM3StandartItem::Create(1, std::move(cell.item), true);
  auto* second = static_cast<CM3StandartItem*>(cell.item.get());
  EXPECT_TRUE(second->holdsOldPiece);
  EXPECT_EQ(second->heldPiece.get(), first);
  EXPECT_TRUE(first->isOldPiece);
  cell.item = CM3StandartItem::Create(0, std::move(cell.item), true);
  auto* third = static_cast<CM3StandartItem*>(cell.item.get());
  EXPECT_EQ(third->heldPiece.get(), first);  // the second piece is gone, the first still fades
  EXPECT_EQ(third->fromX, 1);

  third->Update(0.01);
  EXPECT_TRUE(third->holdsOldPiece);
  board.reshuffle.active = false;
  third->Update(0.01);
  EXPECT_FALSE(third->holdsOldPiece);
  EXPECT_EQ(third->heldPiece, nullptr);
  EXPECT_EQ(board.removedByColour[0] + board.removedByColour[1], 0);
}

TEST_F(ItemLifeTest, FlightOneFliesThePieceIntoItsCellAndRaisesThePiecesFlyingFlag) {
  CM3StandartItem* p = Put(5, 5, 0);
  p->flight1.active = true;
  p->flight1.spin = 3.0;
  p->flight1.flyer = std::make_unique<CSplineFlyer>();
  p->flight1.flyer->BuildWideArc(-50, -50, CellX(5), CellY(5));
  board.piecesFlying = false;
  p->Update(0.01);
  EXPECT_TRUE(board.piecesFlying);
  EXPECT_GT(p->flight1.progress, 0);
  EXPECT_LT(p->flight1.progress, 1);
  EXPECT_NE(p->x, CellX(5));  // the flight places the piece, not its cell
  for (int i = 0; i < 2000 && p->flight1.active; ++i) p->Update(0.01);
  EXPECT_FALSE(p->flight1.active);
  EXPECT_EQ(p->flight1.flyer, nullptr);
  EXPECT_EQ(p->flight1.progress, 1.0);
  EXPECT_TRUE(p->bouncing);
  EXPECT_EQ(p->x, CellX(5));
}

TEST_F(ItemLifeTest, WithoutACollectingStumpNothingIsHandedOver) {
  SetTypes({1, 1});
  CM3StandartItem* p = Put(0, 0, 1);
  EXPECT_FALSE(StumpCompleteTest(p));
  EXPECT_FALSE(StumpCompleteTest(nullptr));
  board.Cell(0, 0)->DestroyItem();
  EXPECT_TRUE(p->dying);
}

}  // namespace
}  // namespace mvtest
