#pragma once
// What the mini-game test fixtures share: an engine of the fixture's kind (its files in memory), a
// resource manager and a profile store with one player over it, the skip and won dialogs' files, and a
// frame that updates the game's dialogs before the game, as the program's frame does.
#include <gtest/gtest.h>

#include <initializer_list>
#include <memory>
#include <vector>

#include "gui/deferred_delete.h"
#include "gui/pictures_set.h"
#include "media/resource_manager.h"
#include "minigames/minigame.h"
#include "shell/profile_manager.h"
#include "support/service_guard.h"

namespace mvtest {

template <class Engine>
class MiniGameTest : public ::testing::Test {
 protected:
  void SetUp() override {
    resources_ = std::make_unique<CResourceManager>();
    services_.Install(g_resourceManager, resources_);
    store_ = std::make_unique<CProfileManager>();
    store_->AddProfile("Ann", 0);
    store_->SetActive(0);
    services_.Install(g_profileManager, store_);
    engine.files["dialogs\\skip_minigames.xml"] = "<ElementsList fadein=\"0.3\" fadeout=\"0.3\"/>";
    engine.files["dialogs\\minigame_complete.xml"] = "<ElementsList fadein=\"0.5\" fadeout=\"0.4\"/>";
  }
  // After the fixture's game is gone.
  void TearDown() override {
    FlushDeferredDeletes();
    services_.Restore();
  }

  // One frame: the main, skip and won dialogs and the game's own, then the game unless its owner has
  // heard its end, then the deferred deletions.
  static void StepFrame(CMiniGame& game, const std::vector<int>& heard, double dt,
                        std::initializer_list<CPicturesSet*> own = {}) {
    for (CPicturesSet* set : {game.MainDialog(), game.SkipDialog(), game.CompleteDialog()})
      if (set) set->Update(static_cast<float>(dt), true);
    for (CPicturesSet* set : own)
      if (set) set->Update(static_cast<float>(dt), true);
    if (!heard.empty()) return;  // the screen has ended
    game.Update(dt);
    FlushDeferredDeletes();
  }

  CResourceManager& Resources() { return *resources_; }

  Engine engine;
  std::unique_ptr<CProfileManager> store_;

 private:
  std::unique_ptr<CResourceManager> resources_;
  ServiceGuard services_;  // after the services it deletes
};

}  // namespace mvtest
