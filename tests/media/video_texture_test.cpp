// A picture's video: the frame due by the engine's clock lands upright in the texture's top-left,
// clipped to its surface; the video loops at its end and at its loop time; stops once; two play
// apart; files that cannot play give one error box and leave the picture as it was.
#include <gtest/gtest.h>

#include <thread>

#include "engine/process_flags.h"
#include "engine/video_renderer.h"
#include "fake_qor.h"
#include "media/texture_info.h"
#include "media/video_texture.h"
#include "platform/platform_config.h"
#include "platform/video/video_stream.h"
#include "support/recorded_boxes.h"
#include "support/video_sample.h"

namespace {

constexpr uint32_t kPicture = 0xFFFFFFFFu;  // what the fake's textures hold before a frame

// Gives each test a temporary folder with the sample video, a fake engine whose clock is set by
// hand and a recorder for error boxes. No test waits for real time to pass.
class VideoTextureTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(mvtest::StartPlatformWithBoxes(&boxes));
    const std::string bytes = mvtest::SampleVideoBytes();
    ASSERT_FALSE(bytes.empty()) << "the sample video is generated with the game data";
    WriteFile("video/pattern.avi", bytes);
    // The trailing slash matters if the folder is joined to a file name by plain appending.
    qor.programFolder = folder + "/";
  }
  void TearDown() override {
    // A test's local videos are destroyed before this runs, so it also proves that destroying a
    // video that was never stopped ends its decoder thread.
    EXPECT_EQ(plat::video::LiveDecoderThreads(), 0);
    plat::Shutdown();
    std::filesystem::remove_all(folder);
  }
  void WriteFile(const std::string& rel, const std::string& bytes) {
    // Opening a file for writing does not create its folders, so they are made first.
    std::filesystem::create_directories(std::filesystem::path(folder + "/" + rel).parent_path());
    std::ofstream(folder + "/" + rel, std::ios::binary) << bytes;
  }
  // A picture of imageW x imageH on a surface of surfaceW x surfaceH.
  std::unique_ptr<CTextureInfo> Picture(int imageW, int imageH, int surfaceW, int surfaceH) {
    // The counter gives every picture its own name, so two pictures in one test do not share a
    // texture.
    const std::string name = "pic" + std::to_string(++pictures) + ".png";
    qor.AddPicture(name, imageW, imageH, surfaceW, surfaceH);
    return std::make_unique<CTextureInfo>(qor.Texture_Load(name.c_str(), 0, false));
  }
  const uint32_t* Texels(const CTextureInfo& p) { return qor.Texels(p.texture)->data(); }
  // Rows are stepped by the surface width, which can be larger than the image width.
  int Number(const CTextureInfo& p) { return mvtest::SampleFrameNumber(Texels(p), qor.Texture_GetWidth(p.texture, false)); }
  // Advances the engine's clock to `seconds` and updates the video.
  void At(CVideoTexture& v, double seconds) {
    // The clock belongs to the engine and is shared by all videos, but only the one passed in is
    // updated. Tests with two videos therefore call this once for each.
    qor.time = static_cast<float>(seconds);
    v.Update();
  }

  mvtest::RecordedBoxes boxes;
  mvtest::FakeQor qor;
  // The process id keeps test processes that run side by side out of each other's folder.
  std::string folder = std::filesystem::temp_directory_path().string() + "/mv_video_" + std::to_string(::getpid());
  int pictures = 0;
};

TEST_F(VideoTextureTest, FillsTheTopLeftUprightOpaqueAndLeavesTheRest) {
  auto pic = Picture(320, 240, 512, 256);
  CVideoTexture v;
  v.Open(pic.get(), mvtest::kSampleVideoName, 0);
  ASSERT_NE(v.Renderer(), nullptr);
  EXPECT_TRUE(v.Playing());
  EXPECT_EQ(v.Renderer()->width, 320);
  EXPECT_EQ(v.Renderer()->height, 240);
  At(v, 0);
  const uint32_t* t = Texels(*pic);
  EXPECT_TRUE(mvtest::SampleUpright(t, 512));
  EXPECT_EQ(Number(*pic), 0);
  int opaque = 0, untouched = 0;
  for (int y = 0; y < 256; ++y)
    for (int x = 0; x < 512; ++x) {
      const uint32_t texel = t[y * 512 + x];
      // The untouched texels are opaque white themselves, so alpha alone would not show that a
      // frame was written; the texel must also differ from white.
      if (x < 320 && y < 240) opaque += (texel >> 24) == 0xFF && texel != kPicture;
      else untouched += texel == kPicture;
    }
  EXPECT_EQ(opaque, 320 * 240);
  EXPECT_EQ(untouched, 512 * 256 - 320 * 240);
  At(v, 0.5);
  // The sample runs at 25 frames a second: 0.5 s gives 12.5, and the frame already begun, 12, is
  // shown.
  EXPECT_EQ(Number(*pic), 12);
  At(v, 1.0);
  EXPECT_EQ(Number(*pic), 25);
  EXPECT_TRUE(mvtest::SampleUpright(t, 512));
  // The decoder works on its own thread, but texture locks must come from the thread that calls
  // Update.
  for (std::thread::id id : qor.lockers) EXPECT_EQ(id, std::this_thread::get_id()) << "only the UI thread locks";
  EXPECT_TRUE(boxes.boxes.empty());
}

