// The end of a level: the level-complete dialog with its numbers and coin transfer, the result written
// to the profile, the level-failed dialog's retry and quit, the skip offer, and the screen's end message
// once the game dialog has faded out.
#include <fstream>
#include <iterator>

#include "flow_fixture.h"
#include "shell/town_progress.h"

namespace mvtest {
namespace {

using FlowResultTest = FlowTest;

TEST_F(FlowResultTest, AWonLevelTransfersItsCoinsIntoTheProfileAndEndsTheScreen) {
  Profile().CoinsCount = 7;
  CM3& b = Play(StillLevel({{1, 2}}));
  b.levelCoinTotal = 3;
  Opened();
  b.movesMade = 4;
  b.elapsed = 65.4;
  ClearTiles();
  ASSERT_TRUE(RunUntil([&] { return b.flow.complete != nullptr; }, 4));
  CPicturesSet* d = b.flow.complete.get();
  EXPECT_EQ(Text(d, m3flow::kCoinsText), "7");
  EXPECT_EQ(Text(d, m3flow::kResultText), "1:05");
  EXPECT_EQ(Text(d, m3flow::kTransferText), "0");
  // The game dialog slides out while the result is up.
  ASSERT_TRUE(RunUntil([&] { return d->FadeValue() == 1.0 && !b.flow.gameDialog->Sliding(); }, 2));
  EXPECT_DOUBLE_EQ(b.flow.gameDialog->ShowProgress(), 0.0);

  // The coins count up to the level's total, then count down into the counter when collected.
  ASSERT_TRUE(RunUntil([&] { return Text(d, m3flow::kTransferText) == "- 3"; }, 2));
  Run(0.5);
  EXPECT_EQ(Text(d, m3flow::kTransferText), "- 3");
  EXPECT_EQ(Profile().level, 1);
  Press(d, m3flow::kCollect);
  Press(d, m3flow::kCollect);  // a second press changes nothing
  ASSERT_TRUE(RunUntil([&] { return Text(d, m3flow::kCoinsText) == "8"; }, 2));
  ASSERT_TRUE(RunUntil([&] { return Text(d, m3flow::kCoinsText) == "10"; }, 4));
  EXPECT_EQ(Text(d, m3flow::kTransferText), "- 0");
  EXPECT_EQ(owner.Count(kMsgMatch3Ended), 0);

  // The level is finished into the profile (and saved), then the dialogs fade and the owner is told.
  ASSERT_TRUE(RunUntil([&] { return b.flow.finished; }, 2));
  EXPECT_EQ(Profile().level, 2);
  EXPECT_EQ(Profile().CoinsCount, 10);
  EXPECT_EQ(Profile().Time(1), 65);
  EXPECT_EQ(Profile().Moves(1), 4);
  const std::string saved = profiles_->Serialise();
  ASSERT_TRUE(RunUntil([&] { return owner.Count(kMsgMatch3Ended) > 0; }, 4));
  EXPECT_EQ(owner.Count(kMsgMatch3Ended), 1);
  EXPECT_TRUE(b.End().continues);
  EXPECT_EQ(b.End().houseElement, 0);
  EXPECT_FALSE(b.End().replay);
  EXPECT_EQ(b.flow.complete, nullptr);
  Run(1.0);
  EXPECT_EQ(owner.Count(kMsgMatch3Ended), 1);
  std::ifstream file(CProfileManager::GetFilePath());
  const std::string onDisk{std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
  EXPECT_EQ(onDisk, saved);
}

TEST_F(FlowResultTest, TheTownsProgressGivesTheCoinsToTheNextElementAndTheElementTheWinUnlocks) {
  // The town as the screens see it: two levels to its next element, step 7 for the level won.
  struct Town : CTownProgress {
    int ElementForLevel(int position) const override { return asked = position, 7; }
    int LevelsToNextElement() const override { return 2; }
    mutable int asked = 0;
  } town;
  g_townProgress = &town;
  struct Uninstall {
    ~Uninstall() { g_townProgress = nullptr; }
  } uninstall;
  CM3& b = Play(StillLevel({{1, 2}}));
  b.levelCoinTotal = 3;
  Opened();
  ClearTiles();
  ASSERT_TRUE(RunUntil([&] { return b.flow.complete != nullptr; }, 4));
  CPicturesSet* d = b.flow.complete.get();
  EXPECT_EQ(Text(d, m3flow::kNextElementText), std::to_string(2 * m3flow::kCoinsPerLevel));
  ASSERT_TRUE(RunUntil([&] { return d->FadeValue() == 1.0 && Text(d, m3flow::kTransferText) == "- 3"; }, 4));
  const int position = Profile().level;
  Press(d, m3flow::kCollect);
  ASSERT_TRUE(RunUntil([&] { return owner.Count(kMsgMatch3Ended) > 0; }, 8));
  EXPECT_EQ(town.asked, position) << "asked for the level won";
  EXPECT_EQ(b.End().houseElement, 7);
}

TEST_F(FlowResultTest, TemplatesThatDoNotFitTheirNumbersGiveWayToTheBuiltInOnes) {
  struct Case {
    bool timed;
    const char* expected;
  };
  for (const Case& c : {Case{true, "1:05 / 2:00"}, Case{false, "4 / 20"}}) {
    Dialogs("%s", "%n", "%d%d%d", "%999999d");
    profiles_->SetTimedMode(c.timed);
    profiles_->SetMovesLimitMode(!c.timed);
    Profile().CoinsCount = 12;
    CM3& b = Play(StillLevel({{1, 2}}));
    Opened();
    b.movesMade = 4;
    b.elapsed = 65.4;
    ClearTiles();
    ASSERT_TRUE(RunUntil([&] { return b.flow.complete != nullptr; }, 4));
    EXPECT_EQ(Text(b.flow.complete.get(), m3flow::kCoinsText), "12");
    EXPECT_EQ(Text(b.flow.complete.get(), m3flow::kResultText), c.expected);
    board.reset();
  }
}

TEST_F(FlowResultTest, RetryStartsTheLevelAgainAndQuitEndsTheScreenWithoutAWin) {
  ASSERT_NO_FATAL_FAILURE(profiles_->SetMovesLimitMode(true));
  CM3& b = Play(StillLevel({{0, 0}}, "TimeLimit=\"120\" MovesLimit=\"2\""));
  Opened();
  b.movesMade = 2;
  ASSERT_TRUE(RunUntil([&] { return b.flow.failed != nullptr; }, 4));
  ASSERT_TRUE(RunUntil([&] { return b.flow.failed->FadeValue() == 1.0; }, 2));
  Press(b.flow.failed.get(), m3flow::kRetry);
  EXPECT_TRUE(b.scatter.active);
  EXPECT_TRUE(b.scatter.restartAfter);
  ASSERT_TRUE(RunUntil([&] { return !b.scatter.active; }, 2));
  // A fresh attempt with the extra moves; the background does not fade in again.
  EXPECT_EQ(b.movesMade, 0);
  EXPECT_FALSE(b.resultShown);
  EXPECT_TRUE(b.levelStart.restarted);
  EXPECT_EQ(b.MovesAllowed(), 7);
  ASSERT_TRUE(RunUntil([&] { return b.flow.failed == nullptr; }, 2));
  Opened();
  EXPECT_FALSE(b.levelStart.restarted);
  EXPECT_EQ(owner.Count(kMsgMatch3Ended), 0);

  b.movesMade = 7;
  ASSERT_TRUE(RunUntil([&] { return b.flow.failed != nullptr && b.flow.failed->FadeValue() == 1.0; }, 5));
  Press(b.flow.failed.get(), m3flow::kFailedQuit);
  ASSERT_TRUE(RunUntil([&] { return owner.Count(kMsgMatch3Ended) > 0; }, 4));
  EXPECT_FALSE(b.End().continues);
  EXPECT_EQ(Profile().level, 1);
  EXPECT_EQ(Profile().Moves(1), 0);
}

TEST_F(FlowResultTest, PlayAgainBeforeTheTransferReplaysTheLevelWithoutCountingIt) {
  CM3& b = Play(StillLevel({{3, 3}}));
  Opened();
  ClearTiles();
  ASSERT_TRUE(RunUntil([&] { return b.flow.complete != nullptr && b.flow.complete->FadeValue() == 1.0; }, 4));
  Press(b.flow.complete.get(), m3flow::kPlayAgain);
  ASSERT_TRUE(RunUntil([&] { return b.flow.complete == nullptr && !b.scatter.active; }, 3));
  EXPECT_TRUE(b.Cell(3, 3)->tile.present);
  EXPECT_EQ(Profile().level, 1);
  EXPECT_EQ(owner.Count(kMsgMatch3Ended), 0);
}

TEST_F(FlowResultTest, AfterTwentyMinutesInALevelSkippingWinsIt) {
  CM3& b = Play(StillLevel({{0, 0}}, "TimeLimit=\"90\" MovesLimit=\"25\""), 2);
  Profile().level = 2;
  Opened();
  Profile().TimeInLevel = 1199.0;
  Run(0.5);
  EXPECT_EQ(b.flow.skip, nullptr);

  // Keep playing: the offer comes back only after another twenty minutes.
  Profile().TimeInLevel = 1200.5;
  Frame();
  ASSERT_NE(b.flow.skip, nullptr);
  EXPECT_GT(b.flow.skip->layer, 110) << "under the root screen that draws the board";
  ASSERT_TRUE(RunUntil([&] { return b.flow.skip->FadeValue() == 1.0; }, 2));
  Press(b.flow.skip.get(), m3flow::kKeepPlaying);
  ASSERT_TRUE(RunUntil([&] { return b.flow.skip == nullptr; }, 2));
  EXPECT_FALSE(b.forceWin);
  EXPECT_LT(Profile().TimeInLevel, 1.0);

  Profile().TimeInLevel = 1200.5;
  ASSERT_TRUE(RunUntil([&] { return b.flow.skip != nullptr && b.flow.skip->FadeValue() == 1.0; }, 2));
  Press(b.flow.skip.get(), m3flow::kSkip);
  ASSERT_TRUE(RunUntil([&] { return b.flow.complete != nullptr; }, 4));
  EXPECT_TRUE(b.forceWin);
  EXPECT_EQ(b.movesMade, 25);
  EXPECT_NEAR(b.elapsed, 90.0, 0.05);  // the clock ran on until the goal check
  EXPECT_TRUE(b.Cell(0, 0)->tile.present);
  Press(b.flow.complete.get(), 10001);  // any message of the dialog resets the time in level
  EXPECT_DOUBLE_EQ(Profile().TimeInLevel, 0.0);
  Run(2.0);
  EXPECT_EQ(b.flow.skip, nullptr);
}

TEST_F(FlowResultTest, AnOwnerThatDeletesTheScreenInsideTheEndMessageIsSafe) {
  // The controller deletes the screen later; an owner may also delete it at once, from inside the game
  // dialog's fade-out message.
  owner.onMessage = [&](int message) {
    if (message == kMsgMatch3Ended) board.reset();
  };
  CM3& b = Play(StillLevel({{0, 0}}));
  Opened();
  Press(b.flow.gameDialog.get(), m3flow::kMenuButton);
  ASSERT_TRUE(RunUntil([&] { return b.flow.menu->FadeValue() == 1.0; }, 2));
  Press(b.flow.menu.get(), m3flow::kQuit);
  for (int i = 0; i < 400 && board; ++i) Frame();
  EXPECT_EQ(board, nullptr);
  EXPECT_EQ(owner.Count(kMsgMatch3Ended), 1);
  EXPECT_EQ(CM3::Current(), nullptr);
  EXPECT_EQ(PendingDeleteCount(), 0u);
}

TEST_F(FlowResultTest, AnEndedScreenDeletedAfterTheNextBoardStartedLeavesThatBoardAlone) {
  CM3& b = Play(StillLevel({{0, 0}}));
  Opened();
  // A removed piece still tumbling in the dying list counts its colour when it is deleted.
  b.Cell(1, 1)->DestroyItem();
  ASSERT_EQ(b.dying.size(), 1u);
  static_cast<CM3StandartItem*>(b.dying[0].get())->fadeDelay = 100;
  Press(b.flow.gameDialog.get(), m3flow::kMenuButton);
  ASSERT_TRUE(RunUntil([&] { return b.flow.menu->FadeValue() == 1.0; }, 2));
  Press(b.flow.menu.get(), m3flow::kQuit);
  ASSERT_TRUE(RunUntil([&] { return owner.Count(kMsgMatch3Ended) == 1; }, 4));

  // The controller starts the next level before the old screen goes.
  std::unique_ptr<CM3> ended = std::move(board);
  CM3& next = Play(StillLevel(), 2);
  ended.reset();
  EXPECT_EQ(CM3::Current(), &next);
  for (int colour = 0; colour < kM3MaxItemTypes; ++colour) EXPECT_EQ(next.removedByColour[colour], 0) << colour;
}

}  // namespace
}  // namespace mvtest
