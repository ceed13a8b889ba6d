// The generator's drawings from data/art/: which sources it accepts, SVG rendering at the picture's
// size, an artist's PNG beside the SVG taking its place, and the failures of a bad source.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include <unistd.h>

#include "tools/datagen/art_source.h"
#include "tools/datagen/encode.h"
#include "tools/datagen/output_tree.h"
#include "tools/datagen/picture.h"

namespace fs = std::filesystem;

namespace {

// One row of the path table. A row with ok false also demands a reason, so a silent refusal fails
// the test.
struct SourceCase {
  const char* source;
  bool ok;
};

TEST(ArtSource, AcceptsOnlyRelativeSvgOrPngPathsBelowArt) {
  // Each refused row breaks one rule: no art/ prefix, a .. or . segment, a wrong extension, a
  // backslash, a leading slash, a name starting with a dot, or an empty segment.
  const SourceCase cases[] = {
      {"art/town/well.svg", true}, {"art/well.png", true},    {"town/well.svg", false},
      {"art/../well.svg", false},  {"art/./well.svg", false}, {"art/well.jpg", false},
      {"art\\well.svg", false},    {"/art/well.svg", false},  {"art/.well.svg", false},
      {"art//well.svg", false},
  };
  for (const SourceCase& c : cases) {
    std::string why;
    EXPECT_EQ(datagen::CheckArtSource(c.source, &why), c.ok) << c.source;
    if (!c.ok) {
      EXPECT_FALSE(why.empty()) << c.source;
    }
  }
}

// Gives each test its own empty art/t folder under the temp directory. The process id and test
// name in the path keep tests running at the same time apart.
class ArtFolder : public ::testing::Test {
 protected:
  void SetUp() override {
    dir_ = fs::temp_directory_path() / ("mv_art_" + std::to_string(::getpid()) + "_" +
                                        ::testing::UnitTest::GetInstance()->current_test_info()->name());
    // Process ids get reused, so a folder left by an aborted run could otherwise add stray files
    // to this one.
    fs::remove_all(dir_);
    fs::create_directories(dir_ / "art" / "t");
  }
  void TearDown() override { fs::remove_all(dir_); }
  // The temporary stream closes at the end of the statement, so the bytes are on disk before
  // LoadArt opens the file. The parent folder must already exist.
  void Write(const std::string& rel, const std::string& text) { std::ofstream(dir_ / rel, std::ios::binary) << text; }
  // Four bytes per pixel, rows from the top: in a 40 wide image, (5, 8) starts at byte (8 * 40 +
  // 5) * 4 = 1300. The pointer lasts only as long as the image's buffer.
  const uint8_t* Px(const datagen::Image& img, int x, int y) { return &img.rgba[(static_cast<size_t>(y) * img.width + x) * 4]; }

