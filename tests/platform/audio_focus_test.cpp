// Focus muting: buffers without global focus go silent but keep playing.
#include <gtest/gtest.h>

#include "audio_helpers.h"

namespace {

using namespace plat::audio;

// Frame i holds i + 1, so a rendered sample tells which frame was played, and no frame is 0, which
// would look like silence. n must stay at or below 32767 to fit int16_t.
std::vector<int16_t> Ramp(int n) {
  std::vector<int16_t> r(static_cast<size_t>(n));
  for (int i = 0; i < n; ++i) r[size_t(i)] = int16_t(i + 1);
  return r;
}

TEST(AudioFocus, MutedBuffersKeepTheirCursorRunning) {
  Mixer mixer;
  auto music = mvtest::MakeBuffer(mixer, {1, 44100}, Ramp(4000), kCtrlVolume);
  music->Play(true);
  mvtest::Render(mixer, 100);
  mixer.SetFocusMuted(true);
  EXPECT_TRUE(mixer.FocusMuted());
  for (int16_t s : mvtest::Render(mixer, 1000)) {
    ASSERT_EQ(s, 0);
  }
  EXPECT_EQ(music->GetStatus(), kStatusPlaying | kStatusLooping);
  EXPECT_EQ(mvtest::PlayCursor(*music), 2200u);  // moved on while silent
  mixer.SetFocusMuted(false);
  // 100 audible and 1000 muted frames have passed, 2200 bytes of mono 16-bit, so the next one is
  // frame 1100 with the value 1101.
  EXPECT_EQ(mvtest::Render(mixer, 1)[0], 1101);
}

TEST(AudioFocus, GlobalFocusBuffersStayAudible) {
  Mixer mixer;
  auto local = mvtest::MakeBuffer(mixer, {1, 44100}, std::vector<int16_t>(100, 1000), kCtrlVolume);
  auto global = mvtest::MakeBuffer(mixer, {1, 44100}, std::vector<int16_t>(100, 20), kGlobalFocus);
  local->Play(true);
  global->Play(true);
  EXPECT_EQ(mvtest::Render(mixer, 1)[0], 1020);
  mixer.SetFocusMuted(true);
  // Of the earlier 1000 + 20 only the kGlobalFocus buffer's 20 is left.
  EXPECT_EQ(mvtest::Render(mixer, 1)[0], 20);
}

TEST(AudioFocus, AOneShotEndsWhileMuted) {
  Mixer mixer;
  // At 22050 Hz each frame lasts two output frames, so these 100 end after 200: the 150 and 50
  // rendered below.
  auto effect = mvtest::MakeBuffer(mixer, {1, 22050}, Ramp(100), kCtrlVolume);
  mixer.SetFocusMuted(true);
  effect->Play(false);
  mvtest::Render(mixer, 150);
  EXPECT_EQ(effect->GetStatus(), kStatusPlaying);
  EXPECT_EQ(mvtest::PlayCursor(*effect), 150u);  // 75 of its frames
  mvtest::Render(mixer, 50);
  EXPECT_EQ(effect->GetStatus(), 0u);
  EXPECT_EQ(mvtest::PlayCursor(*effect), 0u);
  mixer.SetFocusMuted(false);
  // The sound ended under the mute, so lifting it must not bring it back.
  EXPECT_EQ(mvtest::Render(mixer, 1)[0], 0);
}

}  // namespace
