/*
 * Checks the time sources behind plat::CurrentClock. The manual clock moves when told to, and also
 * steps by 1 ms once a run of kSpinReads identical reads is used up, so that polling loops end.
 * CurrentClock gives the configured clock between Start and Shutdown, and another one outside that
 * span.
 */
#include "platform/clock.h"

#include <gtest/gtest.h>

#include "platform/platform_config.h"
#include "platform_fixture.h"

namespace {

TEST(ManualClock, SpinGuardMovesTimeAfterARunOfIdenticalReads) {
  plat::ManualClock c(500);
  for (int i = 0; i < plat::ManualClock::kSpinReads; ++i) ASSERT_EQ(c.NowMs(), 500u) << "read " << i;
  EXPECT_EQ(c.NowMs(), 501u);
  // A wait loop that polls for a change ends.
  const uint32_t start = c.NowMs();
  // The bound makes a stuck clock fail the test instead of hanging it.
  int reads = 0;
  while (c.NowMs() == start) ASSERT_LT(++reads, 10 * plat::ManualClock::kSpinReads);
  EXPECT_EQ(c.Peek(), start + 1);
}

TEST(ManualClock, AdvanceAndSetRestartTheGuardAndWrapLikeATickCount) {
  plat::ManualClock c(0xFFFFFFF0u);
  // One read short of a full run: if Advance did not restart the count, the loop after it would
  // see time move early.
  for (int i = 0; i < plat::ManualClock::kSpinReads - 1; ++i) c.NowMs();
  c.Advance(0x20);  // across the 32-bit wrap
  EXPECT_EQ(c.Peek(), 0x10u);
  for (int i = 0; i < plat::ManualClock::kSpinReads; ++i) ASSERT_EQ(c.NowMs(), 0x10u);
  c.SleepMs(5);
  EXPECT_EQ(c.NowMs(), 0x15u);
  c.Set(7);
  EXPECT_EQ(c.NowMs(), 7u);
}

class CurrentClockTest : public HeadlessPlatform {};

TEST_F(CurrentClockTest, IsTheConfiguredClockWhileInitialisedElseTheSystemClock) {
  EXPECT_EQ(dynamic_cast<plat::ManualClock*>(&plat::CurrentClock()), nullptr);
  Start();
  EXPECT_EQ(&plat::CurrentClock(), &clock);
  plat::CurrentClock().SleepMs(250);
  EXPECT_EQ(clock.Peek(), 1250u);
  plat::Shutdown();
  started = false;
  EXPECT_NE(&plat::CurrentClock(), &clock);
}

TEST(SystemClock, SleepsAtLeastTheTimeAsked) {
  plat::SystemClock c;
  const uint32_t t0 = c.NowMs();
  c.SleepMs(20);
  // The unsigned difference stays right across a wrap of the counter, and 19 leaves a millisecond
  // for rounding of the two reads.
  EXPECT_GE(c.NowMs() - t0, 19u);
}

}  // namespace
