// How a find-the-difference screen leaves: skipped by the player, or at once when there is nothing to
// play. The owner hears the finish message once, with the skipped flag already set.
#include <gtest/gtest.h>

#include "ftd_fixture.h"

namespace mvtest {
namespace {

TEST_F(FtdTest, SkippingAsksFirstAndAConfirmedSkipEndsTheGameSkipped) {
  CFtd& g = Open();
  // Two seconds take the first level past its greeting, which is due at 1.5 s and blocks the
  // board. The message after it closes that pop-up, so only the skip dialog can stop the click
  // below.
  Run(2.0);
  g.OnMessage(kMsgHintClosed0, nullptr);
  Press(g.MainDialog(), CMiniGame::kSkipButton);
  ASSERT_NE(g.SkipDialog(), nullptr);
  CPicturesSet* first = g.SkipDialog();
  Press(g.MainDialog(), CMiniGame::kSkipButton);  // one dialog at a time
  EXPECT_EQ(g.SkipDialog(), first);
  // The point is the centre of the first patch (100 + 64 / 2, 120 + 48 / 2), which a click would
  // normally find. A state still at 1 shows that the open dialog kept the click from the board.
  g.OnMouseDown(132, 144);  // under the dialog
  EXPECT_EQ(g.Slot(0).state, 1);
  Run(0.5);  // faded in
  Press(g.SkipDialog(), CMiniGame::kAnswerNo);
  Run(0.5);
  EXPECT_EQ(g.SkipDialog(), nullptr);
  EXPECT_FALSE(g.Closing());

  Press(g.MainDialog(), CMiniGame::kSkipButton);
  Run(0.5);
  Press(g.SkipDialog(), CMiniGame::kAnswerYes);
  EXPECT_TRUE(g.Skipped());
  EXPECT_TRUE(g.Closing());
  EXPECT_TRUE(g.Finished());
  Press(g.MainDialog(), CFtd::kHintButton);  // finished: no hint
  EXPECT_EQ(g.Trail(), nullptr);
  Run(5.0);
  ASSERT_EQ(owner.heard.size(), 1u);
  EXPECT_EQ(owner.heard[0], kMsgFtdEnded);
  EXPECT_TRUE(owner.skipped[0]);
  EXPECT_EQ(g.CompleteDialog(), nullptr);
  // A skip ends the game without counting as a win: the stored counter, raised to 1 by a won game,
  // stays at 0.
  EXPECT_EQ(store_->Active()->HogCompleted, 0);
}

TEST_F(FtdTest, WithoutALayoutTheScreenLeavesAtOnceSkipped) {
  struct Case {
    const char* what;
    bool present;
    const char* text;
  } cases[] = {
      {"no file", false, ""},
      {"not XML", true, "<layout level=\"1\"><picture"},
      {"no layout of the level", true, "<layout level=\"2\" back=\"back.png\"/>"},
  };
  for (const Case& c : cases) {
    if (c.present)
      engine.files["ftd\\layouts.xml"] = c.text;
    else
      engine.files.erase("ftd\\layouts.xml");
    // The owner outlives each game opened here, so its records are emptied per case; otherwise the
    // count of 1 below would include earlier messages.
    owner.heard.clear();
    owner.skipped.clear();
    CFtd& g = Open();
    EXPECT_FALSE(g.LayoutFound()) << c.what;
    Run(2.0);
    ASSERT_EQ(owner.heard.size(), 1u) << c.what;
    EXPECT_TRUE(owner.skipped[0]) << c.what;
    EXPECT_EQ(g.CompleteDialog(), nullptr) << c.what;
    EXPECT_EQ(g.Played(FtdSound::Fanfare), 0) << c.what;
    EXPECT_TRUE(g_askedHints.empty()) << c.what;
  }
  EXPECT_EQ(store_->Active()->HogCompleted, 0);
}

TEST_F(FtdTest, DialogsWithoutFadeTimesStillCloseAndEndTheScreen) {
  for (const char* file : {"dialogs\\ftd.xml", "dialogs\\skip_minigames.xml", "dialogs\\minigame_complete.xml"})
    engine.files[file] = "<ElementsList fadein=\"0\" fadeout=\"0\"/>";
  CFtd& g = Open();
  Run(2.0);
  g.OnMessage(kMsgHintClosed0, nullptr);
  Press(g.MainDialog(), CMiniGame::kSkipButton);
  // With zero fade times one frame is enough to bring the dialog up, and one more after the answer
  // to remove it, where the first test gives its dialogs half a second.
  Frame();
  Press(g.SkipDialog(), CMiniGame::kAnswerNo);
  Frame();
  EXPECT_EQ(g.SkipDialog(), nullptr);  // out of the board's way
  g.OnMouseDown(132, 144);
  g.OnMouseDown(440, 340);
  Run(2.2);
  ASSERT_NE(g.CompleteDialog(), nullptr);
  Press(g.CompleteDialog(), CMiniGame::kAnswerOk);
  Run(3.0);
  ASSERT_EQ(owner.heard.size(), 1u);
  EXPECT_FALSE(owner.skipped[0]);
}

}  // namespace
}  // namespace mvtest
