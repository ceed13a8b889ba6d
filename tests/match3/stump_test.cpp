// Stumps: removed pieces of the needed colour fly in while a stump collects, no more once its count is
// in the air, and the block vanishes when the last one lands; a linked stump shows its lock and takes
// nothing until the other stump has gone; a colour the level lacks is never collected.
#include <gtest/gtest.h>

#include <memory>

#include "match3/pieces/m3_piece_kinds.h"
#include "match3/pieces/m3_stump_item.h"
#include "match_fixture.h"

namespace mvtest {
namespace {

class StumpTest : public RulesTest {
 public:
  // A 2 x 2 stump block with its collecting piece at (x, y).
  CM3StumpItem* PutStump(int x, int y, int neededItem, int count, int linkX = -1, int linkY = -1) {
    CM3StumpItem* top = nullptr;
    for (const auto& [dx, dy] : {std::pair{0, 0}, std::pair{1, 0}, std::pair{0, 1}, std::pair{1, 1}}) {
      M3CellAttributes a;
      a.Stump = dx == 0 && dy == 0 ? 2 : 1;
      if (a.Stump == 2) {
        a.NeededItem = neededItem;
        a.Count = count;
        a.NeededCompleteStumpX = linkX;
        a.NeededCompleteStumpY = linkY;
      }
      auto piece = M3MakePiece(kM3ItemStump, a);
      piece->fromX = piece->toX = x + dx;
      piece->fromY = piece->toY = y + dy;
      board.CellToScreen(x + dx, y + dy, &piece->x, &piece->y);
      if (!top) top = static_cast<CM3StumpItem*>(piece.get());
      CM3Cell* cell = board.Cell(x + dx, y + dy);
      if (!cell) cell = &AddCell(x + dx, y + dy);
      cell->item = std::move(piece);
    }
    return top;
  }
  // A standard piece of the colour removed from (0, 4): true when it flew into a stump.
  bool Remove(int colour) {
    CM3StandartItem* p = Put(0, 4, colour);
    const bool wanted = StumpCompleteTest(p);
    const size_t dying = board.dying.size();
    board.Cell(0, 4)->DestroyItem(false);
    return wanted && board.dying.size() == dying;
  }
  // Cell updates (the pieces, their flights and the removal of marked pieces) for `seconds`.
  void Cells(double seconds) {
    for (double t = 0; t < seconds; t += 1.0 / 60) board.UpdateCells(1.0 / 60);
  }
  bool InDying(const CM3Item* piece) const {
    for (const auto& d : board.dying)
      if (d.get() == piece) return true;
    return false;
  }
};

TEST_F(StumpTest, PiecesStopFlyingOnceTheCountIsInTheAirAndTheBlockVanishesWhenTheLastLands) {
  CM3StumpItem* stump = PutStump(1, 1, 2, 2);
  Cells(1.0 / 60);
  EXPECT_TRUE(stump->collecting);
  EXPECT_EQ(stump->lockFade, 0.0) << "an unlinked stump shows no lock";

  EXPECT_FALSE(Remove(0)) << "another colour tumbles away";
  EXPECT_TRUE(Remove(1));
  EXPECT_FALSE(stump->complete);
  EXPECT_TRUE(Remove(1));
  EXPECT_TRUE(stump->complete);
  EXPECT_EQ(stump->flights.size(), 2u);
  EXPECT_FALSE(Remove(1)) << "the count is in the air";
  EXPECT_EQ(stump->remaining, 2);

  // The flights land; then the block is marked and leaves 0.1 s later, the collecting piece fading out
  // over half a second.
  for (int i = 0; i < 600 && !stump->flights.empty(); ++i) Cells(1.0 / 60);
  ASSERT_TRUE(stump->flights.empty());
  EXPECT_EQ(stump->remaining, 0);
  Cells(0.2);
  for (const auto& [x, y] : {std::pair{1, 1}, std::pair{2, 1}, std::pair{1, 2}, std::pair{2, 2}})
    EXPECT_EQ(board.Cell(x, y)->item, nullptr) << x << ", " << y;
  ASSERT_TRUE(InDying(stump));
  EXPECT_TRUE(stump->vanishing);
  stump->Update(0.25);
  EXPECT_FALSE(stump->dead);
  EXPECT_NEAR(stump->vanishFade, 0.5, 1e-9);
  stump->Update(0.25);
  EXPECT_TRUE(stump->dead);
}

TEST_F(StumpTest, ALinkedStumpShowsItsLockAndCollectsNothingUntilTheOtherHasGone) {
  board.graphics.coinKey.coinLock = pictures.emplace_back(engine.MakePicture(128, 128)).get();
  CM3StumpItem* first = PutStump(1, 1, 1, 1);
  CM3StumpItem* second = PutStump(4, 1, 2, 3, 1, 1);
  Cells(1.5);  // both have appeared
  EXPECT_FALSE(second->collecting);
  EXPECT_EQ(second->lockFade, 1.0);
  engine.quads.clear();
  second->Render(3);
  int locks = 0;
  for (const QorQuad& q : engine.quads) locks += q.tex == board.graphics.coinKey.coinLock->texture;
  EXPECT_EQ(locks, 1) << "the lock is drawn";
  EXPECT_FALSE(Remove(1)) << "the locked stump's colour";

  // The first stump takes its one piece and goes; then the second unlocks and its lock fades in 0.5 s.
  EXPECT_TRUE(Remove(0));
  EXPECT_TRUE(first->complete);
  for (int i = 0; i < 600 && board.Cell(1, 1)->GetItemKind() == kM3ItemStump; ++i) Cells(1.0 / 60);
  ASSERT_NE(board.Cell(1, 1)->GetItemKind(), kM3ItemStump);
  Cells(1.0 / 60);
  EXPECT_TRUE(second->collecting);
  EXPECT_LT(second->lockFade, 1.0);
  Cells(0.5);
  EXPECT_EQ(second->lockFade, 0.0);
  EXPECT_TRUE(Remove(1));
}

TEST_F(StumpTest, AColourTheLevelLacksIsNeverCollected) {
  // NeededItem is the colour + 1; the board has five colours.
  for (const int needed : {0, -1, 6, 99}) {
    SCOPED_TRACE(needed);
    board.ClearBoard();
    board.levelStart.running = false;
    SetTypes({1, 1, 1, 1, 1});
    CM3StumpItem* stump = PutStump(1, 1, needed, 3);
    Cells(1.5);
    EXPECT_TRUE(stump->collecting);
    for (int c = -1; c < 6; ++c) EXPECT_FALSE(stump->Wants(c)) << c;
    engine.quads.clear();
    stump->Render(3);  // draws no colour picture and reads no table outside its colours
  }
}

}  // namespace
}  // namespace mvtest
