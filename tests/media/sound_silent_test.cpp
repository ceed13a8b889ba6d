// No audio device: the game runs silent.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <string>

#include "media/sound_manager.h"
#include "media/sound_sample.h"
#include "sound_fixture.h"

namespace mvtest {
namespace {

class SoundSilentTest : public SoundTest {
 protected:
  void SetUp() override {
    // Must come before the base SetUp, which copies it into the platform configuration.
    withoutDevice = false;
    // Saved before the base SetUp, which may set a driver itself. The separate flag tells an unset
    // variable from an empty one, so that TearDown can restore either.
    const char* old = std::getenv("SDL_AUDIODRIVER");
    saved = old ? old : "";
    hadDriver = old != nullptr;
    SoundTest::SetUp();
    // Set only after the platform has initialised, so the failure falls on the manager's Init and
    // not on the fixture.
    setenv("SDL_AUDIODRIVER", "no-such-driver", 1);
  }
  void TearDown() override {
    SoundTest::TearDown();
    if (hadDriver)
      setenv("SDL_AUDIODRIVER", saved.c_str(), 1);
    else
      unsetenv("SDL_AUDIODRIVER");
  }
  std::string saved;
  bool hadDriver = false;
};

TEST_F(SoundSilentTest, EveryCallStillWorksWithoutSound) {
  AddTreeFile("sound\\mouse_click.ogg");
  AddMusicOfMode(1);
  ASSERT_FALSE(plat::Config().audioWithoutDevice);
  EXPECT_FALSE(manager.Init());
  EXPECT_FALSE(manager.Initialised());
  EXPECT_EQ(manager.GetMixer(), nullptr);
  EXPECT_EQ(manager.GetSample("mouse_click.ogg"), nullptr);
  EXPECT_EQ(engine.resourceLoads, 0);  // no sample is even read
  // GetSample gives null here, so this also checks that playing a null sample does no harm.
  PlaySample(manager.GetSample("mouse_click.ogg"), 100);

  // The music calls keep the mode fields and never start a thread.
  manager.SetMusic(1, 1500);
  manager.Update(0.016);
  MusicStatus s = Status();
  EXPECT_EQ(s.state, kMusicIdle);
  EXPECT_EQ(s.currentMode, 1);
  EXPECT_FALSE(s.threadExists);
  manager.SetMusic(2, 700);
  EXPECT_EQ(Status().currentMode, 2);
  manager.ApplyVolumes(10, 10);
  manager.ApplyVolumesFromSettings();
  manager.RestoreMusicVolume();
  manager.OnFocusChange(false);
  manager.Update(0.016);
  manager.Shutdown();
  // A repeated Shutdown must be harmless; TearDown calls it once more.
  manager.Shutdown();
}

}  // namespace
}  // namespace mvtest
