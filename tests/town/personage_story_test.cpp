// Telling a story: pages turned by clicks, the thunder page and its timed sequence, the closing story,
// and the end reported to the owner.
#include <gtest/gtest.h>

#include "effects/particle_system.h"
#include "personage_fixture.h"

namespace mvtest {
namespace {

bool Running(const CPersonage& s, int id) {
  const auto* ps = static_cast<const CParticleSystem*>(s.set()->GetObject(id));
  return ps && !ps->IsFinished();
}

TEST_F(StoryTest, AThunderPageBlocksClicksForItsSequenceThenTurnsByItself) {
  Stories(Story("Story1", "0", {"First", "2", "Third"}));
  CPersonage& s = Tell("Story1");
  ASSERT_EQ(s.pageCount(), 3);
  EXPECT_TRUE(s.thunderBlocksClicks());
  EXPECT_FALSE(s.End().closing);
  ASSERT_TRUE(RunUntilShown(0.6));  // pause 0: the fade-in starts with the first frame

  Click();
  ASSERT_EQ(s.page(), 1);
  EXPECT_EQ(s.thunderState(), CPersonage::kThunderStorm);
  EXPECT_STREQ(s.set()->GetText(11), "");
  bool flashed = false, sparked = false;
  double turnedAfter = -1;
  for (double t = 0; t < 7 && turnedAfter < 0; t += kStoryDt) {
    Frame();
    flashed = flashed || Running(s, CPersonage::kFlash);
    if (t > 2.2 && t < 3.6) sparked = sparked || Running(s, CPersonage::kSparks);
    if (t > 0.6 && t < 5.5) {
      Click();  // ignored all through the sequence
      ASSERT_EQ(s.page(), 1) << t;
    }
    if (t > 0.6 && t < 3.6) {
      EXPECT_EQ(Alpha(CPersonage::kFrame), 0) << t;
    }
    if (s.page() == 2) turnedAfter = t;
  }
  EXPECT_TRUE(flashed);
  EXPECT_TRUE(sparked);
  // 3.7 s of storm, then 2 s after the swap.
  EXPECT_NEAR(turnedAfter, 5.7, 0.1);
  EXPECT_EQ(Alpha(CPersonage::kPictureA), 0);
  EXPECT_EQ(Alpha(CPersonage::kPictureB), 1);
  EXPECT_EQ(Alpha(CPersonage::kPictureC), 0);
  Run(0.6);
  EXPECT_EQ(Alpha(CPersonage::kFrame), 1);
  EXPECT_EQ(Alpha(12), 1);
  EXPECT_EQ(Alpha(11), 0);

  Click();  // past the last page
  EXPECT_TRUE(s.ending());
  Run(0.6);
  EXPECT_EQ(Ended(), 1);
  EXPECT_EQ(profiles->Active()->OutroStatus, 0);
}

TEST_F(StoryTest, TheClosingStoryKeepsClicksDuringThunderAndSwapsTheLaterPictures) {
  Stories(Story("Outro", "0.5", {"Last", "2", "The end."}));
  CPersonage& s = Tell("Outro");
  EXPECT_TRUE(s.closing());
  EXPECT_TRUE(s.End().closing);
  EXPECT_FALSE(s.thunderBlocksClicks());
  ASSERT_TRUE(RunUntilShown());
  Click();
  ASSERT_EQ(s.thunderState(), CPersonage::kThunderStorm);
  Run(1);
  Click();  // the player may read on while the storm goes on
  EXPECT_EQ(s.page(), 2);
  Run(5.5);
  // The sequence ran to its end, with the closing story's swap, and did not turn the page a second time.
  EXPECT_EQ(s.thunderState(), CPersonage::kThunderDone);
  EXPECT_EQ(Alpha(CPersonage::kPictureA), 1);
  EXPECT_EQ(Alpha(CPersonage::kPictureB), 0);
  EXPECT_EQ(Alpha(CPersonage::kPictureC), 1);
  EXPECT_EQ(s.page(), 2);
  EXPECT_FALSE(s.ending());
  EXPECT_EQ(profiles->Active()->OutroStatus, 0);

  Click();
  EXPECT_EQ(profiles->Active()->OutroStatus, 1);
  Run(0.6);
  EXPECT_EQ(Ended(), 1);
  EXPECT_EQ(owner.senders.back(), nullptr);
}

// Left to itself the closing story's thunder turns the page, which may end the story.
TEST_F(StoryTest, AThunderPageAtTheEndEndsTheStoryOnce) {
  Stories(Story("Outro", "0", {"Last", "2"}));
  CPersonage& s = Tell("Outro");
  ASSERT_TRUE(RunUntilShown());
  Click();
  Run(7);  // 5.7 s of thunder, the fade-out, and a while longer
  EXPECT_TRUE(s.ending());
  EXPECT_EQ(Ended(), 1);
  EXPECT_EQ(profiles->Active()->OutroStatus, 1);
}

// Every thunder page plays the whole sequence: the flash and the clap too, not only the first one's.
TEST_F(StoryTest, ASecondThunderPagePlaysTheWholeSequence) {
  Stories(Story("Storms", "0", {"A", "2", "B", "2", "C"}));
  CPersonage& s = Tell("Storms");
  ASSERT_TRUE(RunUntilShown());
  for (int thunder = 0; thunder < 2; ++thunder) {
    Click();
    ASSERT_EQ(s.thunderState(), CPersonage::kThunderStorm) << thunder;
    bool flashed = false;
    double turnedAfter = -1;
    const int page = s.page();
    for (double t = 0; t < 7 && turnedAfter < 0; t += kStoryDt) {
      Frame();
      flashed = flashed || Running(s, CPersonage::kFlash);
      if (s.page() != page) turnedAfter = t;
    }
    EXPECT_TRUE(flashed) << thunder;
    EXPECT_NEAR(turnedAfter, 5.7, 0.1) << thunder;
    Run(0.6);
  }
  EXPECT_EQ(s.page(), 4);
}

// Frames slower than the flash's window still get the flash.
TEST_F(StoryTest, SlowFramesDoNotStepOverTheFlash) {
  Stories(Story("Story1", "0", {"A", "2", "B"}));
  CPersonage& s = Tell("Story1");
  ASSERT_TRUE(RunUntilShown());
  Click();
  bool flashed = false;
  for (int i = 0; i < 6; ++i) {
    Frame(0.05);
    flashed = flashed || Running(s, CPersonage::kFlash);
  }
  EXPECT_TRUE(flashed);
}

TEST_F(StoryTest, AStoryWithoutPagesFadesOutAtTheFirstClick) {
  struct Case {
    const char* what;
    bool file;
  } cases[] = {{"no story of the name", true}, {"no stories file", false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    qor.files.erase(CPersonage::kStoriesFile);
    if (c.file) Stories(Story("Intro", "0", {"Hello"}));
    owner.got.clear();
    CPersonage& s = Tell("Nobody");
    EXPECT_EQ(s.pageCount(), 0);
    ASSERT_TRUE(RunUntilShown());
    Click();
    EXPECT_TRUE(s.ending());
    Run(0.6);
    EXPECT_EQ(Ended(), 1);
  }
}

TEST_F(StoryTest, ThePauseComesBeforeTheFadeIn) {
  struct Case {
    const char* pause;
    double fadesInAfter;
  } cases[] = {{"0", 0}, {"0.5", 0.5}, {"-3", 0}};  // a negative pause would never show the dialog
  for (const Case& c : cases) {
    SCOPED_TRACE(c.pause);
    Stories(Story("Intro", c.pause, {"Hello"}));
    Tell("Intro");
    double started = -1;
    for (double t = 0; t < 2 && started < 0; t += kStoryDt) {
      Frame();
      if (story->set()->FadeValue() > 0) started = t;
    }
    EXPECT_NEAR(started, c.fadesInAfter, 2 * kStoryDt);
  }
}

// A dialog file without its click would leave the story on screen for ever.
TEST_F(StoryTest, ADialogWithoutItsClickStillTurnsItsPages) {
  Dialog(kDialogElements);
  Stories(Story("Intro", "0", {"One", "Two"}));
  CPersonage& s = Tell("Intro");
  ASSERT_TRUE(RunUntilShown());
  Click();
  EXPECT_EQ(s.page(), 1);
  Click();
  Run(0.6);
  EXPECT_EQ(Ended(), 1);
}

}  // namespace
}  // namespace mvtest
