// Volumes in hundredths of a decibel and pan, as heard in the mixed output.
#include <gtest/gtest.h>

#include <cmath>

#include "audio_helpers.h"
#include "platform/audio/volume.h"

namespace {

using namespace plat::audio;

// One setting and the linear factor it stands for: -2000 gives 10^-1, so 0.1.
struct VolumeCase {
  int32_t volume;
  double gain;  // 10^(v/2000)
};

// The sound manager's table reaches these: full, about half, a tenth and exact silence.
const VolumeCase kTable[] = {{0, 1.0},     {-1, 0.998849},    {-600, 0.501187},     {-1666, 0.146893},
                             {-2000, 0.1}, {-3300, 0.022387}, {-9999, 1.001152e-5}, {-10000, 0.0}};

TEST(AudioVolume, GainFollowsTheFormulaAndIsExactAtTheEnds) {
  for (const auto& c : kTable) {
    // The tolerance is relative, as the gains span five decades; the small absolute part leaves
    // room where the gain itself is 0.
    EXPECT_NEAR(GainFromHundredthsDb(c.volume), c.gain, c.gain * 1e-4 + 1e-9) << c.volume;
  }
  EXPECT_EQ(GainFromHundredthsDb(0), 1.0f);
  EXPECT_EQ(GainFromHundredthsDb(-10000), 0.0f);
  // Only the bottom value is true silence; one step above it is still a non-zero gain.
  EXPECT_GT(GainFromHundredthsDb(-9999), 0.0f);
}

TEST(AudioVolume, RenderedLevelIsTheSampleTimesTheGain) {
  for (const auto& c : kTable) {
    Mixer mixer;
    auto b = mvtest::MakeBuffer(mixer, {1, 44100}, std::vector<int16_t>(256, 30000));
    ASSERT_TRUE(b);
    ASSERT_TRUE(b->SetVolume(c.volume));
    EXPECT_EQ(b->GetVolume(), c.volume);
    b->Play(true);
    // 512 frames from a looping buffer of 256 play it twice, so the level is also checked across
    // the loop point.
    const auto out = mvtest::Render(mixer, 512);
    // The mixer must round to nearest, not truncate. At -2000 the result is 3000; at -9999 it is
    // about 0.3, which rounds to 0 although the gain is not zero.
    const long expected = std::lrint(30000 * GainFromHundredthsDb(c.volume));
    for (size_t i = 0; i < out.size(); ++i) {
      ASSERT_EQ(out[i], expected) << c.volume << " at " << i;
    }
    if (c.volume == -10000) {
      EXPECT_EQ(expected, 0);
    }
  }
}

TEST(AudioVolume, OutOfRangeOrWithoutControlIsRefusedAndKeepsTheVolume) {
  Mixer mixer;
  auto b = mixer.CreateBuffer({2, 44100}, 4096, kCtrlVolume);
  ASSERT_TRUE(b);
  // A value other than the default, so that a refused call which reset or clamped the volume would
  // show up below.
  ASSERT_TRUE(b->SetVolume(-1200));
  EXPECT_FALSE(b->SetVolume(1));  // above full would amplify
  EXPECT_FALSE(b->SetVolume(-10001));
  EXPECT_EQ(b->GetVolume(), -1200);
  EXPECT_FALSE(b->SetPan(100));  // no pan control asked for
  EXPECT_FALSE(b->SetFrequency(22050));
  auto bare = mixer.CreateBuffer({2, 44100}, 4096, kStatic);
  ASSERT_TRUE(bare);
  EXPECT_FALSE(bare->SetVolume(-100));
  EXPECT_EQ(bare->GetVolume(), 0);
}

// Pan uses the same hundredths of a decibel: 2000 turns the left side down by 20 dB, from 20000 to
// 2000, and leaves the right at full. Negative values do the same to the right side, and either
// extreme silences one side completely.
TEST(AudioVolume, PanAttenuatesOneSideOnly) {
  struct PanCase {
    int32_t pan;
    int16_t left, right;
  };
  const PanCase cases[] = {
      {0, 20000, 20000}, {10000, 0, 20000}, {-10000, 20000, 0}, {2000, 2000, 20000}, {-2000, 20000, 2000}};
  for (const auto& c : cases) {
    Mixer mixer;
    auto b = mvtest::MakeBuffer(mixer, {1, 44100}, std::vector<int16_t>(64, 20000));
    ASSERT_TRUE(b);
    ASSERT_TRUE(b->SetPan(c.pan));
    b->Play(true);
    const auto out = mvtest::Render(mixer, 8);
    EXPECT_EQ(out[0], c.left) << c.pan;
    EXPECT_EQ(out[1], c.right) << c.pan;
  }
  Mixer mixer;
  auto b = mixer.CreateBuffer({1, 44100}, 64, kCtrlPan);
  EXPECT_FALSE(b->SetPan(10001));
  EXPECT_FALSE(b->SetPan(-10001));
  EXPECT_EQ(b->GetPan(), 0);
}

}  // namespace
