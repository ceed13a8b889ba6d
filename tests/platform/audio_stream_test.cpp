// The looping streamed buffer: cursor wrap, underrun, and a writer refilling segments behind the cursor.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <thread>

#include "audio_helpers.h"

namespace {

using namespace plat::audio;

constexpr uint32_t kSegment = 88200;          // half a second of 44100 Hz stereo 16-bit
constexpr uint32_t kRing = 3 * kSegment;      // the music buffer
constexpr int kSegmentFrames = kSegment / 4;  // 22050
constexpr int kRingFrames = 3 * kSegmentFrames;

std::unique_ptr<SoundBuffer> MakeRing(Mixer& mixer) {
  return mixer.CreateBuffer({2, 44100}, kRing, kCtrlVolume | kAccuratePosition);
}

// Refills whole segments with a running tag (left +tag, right -tag), as the music thread does: after
// reading the cursor, every segment from the next one to refill up to the cursor's own, excluding it.
struct SegmentWriter {
  SoundBuffer& ring;
  int refill = 0;
  int16_t nextTag = 1;
  int underCursor = 0;  // refills whose segment held the play cursor at lock time
  int fills = 0;

  void Fill(int segment) {
    void *p1, *p2;
    uint32_t n1, n2;
    ASSERT_TRUE(ring.Lock(uint32_t(segment) * kSegment, kSegment, &p1, &n1, &p2, &n2));
    ASSERT_EQ(n1, kSegment);
    ASSERT_EQ(n2, 0u);
    if (int(mvtest::PlayCursor(ring) / kSegment) == segment && (ring.GetStatus() & kStatusPlaying)) {
      ++underCursor;
    }
    auto* s = static_cast<int16_t*>(p1);
    for (uint32_t i = 0; i < kSegment / 2; i += 2) {
      s[i] = nextTag;
      s[i + 1] = int16_t(-nextTag);
    }
    ++nextTag;
    ++fills;
    ASSERT_TRUE(ring.Unlock(p1, n1, p2, n2));
  }
  void Prime() {
    Fill(0);
    Fill(1);
    Fill(2);
    refill = 0;
  }
  void Pass() {
    const int cursorSegment = int(mvtest::PlayCursor(ring) / kSegment);
    while (refill != cursorSegment) {
      Fill(refill);
      refill = (refill + 1) % 3;
    }
  }
};

TEST(AudioStream, CursorWrapsAndKeepsLooping) {
  Mixer mixer;
  auto ring = MakeRing(mixer);
  ring->Play(true);
  int rendered = 0;
  for (int n : {1024, 30000, 17, 44100, 24084}) {  // 1.5 laps in uneven blocks
    mvtest::Render(mixer, n);
    rendered += n;
  }
  ASSERT_EQ(rendered, kRingFrames * 3 / 2);
  EXPECT_EQ(mvtest::PlayCursor(*ring), kRing / 2);
  EXPECT_EQ(ring->GetStatus(), kStatusPlaying | kStatusLooping);
  mvtest::Render(mixer, kRingFrames / 2);
  EXPECT_EQ(mvtest::PlayCursor(*ring), 0u);
}

TEST(AudioStream, AnUnderrunReplaysTheOldRing) {
  Mixer mixer;
  auto ring = MakeRing(mixer);
  SegmentWriter writer{*ring};
  writer.Prime();
  ring->Play(true);
  mvtest::Render(mixer, 1000);
  const auto lap1 = mvtest::Render(mixer, kRingFrames);  // nobody refills
  const auto lap2 = mvtest::Render(mixer, kRingFrames);
  EXPECT_EQ(lap1, lap2);
  EXPECT_EQ(lap1[0], 1);
  EXPECT_EQ(lap1[size_t(kRingFrames - 1000) * 2], 1);  // round to segment 0 again
  EXPECT_EQ(mvtest::PlayCursor(*ring), 4000u);
}

TEST(AudioStream, RefillsBehindTheCursorArriveWholeAndInOrder) {
  // Whatever the block size (below a segment), a writer that runs after each block never touches the
  // segment being played, and every segment is heard complete, in the order written.
  for (int block : {1024, 441, 2205, 4410, 22049, 17}) {
    Mixer mixer;
    auto ring = MakeRing(mixer);
    SegmentWriter writer{*ring};
    writer.Prime();
    ring->Play(true);
    std::vector<int16_t> heard;
    const int total = 10 * kSegmentFrames + 333;
    for (int done = 0; done < total; done += block) {
      const auto out = mvtest::Render(mixer, std::min(block, total - done));
      heard.insert(heard.end(), out.begin(), out.end());
      writer.Pass();
    }
    EXPECT_EQ(writer.underCursor, 0) << block;
    EXPECT_GE(writer.fills, 3 + 10) << block;
    for (int f = 0; f < total; ++f) {
      const int16_t tag = int16_t(1 + f / kSegmentFrames);
      ASSERT_EQ(heard[size_t(f) * 2], tag) << "block " << block << ", frame " << f;
      ASSERT_EQ(heard[size_t(f) * 2 + 1], -tag) << "block " << block << ", frame " << f;
    }
  }
}

TEST(AudioStream, AWriterThreadAndTheMixerShareTheRingSafely) {
  // For the thread sanitizer: refills, fades and status reads on one thread while another mixes.
  Mixer mixer;
  auto ring = MakeRing(mixer);
  SegmentWriter writer{*ring};
  writer.Prime();
  ring->Play(true);
  std::atomic<bool> done{false};
  std::thread music([&] {
    int32_t volume = -10000;
    while (!done.load()) {
      writer.Pass();
      ring->SetVolume(volume);
      volume = volume >= 0 ? -10000 : volume + 500;
      (void)ring->GetStatus();
      std::this_thread::sleep_for(std::chrono::microseconds(200));
    }
  });
  std::vector<int16_t> out(2 * 441);
  for (int i = 0; i < 400; ++i) {
    mixer.Render(out.data(), 441);
    if (i % 50 == 0) mixer.SetFocusMuted(i % 100 == 0);
    std::this_thread::sleep_for(std::chrono::microseconds(100));
  }
  done = true;
  music.join();
  EXPECT_GT(writer.fills, 3);
}

}  // namespace
