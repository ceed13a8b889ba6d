// Find the difference played: the layout's elements, clicks and misses, the halves made alike, and the
// won game closing towards its owner.
#include <gtest/gtest.h>

#include "ftd_fixture.h"

namespace mvtest {
namespace {

TEST_F(FtdTest, OpeningPutsEachPatchOnTheLeftHalfAndHidesItOnTheRight) {
  CFtd& g = Open();
  ASSERT_TRUE(g.LayoutFound());
  ASSERT_EQ(g.Count(), 3);
  EXPECT_EQ(g.Record(0).w, 64);
  EXPECT_EQ(g.Record(0).h, 48);
  EXPECT_EQ(g.Record(0).x, 1);
  EXPECT_TRUE(g.Record(2).coin);
  EXPECT_NE(g.Record(2).open, nullptr);
  EXPECT_EQ(g.Record(0).open, nullptr);
  // The same picture on both halves.
  ASSERT_NE(Element(CFtd::kLeftBack)->Picture(), nullptr);
  EXPECT_EQ(Element(CFtd::kLeftBack)->Picture(), Element(CFtd::kRightBack)->Picture());
  for (int i = 0; i < 3; ++i) {
    const PictureElement* left = Element(CFtd::kLeftPatch + i);
    const PictureElement* right = Element(CFtd::kRightPatch + i);
    ASSERT_TRUE(left && right) << i;
    EXPECT_EQ(left->x, g.Record(i).xh);
    EXPECT_EQ(right->x, g.Record(i).xh + 683);
    EXPECT_EQ(left->z, 50);
    EXPECT_EQ(left->alpha, 1.0);
    EXPECT_EQ(right->alpha, g.Record(i).coin ? 1.0 : 0.0) << i;  // a coin shows no difference
    EXPECT_EQ(Element(CFtd::kLeftBeams + i)->x, g.Record(i).xh + g.Record(i).w / 2.0);
    EXPECT_EQ(Element(CFtd::kRightBeams + i)->x, g.Record(i).xh + g.Record(i).w / 2.0 + 683);
  }
  ASSERT_NE(Element(CFtd::kHintFinish), nullptr);
  // Sorted by layer: the backgrounds first, the panel's buttons last.
  const auto& els = g.MainDialog()->Elements();
  for (size_t i = 1; i < els.size(); ++i) EXPECT_LE(els[i - 1].z, els[i].z);
  Frame();
  EXPECT_EQ(g.Remaining(), 2);  // the coin does not count
  EXPECT_EQ(g.Level(), 1);
}

TEST_F(FtdTest, LevelsOutsideTheRangePlayTheNearestLayout) {
  EXPECT_EQ(Open(0).Level(), 1);
  EXPECT_EQ(game->Count(), 3);
  EXPECT_EQ(Open(40).Level(), 11);
  ASSERT_EQ(game->Count(), 1);
  EXPECT_EQ(game->Record(0).w, 30);
}

TEST_F(FtdTest, ClicksFindOnEitherHalfAndMissesSoundOnlyWhileSomethingWaits) {
  CFtd& g = Open();
  Frame();
  g.OnMouseDown(100, 130);  // on the left edge of the first patch
  EXPECT_EQ(g.Slot(0).state, 1);
  EXPECT_EQ(g.Played(FtdSound::Miss), 1);
  g.OnMouseDown(132, 144);
  EXPECT_EQ(g.Slot(0).state, 2);
  EXPECT_TRUE(g.Slot(0).left);
  EXPECT_EQ(g.Played(FtdSound::Find), 1);
  g.OnMouseDown(132, 144);  // found already: a miss while the other waits
  EXPECT_EQ(g.Played(FtdSound::Miss), 2);
  g.OnMouseDown(683 + 401, 301);  // the second patch, on the right half
  EXPECT_EQ(g.Slot(1).state, 2);
  EXPECT_FALSE(g.Slot(1).left);
  g.OnMouseDown(683 + 580, 620);  // the coin takes clicks too
  EXPECT_EQ(g.Slot(2).state, 2);
  EXPECT_EQ(g.Found(), 3);
  g.OnMouseDown(300, 300);  // nothing waits: silent
  EXPECT_EQ(g.Played(FtdSound::Miss), 2);
  EXPECT_EQ(g.Played(FtdSound::Find), 3);
}

TEST_F(FtdTest, FoundPatchesBlendAwayOnTheirSideAndTheWonGameClosesOnce) {
  CFtd& g = Open();
  Frame();
  g.OnMouseDown(132, 144);        // left: the left patch fades out
  g.OnMouseDown(683 + 440, 340);  // right: the right patch fades in
  Run(1.05);
  EXPECT_EQ(g.Slot(0).state, 3);
  EXPECT_TRUE(Element(CFtd::kLeftPatch)->animator.fadingOut);
  EXPECT_FALSE(Element(CFtd::kRightPatch)->animator.fadingIn);
  EXPECT_TRUE(Element(CFtd::kRightPatch + 1)->animator.fadingIn);
  EXPECT_FALSE(g.Finished());
  EXPECT_EQ(g.Remaining(), 0);
  EXPECT_EQ(g.CompleteDialog(), nullptr);
  Run(1.1);
  // Both differences have settled; the coin never needed finding.
  EXPECT_EQ(g.Slot(0).state, 5);
  EXPECT_EQ(g.Slot(2).state, 1);
  ASSERT_TRUE(g.Finished());
  ASSERT_NE(g.CompleteDialog(), nullptr);
  EXPECT_EQ(g.Played(FtdSound::Fanfare), 1);
  EXPECT_EQ(store_->Active()->HogCompleted, 1);
  Press(g.MainDialog(), CMiniGame::kSkipButton);  // finished: no skip any more
  EXPECT_EQ(g.SkipDialog(), nullptr);
  g.OnMouseDown(580, 620);  // the board is over
  EXPECT_EQ(g.Slot(2).state, 1);

  Run(1.0);  // the complete dialog has faded in
  Press(g.CompleteDialog(), CMiniGame::kAnswerOk);
  Run(5.0);
  ASSERT_EQ(owner.heard.size(), 1u);
  EXPECT_EQ(owner.heard[0], kMsgFtdEnded);
  EXPECT_FALSE(owner.skipped[0]);
  EXPECT_TRUE(g.Closing());
  EXPECT_EQ(g.CompleteDialog(), nullptr);
  EXPECT_EQ(g.Played(FtdSound::Fanfare), 1);
  EXPECT_EQ(store_->Active()->HogCompleted, 1);
}

TEST_F(FtdTest, AnOwnerThatDeletesTheScreenOnItsFinishMessageIsSafe) {
  struct Deleter : CMessage {
    std::unique_ptr<CFtd>* game;
    int heard = 0;
    void OnMessage(int, CPicturesSet*) override {
      ++heard;
      DeleteLater(std::move(*game));
    }
  } deleter;
  deleter.game = &game;
  game = std::make_unique<CFtd>();
  game->Open(&deleter, 1);
  Press(game->MainDialog(), CMiniGame::kSkipButton);
  Press(game->SkipDialog(), CMiniGame::kAnswerYes);
  for (int i = 0; i < 400 && game; ++i) {
    CFtd* g = game.get();
    for (CPicturesSet* set : {g->MainDialog(), g->SkipDialog()})
      if (set) set->Update(0.02f, true);
    if (game) game->Update(0.02);
    FlushDeferredDeletes();
  }
  EXPECT_EQ(game, nullptr);
  EXPECT_EQ(deleter.heard, 1);
}

TEST_F(FtdTest, APatchThatDoesNotLoadIsNotCountedSoTheLevelStaysWinnable) {
  engine.files["ftd\\layouts.xml"] =
      "<layout level=\"1\" back=\"back.png\">"
      "<picture hidden=\"missing.png\" xh=\"10\" yh=\"10\"/>"
      "<picture hidden=\"a.png\" xh=\"100\" yh=\"120\"/>"
      "<picture hidden=\"b.png\" xh=\"5000\" yh=\"120\"/>"  // off the screen
      "</layout>";
  CFtd& g = Open();
  Frame();
  ASSERT_EQ(g.Count(), 3);
  EXPECT_EQ(g.Record(0).w, 0);
  EXPECT_EQ(g.Remaining(), 1);
  g.OnMouseDown(132, 144);
  Run(2.2);
  EXPECT_TRUE(g.Finished());
  EXPECT_NE(g.CompleteDialog(), nullptr);
}

TEST_F(FtdTest, ALayoutOfCoinsOnlyIsWonOnTheFirstFrame) {
  engine.files["ftd\\layouts.xml"] =
      "<layout level=\"1\" back=\"back.png\"><picture coin=\"1\" hidden=\"coin.png\" xh=\"560\" yh=\"600\"/>"
      "</layout>";
  CFtd& g = Open();
  Frame();
  EXPECT_TRUE(g.Finished());
  EXPECT_NE(g.CompleteDialog(), nullptr);
  EXPECT_EQ(g.Played(FtdSound::Fanfare), 1);
}

}  // namespace
}  // namespace mvtest
