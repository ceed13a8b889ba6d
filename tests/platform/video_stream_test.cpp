// Videos decoded on their own threads: frames fall due by the caller's clock, upright BGRA with alpha
// 255; the end, a restart, damaged files and two streams at once.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/video/video_stream.h"
#include "scratch_folder.h"
#include "support/video_sample.h"

namespace {

using plat::video::Frame;
using plat::video::VideoError;
using plat::video::VideoStream;

// Gives each test the sample video twice: as bytes, to cut or damage, and as a file to open.
class VideoStreamTest : public ::testing::Test {
 protected:
  void SetUp() override {
    bytes = mvtest::SampleVideoBytes();
    // A fatal failure here keeps the test body from running, so no test works on an empty sample.
    ASSERT_FALSE(bytes.empty()) << "the sample video is generated with the game data";
    sample = folder.Write("pattern.avi", bytes);
  }
  // Runs after the test body's local streams are gone, so a count above 0 means a decoder thread
  // outlived its stream.
  void TearDown() override { EXPECT_EQ(plat::video::LiveDecoderThreads(), 0); }
  // The check does not stop the test, and a failed open comes back as null, so callers assert the
  // result before using it.
  static std::unique_ptr<VideoStream> Open(const std::string& path) {
    VideoError error = VideoError::None;
    int code = 0;
    auto s = VideoStream::Open(path, &error, &code);
    EXPECT_TRUE(s) << "error " << static_cast<int>(error) << " code " << code;
    return s;
  }
  // The number of the frame taken at `seconds`, -2 when none fell due.
  static int NumberAt(VideoStream& s, double seconds, Frame* f) {
    // Taking a frame uses it up: asking again before the next one is due gives -2, not the same
    // number.
    if (!s.TakeFrameDueAt(seconds, f)) return -2;
    return mvtest::SampleFrameNumber(f->bgra.data(), f->width);
  }

