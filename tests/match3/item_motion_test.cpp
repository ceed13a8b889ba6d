// The motion every piece shares: swap, fall, bounce, delay, spawn beam, chain progress.
#include <cmath>

#include "effects/beam_particle_system.h"
#include "item_fixture.h"
#include "match3/pieces/m3_piece_kinds.h"

namespace mvtest {
namespace {

using ItemMotionTest = ItemBoardTest;

void StartSwap(CM3Item* p, int toX, int toY, bool valid) {
  p->toX = toX;
  p->toY = toY;
  p->swapping = true;
  p->swapReturning = false;
  p->swapValid = valid;
  p->swapProgress = 0;
}

TEST_F(ItemMotionTest, SwapWithoutMatchTurnsBackAndEndsWhereItStartedInAThirdOfASecond) {
  CM3StandartItem* a = Put(2, 3, 0);
  CM3StandartItem* b = Put(3, 3, 1);
  StartSwap(a, 3, 3, false);
  StartSwap(b, 2, 3, false);
  const double dt = 1.0 / 600;
  int steps = 0;
  double furthest = 0;
  while (a->swapping && steps < 1000) {
    a->Update(dt);
    b->Update(dt);
    furthest = std::max(furthest, a->x);
    ++steps;
  }
  EXPECT_NEAR(steps * dt, 1.0 / 3, 2 * dt);
  EXPECT_NEAR(furthest, CellX(3), 1e-6);  // it reached the other cell before turning
  EXPECT_FALSE(b->swapping);
  EXPECT_EQ(a->x, CellX(2));
  EXPECT_EQ(b->x, CellX(3));
  EXPECT_EQ(board.Cell(2, 3)->item.get(), a);  // nothing was exchanged
  EXPECT_EQ(board.Cell(3, 3)->item.get(), b);
}

TEST_F(ItemMotionTest, ValidSwapCommitsOnceAndExchangesTheCells) {
  CM3StandartItem* a = Put(2, 3, 0);
  CM3StandartItem* b = Put(2, 4, 1);
  StartSwap(a, 2, 4, true);
  StartSwap(b, 2, 3, true);
  for (int i = 0; i < 30; ++i) {
    a->Update(1.0 / 120);
    b->Update(1.0 / 120);
  }
  EXPECT_FALSE(a->swapping);
  EXPECT_FALSE(b->swapping);
  EXPECT_EQ(board.Cell(2, 4)->item.get(), a);
  EXPECT_EQ(board.Cell(2, 3)->item.get(), b);
  EXPECT_EQ(a->fromY, 4);
  EXPECT_EQ(b->fromY, 3);
  EXPECT_EQ(a->y, CellY(4));
  EXPECT_EQ(b->y, CellY(3));
}

TEST_F(ItemMotionTest, SwapIntoAMissingCellTurnsBackInsteadOfCommitting) {
  CM3StandartItem* a = Put(0, 0, 0);
  StartSwap(a, 1, 0, true);  // no cell at (1, 0)
  Run(*a, 0.5);
  EXPECT_FALSE(a->swapping);
  EXPECT_EQ(board.Cell(0, 0)->item.get(), a);
  EXPECT_EQ(a->x, CellX(0));
}

TEST_F(ItemMotionTest, StraightFallAcceleratesToSixtyAndDiagonalCutsOnceCappedAtFortyTwo) {
  CM3StandartItem* p = Put(4, 0, 0);
  p->falling = true;
  p->toX = 4;
  p->toY = 1;
  p->fallProgress = 0;
  const double dt = 0.01;
  p->Update(dt);
  EXPECT_FALSE(p->prevStepDiagonal);
  EXPECT_NEAR(p->fallProgress, 6 * dt, 1e-12);
  EXPECT_NEAR(p->fallSpeed, 6 + 50 * dt, 1e-12);
  EXPECT_NEAR(p->y, CellY(0) + 64 * 6 * dt, 1e-9);  // between the two cells by progress
  // Keep it falling straight for two seconds: the speed tops out at 60 cells/s.
  for (int i = 0; i < 200; ++i) {
    p->fallProgress = 0;
    p->Update(dt);
  }
  EXPECT_DOUBLE_EQ(p->fallSpeed, 60);

  // The first diagonal step cuts to 70 % and caps at 42, and only once.
  p->toX = 5;
  p->fallProgress = 0;
  p->Update(dt);
  EXPECT_TRUE(p->prevStepDiagonal);
  EXPECT_NEAR(p->fallProgress, 42 * dt * 0.7, 1e-12);
  EXPECT_DOUBLE_EQ(p->fallSpeed, 42);
  p->fallSpeed = 20;
  p->fallProgress = 0;
  p->Update(dt);  // a second diagonal step: no cut, +5/s
  EXPECT_NEAR(p->fallSpeed, 20 + 5 * dt, 1e-12);
}

TEST_F(ItemMotionTest, LandingClampsProgressSetsLandedAndHoldsTheSettleTimer) {
  CM3StandartItem* p = Put(1, 1, 0);
  p->falling = true;
  p->toX = 1;
  p->toY = 2;
  p->bouncing = true;
  p->bouncePhase = 3;
  board.settleTimer = 5;
  p->Update(0.01);
  EXPECT_FALSE(p->bouncing);
  EXPECT_EQ(p->bouncePhase, 0);
  EXPECT_EQ(board.settleTimer, 0);
  Run(*p, 0.5);
  EXPECT_TRUE(p->landed);
  EXPECT_EQ(p->fallProgress, 1.0);
  EXPECT_EQ(p->y, CellY(2));
}

TEST_F(ItemMotionTest, BounceIsADampedBobOfAtMostTwoPixelsThatResetsTheFallSpeed) {
  CM3StandartItem* p = Put(1, 1, 0);
  p->bouncing = true;
  p->fallSpeed = 37;
  p->prevStepDiagonal = false;
  double lowest = CellY(1), highest = CellY(1);
  int steps = 0;
  while (p->bouncing && steps < 1000) {
    p->Update(0.001);
    lowest = std::min(lowest, p->y);
    highest = std::max(highest, p->y);
    ++steps;
  }
  EXPECT_NEAR(steps * 0.001, 4 * M_PI / 30, 0.002);  // about 0.42 s
  EXPECT_LE(highest - CellY(1), 2.0);
  EXPECT_GT(highest - CellY(1), 1.0);
  EXPECT_LT(lowest, CellY(1));
  EXPECT_EQ(p->fallSpeed, 6.0);
  EXPECT_TRUE(p->prevStepDiagonal);
  p->Update(0.01);
  EXPECT_EQ(p->y, CellY(1));
}

TEST_F(ItemMotionTest, DelayAndChainProgressCountOnlyTheirWay) {
  CM3StandartItem* p = Put(0, 0, 0);
  p->delay = 0.05;
  p->chained = true;
  board.levelStart.running = true;  // the opening fade holds the chain
  Run(*p, 0.1);
  EXPECT_EQ(p->delay, 0);
  EXPECT_EQ(p->chainProgress, 0);
  board.levelStart.running = false;
  Run(*p, 3.0);
  EXPECT_DOUBLE_EQ(p->chainProgress, 2.0);
}

TEST_F(ItemMotionTest, SpawnBeamStartsOnceAtTheCellCentreAndIsDroppedWhenFinished) {
  BeamParticleInfo info;
  info.Lifetime = 0.2f;
  info.nEmission = 50;
  info.ParticleLifeMin = info.ParticleLifeMax = 0.2f;
  board.graphics.bonus.appearsBeam = &info;
  CM3StandartItem* p = Put(2, 1, 0);
  p->spawnEffectActive = true;
  p->Update(0.01);
  ASSERT_NE(p->spawnEffect, nullptr);
  EXPECT_EQ(p->spawnEffect->X(), CellX(2) + 32);
  EXPECT_EQ(p->spawnEffect->Y(), CellY(1) + 32);
  Run(*p, 0.7, 0.01);
  EXPECT_TRUE(p->spawnEffectActive);
  EXPECT_EQ(p->spawnEffect, nullptr);  // finished and not started again
  Run(*p, 0.3, 0.01);
  EXPECT_FALSE(p->spawnEffectActive);

  board.graphics.bonus.appearsBeam = nullptr;  // no description: the appearance runs without a beam
  CM3StandartItem* q = Put(3, 1, 0);
  q->spawnEffectActive = true;
  Run(*q, 1.02, 0.01);
  EXPECT_FALSE(q->spawnEffectActive);
  EXPECT_EQ(q->spawnEffect, nullptr);
}

TEST_F(ItemMotionTest, KindsAndSerials) {
  EXPECT_EQ(CM3Item::GetKind(nullptr), -1);
  const int32_t next = CM3Item::PeekNextSerial();
  M3CellAttributes colour4;
  colour4.Item = 4;
  auto a = M3MakePiece(kM3ItemStandart, colour4);
  auto b = M3MakePiece(kM3ItemStandart, colour4);
  ASSERT_TRUE(a && b);
  EXPECT_EQ(CM3Item::GetKind(a.get()), kM3ItemStandart);
  EXPECT_EQ(static_cast<CM3StandartItem*>(a.get())->GetColour(), 3);
  EXPECT_EQ(a->serial, next);
  EXPECT_EQ(b->serial, next + 1);
  // Every other kind's maker makes a piece of its own kind, or nothing where its class is still to come
  // (a cell with the attribute then waits for the refill).
  for (int k = kM3ItemBombBombButton; k <= kM3ItemKindLast; ++k)
    if (auto p = M3MakePiece(k, colour4)) {
      EXPECT_EQ(p->kind, k);
    }
}

}  // namespace
}  // namespace mvtest
