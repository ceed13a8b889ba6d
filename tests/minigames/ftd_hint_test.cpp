// The hint button and its charge, and the one-off hint pop-ups of the first level.
#include <gtest/gtest.h>

#include "effects/bezier_trail.h"
#include "ftd_fixture.h"

namespace mvtest {
namespace {

TEST_F(FtdTest, TheHintPointsATrailAtAWaitingDifferenceAndRechargesOverThirtySeconds) {
  CFtd& g = Open();
  Frame();
  EXPECT_EQ(g.Charge(), 1.0);
  EXPECT_TRUE(Element(CFtd::kHintButton)->visible);
  engine.ints = {1};  // the second waiting difference
  Press(g.MainDialog(), CFtd::kHintButton);
  ASSERT_NE(g.Trail(), nullptr);
  EXPECT_EQ(g.HintTarget(), 1);
  EXPECT_EQ(g.Charge(), 0.0);
  EXPECT_EQ(g.StuckTimer(), -1);
  EXPECT_EQ(g.Played(FtdSound::Trail), 1);
  // The landing rays wait at the target's centre (400 + 80 / 2, 300 + 80 / 2).
  EXPECT_EQ(Element(CFtd::kHintFinish)->x, 440);
  EXPECT_EQ(Element(CFtd::kHintFinish)->y, 340);
  // The charge grows by the frame's time over thirty seconds: 0.3 / 30 = 0.01. The spark follows
  // it along 174 pixels from 1142, to 1143.74, and the bar shows the same share.
  Frame(0.3);
  EXPECT_FALSE(Element(CFtd::kHintButton)->visible);
  EXPECT_NEAR(g.Charge(), 0.01, 1e-6);
  EXPECT_NEAR(Element(CFtd::kChargeSpark)->x, 1142 + 174 * 0.01, 1e-3);
  EXPECT_NEAR(Element(CFtd::kChargeBar)->fx1, 0.01, 1e-6);
  Press(g.MainDialog(), CFtd::kHintButton);  // charging: no second trail
  EXPECT_EQ(g.Played(FtdSound::Trail), 1);

  Run(3.0);
  EXPECT_EQ(g.Played(FtdSound::TrailArrived), 1);
  EXPECT_EQ(g.Trail(), nullptr);  // arrived and done
  // Together with the 0.3 s and 3.0 s above this makes 29.9 s, just short of a full charge. The
  // next 0.2 s carry it past thirty, where it stops at 1 and the ready sound plays once.
  Run(26.6);
  EXPECT_LT(g.Charge(), 1.0);
  EXPECT_EQ(g.Played(FtdSound::HintReady), 0);
  Run(0.2);
  EXPECT_EQ(g.Charge(), 1.0);
  EXPECT_EQ(g.Played(FtdSound::HintReady), 1);
  Frame();
  EXPECT_TRUE(Element(CFtd::kHintButton)->visible);
  Run(1.0);
  EXPECT_EQ(g.Played(FtdSound::HintReady), 1);
}

TEST_F(FtdTest, WithOnlyCoinsLeftTheHintDoesNothingAndTheChargeStaysFull) {
  CFtd& g = Open();
  Frame();
  // These two clicks find both differences, so the coin is the one thing still waiting. The hint
  // does not point at coins, and a press without a target must not spend the charge.
  g.OnMouseDown(132, 144);
  g.OnMouseDown(440, 340);
  Press(g.MainDialog(), CFtd::kHintButton);
  EXPECT_EQ(g.Trail(), nullptr);
  EXPECT_EQ(g.Charge(), 1.0);
  EXPECT_EQ(g.Played(FtdSound::Trail), 0);
}

TEST_F(FtdTest, TheFirstLevelGreetsAfterOneAndAHalfSecondsAndBlocksTheBoardUntilClosed) {
  CFtd& g = Open();
  Run(1.48);
  EXPECT_TRUE(g_askedHints.empty());
  Run(0.06);
  ASSERT_EQ(g_askedHints.size(), 1u);
  EXPECT_EQ(g_askedHints[0].file, CFtd::kFirstHint);
  EXPECT_EQ(g_askedHints[0].mode, 0);
  ASSERT_NE(g.HintPopup(), nullptr);
  g.OnMouseDown(132, 144);  // under the pop-up
  EXPECT_EQ(g.Slot(0).state, 1);
  g.OnMessage(kMsgHintClosed0, nullptr);
  FlushDeferredDeletes();
  EXPECT_EQ(g.HintPopup(), nullptr);
  g.OnMouseDown(132, 144);
  EXPECT_EQ(g.Slot(0).state, 2);
}

TEST_F(FtdTest, TheStuckHintComesAfterTwentySecondsWithoutAFindAndNeverAfterAHint) {
  {
    CFtd& g = Open();
    Run(2.0);
    g.OnMessage(kMsgHintClosed0, nullptr);  // the greeting is closed
    FlushDeferredDeletes();
    Run(15.0);
    g.OnMouseDown(132, 144);  // a find starts the wait again
    // Fifteen and nineteen seconds add up to more than twenty, yet no second pop-up comes, because
    // the find set the wait back. It comes after 19 + 1.5 = 20.5 s without another find.
    Run(19.0);
    EXPECT_EQ(g_askedHints.size(), 1u);
    Run(1.5);
    ASSERT_EQ(g_askedHints.size(), 2u);
    EXPECT_EQ(g_askedHints[1].file, CFtd::kStuckHint);
    EXPECT_EQ(g.StuckTimer(), -1);
  }
  g_askedHints.clear();
  CFtd& g = Open();
  Run(2.0);
  g.OnMessage(kMsgHintClosed0, nullptr);
  FlushDeferredDeletes();
  Press(g.MainDialog(), CFtd::kHintButton);
  Run(25.0);
  EXPECT_EQ(g_askedHints.size(), 1u);  // only the greeting
}

TEST_F(FtdTest, PopUpsAreForTheFirstLevelWithHintsOnAndAMissingPopUpBlocksNothing) {
  // The second level needs a loadable difference of its own: without a layout the screen would
  // leave at once, and with nothing to find it would be won on the first frame. Either would make
  // the missing pop-ups prove nothing.
  engine.files["ftd\\layouts.xml"] =
      std::string(kTwoAndACoin) +
      "<layout level=\"2\" back=\"back.png\"><picture hidden=\"z.png\" xh=\"1\" yh=\"1\"/></layout>";
  engine.AddPicture("ftd\\2\\z.png", 30, 30);
  Open(2);
  Run(25.0);
  EXPECT_FALSE(game->Finished());
  EXPECT_TRUE(g_askedHints.empty());
  store_->Active()->EnabledHints = 0;
  Open(1);
  Run(25.0);
  EXPECT_TRUE(g_askedHints.empty());
  store_->Active()->EnabledHints = 1;
  // Without a maker neither pop-up can be created, and the board must not stay blocked waiting for
  // one to close. The 25 s below pass both the greeting's time and the stuck hint's.
  RegisterScreenMaker(ScreenKind::Hint, nullptr);  // no hint pop-ups in the game
  CFtd& g = Open(1);
  Run(25.0);
  EXPECT_EQ(g.HintPopup(), nullptr);
  EXPECT_EQ(g.StuckTimer(), -1);
  g.OnMouseDown(132, 144);
  EXPECT_EQ(g.Slot(0).state, 2);
}

}  // namespace
}  // namespace mvtest
