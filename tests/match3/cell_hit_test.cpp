// A blast reaching a cell (CM3Cell::Hit): who takes it, in its order, the blast effect it starts and
// the walls it breaks.
#include <cmath>

#include "effects/particle_description.h"
#include "match3/pieces/m3_piece_kinds.h"
#include "match_fixture.h"

namespace mvtest {
namespace {

class CellHitTest : public RulesTest {
 protected:
  void SetUp() override {
    RulesTest::SetUp();
    desc.Lifetime = 0.2f;
    desc.nEmission = 50;
    desc.ParticleLifeMin = desc.ParticleLifeMax = 0.2f;
    M3BonusGraphics& b = board.graphics.bonus;
    b.explosion1a = &own[0];
    b.explosion1b = &own[1];
    b.explosion2a = &other[0];
    b.explosion2b = &other[1];
    board.graphics.bombs.mechExplosion = &bomb[0];
    board.graphics.bombs.mechExplosion2 = &bomb[1];
    for (auto* set : {own, other, bomb})
      for (int i = 0; i < 2; ++i) set[i] = desc;
    Build({".....", ".....", ".....", ".....", "....."});
    for (auto& cell : board.cells)
      if (cell) cell->blastRepeatTimer = 1.0;  // no blast lately
  }
  CM3Cell& C(int x, int y) { return *board.Cell(x, y); }
  const ParticleDescription* Effect(int x, int y, int slot) {
    const auto& ps = C(x, y).blast.effect[slot];
    return ps ? ps->Description() : nullptr;
  }
  ParticleDescription desc, own[2], other[2], bomb[2];
};

TEST_F(CellHitTest, ABlastRemovesAPlainPieceAndStartsTheWaveByDistance) {
  Put(3, 4, 0);
  C(3, 4).incoming = std::make_unique<CM3StandartItem>(1);
  board.selection.selected = true;
  board.selection.x = 3;
  board.selection.y = 4;
  C(3, 4).Hit(0, 0, 0.2, false);
  CM3Cell& c = C(3, 4);
  EXPECT_TRUE(c.item->done);
  EXPECT_FALSE(c.incoming);  // the falling piece is destroyed
  EXPECT_FALSE(board.selection.selected);
  EXPECT_TRUE(c.blast.active);
  EXPECT_FALSE(c.blast.waveDone);
  EXPECT_NEAR(c.blast.waveDelay, 0.5, 1e-12);  // five cells away
  EXPECT_EQ(c.blast.startDelay, 0.2);
  EXPECT_EQ(Effect(3, 4, 0), &other[0]);
  EXPECT_EQ(Effect(3, 4, 1), &other[1]);
  EXPECT_TRUE(c.hitThisTurn);        // the walls around it broke, as around a removed standard piece
  EXPECT_TRUE(C(0, 0).hitThisTurn);  // and the walls around the source

  // A blast from no cell: no wave delay. Quiet: no particles of its own and half a second later.
  Put(1, 1, 0);
  C(1, 1).Hit(-1, -1, 0.1, true);
  EXPECT_EQ(C(1, 1).blast.waveDelay, 0);
  EXPECT_FALSE(C(1, 1).blast.effect[0]);
  EXPECT_DOUBLE_EQ(C(1, 1).blast.startDelay, 0.6);
}

TEST_F(CellHitTest, TwoBlastsWithinATwentiethOfASecondCountOnceExceptOnABomb) {
  Put(2, 2, 0);
  C(2, 2).Hit(0, 2, 0, false);
  C(2, 2).item->done = false;
  C(2, 2).blastRepeatTimer = 0.04;
  C(2, 2).Hit(0, 2, 0, false);
  EXPECT_FALSE(C(2, 2).item->done);
  C(2, 2).blastRepeatTimer = 0.05;
  C(2, 2).Hit(0, 2, 0, false);
  EXPECT_TRUE(C(2, 2).item->done);
  EXPECT_EQ(C(2, 2).blastRepeatTimer, 0);

  // A bomb takes every blast; only its own cell's sets it off, with the bomb explosion.
  CM3Item* bombPiece = PutKind(4, 4, kM3ItemBombBombButton);
  C(4, 4).Hit(0, 0, 0, false);
  EXPECT_FALSE(bombPiece->done);
  EXPECT_FALSE(C(4, 4).blast.active);  // the blast ends on it
  C(4, 4).Hit(4, 4, 0, false);
  EXPECT_TRUE(bombPiece->done);
  EXPECT_EQ(Effect(4, 4, 0), &bomb[0]);
  EXPECT_EQ(Effect(4, 4, 1), &bomb[1]);
}

TEST_F(CellHitTest, ABlastFromACellOnItselfSparesItsPieceAndBreaksTheWallsAround) {
  Put(2, 2, 0);
  C(2, 2).rightWall = {true, kM3WallStones, 0};
  C(1, 2).rightWall = {true, kM3WallBoards, 0};
  C(2, 2).bottomWall = {true, kM3WallPlain, 0};
  C(2, 2).blast.effect[0] = std::make_unique<CParticleSystem>();  // an old system is replaced
  C(2, 2).Hit(2, 2, 0, false);
  EXPECT_FALSE(C(2, 2).item->done);
  EXPECT_EQ(C(2, 2).rightWall.strength, 1.0);
  EXPECT_EQ(C(1, 2).rightWall.strength, 1.0);
  EXPECT_EQ(C(2, 2).bottomWall.strength, 0.0);  // a plain wall never breaks
  EXPECT_EQ(Effect(2, 2, 0), &own[0]);
  EXPECT_EQ(Effect(2, 2, 1), &own[1]);
  EXPECT_NEAR(C(2, 2).blast.waveDelay, 0.00001, 1e-12);
}

TEST_F(CellHitTest, TheFirstCoverOfTheCellTakesTheBlastInItsOrder) {
  struct Case {
    const char* name;
    void (*set)(CM3Cell&);
    bool (*took)(const CM3Cell&);
  } cases[] = {
      {"fog is triggered",
       [](CM3Cell& c) {
         c.fog.present = c.fog.blocking = true;
         c.ice.present = true;
       },
       [](const CM3Cell& c) { return c.fog.triggered && !c.ice.hit; }},
      {"ice is hit",
       [](CM3Cell& c) {
         c.ice.present = true;
         c.item->chained = true;
       },
       [](const CM3Cell& c) { return c.ice.hit && c.item->chained; }},
      {"the chain breaks", [](CM3Cell& c) { c.item->chained = true; },
       [](const CM3Cell& c) { return !c.item->chained; }},
  };
  for (const Case& k : cases) {
    AddCell(2, 2).blastRepeatTimer = 1.0;
    Put(2, 2, 0);
    k.set(C(2, 2));
    const size_t bursts = board.smallEffects.size();
    C(2, 2).Hit(0, 2, 0, false);
    EXPECT_TRUE(k.took(C(2, 2))) << k.name;
    EXPECT_FALSE(C(2, 2).item->done) << k.name;  // the piece stays
    EXPECT_TRUE(C(2, 2).blast.active) << k.name;
    EXPECT_EQ(board.smallEffects.size(), bursts + (k.set == cases[2].set ? 1 : 0)) << k.name;
  }
}

TEST_F(CellHitTest, LockedCellsBeetlesAndPiecesThatStopBlastsEndIt) {
  Put(1, 1, 0);
  C(1, 1).lock.locked = true;
  C(1, 1).Hit(0, 0, 0, false);
  EXPECT_FALSE(C(1, 1).item->done);
  EXPECT_FALSE(C(1, 1).blast.active);
  EXPECT_FALSE(C(0, 0).hitThisTurn);  // nothing at all happens

  // A beetle that takes the blast keeps everything else of the cell as it was.
  (void)M3PieceKindOf(kM3ItemStandart);  // the table registers first, so that the stand-in below stays
  M3BoardSteps& steps = M3EditBoardSteps();
  auto* savedBeetle = steps.hitBeetle;
  steps.hitBeetle = [](CM3Cell&) { return true; };
  Put(2, 1, 0);
  C(2, 1).zhuk.present = true;
  C(2, 1).fog.present = true;
  C(2, 1).Hit(0, 0, 0, false);
  steps.hitBeetle = savedBeetle;
  EXPECT_FALSE(C(2, 1).item->done);
  EXPECT_FALSE(C(2, 1).fog.triggered);
  EXPECT_FALSE(C(2, 1).blast.active);

  for (int kind : {kM3ItemBottle, kM3ItemTrunk, kM3ItemStump, kM3ItemCannon, kM3ItemKey, kM3ItemKaplja,
                   kM3ItemFireSource, kM3ItemToggleButton}) {
    CM3Item* p = PutKind(3, 3, kind);
    C(3, 3).blastRepeatTimer = 1.0;
    C(3, 3).blast.active = false;
    C(3, 3).Hit(0, 0, 0, false);
    EXPECT_FALSE(p->done) << kind;
    EXPECT_FALSE(C(3, 3).blast.active) << kind;
  }
  // Boxes, stones, leaves and the empty cell are cleared out by the board's own case.
  for (int kind : {kM3ItemBox, kM3ItemStone, kM3ItemLeaf}) {
    CM3Item* p = PutKind(3, 3, kind);
    C(3, 3).blastRepeatTimer = 1.0;
    C(3, 3).Hit(0, 0, 0, false);
    EXPECT_TRUE(p->done) << kind;
    EXPECT_TRUE(C(3, 3).blast.active) << kind;
  }
  C(4, 4).item.reset();
  C(4, 4).Hit(0, 0, 0, false);
  EXPECT_TRUE(C(4, 4).blast.active);
}

TEST_F(CellHitTest, APieceKindAnswersTheBlastThroughItsSlot) {
  M3PieceKind& stone = M3EditPieceKind(kM3ItemStone);
  auto* saved = stone.blast;
  struct Case {
    M3BlastAnswer answer;
    bool done, active;
  } cases[] = {
      {kM3BlastTaken, false, true}, {kM3BlastStopped, false, false}, {kM3BlastNotHandled, true, true}};
  for (const Case& k : cases) {
    static M3BlastAnswer answer;
    answer = k.answer;
    stone.blast = [](CM3&, CM3Cell&, CM3Item&, int fromX, int fromY) {
      EXPECT_EQ(fromX, 0);
      EXPECT_EQ(fromY, 1);
      return answer;
    };
    CM3Item* p = PutKind(3, 3, kM3ItemStone);
    C(3, 3).blastRepeatTimer = 1.0;
    C(3, 3).blast.active = false;
    C(3, 3).Hit(0, 1, 0, false);
    EXPECT_EQ(p->done, k.done) << k.answer;
    EXPECT_EQ(C(3, 3).blast.active, k.active) << k.answer;
  }
  stone.blast = saved;
}

}  // namespace
}  // namespace mvtest
