// Several voices summed into one stereo block, with clipping.
#include <gtest/gtest.h>

#include "audio_helpers.h"

namespace {

using namespace plat::audio;

TEST(AudioMix, TwoBuffersAddAndClipAtBothEnds) {
  struct MixCase {
    int16_t a, b, mixed;
  };
  // Sums past either end stick at 32767 or -32768 instead of wrapping round. The pair 32767 and
  // -32768 gives -1, which needs no clipping although both inputs are at their limits.
  const MixCase cases[] = {{1000, 2345, 3345},       {-1000, 250, -750},  {20000, 20000, 32767},
                           {-20000, -20000, -32768}, {32767, -32768, -1}, {32767, 32767, 32767}};
  for (const auto& c : cases) {
    Mixer mixer;
    auto a = mvtest::MakeBuffer(mixer, {1, 44100}, std::vector<int16_t>(100, c.a));
    auto b = mvtest::MakeBuffer(mixer, {1, 44100}, std::vector<int16_t>(100, c.b));
    a->Play(false);
    b->Play(false);
    const auto out = mvtest::Render(mixer, 100);
    for (int16_t s : out) {
      ASSERT_EQ(s, c.mixed) << c.a << " + " << c.b;
    }
  }
}

TEST(AudioMix, StereoKeepsItsChannelsMonoFeedsBoth) {
  Mixer mixer;
  auto stereo = mvtest::MakeBuffer(mixer, {2, 44100}, {100, -200, 300, -400});
  auto mono = mvtest::MakeBuffer(mixer, {1, 44100}, {10, 20, 30});
  stereo->Play(false);
  mono->Play(false);
  const auto out = mvtest::Render(mixer, 4);
  // Frame 0 is 100 + 10 and -200 + 10, frame 1 is 300 + 20 and -400 + 20. The stereo buffer has
  // only two frames, so frame 2 is the mono 30 on both sides, and frame 3 is silence.
  EXPECT_EQ(out, (std::vector<int16_t>{110, -190, 320, -380, 30, 30, 0, 0}));
}

TEST(AudioMix, NothingPlayingIsSilenceAndTheBlockSizeDoesNotMatter) {
  Mixer mixer;
  for (int16_t s : mvtest::Render(mixer, 700)) {
    ASSERT_EQ(s, 0);
  }

  // One long render equals the same span in odd pieces (the mixer chunks internally).
  std::vector<int16_t> ramp(6000);
  // The modulo keeps the values inside int16_t; the ramp drops back to 0 at i = 4000.
  for (size_t i = 0; i < ramp.size(); ++i) ramp[i] = int16_t(i * 5 % 20000);
  Mixer one, pieces;
  auto a = mvtest::MakeBuffer(one, {1, 32000}, ramp);
  auto b = mvtest::MakeBuffer(pieces, {1, 32000}, ramp);
  a->Play(true);
  b->Play(true);
  const auto whole = mvtest::Render(one, 5000);
  std::vector<int16_t> joined;
  // The pieces add up to the same 5000 frames. The rate is not 44100, so a fractional source
  // position has to carry over from one call to the next for the outputs to match.
  for (int n : {1, 511, 512, 513, 1000, 2463}) {
    const auto part = mvtest::Render(pieces, n);
    joined.insert(joined.end(), part.begin(), part.end());
  }
  EXPECT_EQ(joined, whole);
}

TEST(AudioMix, RenderToleratesNoOutput) {
  Mixer mixer;
  mixer.Render(nullptr, 100);
  int16_t one[2] = {7, 7};
  mixer.Render(one, 0);
  // Zero frames must leave the caller's memory untouched.
  EXPECT_EQ(one[0], 7);
}

}  // namespace
