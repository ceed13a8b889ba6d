#include "match3/fragment_burst.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <vector>

#include "item_engine.h"
#include "media/resource_manager.h"
#include "support/service_guard.h"

namespace mvtest {
namespace {

class FragmentBurstTest : public ::testing::Test {
 protected:
  // n pictures of 20 x 20 at the given offsets; the entry after them stays empty.
  void MakeSet(const std::vector<std::pair<int, int>>& offsets) {
    for (size_t i = 0; i < offsets.size(); ++i) {
      pictures.push_back(engine.MakePicture(20, 20));
      set.entries[i] = {pictures.back().get(), offsets[i].first, offsets[i].second};
    }
  }
  ItemEngine engine;
  std::vector<std::unique_ptr<CTextureInfo>> pictures;
  M3FragmentSet set;
};

TEST_F(FragmentBurstTest, FragmentsStopAtTheFirstEmptyEntryAndScatterFromTheCellCentre) {
  MakeSet({{0, 0}, {44, 0}, {0, 44}});
  // A picture after the gap must not be used.
  auto late = engine.MakePicture(20, 20);
  set.entries[4] = {late.get(), 5, 5};
  FragmentBurst b(100, 200, &set, 64, 64);
  ASSERT_EQ(b.count, 3);
  EXPECT_EQ(b.fragments[0].x, 100);
  EXPECT_EQ(b.fragments[1].x, 144);
  EXPECT_EQ(b.fragments[2].y, 244);
  // Centre (132, 232); picture centres (110, 210), (154, 210), (110, 254).
  EXPECT_NEAR(b.fragments[0].direction, std::atan2(-22.0, -22.0), 1e-9);
  EXPECT_NEAR(b.fragments[1].direction, std::atan2(-22.0, 22.0), 1e-9);
  EXPECT_NEAR(b.fragments[2].direction, std::atan2(22.0, -22.0), 1e-9);
  for (int i = 0; i < b.count; ++i) {
    const auto& f = b.fragments[i];
    EXPECT_NEAR(std::hypot(f.vx, f.vy), 125.0, 1e-4);  // launch speed, mid-range
    EXPECT_NEAR(std::hypot(f.ax, f.ay), 90.0, 1e-4);   // push
    EXPECT_NEAR(f.fadeStart, 0.3, 1e-6);
    EXPECT_NEAR(f.fadeEnd - f.fadeStart, 0.2, 1e-9);
    EXPECT_EQ(f.angle, 0);
  }
  EXPECT_EQ(b.gravity, 500);
  EXPECT_FALSE(b.finished);
}

TEST_F(FragmentBurstTest, SpinSignFollowsTheCoinFlip) {
  MakeSet({{0, 0}, {10, 0}});
  engine.ints = {0, 1};
  engine.floats = {0.0, 0.5, 0.5, 0.5, /*second*/ 1.0};
  FragmentBurst b(0, 0, &set, 64, 64);
  EXPECT_NEAR(b.fragments[0].spin, 5.0, 1e-6);
  EXPECT_NEAR(b.fragments[1].spin, -7.0, 1e-6);
}

TEST_F(FragmentBurstTest, FallsSpinsFadesAndFinishesAfterTheLastFade) {
  MakeSet({{0, 0}, {40, 40}});
  // Fade starts 0.2 (first) and 0.4 (second): the latest a burst can last is 0.6 s.
  engine.floats = {0.5, 0.5, 0.5, 0.0, 0.5, 0.5, 0.5, 1.0};
  FragmentBurst b(0, 0, &set, 64, 64);
  const double y0 = b.fragments[1].y, vy0 = b.fragments[1].vy, ay = b.fragments[1].ay;
  b.Update(0.1);
  EXPECT_NEAR(b.fragments[1].y, y0 + vy0 * 0.1, 1e-9);
  EXPECT_NEAR(b.fragments[1].vy, vy0 + (ay + 500) * 0.1, 1e-9);
  EXPECT_NEAR(b.fragments[0].angle, b.fragments[0].spin * 0.1, 1e-9);
  EXPECT_EQ(b.Opacity(0), 1.0);

  b.Update(0.2);  // t = 0.3: the first halfway out, the second not started
  EXPECT_NEAR(b.Opacity(0), 0.5, 1e-9);
  EXPECT_EQ(b.Opacity(1), 1.0);
  b.Update(0.2);  // t = 0.5: the first gone (never below 0), the second halfway
  EXPECT_EQ(b.Opacity(0), 0.0);
  EXPECT_NEAR(b.Opacity(1), 0.5, 1e-6);
  EXPECT_FALSE(b.finished);

  engine.quads.clear();
  b.Render();
  EXPECT_EQ(engine.quads.size(), 1u);  // a faded fragment draws nothing
  b.Update(0.11);
  EXPECT_TRUE(b.finished);
}

TEST_F(FragmentBurstTest, EmptyOrMissingSetFinishesAtOnceAndDrawsNothing) {
  FragmentBurst none(0, 0, nullptr, 64, 64);
  FragmentBurst empty(0, 0, &set, 64, 64);
  for (FragmentBurst* b : {&none, &empty}) {
    EXPECT_EQ(b->count, 0);
    b->Update(0.016);
    EXPECT_TRUE(b->finished);
    b->Render();
  }
  EXPECT_TRUE(engine.quads.empty());
}

TEST_F(FragmentBurstTest, LoadStopsAtTheFirstMissingPicture) {
  CResourceManager manager;
  ServiceGuard services;
  services.Install(g_resourceManager, &manager);
  engine.AddPicture("graph\\m3\\item_eff\\chain\\1.png", 20, 20);
  engine.AddPicture("graph\\m3\\item_eff\\chain\\2.png", 20, 20);
  engine.AddPicture("graph\\m3\\item_eff\\chain\\4.png", 20, 20);
  const int32_t offsets[4][2] = {{39, 0}, {24, 16}, {0, 29}, {1, 1}};
  M3FragmentSet chain;
  chain.Load("graph\\m3\\item_eff\\chain\\%d.png", 4, offsets);
  EXPECT_EQ(chain.Count(), 2);
  EXPECT_EQ(chain.entries[1].offsetX, 24);
  EXPECT_EQ(chain.entries[1].offsetY, 16);

  M3FragmentSet missingFirst;
  missingFirst.Load("graph\\m3\\item_eff\\tree\\p%d.png", 4);
  EXPECT_EQ(missingFirst.Count(), 0);
  // More than ten asked for: still at most ten entries, no write past the table.
  M3FragmentSet many;
  many.Load("graph\\m3\\item_eff\\chain\\%d.png", 50);
  EXPECT_EQ(many.Count(), 2);
}

}  // namespace
}  // namespace mvtest
