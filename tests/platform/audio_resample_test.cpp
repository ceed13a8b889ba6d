// Buffers at their own rate: length, interpolation and positions in the buffer's bytes.
#include <gtest/gtest.h>

#include <cmath>

#include "audio_helpers.h"

namespace {

using namespace plat::audio;

int AudibleFrames(const std::vector<int16_t>& out) {
  int last = -1;
  for (size_t i = 0; i < out.size(); ++i) {
    if (out[i] != 0) last = int(i / 2);
  }
  return last + 1;
}

TEST(AudioResample, OneShotLastsItsDurationAtAnyRate) {
  struct RateCase {
    int rate;
    int frames;
  };
  const RateCase cases[] = {{22050, 2205}, {11025, 1000}, {44100, 3000}, {48000, 4800}, {8000, 800}};
  for (const auto& c : cases) {
    Mixer mixer;
    auto b = mvtest::MakeBuffer(mixer, {1, c.rate}, std::vector<int16_t>(size_t(c.frames), 5000));
    ASSERT_TRUE(b) << c.rate;
    b->Play(false);
    const auto out = mvtest::Render(mixer, 20000);
    const double expected = double(c.frames) * 44100.0 / c.rate;
    EXPECT_NEAR(AudibleFrames(out), expected, 1.0) << c.rate;
    // Continuous up to the end: a constant input stays constant.
    for (int i = 0; i < int(expected) - 1; ++i) {
      ASSERT_EQ(out[size_t(i) * 2], 5000) << c.rate << " at " << i;
    }
    EXPECT_EQ(b->GetStatus(), 0u) << c.rate;
    EXPECT_EQ(mvtest::PlayCursor(*b), 0u);  // a finished one-shot is back at its start
  }
}

TEST(AudioResample, DoublingInterpolatesBetweenFrames) {
  Mixer mixer;
  auto b = mvtest::MakeBuffer(mixer, {2, 22050}, {0, 1000, 1000, -1000, 2000, 3000});
  b->Play(false);
  const auto out = mvtest::Render(mixer, 7);
  // Left 0, 1000, 2000; right 1000, -1000, 3000; the last frame is held, then silence.
  EXPECT_EQ(out,
            (std::vector<int16_t>{0, 1000, 500, 0, 1000, -1000, 1500, 1000, 2000, 3000, 2000, 3000, 0, 0}));
}

TEST(AudioResample, PositionIsInTheBuffersOwnBytes) {
  // 22050 Hz mono: 44100 bytes a second, so 100 ms of output is 4410 bytes in.
  Mixer mixer;
  auto b = mvtest::MakeBuffer(mixer, {1, 22050}, std::vector<int16_t>(22050, 100));
  const uint32_t bytesPerSecond = b->Format().BytesPerSecond();
  EXPECT_EQ(bytesPerSecond, 44100u);
  b->Play(false);
  mvtest::Render(mixer, 4410);
  EXPECT_EQ(mvtest::PlayCursor(*b), bytesPerSecond * 100 / 1000);
  // Stereo 48000 Hz: 192000 bytes a second.
  auto s = mixer.CreateBuffer({2, 48000}, 192000, kCtrlVolume);
  s->Play(false);
  mvtest::Render(mixer, 44100 / 4);
  EXPECT_NEAR(double(mvtest::PlayCursor(*s)), 48000.0, 8.0);
  EXPECT_EQ(mvtest::PlayCursor(*s) % 4, 0u);
}

TEST(AudioResample, FrequencyChangesTheSpeed) {
  Mixer mixer;
  auto b = mvtest::MakeBuffer(mixer, {1, 22050}, std::vector<int16_t>(2205, 5000));
  EXPECT_EQ(b->GetFrequency(), 22050u);
  ASSERT_TRUE(b->SetFrequency(44100));
  b->Play(false);
  EXPECT_EQ(AudibleFrames(mvtest::Render(mixer, 10000)), 2205);
  ASSERT_TRUE(b->SetFrequency(kFrequencyOriginal));
  EXPECT_EQ(b->GetFrequency(), 22050u);
  EXPECT_FALSE(b->SetFrequency(99));
  EXPECT_FALSE(b->SetFrequency(200001));
  EXPECT_EQ(b->GetFrequency(), 22050u);
}

}  // namespace
