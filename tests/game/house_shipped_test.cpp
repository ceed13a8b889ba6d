// The shipped town inside the real program: its picture, steps and sky load, a won level builds its
// step, and a completed game shows the built town.
#include <gtest/gtest.h>

#include <memory>

#include "app/game.h"
#include "app/headless_runner.h"
#include "gui/pictures_set.h"
#include "media/texture_info.h"
#include "shell/game_clock.h"
#include "shell/profile_manager.h"
#include "town/house.h"

namespace {

struct Seen {
  bool loaded = false, hosted = false;
  int steps = 0, stepOfLevel1 = 0, stepOfLastLevel = 0, builtBefore = -1, builtAfter = -1, builtOnReload = -1;
  double wellW = 0;
  double before[2] = {-1, -1}, after[2] = {-1, -1}, reload[2] = {-1, -1}, completed[2] = {-1, -1};
  bool finished = false;
};

TEST(ShippedTown, AWonLevelBuildsItsStepAndACompletedGameShowsAll) {
  HeadlessOptions o;
  o.frames = 1;
  Seen s;
  o.afterServices = [&] {
    if (!g_profileManager) return;
    g_profileManager->AddProfile("Town", 0);
    g_profileManager->SetActive(0);
    auto load = [] {
      auto h = std::make_unique<CHouse>();
      g_house = h.get();
      h->Load(nullptr);
      h->ApplyProgress();
      return h;
    };
    auto alphas = [](CHouse& h, double* out) {
      out[0] = h.town()->GetAlpha(100);  // the well, to build
      out[1] = h.town()->GetAlpha(150);  // the well, built
    };
    std::unique_ptr<CHouse> h = load();
    s.loaded = h->town()->ElementCount() > 0;
    s.hosted = h->skyHosted();
    for (int k = 1; k <= kHouseSteps; ++k) s.steps += h->step(k).startId != 0;
    if (const PictureElement* e = h->town()->FindElement(150); e && e->Picture()) s.wellW = e->Picture()->width;
    s.builtBefore = h->builtCount();
    alphas(*h, s.before);
    const auto& seq = g_profileManager->Sequence();
    s.stepOfLevel1 = h->ElementForLevel(seq.IndexOfLevel(1));
    s.stepOfLastLevel = h->ElementForLevel(seq.IndexOfLevel(8));

    // Level 1 is won: the controller steps the profile on and starts the build.
    g_profileManager->AdvanceLevel();
    h->StartBuilding(s.stepOfLevel1);
    for (int i = 0; i < 60 * 30 && h->IsBuilding(); ++i) {
      g_gameClock += 1.0 / 60;
      h->Update(1.0 / 60);
      h->town()->Update(1.0f / 60, true);
    }
    s.finished = !h->IsBuilding();
    for (int i = 0; i < 90; ++i) h->town()->Update(1.0f / 60, true);
    s.builtAfter = h->builtCount();
    alphas(*h, s.after);

    // The next root screen shows the same town.
    h = load();
    s.builtOnReload = h->builtCount();
    alphas(*h, s.reload);
    g_profileManager->Active()->Completed = 1;
    h->ApplyProgress();
    s.completed[0] = h->town()->GetAlpha(300);  // the tower, to build
    s.completed[1] = h->town()->GetAlpha(350);  // the tower, built
    h.reset();
  };
  const HeadlessResult r = RunHeadless(o);
  ASSERT_FALSE(r.failed) << SummaryLine(r);
  EXPECT_TRUE(r.messageBoxes.empty()) << SummaryLine(r);
  ASSERT_TRUE(s.loaded);
  EXPECT_TRUE(s.hosted);
  EXPECT_EQ(s.steps, 5);
  EXPECT_EQ(s.wellW, 150);  // the step pictures come from the town's texture pack
  EXPECT_EQ(s.stepOfLevel1, 1);
  EXPECT_EQ(s.stepOfLastLevel, 0);  // winning the last level completes the game: it builds nothing
  EXPECT_EQ(s.builtBefore, 0);
  EXPECT_EQ(s.before[0], 1);
  EXPECT_EQ(s.before[1], 0);
  EXPECT_TRUE(s.finished);
  EXPECT_EQ(s.builtAfter, 1);
  EXPECT_EQ(s.after[0], 0);
  EXPECT_EQ(s.after[1], 1);
  EXPECT_EQ(s.builtOnReload, 1);
  EXPECT_EQ(s.reload[0], 0);
  EXPECT_EQ(s.reload[1], 1);
  EXPECT_EQ(s.completed[0], 0);
  EXPECT_EQ(s.completed[1], 1);
}

}  // namespace
