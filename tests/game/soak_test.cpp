// A short random soak through the whole program: a seeded random player clicks and drags through the
// menu, a level and its dialogs; the screen must keep answering while clicks arrive. The long soak with
// several seeds is bench_soak.
#include <gtest/gtest.h>

#include <cstdio>

#include "app/headless_soak.h"

namespace {

TEST(Soak, ARandomPlayerKeepsTheGameAnswering) {
  SoakOptions o;
  // This seed usually wins the first level (its result dialog, the coin transfer, the town) in these
  // frames; how far it gets depends on how long the loading takes, so only the level is required.
  o.seed = 6;
  o.frames = 2400;
  const SoakResult r = RunSoak(o);
  EXPECT_FALSE(r.run.failed) << SoakSummary(o, r);
  EXPECT_FALSE(r.stuck) << SoakSummary(o, r);
  EXPECT_EQ(r.frames, o.frames) << SoakSummary(o, r);
  EXPECT_GE(r.screensStarted, 1) << SoakSummary(o, r);
  EXPECT_GT(r.swaps, 0) << SoakSummary(o, r);
  std::printf("%s\n", SoakSummary(o, r).c_str());
}

}  // namespace