  fs::path dir_;
};

// Left half opaque red, right half empty, drawn at 10 x 4 user units.
constexpr const char* kHalfRed =
    "<svg xmlns='http://www.w3.org/2000/svg' width='10' height='4' viewBox='0 0 10 4'>"
    "<rect x='0' y='0' width='5' height='4' fill='#ff0000'/></svg>";

TEST_F(ArtFolder, RendersTheSvgIntoThePicturesSize) {
  Write("art/t/a.svg", kHalfRed);
  datagen::Image img;
  std::vector<fs::path> inputs;
  std::string error;
  ASSERT_TRUE(datagen::LoadArt(dir_, "art/t/a.svg", 40, 16, &img, &inputs, &error)) << error;
  ASSERT_EQ(img.width, 40);
  ASSERT_EQ(img.height, 16);
  // Scaling 10 x 4 to 40 x 16 moves the red edge from x = 5 to x = 20. Both probes lie 15 pixels
  // from it, so edge smoothing cannot touch them.
  const uint8_t* left = Px(img, 5, 8);
  EXPECT_EQ(left[0], 255);
  EXPECT_EQ(left[1], 0);
  EXPECT_EQ(left[3], 255);
  EXPECT_EQ(Px(img, 35, 8)[3], 0);
  // The folder is an input too: a PNG added beside the SVG must make the build run again.
  EXPECT_NE(std::find(inputs.begin(), inputs.end(), dir_ / "art" / "t"), inputs.end());
  EXPECT_NE(std::find(inputs.begin(), inputs.end(), dir_ / "art" / "t" / "a.svg"), inputs.end());
}

TEST_F(ArtFolder, APngBesideTheSvgReplacesItAndIsResampled) {
  Write("art/t/a.svg", kHalfRed);
  // A single colour survives any resampling filter unchanged, so exact bytes can be compared after
  // 2 x 2 becomes 8 x 6. The red SVG stays in place to show which file won.
  datagen::Image blue(2, 2);
  for (int y = 0; y < 2; ++y)
    for (int x = 0; x < 2; ++x) blue.Set(x, y, datagen::Rgba{0, 0, 1, 1});
  std::vector<uint8_t> png;
  std::string error;
  ASSERT_TRUE(datagen::EncodePng(blue, &png, &error));
  ASSERT_TRUE(datagen::WriteWholeFile(dir_ / "art" / "t" / "a.png", png, &error));
  datagen::Image img;
  std::vector<fs::path> inputs;
  ASSERT_TRUE(datagen::LoadArt(dir_, "art/t/a.svg", 8, 6, &img, &inputs, &error)) << error;
  ASSERT_EQ(img.width, 8);
  ASSERT_EQ(img.height, 6);
  for (int y = 0; y < 6; ++y)
    for (int x = 0; x < 8; ++x) {
      const uint8_t* p = Px(img, x, y);
      ASSERT_EQ(p[0], 0);
      ASSERT_EQ(p[2], 255);
      ASSERT_EQ(p[3], 255);
    }
}

TEST_F(ArtFolder, AMissingOrBrokenSourceFailsWithItsName) {
  Write("art/t/broken.svg", "<svg xmlns='http://www.w3.org/2000/svg' width='4'");
  Write("art/t/bad.png", "not a png at all");
  datagen::Image img;
  std::vector<fs::path> inputs;
  // none.svg is never written, which covers the missing file. The error string is new in each
  // round, so an earlier message cannot satisfy the check.
  for (const char* source : {"art/t/none.svg", "art/t/broken.svg", "art/t/bad.png"}) {
    std::string error;
    EXPECT_FALSE(datagen::LoadArt(dir_, source, 4, 4, &img, &inputs, &error)) << source;
    EXPECT_FALSE(error.empty()) << source;
  }
}

TEST(ArtPicture, ASourceTakesNoShapeKeysAndNeedsItsDrawing) {
  datagen::Entry e;
  e.kind = "picture";
  e.name = "graph\\x.png";
  e.where = "pictures.txt:1";
  // With a source set, the shape key fill must be refused, and the message must name that key.
  e.attrs = {{"size", "4x4"}, {"source", "art/x.svg"}, {"fill", "#ffffff"}};
  datagen::PictureDesc desc;
  std::string error;
  EXPECT_FALSE(datagen::ParsePicture(e, &desc, &error));
  EXPECT_NE(error.find("fill"), std::string::npos) << error;

  // Unlike fill, bg may stand beside a source. Parsing succeeds without the drawing, and only
  // DrawPicture fails when it is null.
  e.attrs = {{"size", "4x4"}, {"source", "art/x.svg"}, {"bg", "#ff000000"}};
  ASSERT_TRUE(datagen::ParsePicture(e, &desc, &error)) << error;
  datagen::Image out;
  EXPECT_FALSE(datagen::DrawPicture(desc, nullptr, nullptr, &out, &error));
  // The drawing is laid over the background: a transparent drawing shows the opaque black.
  const datagen::Image clear(4, 4);
  ASSERT_TRUE(datagen::DrawPicture(desc, &clear, nullptr, &out, &error)) << error;
  // Checks the first pixel's alpha, then its red. Were bg read with alpha last, #ff000000 would
  // give clear red and fail both.
  EXPECT_EQ(out.rgba[3], 255);
  EXPECT_EQ(out.rgba[0], 0);
}

}  // namespace