TEST_F(VideoTextureTest, ALargerVideoIsClippedToTheSurface) {
  auto pic = Picture(200, 100, 256, 128);
  CVideoTexture v;
  v.Open(pic.get(), mvtest::kSampleVideoName, 0);
  // 37 is 00100101 in binary, and its set digits counted from the left are the white cells. The
  // samples at x = 100 and 220 hit cells 2 and 5, and x = 20 hits the dark cell 0.
  At(v, 37 / 25.0);  // frame 37: cells 2, 5 and 7 white; cell 7 lies outside
  const uint32_t* t = Texels(*pic);
  EXPECT_LT(mvtest::Luma(t[20 * 256 + 20]), 64);
  EXPECT_GT(mvtest::Luma(t[20 * 256 + 100]), 192);
  EXPECT_GT(mvtest::Luma(t[20 * 256 + 220]), 192);
  EXPECT_FALSE(mvtest::Reddish(t[127 * 256 + 20])) << "the red band lies below the surface";
  // Copying the full 320 x 240 frame would run past this buffer, so both the columns and the rows
  // have to be cut.
  EXPECT_EQ(qor.Texels(pic->texture)->size(), 256u * 128u);
}

TEST_F(VideoTextureTest, LoopsAtTheEndAndAtItsLoopTime) {
  auto whole = Picture(320, 240, 320, 240), cut = Picture(320, 240, 320, 240);
  CVideoTexture a, b;
  a.Open(whole.get(), mvtest::kSampleVideoName, 0);
  // The last argument is the loop time in seconds; 0 plays the video to its end before it starts
  // again.
  b.Open(cut.get(), mvtest::kSampleVideoName, 1);
  // One step is 0.04 s, a single frame, so the loop ends at exactly 1.0 s.
  for (int step = 0; step <= 25; ++step) {
    At(a, step * 0.04);
    At(b, step * 0.04);
  }
  EXPECT_EQ(Number(*whole), 25);
  EXPECT_EQ(Number(*cut), 25) << "at its loop time, not yet beyond it";
  At(a, 1.04);
  At(b, 1.04);
  EXPECT_EQ(Number(*whole), 26);
  EXPECT_EQ(Number(*cut), 0) << "beyond its loop time: from the start";
  // The restart counts from the update that noticed it, at 1.04 s, so 0.4 s later frame 10 is due.
  At(b, 1.04 + 0.4);
  EXPECT_EQ(Number(*cut), 10);
  // 2.96 s is frame 74, the last of 75; at 3.0 s the video begins again, and 0.2 s after that it
  // shows frame 5.
  At(a, 2.96);
  EXPECT_EQ(Number(*whole), 74);
  At(a, 3.0);
  EXPECT_EQ(Number(*whole), 0) << "its end: from the start";
  At(a, 3.2);
  EXPECT_EQ(Number(*whole), 5);
}

TEST_F(VideoTextureTest, TwoVideosPlayApartAndAStopIsOnceOnly) {
  auto p1 = Picture(320, 240, 320, 240), p2 = Picture(320, 240, 320, 240);
  CVideoTexture a, b;
  a.Open(p1.get(), mvtest::kSampleVideoName, 0);
  qor.time = 0.4f;
  b.Open(p2.get(), mvtest::kSampleVideoName, 0);  // starts later: its own clock
  At(a, 0.8);
  At(b, 0.8);
  EXPECT_EQ(Number(*p1), 20);
  // Opened at 0.4 s, so 0.4 s of its own time has passed and frame 10 is due, while the first
  // video is at frame 20.
  EXPECT_EQ(Number(*p2), 10);
  EXPECT_EQ(plat::video::LiveDecoderThreads(), 2);
  a.Stop();
  EXPECT_EQ(plat::video::LiveDecoderThreads(), 1);
  // The renderer outlives the stop, flagged as stopped and with its texture set to 0, so the
  // pointer can still be read and passed on.
  EXPECT_TRUE(a.Renderer()->stopped);
  EXPECT_EQ(a.Renderer()->texture, 0u);
  a.Stop();
  // A repeated stop must be harmless both through the method and through the free function; the
  // other video's thread has to stay alive.
  StopVideoTexture(a.Renderer());  // nothing the second time
  At(a, 1.6);
  At(b, 1.6);
  EXPECT_EQ(Number(*p1), 20) << "a stopped video keeps its last frame";
  EXPECT_EQ(Number(*p2), 30) << "the other plays on";
  b.Stop();
}

