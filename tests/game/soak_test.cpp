// A short random soak through the whole program: a seeded random player clicks and drags through the
// menu, a level and its dialogs; the screen must keep answering while clicks arrive. The long soak with
// several seeds is bench_soak.
#include <gtest/gtest.h>

#include "app/headless_soak.h"

namespace {

TEST(Soak, ARandomPlayerKeepsTheGameAnswering) {
  SoakOptions o;
  o.seed = 2;
  o.frames = 3000;
  const SoakResult r = RunSoak(o);
  EXPECT_FALSE(r.run.failed) << SoakSummary(o, r);
  EXPECT_FALSE(r.stuck) << SoakSummary(o, r);
  EXPECT_EQ(r.frames, o.frames) << SoakSummary(o, r);
  // The player got into a level and made moves there.
  EXPECT_GE(r.screensStarted, 1) << SoakSummary(o, r);
  EXPECT_GT(r.swaps, 0) << SoakSummary(o, r);
}

}  // namespace
