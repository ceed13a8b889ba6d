// The game dialog's pause and menu: the board pauses until the next press, the menu waits for the
// opening fade, and a restart from the menu gives a player short of moves or time some more.
#include <functional>

#include "flow_fixture.h"
#include "shell/screen_factory.h"

namespace mvtest {
namespace {

using FlowMenuTest = FlowTest;

// bannerState runs 1 while the board fades out, 2 while it is held, 3 while it fades back and 0 in
// play; bannerFade reaches 0 at state 2 and is back at 1 at state 0.
TEST_F(FlowMenuTest, APausedBoardFadesOutAndComesBackWithThePlayersNextPress) {
  CM3& b = Play(StillLevel({{0, 0}}));
  Opened();
  Press(b.flow.gameDialog.get(), m3flow::kPauseButton);
  EXPECT_EQ(b.bannerState, 1);
  ASSERT_TRUE(RunUntil([&] { return b.bannerState == 2; }, 2));
  EXPECT_DOUBLE_EQ(b.bannerFade, 0.0);
  // Half a second without input, 25 frames, shows that the held state does not run out by itself.
  Run(0.5);
  EXPECT_EQ(b.bannerState, 2);
  b.OnMouseDown(5, 5);
  b.OnMouseUp(5, 5);
  EXPECT_EQ(b.bannerState, 3);
  ASSERT_TRUE(RunUntil([&] { return b.bannerState == 0; }, 2));
  EXPECT_DOUBLE_EQ(b.bannerFade, 1.0);
  ASSERT_TRUE(RunUntil([&] { return !b.flow.gameDialog->Sliding(); }, 2));
  EXPECT_GT(b.flow.gameDialog->ShowProgress(), 0.0);
}

TEST_F(FlowMenuTest, TheMenuWaitsForTheOpeningFadeAndCoversTheBoard) {
  CM3& b = Play(StillLevel({{0, 0}}));
  // A single frame leaves the opening fade running, so the press below must be dropped and not
  // kept for later.
  Frame();
  Press(b.flow.gameDialog.get(), m3flow::kMenuButton);
  EXPECT_EQ(b.flow.menu, nullptr);
  Opened();
  EXPECT_TRUE(b.FlowTakesInput());
  Press(b.flow.gameDialog.get(), m3flow::kMenuButton);
  ASSERT_NE(b.flow.menu, nullptr);
  CPicturesSet* menu = b.flow.menu.get();
  EXPECT_GT(menu->layer, 110) << "under the root screen that draws the board";
  Press(b.flow.gameDialog.get(), m3flow::kMenuButton);  // a second menu is not stacked on the first
  EXPECT_EQ(b.flow.menu.get(), menu);
  EXPECT_FALSE(b.FlowTakesInput());
  ASSERT_TRUE(RunUntil([&] { return menu->FadeValue() == 1.0; }, 2));
  Press(menu, m3flow::kResumeToo);
  ASSERT_TRUE(RunUntil([&] { return b.flow.menu == nullptr; }, 2));
  EXPECT_TRUE(b.FlowTakesInput());
  EXPECT_EQ(owner.Count(kMsgMatch3Ended), 0);
}

// made and elapsed are what the player has used up, not what is left; the last two fields are the
// bonus expected in the profile.
struct RestartCase {
  bool moves;
  int made;
  double elapsed;
  int addedMoves, addedTime;
};

// Each pair of cases lies on both sides of a threshold. With 20 moves, 14 made leaves 6 and adds
// 5, while 13 leaves 7 and adds nothing; with 120 seconds, 19 left adds 40 and 21 left adds
// nothing.
TEST_F(FlowMenuTest, ARestartFromTheMenuGivesSomeMoreRoomOnlyWhenLittleIsLeft) {
  const RestartCase cases[] = {
      {true, 14, 0, 5, 0},    // 6 of 20 moves left
      {true, 13, 0, 0, 0},    // 7 left
      {false, 0, 101, 0, 40}, // 19 s of 120 left
      {false, 0, 99, 0, 0},   // 21 s left
  };
  for (const RestartCase& c : cases) {
    profiles_->SetMovesLimitMode(c.moves);
    profiles_->SetTimedMode(!c.moves);
    // The profile outlives each board, so the 5 moves of the first case would otherwise still be
    // there in the second.
    Profile().AddedMoves = Profile().AddedTime = 0;
    CM3& b = Play(StillLevel({{0, 0}}));
    Opened();
    b.movesMade = c.made;
    b.elapsed = c.elapsed;
    Press(b.flow.gameDialog.get(), m3flow::kMenuButton);
    ASSERT_TRUE(RunUntil([&] { return b.flow.menu->FadeValue() == 1.0; }, 2));
    Press(b.flow.menu.get(), m3flow::kRestart);
    // The bonus is checked before another frame runs: handling the press must already have stored
    // it.
    EXPECT_EQ(Profile().AddedMoves, c.addedMoves) << c.made << " " << c.elapsed;
    EXPECT_EQ(Profile().AddedTime, c.addedTime) << c.made << " " << c.elapsed;
    // RunUntil tests its condition before each frame, so the counters are read as soon as the menu
    // is gone and the scatter is over.
    ASSERT_TRUE(RunUntil([&] { return b.flow.menu == nullptr && !b.scatter.active; }, 3));
    EXPECT_EQ(b.movesMade, 0);
    EXPECT_DOUBLE_EQ(b.elapsed, 0.0);
    // Play builds the new board before its assignment frees the old one; the reset keeps two from
    // existing at once.
    board.reset();
  }
}

TEST_F(FlowMenuTest, WithoutABoardTheMenuStillLetsThePlayerOut) {
  struct Case {
    const char* name;
    std::function<void()> breakLevels;
  };
  const Case cases[] = {
      {"entry without a file number", [&] { engine.files["level\\levels.xml"] = "<Levels><Level/></Levels>"; }},
      {"no level list", [&] { engine.files.erase("level\\levels.xml"); }},
  };
  for (const Case& c : cases) {
    owner.got.clear();
    c.breakLevels();
    CM3& b = Play(StillLevel());
    ASSERT_FALSE(b.levelLoaded) << c.name;
    // The wait is on the game dialog's own fade here, not on Opened, since no level was loaded.
    ASSERT_TRUE(RunUntil([&] { return b.flow.gameDialog->FadeValue() == 1.0; }, 2)) << c.name;
    Press(b.flow.gameDialog.get(), m3flow::kMenuButton);
    ASSERT_NE(b.flow.menu, nullptr) << c.name;
    ASSERT_TRUE(RunUntil([&] { return b.flow.menu->FadeValue() == 1.0; }, 2));
    Press(b.flow.menu.get(), m3flow::kQuit);
    ASSERT_TRUE(RunUntil([&] { return owner.Count(kMsgMatch3Ended) == 1; }, 3)) << c.name;
    // b is still valid after the end message because this owner only records it.
    EXPECT_FALSE(b.End().continues);
    board.reset();
    WriteLevels({1, 2});
  }
}

TEST_F(FlowMenuTest, TheHelpButtonOpensPageOneAndTheClosedHelpIsDropped) {
  // The maker below captures nothing, so it reports its arguments through statics; page is set
  // again because a static keeps its value if the test is repeated.
  static int page = -1;
  static bool overBoard = false;
  page = -1;
  RegisterScreenMaker(ScreenKind::Help, [](CMessage*, const ScreenArgs& args) -> std::unique_ptr<CGameScreen> {
    page = args.number;
    overBoard = args.overBoard;
    return std::make_unique<CGameScreen>();
  });
  CM3& b = Play(StillLevel({{0, 0}}));
  Opened();
  Press(b.flow.gameDialog.get(), m3flow::kHelpButton);
  EXPECT_EQ(page, 1);
  EXPECT_TRUE(overBoard) << "the help is drawn above the board";
  ASSERT_NE(b.flow.help, nullptr);
  Press(b.flow.gameDialog.get(), m3flow::kHelpButton);  // a second press stacks nothing
  b.OnMessage(kMsgHelpClosed, nullptr);
  Frame();
  EXPECT_EQ(b.flow.help, nullptr);
  // The registration is not tied to the board, so the stub is taken out before other tests run.
  RegisterScreenMaker(ScreenKind::Help, nullptr);
}

}  // namespace
}  // namespace mvtest
