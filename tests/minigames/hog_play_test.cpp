// Hidden object played: the layout's elements, the first level's tutorial, a found object's pulse and
// flight home, the won game, the buttons at any time, and the game without a layout.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "effects/bezier_trail.h"
#include "gui/picture_animator.h"
#include "hog_fixture.h"

namespace mvtest {
namespace {

TEST_F(HogTest, OpeningAddsIconsBeamsAndHiddenPicturesAfterTheDialogsOwnElements) {
  CHog& g = Open();
  ASSERT_EQ(g.Count(), 12);
  EXPECT_EQ(g.Transparency(), 0.4);
  EXPECT_EQ(g.Item(0).open, g.Item(0).hidden);  // no `open`: the hidden picture is shown again
  EXPECT_NE(g.Item(1).open, g.Item(1).hidden);
  ASSERT_NE(Element(CHog::kScene)->Picture(), nullptr);
  const auto& els = g.MainDialog()->Elements();
  EXPECT_EQ(els.front().id, CHog::kScene);
  // Not re-sorted: the file's elements, then icon, beams and hidden picture of each object in turn,
  // all on the layer of the file's last element.
  size_t first = 0;
  while (first < els.size() && els[first].id != CHog::kIcon) ++first;
  ASSERT_GT(first, 4u);
  const int lastLayer = els[first - 1].z;
  for (int i = 0; i < 12; ++i) {
    const size_t at = first + 3 * static_cast<size_t>(i);
    ASSERT_LT(at + 2, els.size());
    EXPECT_EQ(els[at].id, CHog::kIcon + i);
    EXPECT_EQ(els[at + 1].id, CHog::kBeams + i);
    EXPECT_EQ(els[at + 2].id, CHog::kHidden + i);
    EXPECT_EQ(els[at].z, lastLayer);
    EXPECT_EQ(els[at].alpha, 0.4);
    EXPECT_EQ(els[at].shiftY, 155);
    EXPECT_EQ(els[at].shiftTime1, 0.5);
    EXPECT_EQ(els[at].shiftTime2, 1.0);
    EXPECT_EQ(els[at + 1].x, Cx(i));
    EXPECT_EQ(els[at + 2].x, g.Item(i).xh);
    EXPECT_EQ(els[at + 2].y, g.Item(i).yh);
    EXPECT_EQ(g.Slot(i).state, 1);
  }
  EXPECT_EQ(els.back().id, CHog::kHintFinish);
  EXPECT_EQ(CHog::Current(), &g);
  // Levels beyond the range play the nearest: 0 plays 1; 11 plays 10, which the file lacks.
  EXPECT_EQ(Open(0).Level(), 1);
  EXPECT_EQ(hog->Count(), 12);
  EXPECT_EQ(Open(11).Level(), 10);
  EXPECT_EQ(hog->Count(), 0);
}

TEST_F(HogTest, TheTutorialLetsOnlyItsObjectBeFoundEvenWithHintsOff) {
  store_->Active()->EnabledHints = 0;
  CHog& g = Open();
  Frame();
  ASSERT_EQ(g_askedHints.size(), 1u);
  EXPECT_EQ(g_askedHints[0].file, CHog::kTutorialHint);
  EXPECT_EQ(g_askedHints[0].mode, 1);
  ASSERT_TRUE(g.TutorialOpen());
  g.OnMouseDown(Cx(0), Cy(0));  // another object: refused, without the miss sound
  EXPECT_EQ(g.Slot(0).state, 1);
  EXPECT_EQ(g.Played(FindingSound::Miss), 0);
  g.OnMouseDown(Cx(10), Cy(10));
  EXPECT_EQ(g.Slot(10).state, 2);
  EXPECT_FALSE(g.TutorialOpen());
  ASSERT_NE(g_lastHint, nullptr);
  EXPECT_TRUE(g_lastHint->hidden);
  g.OnMouseDown(Cx(0), Cy(0));  // the pop-up still fades out: the scene is open
  EXPECT_EQ(g.Slot(0).state, 2);
  g.OnMessage(kMsgHintClosed1, nullptr);
  FlushDeferredDeletes();
  EXPECT_EQ(g.HintPopup(), nullptr);

  // The stuck hint of the first level comes too, after 20 s without a find, and holds the scene.
  Run(20.1);
  ASSERT_EQ(g_askedHints.size(), 2u);
  EXPECT_EQ(g_askedHints[1].file, CFindingGame::kStuckHint);
  EXPECT_EQ(g_askedHints[1].mode, 0);
  g.OnMouseDown(Cx(2), Cy(2));
  EXPECT_EQ(g.Slot(2).state, 1);
  g.OnMessage(kMsgHintClosed0, nullptr);
  FlushDeferredDeletes();
  g.OnMouseDown(Cx(2), Cy(2));
  EXPECT_EQ(g.Slot(2).state, 2);
  // Other levels have no pop-ups.
  g_askedHints.clear();
  Open(2);
  Run(21);
  EXPECT_TRUE(g_askedHints.empty());
}

TEST_F(HogTest, AFoundObjectPulsesThenTurnsOnceOnItsWayHomeAndLightsItsIcon) {
  CHog& g = Open(2);
  Frame();
  g.OnMouseDown(235, 220);
  ASSERT_EQ(g.Slot(0).state, 2);
  ASSERT_NE(Element(CHog::kOpenPicture), nullptr);
  EXPECT_EQ(Element(CHog::kOpenPicture)->alpha, 0);
  EXPECT_EQ(Element(CHog::kLitIcon)->alpha, 0);
  EXPECT_EQ(Element(CHog::kLitIcon)->x, 40);
  Frame();
  EXPECT_EQ(g.Slot(0).state, 3);
  Frame();
  EXPECT_EQ(g.Slot(0).state, 4);
  double peak = 0, pulse = 0;
  while (g.Slot(0).state == 4 && pulse < 2) {
    Frame();
    pulse += 0.02;
    peak = std::max(peak, Element(CHog::kOpenPicture)->scale);
  }
  EXPECT_NEAR(peak, 1.3, 0.002);
  EXPECT_NEAR(pulse, 0.52, 0.021);  // ends in the first frame past 0.5 s
  EXPECT_EQ(Element(CHog::kOpenPicture)->scale, 1.0);
  EXPECT_NEAR(Element(CHog::kOpenPicture)->alpha, 1.0, 1e-9);  // faded in over 0.3 s
  EXPECT_LT(Element(CHog::kHidden)->alpha, 0.05);              // faded out over 0.5 s

  bool crossFadeSeen = false;
  for (int f = 0; f < 600 && g.Slot(0).flight; ++f) {
    Frame();
    const CSplineFlyer* fl = g.Slot(0).flight.get();
    if (!fl) break;
    const double p = fl->distance / fl->length;
    const PictureElement* open = Element(CHog::kOpenPicture);
    const PictureElement* lit = Element(CHog::kLitIcon);
    EXPECT_NEAR(open->angle, p * picture_math::kTwoPi, 1e-9);
    EXPECT_EQ(open->x, fl->x);
    if (p <= 0.7) {
      EXPECT_EQ(lit->alpha, 0) << p;
    } else {
      crossFadeSeen = true;
      EXPECT_NEAR(open->alpha, (1 - p) / 0.3, 1e-9) << p;
      EXPECT_NEAR(open->alpha + lit->alpha, 1.0, 1e-9) << p;
    }
  }
  EXPECT_TRUE(crossFadeSeen);
  EXPECT_EQ(g.Slot(0).flight, nullptr);
  EXPECT_EQ(g.Played(FindingSound::Arrived), 1);
  EXPECT_EQ(Element(CHog::kLitIcon)->alpha, 1.0);
  EXPECT_EQ(g.Slot(0).state, 5);
}

TEST_F(HogTest, TheWonGameShowsItsDialogHalfASecondAfterTheLastArrivalAndEndsOnce) {
  CHog& g = Open(2);
  Frame();
  g.OnMouseDown(235, 220);
  g.OnMouseDown(635, 320);
  int frames = 0;
  while (g.Played(FindingSound::Fanfare) == 0 && frames++ < 1000) Frame();
  EXPECT_EQ(g.Played(FindingSound::Arrived), 2);
  EXPECT_EQ(store_->Active()->HogCompleted, 1);
  EXPECT_EQ(g.CompleteDialog(), nullptr);
  Run(0.48);
  EXPECT_EQ(g.CompleteDialog(), nullptr);
  Run(0.06);
  ASSERT_NE(g.CompleteDialog(), nullptr);
  Run(0.6);
  Press(g.CompleteDialog(), CMiniGame::kAnswerOk);
  Run(3.0);
  ASSERT_EQ(hogOwner.heard.size(), 1u);
  EXPECT_EQ(hogOwner.heard[0], kMsgHogEnded);
  EXPECT_FALSE(hogOwner.skipped[0]);
  EXPECT_EQ(g.Played(FindingSound::Fanfare), 1);
  EXPECT_EQ(store_->Active()->HogCompleted, 1);
}

TEST_F(HogTest, SkipAndHintWorkAtAnyTimeUntilTheScreenCloses) {
  CHog& g = Open(2);
  Frame();
  g.OnMouseDown(235, 220);
  Press(g.MainDialog(), CMiniGame::kSkipButton);
  ASSERT_NE(g.SkipDialog(), nullptr);
  g.OnMouseDown(635, 320);  // under the skip dialog: not a guess
  EXPECT_EQ(g.Slot(1).state, 1);
  Press(g.MainDialog(), CFindingGame::kHintButton);
  ASSERT_NE(g.Trail(), nullptr);
  EXPECT_EQ(g.HintTarget(), 1);
  EXPECT_EQ(Element(CFindingGame::kHintFinish)->x, 620);
  Run(0.5);
  Press(g.SkipDialog(), CMiniGame::kAnswerYes);
  EXPECT_TRUE(g.Skipped());
  Run(4.0);
  ASSERT_EQ(hogOwner.heard.size(), 1u);
  EXPECT_TRUE(hogOwner.skipped[0]);
  EXPECT_EQ(store_->Active()->HogCompleted, 0);

  // With the complete dialog open, the buttons still answer.
  hogOwner.heard.clear();
  CHog& won = Open(2);
  Frame();
  won.OnMouseDown(235, 220);
  won.OnMouseDown(635, 320);
  Run(4.0);
  ASSERT_NE(won.CompleteDialog(), nullptr);
  Press(won.MainDialog(), CMiniGame::kSkipButton);
  EXPECT_NE(won.SkipDialog(), nullptr);
}

TEST_F(HogTest, WithoutALayoutTheGameHasNothingToFindIsWonAtOnceAndCanBeSkipped) {
  struct Case {
    const char* what;
    bool present;
    const char* text;
  } cases[] = {
      {"no file", false, ""},
      {"not XML", true, "<layout level=\"1\"><picture"},
      {"no layout of the level", true, "<layout level=\"2\" back=\"scene.png\"/>"},
  };
  for (const Case& c : cases) {
    if (c.present)
      engine.files["hog\\layouts.xml"] = c.text;
    else
      engine.files.erase("hog\\layouts.xml");
    g_askedHints.clear();
    CHog& g = Open();
    EXPECT_EQ(g.Count(), 0) << c.what;
    Frame();
    EXPECT_EQ(g.Played(FindingSound::Fanfare), 1) << c.what;
    EXPECT_TRUE(g_askedHints.empty()) << c.what;  // no tutorial without its object
    g.OnMouseDown(600, 300);
    EXPECT_EQ(g.Played(FindingSound::Miss), 0) << c.what;
    Press(g.MainDialog(), CMiniGame::kSkipButton);
    EXPECT_NE(g.SkipDialog(), nullptr) << c.what;
  }
}

}  // namespace
}  // namespace mvtest
