// The hazards kept in the cells: the neighbour rule the board scans share, walls breaking beside a
// match or under a blast, fog triggered beside a match and drifting off, black fog clearing and
// thickening again move by move.
#include <algorithm>
#include <cmath>
#include <cstring>

#include "effects/particle_description.h"
#include "match3/m3_neighbours.h"
#include "match_fixture.h"

namespace mvtest {
namespace {

class HazardsTest : public RulesTest {
 protected:
  void SetUp() override {
    RulesTest::SetUp();
    endless.Lifetime = -1;
    endless.nEmission = 600;
    endless.ParticleLifeMin = endless.ParticleLifeMax = 1.0f;
    for (auto& d : board.graphics.fog.fog) d = &endless;
    board.graphics.fog.blackFog = &endless;
  }
  void Mark(int x, int y) { mask[M3Index(x, y)] = 1; }
  void Unmark() { std::memset(mask, 0, sizeof mask); }
  void Cells(double seconds, double dt = 1.0 / 60) {
    for (double t = 0; t < seconds - 1e-9; t += dt) board.UpdateCells(dt);
  }
  ParticleDescription endless;
};

TEST_F(HazardsTest, NeighboursStopAtWallsAndHolesAndReactionsSkipCoveredCells) {
  // x . .
  // . c .    c = (1, 1): a wall on its right, its upper neighbour's bottom wall; no cell at (1, 2)
  //   ...
  Build({"...", "...", ". ."});
  board.Cell(1, 1)->rightWall = {true, kM3WallPlain, 0};
  board.Cell(1, 0)->bottomWall = {true, kM3WallBoards, 0};
  const CM3Cell& c = *board.Cell(1, 1);
  EXPECT_EQ(M3Neighbour(board, c, kM3SideLeft), board.Cell(0, 1));
  EXPECT_EQ(M3Neighbour(board, c, kM3SideUp), nullptr);
  EXPECT_EQ(M3Neighbour(board, c, kM3SideDown), nullptr);
  EXPECT_EQ(M3Neighbour(board, c, kM3SideRight), nullptr);
  // From the other side the same walls stand between.
  EXPECT_EQ(M3Neighbour(board, *board.Cell(2, 1), kM3SideLeft), nullptr);
  EXPECT_EQ(M3Neighbour(board, *board.Cell(1, 0), kM3SideDown), nullptr);
  EXPECT_EQ(M3Neighbour(board, *board.Cell(0, 0), kM3SideLeft), nullptr);  // the grid's edge
  int seen = 0;
  M3ForEachNeighbour(board, c, [&](CM3Cell& n, M3Side side) {
    EXPECT_EQ(&n, board.Cell(0, 1));
    EXPECT_EQ(side, kM3SideLeft);
    ++seen;
  });
  EXPECT_EQ(seen, 1);
  Mark(1, 0);
  EXPECT_FALSE(M3HasMaskedNeighbour(board, c, mask));  // behind the wall
  Mark(0, 1);
  EXPECT_TRUE(M3HasMaskedNeighbour(board, c, mask));

  struct Case {
    const char* name;
    void (*set)(CM3Cell&);
    bool reaches;
  } cases[] = {
      {"plain cell", [](CM3Cell&) {}, true},
      {"fog", [](CM3Cell& k) { k.fog.blocking = true; }, false},
      {"fog gone but its particles drifting", [](CM3Cell& k) { k.fog.present = false; }, true},
      {"ice", [](CM3Cell& k) { k.ice.present = true; }, false},
      {"beetle", [](CM3Cell& k) { k.zhuk.present = true; }, false},
      {"toggle lock", [](CM3Cell& k) { k.lock.locked = true; }, false},
      {"black fog is no cover", [](CM3Cell& k) { k.attr.BlackFog = 1; }, true},
  };
  for (const Case& k : cases) {
    CM3Cell& cell = AddCell(5, 5);
    k.set(cell);
    EXPECT_EQ(M3ReactionReaches(cell), k.reaches) << k.name;
  }
}

TEST_F(HazardsTest, BoardsWallsBreakBesideAMatchStonesWallsUnderABlastPlainWallsNever) {
  struct Case {
    int kind;
    bool byMatch, byBlast;
  } cases[] = {{kM3WallBoards, true, true}, {kM3WallStones, false, true}, {kM3WallPlain, false, false}};
  for (const Case& k : cases) {
    for (bool blast : {false, true}) {
      // (1, 1) holds the matched piece; its four walls: its own right and bottom walls, its left
      // neighbour's right wall and its upper neighbour's bottom wall.
      Build({"...", "...", "..."});
      board.smallEffects.clear();
      M3Wall* walls[] = {&board.Cell(1, 1)->rightWall, &board.Cell(1, 1)->bottomWall,
                         &board.Cell(0, 1)->rightWall, &board.Cell(1, 0)->bottomWall};
      for (M3Wall* w : walls) *w = {true, k.kind, 0};
      Put(1, 1, 0);
      Unmark();
      Mark(1, 1);
      if (blast)
        board.BreakWallsAround(1, 1);
      else
        board.BreakWallsByMask(mask);
      const bool breaks = blast ? k.byBlast : k.byMatch;
      for (M3Wall* w : walls) EXPECT_EQ(w->strength, breaks ? 1.0 : 0.0) << k.kind << " blast " << blast;
      EXPECT_EQ(board.smallEffects.size(), breaks ? 4u : 0u);
      EXPECT_EQ(board.Cell(1, 1)->hitThisTurn, blast);
      // A broken wall fades out within 1/30 s and is gone.
      Cells(0.05);
      EXPECT_EQ(board.Cell(1, 1)->HasRightWall(), !breaks);
      EXPECT_EQ(board.Cell(1, 1)->GetRightWallKind(), breaks ? 0 : k.kind);
    }
  }
  board.BreakWallsAround(-1, -1);  // a blast from no cell breaks nothing
}

TEST_F(HazardsTest, WallAccessorsAnswerKindAndStrength) {
  CM3Cell& c = AddCell(0, 0);
  EXPECT_EQ(c.GetBottomWallKind(), 0);
  EXPECT_EQ(c.GetBottomWallStrength(), 0.0);
  c.bottomWall = {true, kM3WallStones, 0};
  c.rightWall = {true, kM3WallBoards, 0.4};
  EXPECT_EQ(c.GetBottomWallKind(), kM3WallStones);
  EXPECT_EQ(c.GetBottomWallStrength(), 1.0);  // intact
  EXPECT_EQ(c.GetRightWallKind(), kM3WallBoards);
  EXPECT_EQ(c.GetRightWallStrength(), 0.4);  // fading
}

TEST_F(HazardsTest, AMatchBreaksTheBoardsWallBesideItOnlyFromAReachableCell) {
  // Row 0 is a line; the boards wall under (1, 0) breaks, the one under (4, 0) is beside no match.
  Build({"000.1", "12345"});
  board.Cell(1, 0)->bottomWall = {true, kM3WallBoards, 0};
  board.Cell(4, 0)->bottomWall = {true, kM3WallBoards, 0};
  Frame();
  EXPECT_EQ(board.Cell(1, 0)->bottomWall.strength, 1.0);
  EXPECT_EQ(board.Cell(4, 0)->bottomWall.strength, 0.0);

  // A matched cell under ice reaches no wall (the piece matches, the ice takes the hit).
  Build({"000", "123"});
  board.Cell(1, 0)->bottomWall = {true, kM3WallBoards, 0};
  board.Cell(1, 0)->ice.present = true;
  Frame();
  EXPECT_EQ(board.Cell(1, 0)->bottomWall.strength, 0.0);
}

TEST_F(HazardsTest, FogClearsBesideAMatchNotAcrossAWallAndBlocksItsCellForAFurtherThreeTenths) {
  // Row 1 is a line; fog on (0, 0) above it, on (1, 2) below it behind a wall, on (2, 0) with a beetle.
  Build({"123", "000", "345"});
  engine.ints = {2, 0, 1};
  board.StartFog(0, 0);
  board.StartFog(1, 2);
  board.StartFog(2, 0);
  EXPECT_EQ(board.Cell(0, 0)->fog.riseAcceleration, 5.0);
  EXPECT_EQ(board.Cell(1, 2)->fog.riseAcceleration, 2.0);
  EXPECT_EQ(board.Cell(2, 0)->fog.riseAcceleration, 3.5);
  board.Cell(1, 1)->bottomWall = {true, kM3WallPlain, 0};
  board.Cell(2, 0)->zhuk.present = true;
  EXPECT_FALSE(board.IsStandardItemFree(Piece(0, 0)));
  EXPECT_FALSE(board.IsSelectable(0, 0));

  Cells(0.1);  // the fog's particles are out
  Frame();
  CM3Cell::Fog& fog = board.Cell(0, 0)->fog;
  EXPECT_TRUE(fog.triggered);
  EXPECT_FALSE(board.Cell(1, 2)->fog.triggered);
  EXPECT_FALSE(board.Cell(2, 0)->fog.triggered);

  const double startY = CellY(0) + 32;
  const double dt = 0.01;
  double lastRise = 0, lastStep = 0;
  for (double t = 0; t < 0.29; t += dt) {
    board.UpdateCells(dt);
    EXPECT_TRUE(fog.blocking) << t;
    // Drifting up, each step longer than the one before.
    const double step = fog.riseOffset - lastRise;
    EXPECT_GT(step, lastStep);
    lastStep = step;
    lastRise = fog.riseOffset;
  }
  ASSERT_TRUE(fog.effect);
  EXPECT_NEAR(fog.effect->Y(), startY - fog.riseOffset, 1e-3);
  EXPECT_FALSE(board.IsStandardItemFree(Piece(0, 0)));
  Cells(0.03, dt);
  EXPECT_FALSE(fog.blocking);
  EXPECT_FALSE(fog.present);
  EXPECT_TRUE(board.IsSelectable(0, 0));
  // The stopped particles play out and the system goes.
  Cells(1.5);
  EXPECT_FALSE(fog.effect);
}

TEST_F(HazardsTest, FogWithoutParticlesStillClears) {
  Build({"1", "0"});
  board.graphics.fog.fog[0] = nullptr;
  board.StartFog(0, 0);
  board.Cell(0, 0)->fog.triggered = true;
  Cells(0.35);
  EXPECT_FALSE(board.Cell(0, 0)->fog.blocking);
}

TEST_F(HazardsTest, ClearedBlackFogReturnsMoveByMoveOnlyDuringTheFirstThreeMinutes) {
  Build({"..", ".."});
  board.Cell(0, 0)->attr.BlackFog = 1;
  board.StartBlackFogEffect(0, 0);
  CM3Cell::BlackFog& f = board.Cell(0, 0)->blackFog;
  EXPECT_EQ(f.level, 0);
  EXPECT_FLOAT_EQ(f.opacity, 1.0f);
  EXPECT_TRUE(board.Cell(0, 0)->InUntouchedBlackFog());

  Mark(1, 0);
  board.UpdateBlackFog(mask, 1);
  EXPECT_EQ(f.level, 10);
  EXPECT_FLOAT_EQ(f.targetOpacity, 0.0f);
  EXPECT_FALSE(board.Cell(0, 0)->InUntouchedBlackFog());
  // The opacity falls four times as fast as it rises.
  Cells(0.26);
  EXPECT_FLOAT_EQ(f.opacity, 0.0f);

  Unmark();
  // Each new move thickens the fog one level; the target opacity follows the level the fog had when
  // the move began, and a further resolution of the same move catches up.
  const float table[] = {1.0f, 0.75f, 0.65f, 0.6f, 0.55f, 0.45f, 0.4f, 0.3f, 0.2f, 0.15f, 0.0f};
  const float expected[] = {0.0f, 0.15f, 0.2f, 0.3f, 0.4f, 0.45f, 0.55f, 0.6f, 0.65f, 0.75f, 1.0f};
  int moves = 1;
  for (int i = 0; i < 11; ++i) {
    board.UpdateBlackFog(mask, ++moves);
    EXPECT_FLOAT_EQ(f.targetOpacity, expected[i]) << "move " << i + 1;
    EXPECT_EQ(f.level, std::max(0, 9 - i)) << "move " << i + 1;
    board.UpdateBlackFog(mask, moves);  // a cascade in the same move
    EXPECT_FLOAT_EQ(f.targetOpacity, table[f.level]) << "move " << i + 1;
  }
  EXPECT_EQ(f.level, 0);
  // Rising by 1 a second.
  f.opacity = 0.5f;
  Cells(0.25);
  EXPECT_NEAR(f.opacity, 0.75f, 0.02f);

  // After 180 s of play cleared fog stays cleared.
  Mark(0, 1);
  board.UpdateBlackFog(mask, ++moves);
  Unmark();
  board.elapsed = 180;
  for (int i = 0; i < 12; ++i) board.UpdateBlackFog(mask, ++moves);
  EXPECT_EQ(f.level, 10);
  EXPECT_FLOAT_EQ(f.targetOpacity, 0.0f);
}

TEST_F(HazardsTest, BlackFogClearsOnlyBesideAMatchNotAcrossAWallNorUnderALock) {
  Build({"000", "123", "...", "..."});
  for (int x = 0; x < 3; ++x) {
    board.Cell(x, 1)->attr.BlackFog = 1;
    board.StartBlackFogEffect(x, 1);
  }
  board.Cell(1, 0)->bottomWall = {true, kM3WallPlain, 0};
  board.Cell(2, 1)->lock.locked = true;
  board.Cell(0, 3)->attr.BlackFog = 1;  // two rows away
  Frame();
  EXPECT_EQ(board.Cell(0, 1)->blackFog.level, 10);
  EXPECT_EQ(board.Cell(1, 1)->blackFog.level, 0);
  EXPECT_EQ(board.Cell(2, 1)->blackFog.level, 0);
  EXPECT_EQ(board.Cell(0, 3)->blackFog.level, 0);
}

}  // namespace
}  // namespace mvtest
