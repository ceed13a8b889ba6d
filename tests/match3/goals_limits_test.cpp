// The goals of a level and its two limits: what counts as left, when the result opens, what the limit
// panel shows and what a used-up limit does to the profile.
#include "flow_fixture.h"
#include "match3/m3_board_flight.h"

namespace mvtest {
namespace {

using GoalsTest = FlowTest;

TEST_F(GoalsTest, TilesCountUntilTheirFlightArrivesAndTheResultWaitsForAStillBoard) {
  CM3& b = Play(StillLevel({{0, 0}, {1, 1}, {3, 2}}));
  Opened();
  EXPECT_EQ(b.tileGoal.remaining[0], 3);
  EXPECT_EQ(Text(b.flow.gameDialog.get(), 203), "3");
  EXPECT_EQ(b.tileGoal.coinGoalState, 0);

  // One tile is collected: it flies to its counter and still counts until it gets there.
  CM3Cell* cell = b.Cell(1, 1);
  cell->tile.present = false;
  b.StartTileEffect(cell);
  ASSERT_EQ(b.boardEffects.size(), 1u);
  const auto* flight = dynamic_cast<const CM3BoardFlight*>(b.boardEffects[0].get());
  ASSERT_NE(flight, nullptr);
  EXPECT_EQ(flight->code, CM3BoardFlight::kCodeTile);
  EXPECT_EQ(flight->targetX, b.tileGoal.counterX[0]);
  Frame();
  EXPECT_EQ(b.tileGoal.remaining[0], 3);
  ASSERT_TRUE(RunUntil([&] { return b.tileGoal.remaining[0] == 2; }));
  EXPECT_EQ(Text(b.flow.gameDialog.get(), 203), "2");

  // The last tiles go while the flight is still out: the level is over once it has landed, and the
  // result opens only after the board has been still for a second.
  ClearTiles();
  b.StartTileEffect(b.Cell(0, 0));
  Frame();
  EXPECT_FALSE(b.levelOver);
  ASSERT_TRUE(RunUntil([&] { return b.levelOver; }));
  EXPECT_TRUE(b.matchingSuspended);
  EXPECT_EQ(b.flow.complete, nullptr);
  Run(0.9);
  EXPECT_EQ(b.flow.complete, nullptr);
  Run(0.2);
  EXPECT_NE(b.flow.complete, nullptr);
  EXPECT_TRUE(b.won);
  EXPECT_EQ(b.flow.failed, nullptr);
}

struct LimitCase {
  bool moves;
  int made;
  double elapsed;
  const char* shown;
  double used;  // the bar's used share
};

TEST_F(GoalsTest, TheLimitPanelShowsWhatIsLeftWithTheProfilesAdditions) {
  const LimitCase cases[] = {
      {true, 0, 0, "25", 0.0},     {true, 24, 0, "1", 0.96},        {true, 26, 0, "0", 1.0},
      {false, 0, 100.7, "0:59", 100.7 / 160}, {false, 0, 160.1, "0:00", 1.0}, {false, 0, 0, "2:40", 0.0},
  };
  for (const LimitCase& c : cases) {
    profiles_->SetMovesLimitMode(c.moves);
    profiles_->SetTimedMode(!c.moves);
    Profile().AddedMoves = 5;
    Profile().AddedTime = 40;
    CM3& b = Play(StillLevel({{0, 0}}, "TimeLimit=\"120\" MovesLimit=\"20\""));
    EXPECT_EQ(b.movesLimitMode, c.moves);
    EXPECT_EQ(b.timedMode, !c.moves);
    Frame();
    b.movesMade = c.made;
    b.elapsed = c.elapsed;
    double used = -1;
    std::string shown;
    b.LimitDisplay(&used, &shown);
    EXPECT_EQ(shown, c.shown) << c.made << " " << c.elapsed;
    EXPECT_NEAR(used, c.used, 1e-9) << c.made << " " << c.elapsed;
    // The panel's bar shows what is left.
    b.flow.menu = std::make_unique<CPicturesSet>(&owner);  // keeps the goal check away
    Frame();
    EXPECT_EQ(Text(b.flow.gameDialog.get(), m3flow::kLimitText), c.shown);
    EXPECT_NEAR(b.flow.gameDialog->FindElement(m3flow::kLimitBar)->fx1, 1.0 - c.used, 1e-9);
    EXPECT_DOUBLE_EQ(b.flow.gameDialog->GetAlpha(m3flow::kLimitPanel), 1.0);
    EXPECT_DOUBLE_EQ(b.flow.gameDialog->GetAlpha(m3flow::kMovesMarker), c.moves ? 1.0 : 0.0);
    EXPECT_DOUBLE_EQ(b.flow.gameDialog->GetAlpha(m3flow::kTimedMarker), c.moves ? 0.0 : 1.0);
    board.reset();
  }
}

TEST_F(GoalsTest, UsedUpMovesLoseTheLevelAndTheNextTryGetsFiveMore) {
  ASSERT_NO_FATAL_FAILURE(profiles_->SetMovesLimitMode(true));
  Profile().AddedMoves = 5;
  CM3& b = Play(StillLevel({{0, 0}}, "TimeLimit=\"120\" MovesLimit=\"20\""));
  Opened();
  b.movesMade = 24;
  Frame();
  EXPECT_FALSE(b.levelOver);
  b.movesMade = 25;
  Frame();
  EXPECT_TRUE(b.levelOver);
  ASSERT_TRUE(RunUntil([&] { return b.flow.failed != nullptr; }, 4));
  EXPECT_FALSE(b.won);
  EXPECT_DOUBLE_EQ(b.flow.failed->GetAlpha(m3flow::kOutOfMoves), 1.0);
  EXPECT_DOUBLE_EQ(b.flow.failed->GetAlpha(m3flow::kOutOfTime), 0.0);
  EXPECT_EQ(Profile().AddedMoves, 10);
  EXPECT_EQ(b.MovesAllowed(), 30);
  // The bar stays full under the failed dialog.
  Frame();
  EXPECT_NEAR(b.flow.gameDialog->FindElement(m3flow::kLimitBar)->fx1, 0.0, 1e-9);
}

TEST_F(GoalsTest, TheTimeLimitWarnsOnceAndEndsTheLevel) {
  profiles_->SetTimedMode(true);
  Profile().AddedTime = 40;
  CM3& b = Play(StillLevel({{0, 0}}, "TimeLimit=\"120\" MovesLimit=\"20\""));
  Opened();
  b.elapsed = 149.9;
  Frame();
  EXPECT_FALSE(b.timeWarningPlayed);
  b.elapsed = 155.2;
  Frame();
  EXPECT_TRUE(b.timeWarningPlayed);
  b.elapsed = 160.0;
  Frame();
  EXPECT_FALSE(b.levelOver);
  b.elapsed = 160.1;
  Frame();
  EXPECT_TRUE(b.levelOver);
  ASSERT_TRUE(RunUntil([&] { return b.flow.failed != nullptr; }, 4));
  EXPECT_DOUBLE_EQ(b.flow.failed->GetAlpha(m3flow::kOutOfTime), 1.0);
  EXPECT_EQ(Profile().AddedTime, 80);
}

TEST_F(GoalsTest, GoalsMetBeforeTheLimitRunsOutWinTheLevel) {
  ASSERT_NO_FATAL_FAILURE(profiles_->SetMovesLimitMode(true));
  CM3& b = Play(StillLevel({{2, 2}}, "TimeLimit=\"120\" MovesLimit=\"3\""));
  Opened();
  b.movesMade = 3;  // the last move also cleared the last tile
  ClearTiles();
  ASSERT_TRUE(RunUntil([&] { return b.flow.complete || b.flow.failed; }, 4));
  EXPECT_NE(b.flow.complete, nullptr);
  EXPECT_EQ(Profile().AddedMoves, 0);
}

TEST_F(GoalsTest, TheClockRunsFromTheFirstMoveAndNotUnderDialogs) {
  CM3& b = Play(StillLevel({{0, 0}}));
  Opened();
  Run(1.0);
  EXPECT_DOUBLE_EQ(b.elapsed, 0.0);
  b.movesMade = 1;
  Run(1.0);
  EXPECT_NEAR(b.elapsed, 1.0, 0.03);
  EXPECT_NEAR(Profile().TimeInLevel, 1.0, 0.03);

  // Under the menu neither the clock nor the goals move.
  Press(b.flow.gameDialog.get(), m3flow::kMenuButton);
  ASSERT_NE(b.flow.menu, nullptr);
  const double before = b.elapsed;
  ClearTiles();
  Run(2.0);
  EXPECT_DOUBLE_EQ(b.elapsed, before);
  EXPECT_FALSE(b.levelOver);
  Press(b.flow.menu.get(), m3flow::kResume);
  ASSERT_TRUE(RunUntil([&] { return b.flow.menu == nullptr; }, 2));
  Frame();
  EXPECT_TRUE(b.levelOver);
}

// Beside each tile counter the bar shows the piece that clears the tile, the last one when several do;
// none when every piece of the level does, since then no piece is the one to look for.
TEST_F(GoalsTest, TheCounterShowsTheClearingPieceUnlessEveryPieceClearsTheTile) {
  const std::vector<std::string> items = {"<Item fname=\"fig_0\" remove_tile1=\"1\" remove_tile2=\"2\"/>",
                                          "<Item fname=\"fig_1\" remove_tile1=\"1\"/>",
                                          "<Item fname=\"fig_2\" remove_tile1=\"1\" remove_tile2=\"2\"/>"};
  CM3& b = Play(LevelXml(items, {{0, 0, "Item=\"1\" Tiles=\"1\""},
                                 {1, 0, "Item=\"2\" Tiles=\"2\""},
                                 {2, 0, "Item=\"3\""},
                                 {0, 1, "Item=\"2\""}}));
  ASSERT_EQ(b.tileGoal.coloursInUse, 2);
  CPicturesSet& bar = *b.flow.gameDialog;
  EXPECT_NE(bar.FindElement(m3flow::kCounterBase[0]), nullptr);
  EXPECT_EQ(bar.FindElement(m3flow::kCounterBase[0] + 1), nullptr) << "every piece clears yellow";
  const PictureElement* piece = bar.FindElement(m3flow::kCounterBase[1] + 1);
  ASSERT_NE(piece, nullptr);
  EXPECT_EQ(piece->Picture(), b.ItemType(2)->picture);
}

}  // namespace
}  // namespace mvtest