  mvtest::ScratchFolder folder;
  std::string bytes, sample;
};

TEST_F(VideoStreamTest, FramesFallDueByTheGivenTimeUprightAndOpaque) {
  auto s = Open(sample);
  ASSERT_TRUE(s);
  EXPECT_EQ(s->Width(), mvtest::kSampleVideoW);
  EXPECT_EQ(s->Height(), mvtest::kSampleVideoH);
  EXPECT_NEAR(s->FrameDuration(), 1.0 / mvtest::kSampleVideoFps, 1e-9);
  Frame f;
  // The sample runs at 25 frames a second, so frame n falls due at n / 25 s: frame 1 at 0.04,
  // frame 25 at 1.0.
  EXPECT_EQ(NumberAt(*s, 0, &f), 0);
  EXPECT_TRUE(mvtest::SampleUpright(f.bgra.data(), f.width));
  for (uint32_t texel : f.bgra) ASSERT_EQ(texel >> 24, 0xFFu);
  EXPECT_EQ(NumberAt(*s, 0.01, &f), -2) << "the next frame is not due yet";
  EXPECT_EQ(NumberAt(*s, 0.04, &f), 1);
  // Late frames are skipped: a jump gives the newest one due, whatever the thread's speed.
  EXPECT_EQ(NumberAt(*s, 1.0, &f), 25);
  EXPECT_EQ(f.pts, 1.0);
  EXPECT_TRUE(mvtest::SampleUpright(f.bgra.data(), f.width));
  // 1.5 * 25 is 37.5, so frame 37, due at 1.48, is the newest one.
  EXPECT_EQ(NumberAt(*s, 1.5, &f), 37);
}

TEST_F(VideoStreamTest, EndsAfterItsLastFrameAndRestartsFromTheFirst) {
  auto s = Open(sample);
  ASSERT_TRUE(s);
  Frame f;
  // Frame 74, the last, falls due at 74 / 25 = 2.96 s and shows for 0.04 s, which puts the end at
  // 3.0.
  EXPECT_EQ(NumberAt(*s, 2.96, &f), mvtest::kSampleVideoFrames - 1);
  EXPECT_FALSE(s->EndedAt(2.97)) << "the last frame shows for its duration";
  EXPECT_TRUE(s->EndedAt(3.0));
  EXPECT_EQ(NumberAt(*s, 4.0, &f), -2);
  s->Restart();
  // The same time that counted as ended before the restart no longer does, because the stream is
  // back at its first frame.
  EXPECT_FALSE(s->EndedAt(3.0));
  EXPECT_EQ(NumberAt(*s, 0, &f), 0);
  EXPECT_EQ(NumberAt(*s, 0.5, &f), 12);
  // A restart in the middle drops the frames decoded ahead.
  s->Restart();
  EXPECT_EQ(NumberAt(*s, 0.08, &f), 2);
  s->Stop();
  s->Stop();  // once only
  // Frame 25 would be due by now, but a stopped stream hands out nothing.
  EXPECT_FALSE(s->TakeFrameDueAt(1.0, &f));
}

TEST_F(VideoStreamTest, TwoStreamsPlayApartAndStoppingOneLeavesTheOther) {
  auto a = Open(sample), b = Open(sample);
  ASSERT_TRUE(a && b);
  EXPECT_EQ(plat::video::LiveDecoderThreads(), 2);
  Frame f;
  EXPECT_EQ(NumberAt(*a, 1.0, &f), 25);
  EXPECT_EQ(NumberAt(*b, 0.2, &f), 5);
  a->Stop();
  EXPECT_EQ(plat::video::LiveDecoderThreads(), 1);
  EXPECT_EQ(NumberAt(*b, 0.4, &f), 10);
  EXPECT_EQ(NumberAt(*b, 2.0, &f), 50);
  // Destroying a stream without calling Stop must end its thread as well, before the destructor
  // returns.
  b.reset();
  EXPECT_EQ(plat::video::LiveDecoderThreads(), 0);
}

// One unusable file: `make` derives its content from the sample's bytes, and `error` is the step
// at which opening has to fail.
struct BadFile {
  const char* name;
  std::string (*make)(const std::string& sample);
  VideoError error;
};
// GoogleTest finds this overload by argument lookup and prints the case's name instead of its raw
// bytes.
void PrintTo(const BadFile& b, std::ostream* os) { *os << b.name; }

std::string Missing(const std::string&) { return ""; }
std::string HeaderOnly(const std::string& s) { return s.substr(0, 200); }
std::string NotAVideo(const std::string&) { return std::string(4000, 'x'); }
std::string SoundOnly(const std::string&) { return mvtest::ShippedTreeFile("sound/ambient1.ogg"); }
class VideoStreamBadFile : public VideoStreamTest, public ::testing::WithParamInterface<BadFile> {};

TEST_P(VideoStreamBadFile, FailsItsStepWithoutAThread) {
  const std::string content = GetParam().make(bytes);
  // Empty content is expected from Missing alone. From another maker it means the fixture file
  // could not be loaded, and the empty path makes the next check say so.
  const std::string path = content.empty() && GetParam().make != Missing ? "" : folder / "bad.avi";
  ASSERT_FALSE(path.empty()) << "fixture file missing";
  if (!content.empty()) folder.Write("bad.avi", content);
  VideoError error = VideoError::None;
  int code = 0;
  EXPECT_EQ(VideoStream::Open(path, &error, &code), nullptr);
  EXPECT_EQ(error, GetParam().error);
  EXPECT_LT(code, 0);
  EXPECT_EQ(plat::video::LiveDecoderThreads(), 0);
}

INSTANTIATE_TEST_SUITE_P(Files, VideoStreamBadFile,
                         ::testing::Values(BadFile{"missing", Missing, VideoError::Source},
                                           BadFile{"header_only", HeaderOnly, VideoError::Source},
                                           BadFile{"not_a_video", NotAVideo, VideoError::Source},
                                           BadFile{"sound_only", SoundOnly, VideoError::NoDecoder}),
                         [](const auto& info) { return std::string(info.param.name); });

// A file cut in the middle plays what it holds and then ends; one damaged in the middle plays or
// fails there, never crashes, and stops like any other.
TEST_F(VideoStreamTest, CutAndDamagedFilesEndWithoutACrash) {
  // Half the bytes hold roughly half of the 75 frames. The bounds below stay loose because frames
  // need not be equally large.
  const std::string cut = folder.Write("cut.avi", bytes.substr(0, bytes.size() / 2));
  auto s = Open(cut);
  ASSERT_TRUE(s);
  Frame f;
  int last = -1;
  // Steps the clock by one frame duration; the 3.0 limit ends the loop even if the stream never
  // reports its end.
  for (double t = 0; t < 3.0 && !s->EndedAt(t); t += 0.04)
    if (s->TakeFrameDueAt(t, &f)) last = mvtest::SampleFrameNumber(f.bgra.data(), f.width);
  EXPECT_GT(last, 10);
  EXPECT_LT(last, mvtest::kSampleVideoFrames - 10);
  EXPECT_FALSE(s->Failed());
  s->Stop();

  std::string damaged = bytes;
  // The pattern depends on the index alone, so every run damages the same 4000 bytes in the same
  // way.
  for (size_t i = damaged.size() / 2; i < damaged.size() / 2 + 4000; ++i) damaged[i] = static_cast<char>(i * 7919);
  auto d = Open(folder.Write("damaged.avi", damaged));
  ASSERT_TRUE(d);
  // Either outcome is accepted, so the loop checks nothing itself; TearDown still verifies that
  // the thread is gone.
  for (double t = 0; t < 3.5 && !d->Failed() && !d->EndedAt(t); t += 0.04) d->TakeFrameDueAt(t, &f);
  d->Stop();
}

}  // namespace
