// The fixed pool: order of the used list, reuse through the free list, and its bounds.
#include <gtest/gtest.h>

#include <vector>

#include "effects/particle_pool.h"

namespace {

struct Rec {
  int id;
};

std::vector<int> Ids(const ParticlePool<Rec>& pool) {
  std::vector<int> out;
  pool.ForEach([&](const Rec& r) { out.push_back(r.id); });
  return out;
}

TEST(ParticlePool, UsedRecordsRunOldestToNewestAndFreedOnesComeBackFirst) {
  ParticlePool<Rec> pool;
  ASSERT_TRUE(pool.Init(4));
  std::vector<Rec*> r;
  for (int i = 0; i < 4; ++i) {
    r.push_back(pool.Alloc());
    r.back()->id = i;
  }
  EXPECT_EQ(pool.Alloc(), nullptr) << "full";
  EXPECT_EQ(Ids(pool), (std::vector<int>{0, 1, 2, 3}));
  pool.Free(r[1]);
  pool.Free(r[2]);
  EXPECT_EQ(Ids(pool), (std::vector<int>{0, 3}));
  EXPECT_EQ(pool.Count(), 2u);
  // The last freed is at the front of the free list; a new record is the newest used one.
  Rec* again = pool.Alloc();
  EXPECT_EQ(again, r[2]);
  again->id = 9;
  EXPECT_EQ(Ids(pool), (std::vector<int>{0, 3, 9}));
  EXPECT_EQ(pool.Oldest()->id, 0);
  EXPECT_EQ(pool.Newest()->id, 9);
  EXPECT_EQ(pool.Older(pool.Newest())->id, 3);
  EXPECT_EQ(pool.Newer(pool.Newest()), nullptr);

  pool.Update([](Rec& x) { return x.id != 3; });
  EXPECT_EQ(Ids(pool), (std::vector<int>{0, 9}));
  pool.Clear();
  EXPECT_EQ(pool.Count(), 0u);
  EXPECT_EQ(pool.Oldest(), nullptr);
  EXPECT_EQ(pool.Alloc(), r[0]) << "a cleared pool hands records out in index order";
}

TEST(ParticlePool, CapacityStaysWithinSixteenBitLinks) {
  ParticlePool<Rec> pool;
  EXPECT_TRUE(pool.Init(ParticlePool<Rec>::kMaxCapacity));
  for (uint32_t i = 0; i < pool.Capacity(); ++i) ASSERT_NE(pool.Alloc(), nullptr);
  EXPECT_EQ(pool.Alloc(), nullptr);
  EXPECT_FALSE(pool.Init(ParticlePool<Rec>::kMaxCapacity + 1));
  EXPECT_EQ(pool.Capacity(), 0u);
  EXPECT_EQ(pool.Alloc(), nullptr);
  EXPECT_EQ(pool.Oldest(), nullptr);
  ParticlePool<Rec> empty;
  EXPECT_EQ(empty.Alloc(), nullptr);
  EXPECT_EQ(empty.Newest(), nullptr);
}

}  // namespace
