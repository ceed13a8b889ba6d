// A marked piece leaves its cell 0.1 s after the blast wave passed (not while it swaps), through the
// board's dying list; what takes its place, and the refill delay of an emptied cell.
#include <cmath>

#include "item_fixture.h"
#include "match3/pieces/m3_bonus_item.h"

namespace mvtest {
namespace {

class CellRemovalTest : public ItemBoardTest {
 protected:
  static constexpr double kDt = 0.005;
  // Runs the cell updates for `seconds` in steps of kDt.
  void Step(double seconds) {
    const int frames = static_cast<int>(std::lround(seconds / kDt));
    for (int i = 0; i < frames; ++i) board.UpdateCells(kDt);
  }
};

TEST_F(CellRemovalTest, MarkedPieceGoesAWaveAndATenthOfASecondLaterThroughTheDyingList) {
  struct Case {
    const char* name;
    void (*set)(CM3Cell&, CM3StandartItem&);
    double stillAt, goneBy;  // seconds
  } cases[] = {
      {"at rest", [](CM3Cell&, CM3StandartItem&) {}, 0.09, 0.11},
      // A swap that turns back takes 1/3 s; the piece waits for it.
      {"swapping", [](CM3Cell&, CM3StandartItem& p) {
         p.swapping = true;
         p.swapValid = false;
         p.toX = 1;
       }, 0.40, 0.46},
      {"blast wave on its way", [](CM3Cell& c, CM3StandartItem&) {
         c.blast.active = true;
         c.blast.waveDelay = 0.2;
       }, 0.29, 0.31},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    board.dying.clear();
    AddCell(1, 0);
    CM3StandartItem* piece = Put(0, 0, 0);
    CM3Cell& cell = *board.Cell(0, 0);
    piece->done = true;
    c.set(cell, *piece);
    Step(c.stillAt);
    ASSERT_EQ(cell.item.get(), piece);
    EXPECT_TRUE(board.dying.empty());
    Step(c.goneBy - c.stillAt);
    EXPECT_EQ(cell.item, nullptr);
    ASSERT_EQ(board.dying.size(), 1u);
    EXPECT_EQ(board.dying[0].get(), piece);
    EXPECT_TRUE(piece->dying);
  }
}

TEST_F(CellRemovalTest, EmptiedCellWaitsATenthOfASecondForItsRefill) {
  CM3StandartItem* piece = Put(0, 0, 0);
  CM3Cell& cell = *board.Cell(0, 0);
  piece->done = true;
  while (cell.item) board.UpdateCells(kDt);
  EXPECT_GT(cell.refillDelay, 0.09);
  Step(0.09);
  EXPECT_GT(cell.refillDelay, 0);
  Step(0.01);
  EXPECT_EQ(cell.refillDelay, 0);
}

TEST_F(CellRemovalTest, RespawnAndPendingBonusDecideTheSuccessor) {
  SetTypes({1, 1});
  struct Case {
    const char* name;
    bool respawn;
    int pendingBonus;
    bool expectPiece;
  } cases[] = {
      {"respawn", true, 0, true},
      {"pending bonus", false, 3, false},
      {"pending bonus and respawn", true, 1, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    CM3StandartItem* old = Put(2, 3, 1);
    CM3Cell& cell = *board.Cell(2, 3);
    cell.respawn = c.respawn;
    cell.pendingBonus = c.pendingBonus;
    cell.blocking[1] = true;
    old->done = true;
    while (cell.item.get() == old) board.UpdateCells(kDt);
    EXPECT_FALSE(cell.respawn);
    EXPECT_EQ(cell.pendingBonus, 0);
    EXPECT_FALSE(cell.blocking[1]);
    if (!c.expectPiece) {
      // The bonus waited for takes the cell, with its appear effect.
      const CM3BonusItem* bonus = M3BonusIn(&cell);
      ASSERT_NE(bonus, nullptr);
      EXPECT_EQ(bonus->type, c.pendingBonus);
      EXPECT_TRUE(bonus->createdByMatch);
      EXPECT_TRUE(bonus->appearEffect);
      EXPECT_EQ(bonus->fromX, 2);
      EXPECT_EQ(bonus->y, CellY(3));
      EXPECT_EQ(cell.refillDelay, 0);
      continue;
    }
    ASSERT_EQ(cell.GetItemKind(), kM3ItemStandart);
    const auto* fresh = static_cast<const CM3StandartItem*>(cell.item.get());
    EXPECT_EQ(fresh->colour, 0);
    EXPECT_NEAR(fresh->delay, 0.5, 1e-9);
    EXPECT_TRUE(fresh->spawnEffectActive);
    EXPECT_EQ(fresh->fromX, 2);
    EXPECT_EQ(fresh->fromY, 3);
    EXPECT_EQ(fresh->x, CellX(2));
    EXPECT_EQ(fresh->y, CellY(3));
    EXPECT_EQ(cell.refillDelay, 0);
    EXPECT_FALSE(fresh->done);
  }
}

}  // namespace
}  // namespace mvtest
