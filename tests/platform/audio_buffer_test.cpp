// One buffer's contract: creation limits, Lock/Unlock regions, and the Play/Stop/position rules.
#include <gtest/gtest.h>

#include <cstring>

#include "audio_helpers.h"

namespace {

using namespace plat::audio;

TEST(AudioBuffer, CreationRefusesFormatsAndSizesItCannotPlay) {
  struct CreateCase {
    PcmFormat format;
    uint32_t bytes;
    bool made;
  };
  const CreateCase cases[] = {{{1, 22050, 16}, 2, true},
                              {{2, 44100, 16}, 264600, true},
                              {{2, 44100, 16}, 3, false},
                              {{1, 44100, 16}, 1, false},
                              {{1, 44100, 16}, 0, false},
                              {{0, 44100, 16}, 64, false},
                              {{3, 44100, 16}, 64, false},
                              {{1, 44100, 8}, 64, false},
                              {{1, 99, 16}, 64, false},
                              {{1, 200001, 16}, 64, false},
                              {{1, 100, 16}, 64, true},
                              {{2, 44100, 16}, 7, true},
                              {{1, 44100, 16}, kMaxBufferBytes + 1, false}};
  Mixer mixer;
  for (const auto& c : cases) {
    auto b = mixer.CreateBuffer(c.format, c.bytes, kCtrlVolume);
    EXPECT_EQ(b != nullptr, c.made) << c.format.channels << "ch " << c.format.sampleRate << " Hz "
                                    << c.format.bits << " bits, " << c.bytes << " bytes";
    if (b) {
      EXPECT_EQ(b->Size(), c.bytes);
      EXPECT_EQ(b->GetStatus(), 0u);
      EXPECT_EQ(mvtest::PlayCursor(*b), 0u);
    }
  }
}

TEST(AudioBuffer, LockWrapsIntoTwoRegionsAndShowsTheCurrentBytes) {
  Mixer mixer;
  auto b = mixer.CreateBuffer({1, 44100}, 100, kCtrlVolume);
  std::vector<int16_t> ramp(50);
  for (int i = 0; i < 50; ++i) ramp[size_t(i)] = int16_t(i);
  ASSERT_TRUE(mvtest::WriteSamples(*b, 0, ramp));

  void *p1, *p2;
  uint32_t n1, n2;
  ASSERT_TRUE(b->Lock(90, 30, &p1, &n1, &p2, &n2));
  EXPECT_EQ(n1, 10u);
  EXPECT_EQ(n2, 20u);
  int16_t first, wrapped;
  std::memcpy(&first, p1, 2);
  std::memcpy(&wrapped, p2, 2);
  EXPECT_EQ(first, 45);
  EXPECT_EQ(wrapped, 0);
  // One lock at a time.
  void* q;
  uint32_t m;
  EXPECT_FALSE(b->Lock(0, 2, &q, &m));
  // Foreign pointers or oversized counts are refused and the lock stays.
  int16_t other = 0;
  EXPECT_FALSE(b->Unlock(&other, 2, p2, n2));
  EXPECT_FALSE(b->Unlock(p1, n1 + 2, p2, n2));
  EXPECT_FALSE(b->Unlock(p1, n1, p2, n2 + 2));
  const int16_t marks[2] = {-7, -9};
  std::memcpy(p1, &marks[0], 2);
  std::memcpy(p2, &marks[1], 2);
  EXPECT_TRUE(b->Unlock(p1, 2, p2, 2));
  EXPECT_FALSE(b->Unlock(p1, 2, p2, 2));  // no longer locked

  b->Play(false);
  const auto out = mvtest::Render(mixer, 50);
  EXPECT_EQ(out[0], -9);
  EXPECT_EQ(out[2], 1);
  EXPECT_EQ(out[45 * 2], -7);
  EXPECT_EQ(out[46 * 2], 46);
}

TEST(AudioBuffer, LockRefusesRegionsOutsideTheBuffer) {
  Mixer mixer;
  auto b = mixer.CreateBuffer({2, 44100}, 400, kStatic);
  void *p1, *p2;
  uint32_t n1, n2;
  EXPECT_FALSE(b->Lock(400, 4, &p1, &n1, &p2, &n2));
  EXPECT_FALSE(b->Lock(0, 0, &p1, &n1, &p2, &n2));
  EXPECT_FALSE(b->Lock(0, 401, &p1, &n1, &p2, &n2));
  EXPECT_FALSE(b->Lock(0, 4, nullptr, &n1));
  // Whole buffer, as an effect is written; without a second region a wrap is cut at the end.
  ASSERT_TRUE(b->Lock(0, 400, &p1, &n1, &p2, &n2));
  EXPECT_EQ(n1, 400u);
  EXPECT_EQ(p2, nullptr);
  EXPECT_EQ(n2, 0u);
  ASSERT_TRUE(b->Unlock(p1, n1, p2, n2));
  ASSERT_TRUE(b->Lock(300, 200, &p1, &n1));
  EXPECT_EQ(n1, 100u);
  EXPECT_TRUE(b->Unlock(p1, n1));
}

class AudioPlaying : public ::testing::Test {
 protected:
  void SetUp() override {
    std::vector<int16_t> ramp(1000);
    for (int i = 0; i < 1000; ++i) ramp[size_t(i)] = int16_t(i + 1);
    b = mvtest::MakeBuffer(mixer, {1, 44100}, ramp);  // 2000 bytes; sample n holds n + 1
  }
  Mixer mixer;
  std::unique_ptr<SoundBuffer> b;
};

TEST_F(AudioPlaying, StopKeepsThePositionAndPlayResumesThere) {
  b->Play(false);
  EXPECT_EQ(b->GetStatus(), kStatusPlaying);
  mvtest::Render(mixer, 300);
  b->Stop();
  EXPECT_EQ(b->GetStatus(), 0u);
  EXPECT_EQ(mvtest::PlayCursor(*b), 600u);
  EXPECT_EQ(mvtest::Render(mixer, 10)[0], 0);  // stopped: silent, and not moving
  EXPECT_EQ(mvtest::PlayCursor(*b), 600u);
  b->Play(false);
  EXPECT_EQ(mvtest::Render(mixer, 1)[0], 301);
}

TEST_F(AudioPlaying, PlayOnAPlayingBufferOnlyChangesTheLoopFlag) {
  b->Play(false);
  mvtest::Render(mixer, 400);
  b->Play(true);
  EXPECT_EQ(b->GetStatus(), kStatusPlaying | kStatusLooping);
  EXPECT_EQ(mvtest::PlayCursor(*b), 800u);  // not restarted
  auto out = mvtest::Render(mixer, 700);    // runs past the end and round
  EXPECT_EQ(out[0], 401);
  EXPECT_EQ(out[599 * 2], 1000);
  EXPECT_EQ(out[600 * 2], 1);
  EXPECT_EQ(mvtest::PlayCursor(*b), 200u);
  b->Play(false);  // the loop flag cleared: this lap is the last
  out = mvtest::Render(mixer, 1000);
  EXPECT_EQ(out[899 * 2], 1000);
  EXPECT_EQ(out[900 * 2], 0);
  EXPECT_EQ(b->GetStatus(), 0u);
}

TEST_F(AudioPlaying, RestartIsSetPositionZeroThenPlay) {
  // What an effect played twice does: the running voice jumps back, no second voice is started.
  b->Play(false);
  mvtest::Render(mixer, 500);
  ASSERT_TRUE(b->SetCurrentPosition(0));
  b->Play(false);
  const auto out = mvtest::Render(mixer, 1001);
  EXPECT_EQ(out[0], 1);
  EXPECT_EQ(out[999 * 2], 1000);
  EXPECT_EQ(out[1000 * 2], 0);  // one voice only: nothing left of the first start
  // Played to its end it is stopped at 0, so a plain Play starts it from the beginning.
  EXPECT_EQ(b->GetStatus(), 0u);
  b->Play(false);
  EXPECT_EQ(mvtest::Render(mixer, 1)[0], 1);
}

TEST_F(AudioPlaying, SetCurrentPositionAlignsAndRefusesThePastTheEnd) {
  EXPECT_TRUE(b->SetCurrentPosition(1999));  // rounded down to a frame
  EXPECT_EQ(mvtest::PlayCursor(*b), 1998u);
  EXPECT_FALSE(b->SetCurrentPosition(2000));
  EXPECT_FALSE(b->SetCurrentPosition(UINT32_MAX));
  EXPECT_EQ(mvtest::PlayCursor(*b), 1998u);
  EXPECT_EQ(b->GetStatus(), 0u);  // moving the cursor does not start it
  ASSERT_TRUE(b->SetCurrentPosition(20));
  b->Play(false);
  EXPECT_EQ(mvtest::Render(mixer, 1)[0], 11);
  uint32_t play = 1, write = 1;
  ASSERT_TRUE(b->GetCurrentPosition(&play, &write));
  EXPECT_EQ(play, 22u);
  EXPECT_EQ(write, play);
  EXPECT_TRUE(b->GetCurrentPosition(nullptr, nullptr));
}

TEST_F(AudioPlaying, ABufferLeavesTheMixWhenDestroyedInWhicheverOrder) {
  b->Play(true);
  b.reset();
  EXPECT_EQ(mvtest::Render(mixer, 10)[0], 0);

  // Buffers may outlive their mixer (they keep its state); they simply are no longer heard.
  auto m = std::make_unique<Mixer>();
  auto orphan = mvtest::MakeBuffer(*m, {1, 44100}, {1, 2, 3});
  m.reset();
  orphan->Play(true);
  EXPECT_EQ(orphan->GetStatus(), kStatusPlaying | kStatusLooping);
  orphan.reset();
}

}  // namespace
