// The SDL device over the mixer (the dummy driver under ctest), and the pumped mode without a device.
#include "platform/audio/audio_device.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <string>
#include <thread>

#include "audio_helpers.h"
#include "platform_fixture.h"

namespace {

using namespace plat::audio;

// Opens the default device over a mixer and checks its life from opening to closing, using the
// movement of a looping buffer's play cursor as the sign that something is pulling sound. Each
// test calls Start before OpenDefault, and any config change comes before Start. SDL's audio part
// is expected to be up only while a real device is open, so the tests check SDL_WasInit after a
// close, a failed open and in the pumped mode.
class AudioDeviceTest : public HeadlessPlatform {
 protected:
  // True once the looping buffer's cursor has moved without the test rendering.
  static bool CursorMoves(const SoundBuffer& b) {
    const uint32_t start = mvtest::PlayCursor(b);
    // Polls for at least two seconds before giving up, since the first callback may come late on a
    // busy machine, and returns at the first change.
    for (int i = 0; i < 200; ++i) {
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
      if (mvtest::PlayCursor(b) != start) return true;
    }
    return false;
  }
  Mixer mixer;
};

TEST_F(AudioDeviceTest, DefaultDeviceOpensFeedsTheMixerAndClosesCleanly) {
  Start();
  // 264600 bytes at 4 bytes a frame are 66150 frames, a loop of 1.5 s.
  auto ring = mixer.CreateBuffer({2, 44100}, 264600, kCtrlVolume);
  ring->Play(true);
  std::string error;
  auto device = AudioDevice::OpenDefault(mixer, &error);
  ASSERT_NE(device, nullptr) << error;
  EXPECT_FALSE(device->WithoutDevice());
  EXPECT_NE(device->SdlDeviceId(), 0u);
  EXPECT_NE(SDL_WasInit(SDL_INIT_AUDIO), 0u);
  EXPECT_TRUE(device->Poll());
  EXPECT_TRUE(CursorMoves(*ring));
  device->Close();
  EXPECT_EQ(device->SdlDeviceId(), 0u);
  EXPECT_EQ(SDL_WasInit(SDL_INIT_AUDIO), 0u);
  device->Close();  // once only
  EXPECT_FALSE(device->Poll());
  // Closed: the cursor stands still.
  const uint32_t stopped = mvtest::PlayCursor(*ring);
  std::this_thread::sleep_for(std::chrono::milliseconds(60));
  EXPECT_EQ(mvtest::PlayCursor(*ring), stopped);
}

TEST_F(AudioDeviceTest, ARemovedDeviceIsReopenedByPoll) {
  Start();
  auto ring = mixer.CreateBuffer({2, 44100}, 264600, kCtrlVolume);
  ring->Play(true);
  auto device = AudioDevice::OpenDefault(mixer, nullptr);
  ASSERT_NE(device, nullptr);
  // Gone behind the owner's back, as an unplugged device is: SDL no longer reports it playing.
  SDL_CloseAudioDevice(device->SdlDeviceId());
  // The device object still holds the closed id, which is how Poll gets to see a device that is no
  // longer playing.
  EXPECT_NE(SDL_GetAudioDeviceStatus(device->SdlDeviceId()), SDL_AUDIO_PLAYING);
  EXPECT_TRUE(device->Poll());
  EXPECT_EQ(SDL_GetAudioDeviceStatus(device->SdlDeviceId()), SDL_AUDIO_PLAYING);
  EXPECT_TRUE(CursorMoves(*ring));
  device.reset();
  EXPECT_EQ(SDL_WasInit(SDL_INIT_AUDIO), 0u);
}

TEST_F(AudioDeviceTest, AFailedOpenIsReportedAndLeavesNoAudioPart) {
  Start();
  const char* old = std::getenv("SDL_AUDIODRIVER");
  // Copied because setenv may overwrite or free the text that getenv pointed to.
  const std::string saved = old ? old : "";
  setenv("SDL_AUDIODRIVER", "no-such-driver", 1);
  std::string error;
  auto device = AudioDevice::OpenDefault(mixer, &error);
  // Put back before the checks, so that later tests in this process get their driver even if one
  // of these fails. A variable that was not set is removed, not left empty.
  if (old)
    setenv("SDL_AUDIODRIVER", saved.c_str(), 1);
  else
    unsetenv("SDL_AUDIODRIVER");
  EXPECT_EQ(device, nullptr);
  EXPECT_FALSE(error.empty());
  EXPECT_EQ(SDL_WasInit(SDL_INIT_AUDIO), 0u);
}

TEST_F(AudioDeviceTest, WithoutADeviceTheOwnerPumpsTheMixer) {
  config.audioWithoutDevice = true;
  Start();
  auto b = mvtest::MakeBuffer(mixer, {1, 44100}, std::vector<int16_t>(1000, 300));
  b->Play(true);
  auto device = AudioDevice::OpenDefault(mixer, nullptr);
  ASSERT_NE(device, nullptr);
  EXPECT_TRUE(device->WithoutDevice());
  EXPECT_EQ(device->SdlDeviceId(), 0u);
  EXPECT_EQ(SDL_WasInit(SDL_INIT_AUDIO), 0u);
  EXPECT_TRUE(device->Poll());
  std::this_thread::sleep_for(std::chrono::milliseconds(30));
  EXPECT_EQ(mvtest::PlayCursor(*b), 0u);  // nothing mixes by itself
  EXPECT_EQ(mvtest::Render(mixer, 10)[0], 300);
  // Ten mono 16-bit frames were rendered, so the cursor stands at 20 bytes.
  EXPECT_EQ(mvtest::PlayCursor(*b), 20u);
  device.reset();
}

TEST_F(AudioDeviceTest, TheMixerAndItsBuffersMayGoBeforeTheDevice) {
  Start();
  auto owned = std::make_unique<Mixer>();
  auto b = mvtest::MakeBuffer(*owned, {2, 44100}, std::vector<int16_t>(4096, 1));
  b->Play(true);
  auto device = AudioDevice::OpenDefault(*owned, nullptr);
  ASSERT_NE(device, nullptr);
  // The mixer goes while its buffer is still playing. The cursor must move on, so the device and
  // the buffer cannot depend on the Mixer object itself.
  owned.reset();
  EXPECT_TRUE(CursorMoves(*b));
  b.reset();
  std::this_thread::sleep_for(std::chrono::milliseconds(30));  // the callback mixes an empty voice list
  device->Close();
}

}  // namespace
