/*
 * Checks the engine's random numbers against a second copy of the generator kept in this file.
 * Each test seeds the engine, advances a local state with Step the same number of times, and
 * compares the draws exactly. The engine keeps one seed for integer and float draws and for all
 * threads, so the count of draws since the last seeding decides the next value.
 */
#include <climits>
#include <cmath>
#include <thread>

#include "engine_fixture.h"

namespace mvtest {
namespace {

using RandomTest = EngineTest;

// The generator written out once more, for the expected values.
uint32_t Step(uint32_t s) { return s * 214013u + 2531011u; }

TEST_F(RandomTest, IntFollowsTheFormula) {
  // seed 1 -> 2745024; (2745024 >> 15) ^ 2745024 = 2744979.
  g_qor->Random_Seed(1);
  EXPECT_EQ(g_qor->Random_Int(0, 9), 9);
  g_qor->Random_Seed(1);
  // 2744979 modulo 1001001 is 742977, so the draw is 741977.
  EXPECT_EQ(g_qor->Random_Int(-1000, 1000000), -1000 + static_cast<int>(2744979u % 1001001u));

  const struct {
    int seed, min, max;
  } cases[] = {{12345, 1, 5},         {12345, 5, 1}, {7, -10, 10}, {99, 0, 0}, {-3, INT_MIN, INT_MIN + 10},
               {42, 1000, 2000000000}};
  for (const auto& c : cases) {
    const int lo = std::min(c.min, c.max), hi = std::max(c.min, c.max);
    g_qor->Random_Seed(c.seed);
    uint32_t s = static_cast<uint32_t>(c.seed);
    for (int i = 0; i < 5; ++i) {
      s = Step(s);
      // Unsigned arithmetic keeps wide ranges and negative bounds defined: -10 to 10 gives 21. The
      // sum below wraps back into the signed range in the same way.
      const uint32_t span = static_cast<uint32_t>(hi) - static_cast<uint32_t>(lo) + 1u;
      const int want = static_cast<int>(static_cast<uint32_t>(lo) + ((s >> 15) ^ s) % span);
      EXPECT_EQ(g_qor->Random_Int(c.min, c.max), want) << c.seed << " " << c.min << " " << c.max << " #" << i;
    }
  }
}

TEST_F(RandomTest, EqualBoundsStillAdvanceTheSeed) {
  g_qor->Random_Seed(5);
  const int first = g_qor->Random_Int(0, 1000000);
  g_qor->Random_Seed(5);
  // A span of 1 leaves only one possible result, yet the draw uses up a step, so the next value is
  // the second of the sequence and not the first.
  EXPECT_EQ(g_qor->Random_Int(3, 3), 3);
  EXPECT_NE(g_qor->Random_Int(0, 1000000), first);
}

TEST_F(RandomTest, FullRangeDoesNotDivideByZero) {
  g_qor->Random_Seed(1);
  // The span of 2^32 wraps to 0 in 32 bits. The expected result adds the mixed value to the
  // minimum without any modulo.
  EXPECT_EQ(g_qor->Random_Int(INT_MIN, INT_MAX), INT_MIN + 2744979);
}

TEST_F(RandomTest, FloatFollowsTheFormula) {
  const struct {
    int seed;
    float min, max;
  } cases[] = {{1, 1.0f, 2.0f}, {1, 2.0f, 1.0f}, {77, -5.0f, 5.0f}, {1234, 0.0f, 0.0f}, {8, 0.0f, 360.0f}};
  for (const auto& c : cases) {
    const float lo = std::min(c.min, c.max), hi = std::max(c.min, c.max);
    g_qor->Random_Seed(c.seed);
    uint32_t s = static_cast<uint32_t>(c.seed);
    for (int i = 0; i < 5; ++i) {
      s = Step(s);
      // The top 16 bits, 0 to 65535, are scaled by about 1/65535, so the upper bound itself can
      // come up. For seed 1, 2745024 >> 16 is 41.
      const float want = lo + static_cast<float>(s >> 16) * 1.5259022e-05f * (hi - lo);
      const float got = g_qor->Random_Float(c.min, c.max);
      EXPECT_EQ(got, want) << c.seed << " #" << i;
      EXPECT_GE(got, lo);
      EXPECT_LE(got, hi);
    }
  }
  g_qor->Random_Seed(1);
  EXPECT_EQ(g_qor->Random_Float(1.0f, 2.0f), 1.0f + 41.0f * 1.5259022e-05f);
}

TEST_F(RandomTest, SeedZeroTakesTheClock) {
  clock.Set(123456);
  g_qor->Random_Seed(0);
  const int a = g_qor->Random_Int(0, 1 << 30);
  g_qor->Random_Seed(123456);
  EXPECT_EQ(g_qor->Random_Int(0, 1 << 30), a);
}

TEST_F(RandomTest, DrawsFromTwoThreadsLoseNoStep) {
  constexpr int kDraws = 200000;
  g_qor->Random_Seed(9);
  auto draw = [] {
    for (int i = 0; i < kDraws; ++i) g_qor->Random_Int(0, 10);
  };
  std::thread other(draw);
  draw();
  other.join();
  uint32_t s = 9;
  // Both threads' draws and the one checked below make 400001 steps. The threads may interleave in
  // any order, but a single lost update would leave the engine's state behind this one.
  for (int i = 0; i < 2 * kDraws + 1; ++i) s = Step(s);
  EXPECT_EQ(g_qor->Random_Int(0, 1 << 30), static_cast<int>(((s >> 15) ^ s) % ((1u << 30) + 1u)));
}

}  // namespace
}  // namespace mvtest
