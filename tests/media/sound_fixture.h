#pragma once
// A sound manager over a headless platform without an audio device: the test pumps the mixer,
// the engine clock is a manual one, and files come from memory (the generated sample sounds, read
// from the built data tree, or bytes a test makes).
#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "fake_qor.h"
#include "media/resource_manager.h"
#include "media/sound_manager.h"
#include "platform/clock.h"
#include "platform/platform_config.h"
#include "support/service_guard.h"

namespace mvtest {

// The generated game tree (build/data/tree/), with a trailing '/'.
std::string DataTreeDir();
// Bytes of a generated file by resource name ("sound\\mouse_click.ogg"); empty when missing.
std::string TreeFile(const std::string& name);
// The same Ogg file with its channel count rewritten (page checksum fixed up).
std::string WithChannelCount(std::string ogg, int channels);

class SoundTest : public ::testing::Test {
 protected:
  void SetUp() override;
  void TearDown() override;

  // Puts a generated file into the fake engine under its name; fails the test when it is missing.
  void AddTreeFile(const std::string& name);
  void AddMusicOfMode(int mode);
  // Inits the manager (expects success) with the volumes in `volumes`.
  void InitManager();
  // Mixes `frames` stereo frames, as the device would.
  std::vector<int16_t> Pump(int frames);
  std::vector<int16_t> PumpMs(int ms) { return Pump(44100 * ms / 1000); }
  // Advances the clock, runs one frame's Update and waits for two music-thread passes, so that the
  // thread has seen what the frame did (or, once it has stopped, a little for it to return).
  void Frame(uint32_t ms);
  // Waits (real time, bounded) until the thread has made `n` more passes.
  bool WaitPasses(uint32_t n);
  MusicStatus Status() const { return manager.GetMusicStatus(); }
  int32_t MusicVolume() const;

  bool withoutDevice = true;  // false: the real default device (a test may make it fail)
  plat::ManualClock clock{1000};
  plat::PlatformConfig config;
  FakeQor engine;
  CResourceManager resources;
  ServiceGuard services;
  SoundVolumes volumes{100, 100};
  CSoundManager manager;
};

}  // namespace mvtest
