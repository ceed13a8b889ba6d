// The streamed music itself: what the mixer plays is the decoded track, segment after segment, with
// a track's end padded with silence to the next half second; volumes reach the buffer through the
// thread.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>

#include "platform/audio/ogg_decode.h"
#include "platform/audio/mixer.h"
#include "platform/audio/sound_buffer.h"
#include "sound_fixture.h"

namespace mvtest {
namespace {

constexpr int kStepFrames = 17640;  // 0.4 s: the cursor never passes a whole segment between passes
constexpr size_t kSegmentFrames = 22050;

std::vector<int16_t> Decode(const std::string& ogg) {
  plat::audio::OggDecoder d;
  std::vector<int16_t> pcm;
  if (!d.Open(reinterpret_cast<const uint8_t*>(ogg.data()), uint32_t(ogg.size()))) return pcm;
  std::vector<uint8_t> chunk(32768);
  for (long n; (n = d.Read(chunk.data(), int(chunk.size()))) > 0;) {
    const auto* s = reinterpret_cast<const int16_t*>(chunk.data());
    pcm.insert(pcm.end(), s, s + n / 2);
  }
  return pcm;
}

int Peak(const std::vector<int16_t>& v, size_t from = 0, size_t to = SIZE_MAX) {
  int peak = 0;
  for (size_t i = from; i < std::min(to, v.size()); ++i) peak = std::max(peak, std::abs(int(v[i])));
  return peak;
}

class MusicStreamTest : public SoundTest {
 protected:
  // Starts a mode at full music volume and runs the fade-in to its end before anything is mixed.
  void StartFull(int mode) {
    volumes = {100, 100};
    InitManager();
    manager.SetMusic(mode, 1500);
    ASSERT_TRUE(WaitPasses(2));
    Frame(1500);
    ASSERT_EQ(Status().state, kMusicPlaying);
    ASSERT_EQ(MusicVolume(), 0);
  }
  // Mixes `frames` in steps, letting the thread refill behind the cursor after each.
  std::vector<int16_t> Play(size_t frames) {
    std::vector<int16_t> out;
    while (out.size() / 2 < frames) {
      const std::vector<int16_t> step = Pump(kStepFrames);
      out.insert(out.end(), step.begin(), step.end());
      EXPECT_TRUE(WaitPasses(1));
    }
    out.resize(frames * 2);
    return out;
  }
};

TEST_F(MusicStreamTest, TheMixerPlaysTheTrackExactlyAndASingleTrackLoopsAtASegmentStart) {
  AddMusicOfMode(3);
  const std::vector<int16_t> track = Decode(engine.files["music\\mustrack1.ogg"]);
  ASSERT_GT(track.size(), 2 * kSegmentFrames);
  const size_t frames = track.size() / 2;
  // The segment in which the decoder reports its end is silent from there on (a whole segment when
  // the track ends exactly on a boundary, as this 6 s one does).
  const size_t padded = (frames / kSegmentFrames + 1) * kSegmentFrames;
  StartFull(3);
  const std::vector<int16_t> out = Play(padded + 2 * kSegmentFrames);

  std::vector<int16_t> expected = track;
  expected.resize(padded * 2, 0);  // silence to the next half second
  expected.insert(expected.end(), track.begin(), track.begin() + 4 * kSegmentFrames);
  ASSERT_EQ(out.size(), expected.size());
  size_t firstDiff = 0;
  while (firstDiff < out.size() && out[firstDiff] == expected[firstDiff]) ++firstDiff;
  EXPECT_EQ(firstDiff, out.size()) << "first difference at frame " << firstDiff / 2;
  EXPECT_GT(Peak(out), 8000);
}

TEST_F(MusicStreamTest, TheLevelPlaylistGoesOnToTheSilentTrack) {
  AddTreeFile("music\\mustrack4.ogg");  // 4 s
  AddTreeFile("music\\silence.ogg");
  StartFull(2);
  EXPECT_EQ(Status().playingTrack, "music\\mustrack4.ogg");
  const std::vector<int16_t> out = Play(5 * 44100);
  EXPECT_EQ(Status().playingTrack, "music\\silence.ogg");
  EXPECT_EQ(Status().lastTrack, 0);
  EXPECT_GT(Peak(out, 0, 3 * 88200), 8000);
  EXPECT_EQ(Peak(out, 9 * kSegmentFrames * 2), 0);  // after the track's padded end: only silence
}

TEST_F(MusicStreamTest, VolumesFromTheUiThreadReachTheBufferAtTheNextPass) {
  AddMusicOfMode(1);
  StartFull(1);
  manager.ApplyVolumes(50, 100);
  ASSERT_TRUE(WaitPasses(2));
  EXPECT_EQ(MusicVolume(), -1666);
  manager.SetMusicVolume(0, 100);
  ASSERT_TRUE(WaitPasses(2));
  EXPECT_EQ(MusicVolume(), -10000);
  EXPECT_EQ(Peak(Play(4410)), 0);
}

TEST_F(MusicStreamTest, LosingTheFocusMutesAndRegainingItRestoresTheSettingsVolume) {
  AddMusicOfMode(1);
  StartFull(1);
  EXPECT_GT(Peak(Play(22050)), 1000);
  manager.OnFocusChange(false);
  EXPECT_EQ(Peak(Play(22050)), 0);  // muted, still streaming
  manager.SetMusicVolume(10, 100);  // a slider preview the settings never kept
  ASSERT_TRUE(WaitPasses(2));
  volumes.music = 50;
  manager.OnFocusChange(true);
  manager.RestoreMusicVolume();
  ASSERT_TRUE(WaitPasses(2));
  EXPECT_EQ(MusicVolume(), -1666);
  EXPECT_GT(Peak(Play(22050)), 100);
}

TEST_F(MusicStreamTest, ATrackOfAnotherFormatIsSkippedAsSilence) {
  engine.files["music\\menu.ogg"] = TreeFile("sound\\thunder.ogg");  // 22050 Hz mono
  ASSERT_FALSE(engine.files["music\\menu.ogg"].empty());
  StartFull(1);
  EXPECT_EQ(Status().playingTrack, "");
  EXPECT_EQ(Peak(Play(44100)), 0);
}

}  // namespace
}  // namespace mvtest
