// The cell's own life frame by frame: the blast wave and the shake it passes on, fades of tiles, walls,
// locks and the match flash, ice forming and breaking, and the floor button going.
#include <cmath>

#include "effects/particle_description.h"
#include "effects/particle_system.h"
#include "item_fixture.h"

namespace mvtest {
namespace {

class CellEffectsTest : public ItemBoardTest {
 protected:
  static constexpr double kDt = 0.005;
  // Runs the cell updates for `seconds`; as the screen does, input is let go before each frame.
  void Step(double seconds) {
    const int frames = static_cast<int>(std::lround(seconds / kDt));
    for (int i = 0; i < frames; ++i) {
      board.levelStart.inputHeld = false;
      board.UpdateCells(kDt);
    }
  }
  bool Shakes(int x, int y) const {
    const CM3Cell* c = board.Cell(x, y);
    return c && c->GetItemKind() == kM3ItemStandart &&
           static_cast<const CM3StandartItem*>(c->item.get())->shake.active;
  }
};

TEST_F(CellEffectsTest, BlastWaveShakesTheNeighboursNotBehindAWallOrLockOnceItArrives) {
  CM3Cell& centre = AddCell(1, 1);
  Put(0, 1, 0);                                    // left: shakes
  Put(1, 0, 0);                                    // up: its bottom wall is in the way
  board.Cell(1, 0)->bottomWall = {true, kM3WallPlain, 0};
  Put(1, 2, 0);                                    // down: locked
  board.Cell(1, 2)->lock.locked = true;
  Put(2, 1, 0);                                    // right: the centre's own right wall
  centre.rightWall = {true, kM3WallStones, 0};
  centre.blast.active = true;
  centre.blast.waveDelay = 0.2;
  centre.blast.startDelay = 0.4;

  board.settleTimer = 5;
  Step(0.19);
  EXPECT_FALSE(Shakes(0, 1));
  EXPECT_EQ(board.settleTimer, 0);
  Step(0.02);
  EXPECT_TRUE(Shakes(0, 1));
  EXPECT_FALSE(Shakes(1, 0));
  EXPECT_FALSE(Shakes(1, 2));
  EXPECT_FALSE(Shakes(2, 1));
  // The start delay falls twice as fast as time once the wave has passed.
  Step(0.17);
  EXPECT_TRUE(centre.blast.active);
  Step(0.04);
  EXPECT_FALSE(centre.blast.active);
}

TEST_F(CellEffectsTest, BlastEndsEvenWhenItsParticlesWouldPlayForEver) {
  ParticleDescription endless;
  endless.Lifetime = -1;
  endless.nEmission = 50;
  endless.ParticleLifeMin = endless.ParticleLifeMax = 0.5f;
  CM3Cell& cell = AddCell(0, 0);
  cell.blast.active = true;
  cell.blast.effect[0] = std::make_unique<CParticleSystem>();
  cell.blast.effect[0]->Init(&endless);
  cell.blast.effect[0]->FireAt(0, 0);
  Step(2.0);
  EXPECT_TRUE(cell.blast.active);
  Step(3.0);  // the board settles again
  EXPECT_FALSE(cell.blast.active);
}

TEST_F(CellEffectsTest, FadesRunAtTheirRates) {
  struct Case {
    const char* name;
    void (*set)(CM3Cell&);
    double seconds;
    double (*read)(const CM3Cell&);
    double expected;
  } cases[] = {
      {"cleared tile, 2 per second", [](CM3Cell& c) { c.tile = {false, 2, 1.0, nullptr}; }, 0.25,
       [](const CM3Cell& c) { return c.tile.opacity; }, 0.5},
      {"cleared tile ends at 0", [](CM3Cell& c) { c.tile = {false, 2, 1.0, nullptr}; }, 0.6,
       [](const CM3Cell& c) { return c.tile.opacity; }, 0.0},
      {"tile still there", [](CM3Cell& c) { c.tile = {true, 2, 1.0, nullptr}; }, 0.6,
       [](const CM3Cell& c) { return c.tile.opacity; }, 1.0},
      {"lock showing, 6 per second", [](CM3Cell& c) { c.lock.locked = true; }, 0.1,
       [](const CM3Cell& c) { return c.lock.opacity; }, 0.6},
      {"lock shown", [](CM3Cell& c) { c.lock.locked = true; }, 0.5,
       [](const CM3Cell& c) { return c.lock.opacity; }, 1.0},
      {"lock going", [](CM3Cell& c) { c.lock.opacity = 1.0; }, 0.1,
       [](const CM3Cell& c) { return c.lock.opacity; }, 0.4},
      {"match flash rising", [](CM3Cell& c) { c.matchFlash.state = 1; }, 0.05,
       [](const CM3Cell& c) { return c.matchFlash.opacity; }, 0.5},
      {"match flash falling after its peak", [](CM3Cell& c) { c.matchFlash.state = 1; }, 0.6,
       [](const CM3Cell& c) { return c.matchFlash.opacity; }, 0.5},
      {"intact wall stays", [](CM3Cell& c) { c.bottomWall = {true, kM3WallBoards, 0}; }, 1.0,
       [](const CM3Cell& c) { return c.bottomWall.present ? 1.0 : 0.0; }, 1.0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    CM3Cell& cell = AddCell(0, 0);
    c.set(cell);
    Step(c.seconds);
    EXPECT_NEAR(c.read(cell), c.expected, 0.006);  // within a frame
  }
}

TEST_F(CellEffectsTest, BrokenWallIsGoneAfterAThirtiethOfASecond) {
  CM3Cell& cell = AddCell(0, 0);
  cell.rightWall = {true, kM3WallBoards, 1.0};
  cell.bottomWall = {true, kM3WallStones, 1.0};
  board.UpdateCells(0.5 / 30);
  EXPECT_TRUE(cell.rightWall.present);
  EXPECT_NEAR(cell.rightWall.strength, 0.5, 1e-9);
  // A step that lands exactly on 0 must not leave an intact wall (0 is what an intact wall keeps).
  board.UpdateCells(0.5 / 30);
  EXPECT_FALSE(cell.rightWall.present);
  EXPECT_FALSE(cell.bottomWall.present);
  EXPECT_FALSE(cell.HasRightWall());
}

TEST_F(CellEffectsTest, MatchFlashEndsOff) {
  CM3Cell& cell = AddCell(0, 0);
  cell.matchFlash.state = 1;
  Step(0.1);
  EXPECT_EQ(cell.matchFlash.state, -1);
  Step(1.0);
  EXPECT_EQ(cell.matchFlash.state, 0);
  EXPECT_EQ(cell.matchFlash.opacity, 0);
}

TEST_F(CellEffectsTest, FormingIceHoldsInputUntilItHasFormedWhileNoMoveWasMade) {
  for (int moves : {0, 1}) {
    SCOPED_TRACE(moves);
    board.movesMade = moves;
    CM3Cell& cell = AddCell(0, 0);
    cell.ice.forming = true;
    Step(0.99);
    EXPECT_FALSE(cell.ice.present);
    EXPECT_EQ(board.levelStart.inputHeld, moves == 0);
    Step(0.02);  // without a sparkle to play the ice is there at once
    EXPECT_TRUE(cell.ice.present);
    EXPECT_FALSE(cell.ice.forming);
    Step(kDt);
    EXPECT_FALSE(board.levelStart.inputHeld);
  }
}

TEST_F(CellEffectsTest, IceFormsEvenWhenItsSparkleWouldPlayForEver) {
  ParticleDescription endless;
  endless.Lifetime = -1;
  endless.nEmission = 50;
  endless.ParticleLifeMin = endless.ParticleLifeMax = 0.5f;
  board.graphics.chainFireIce.freezeSpawn = &endless;
  CM3Cell& cell = AddCell(0, 0);
  cell.ice.forming = true;
  Step(2.0);
  EXPECT_FALSE(cell.ice.present);
  EXPECT_TRUE(board.levelStart.inputHeld);
  Step(2.1);
  EXPECT_TRUE(cell.ice.present);
  EXPECT_FALSE(board.levelStart.inputHeld);
  // The sparkle stops emitting and goes once its particles have died.
  Step(1.0);
  EXPECT_EQ(cell.ice.effect, nullptr);
}

TEST_F(CellEffectsTest, HitIceBreaksOnceTheBlastWaveHasPassed) {
  CM3Cell& cell = AddCell(0, 0);
  cell.ice.present = true;
  cell.ice.hit = true;
  cell.blast.active = true;
  cell.blast.waveDelay = 0.1;
  Step(0.09);
  EXPECT_TRUE(cell.ice.present);
  EXPECT_TRUE(board.smallEffects.empty());
  Step(0.02);
  EXPECT_FALSE(cell.ice.present);
  EXPECT_FALSE(cell.ice.hit);
  EXPECT_EQ(board.smallEffects.size(), 1u);  // the ice's fragments
}

TEST_F(CellEffectsTest, TriggeredFloorButtonFadesAndGoes) {
  CM3Cell& cell = AddCell(0, 0);
  cell.bombButton.present = true;
  cell.bombButton.group = 2;
  cell.bombButton.triggered = true;
  cell.bombButton.fade = 0.3;
  Step(0.29);
  EXPECT_TRUE(cell.bombButton.present);
  Step(0.02);
  EXPECT_FALSE(cell.bombButton.present);
}

}  // namespace
}  // namespace mvtest