TEST_F(VideoTextureTest, NoFramesOnceTheProgramIsClosing) {
  auto pic = Picture(320, 240, 320, 240);
  CVideoTexture v;
  v.Open(pic.get(), mvtest::kSampleVideoName, 0);
  // This flag is global, so it is put back before the test ends; left set, it would keep later
  // tests from getting frames.
  ShuttingDown = true;
  At(v, 0.5);
  ShuttingDown = false;
  EXPECT_EQ(Texels(*pic)[0], kPicture);
}

// One file that cannot play, with the message expected for it. The name also becomes the test's
// name, so it may hold only letters, digits and underscores.
struct Unplayable {
  const char* name;
  std::string content;  // empty: no file
  std::string text;
};
// Found by the test framework when it prints a parameter; it shows the short name instead of the
// struct's contents.
void PrintTo(const Unplayable& u, std::ostream* os) { *os << u.name; }

class VideoTextureUnplayable : public VideoTextureTest, public ::testing::WithParamInterface<Unplayable> {};

TEST_P(VideoTextureUnplayable, OneBoxAndThePictureStays) {
  const Unplayable& u = GetParam();
  std::string content = u.content;
  // Two contents are markers, swapped here for real bytes: the first 200 bytes of the sample, or a
  // sound file without a picture stream.
  if (content == "sample/200") content = mvtest::SampleVideoBytes().substr(0, 200);
  if (content == "sound") content = mvtest::ShippedTreeFile("sound/ambient1.ogg");
  if (!content.empty()) WriteFile("video/bad.avi", content);
  auto pic = Picture(320, 240, 320, 240);
  CVideoTexture v;
  // The name uses a backslash although the file was written under a forward slash, so the path has
  // to be converted on the way.
  v.Open(pic.get(), "video\\bad.avi", 0);
  // Playing stays true even though no renderer was made. Callers must check Renderer for null
  // rather than rely on Playing.
  EXPECT_TRUE(v.Playing());
  EXPECT_EQ(v.Renderer(), nullptr);
  // An update without a renderer must change nothing and must not raise a second box.
  At(v, 1.0);
  EXPECT_EQ(Texels(*pic)[0], kPicture);
  ASSERT_EQ(boxes.boxes.size(), 1u);
  EXPECT_EQ(boxes.boxes[0], std::string(kVideoErrorCaption) + "|" + u.text);
}

INSTANTIATE_TEST_SUITE_P(
    Files, VideoTextureUnplayable,
    ::testing::Values(Unplayable{"missing", "", "Could not create source filter to graph!  hr=0xfffffffe"},
                      Unplayable{"cut_in_its_header", "sample/200", "Could not create source filter to graph!  hr=0xbebbb1b7"},
                      Unplayable{"sound_only", "sound", "Could not connect pins!  hr=0xadabac08"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(VideoTextureTest, ThePicturesFileNameIsAPathOfAnyLength) {
  // A name longer than any fixed path buffer: simply missing, one box, no overrun.
  auto pic = Picture(320, 240, 320, 240);
  CVideoTexture v;
  v.Open(pic.get(), (std::string(5000, 'v') + ".avi").c_str(), 0);
  EXPECT_EQ(v.Renderer(), nullptr);
  EXPECT_EQ(boxes.boxes.size(), 1u);
}

TEST(VideoErrorBox, FormatsTheCodeInHexadecimal) {
  mvtest::RecordedBoxes boxes;
  ASSERT_TRUE(mvtest::StartPlatformWithBoxes(&boxes));
  // The code is printed as an unsigned 32-bit value: -11 becomes 0x100000000 - 0xb = 0xfffffff5.
  ShowDirectShowError("Could not run the DirectShow graph!  hr=0x%x", -11);
  plat::Shutdown();
  EXPECT_EQ(boxes.boxes, std::vector<std::string>{"DirectShow Texture3D problem|Could not run the DirectShow graph!  hr=0xfffffff5"});
}

}  // namespace
