// The sound layer's channel mixer on its own: the cap of channels a sample keeps, and channels that
// come and go while another thread renders (run under the thread sanitizer too).
#include "platform/audio/channel_mixer.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cstring>
#include <thread>

namespace plat::audio {
namespace {

// Builds short mono samples and plays them through a ChannelMixer with no sound device, checking
// how many channels one sample may hold and that channel calls can run alongside rendering. The
// tone is a square wave of 25 low frames then 25 high, so 50 frames a cycle at 22050 Hz gives 441
// Hz.
std::shared_ptr<DecodedPcm> Tone(int frames) {
  auto pcm = std::make_shared<DecodedPcm>();
  pcm->channels = 1;
  pcm->rate = 22050;
  pcm->bytes.resize(size_t(frames) * 2);
  for (int i = 0; i < frames; ++i) {
    const int16_t v = (i / 25) % 2 ? 8000 : -8000;
    std::memcpy(pcm->bytes.data() + 2 * i, &v, 2);
  }
  return pcm;
}

TEST(AudioChannelMixer, ASampleKeepsAtMostItsCapOfChannelsOldestGoingFirst) {
  ChannelMixer mixer(44100);
  const uint32_t sample = mixer.AddSample(Tone(22050));
  ASSERT_NE(sample, 0u);
  std::vector<uint32_t> channels;
  // Nothing renders in this test, so no channel can end by running out: the first three can only
  // have gone to make room.
  for (int i = 0; i < ChannelMixer::kPlaysPerSample + 3; ++i) channels.push_back(mixer.PlaySample(sample, 100, 0, 1, true));
  EXPECT_EQ(mixer.ChannelCount(), ChannelMixer::kPlaysPerSample);
  for (int i = 0; i < 3; ++i) EXPECT_FALSE(mixer.IsPlaying(channels[size_t(i)])) << i;
  EXPECT_TRUE(mixer.IsPlaying(channels.back()));
  EXPECT_EQ(mixer.PlaySample(sample + 100, 100, 0, 1, false), 0u) << "no such sample";
  EXPECT_EQ(mixer.AddSample(std::make_shared<DecodedPcm>()), 0u) << "an empty sample";
}

TEST(AudioChannelMixer, SoundChannelsComeAndGoWhileAnotherThreadRenders) {
  ChannelMixer mixer(44100);
  std::atomic<bool> done{false};
  std::thread device([&] {
    std::vector<int16_t> block(2 * 1024);
    while (!done) mixer.Render(block.data(), 1024);
  });
  for (int round = 0; round < 200; ++round) {
    const uint32_t sample = mixer.AddSample(Tone(500 + round));
    const uint32_t a = mixer.PlaySample(sample, 100, round % 200 - 100, 0.5f + float(round % 4), round % 2 == 0);
    mixer.SlideTo(a, 0.01f, 0, 100, 2.0f);
    mixer.PositionSeconds(a);
    if (round % 3 == 0) mixer.Stop(a);
    // Rounds ending in 0 pass true and those ending in 5 pass false. The last such round is 195,
    // so the output is not left paused.
    if (round % 5 == 0) mixer.PauseOutput(round % 10 == 0);
    mixer.FreeSample(sample);
  }
  // Set before the join, or the render loop would never end. The mixer must also outlive the
  // thread, which holds it by reference.
  done = true;
  device.join();
  EXPECT_EQ(mixer.ChannelCount(), 0);
}

}  // namespace
}  // namespace plat::audio
