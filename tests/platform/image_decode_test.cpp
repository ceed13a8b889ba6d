// Every reader against cut and damaged copies of a valid file, format detection, and BMP writing.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <random>

#include "image_fixtures.h"
#include "platform/image/decode.h"

namespace {

using fixtures::ArgbPixels;
using fixtures::Bytes;
using plat::image::Decode;
using plat::image::DecodedImage;
using plat::image::DecodeToArgb;
using plat::image::LevelBytes;
using plat::image::TexFormat;

struct Sample {
  const char* name;
  std::vector<uint8_t> file;
  int w, h;
  bool strict;  // every shorter copy must fail (false where a cut can still leave a valid file)
};

// Gives neighbouring pixels different opaque colours: (2, 1) is 0xFF50323C. From x = 7 or y = 6 a
// product passes 255 and spills into the next channel. That does not matter for the JPEG sample,
// whose pixels are not compared, and the BMP writing tests stay below those positions.
uint32_t Pattern(int x, int y) { return 0xFF000000u | (x * 40u) << 16 | (y * 50u) << 8 | ((x + y) * 20u); }

// An 18-byte header without id or colour map, then 24-bit pixels; 0x20 says the top row comes
// first. Type 2 is raw and 10 is run-length coded.
std::vector<uint8_t> Tga(uint8_t type, std::initializer_list<uint8_t> data, uint16_t w, uint16_t h) {
  Bytes f;
  f.u8(0).u8(0).u8(type).zeros(5).u16(0).u16(0).u16(w).u16(h).u8(24).u8(0x20).bytes(data);
  return f.v;
}

std::vector<uint8_t> Dds(uint32_t w, uint32_t h, uint32_t mips, uint32_t pfFlags, uint32_t fourCc,
                         size_t bytes) {
  Bytes f;
  f.str("DDS ").u32(124).u32(0x21007).u32(h).u32(w).u32(0).u32(0).u32(mips).zeros(44);
  f.u32(32).u32(pfFlags).u32(fourCc).u32(fourCc ? 0 : 32).u32(0xFF0000).u32(0xFF00).u32(0xFF).u32(0xFF000000);
  f.u32(0x1000).zeros(16);
  for (size_t i = 0; i < bytes; ++i) f.u8(static_cast<uint8_t>(i * 7 + 3));
  return f.v;
}

// A strict sample must not carry spare bytes at its end, or a copy cut there would still decode
// and fail the cut test.
std::vector<Sample> Samples() {
  std::vector<Sample> s;
  fixtures::PngParams rgba{5, 4, 6, 8, {}, {}, {}, false};
  for (int i = 0; i < 5 * 4 * 4; ++i) rgba.rows.push_back(static_cast<uint8_t>(i * 3));
  s.push_back({"PNG RGBA", fixtures::EncodePng(rgba), 5, 4, true});
  // Each row is one byte of four 2-bit indices: 0x1B is 0, 1, 2, 3 and 0xE4 is 3, 2, 1, 0.
  s.push_back({"PNG palette interlaced",
               fixtures::EncodePng(
                   {4, 3, 3, 2, {0x1B, 0xE4, 0x55}, {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12}, {9}, true}),
               4, 3, true});
  s.push_back({"JPEG", fixtures::EncodeJpeg(fixtures::MakeImage(16, 16, Pattern), 80, false), 16, 16, true});

  Bytes bmp;
  bmp.str("BM").u32(54 + 32).u32(0).u32(54).u32(40).u32(4).u32(2).u16(1).u16(32).u32(0).u32(32).zeros(16);
  for (int i = 0; i < 32; ++i) bmp.u8(i * 8);
  s.push_back({"BMP 32-bit", bmp.v, 4, 2, true});

  Bytes rle;
  // The pixels start at 62, after two palette entries. File size and image size are left 0, so the
  // reader must do without them.
  rle.str("BM").u32(0).u32(0).u32(14 + 40 + 8).u32(40).u32(5).u32(2).u16(1).u16(8).u32(1).u32(0).zeros(8);
  // Three of index 1, end of line, three literals 1, 0, 1 with a padding byte, then the end code,
  // which any cut damages or removes.
  rle.u32(2).u32(0).u32(0x00FF0000).u32(0x0000FF00).bytes({3, 1, 0, 0, 0, 3, 1, 0, 1, 0, 0, 1});
  s.push_back({"BMP RLE8", rle.v, 5, 2, true});

  Bytes dib;
  dib.u32(40).u32(4).u32(2).u16(1).u16(8).u32(0).u32(0).zeros(16);
  // The colour count above is 0, so all 256 palette entries have to be present.
  for (int i = 0; i < 256; ++i) dib.u8(i).u8(255 - i).u8(i / 2).u8(0);
  for (int i = 0; i < 8; ++i) dib.u8(i * 30);
  s.push_back({"DIB 8-bit", dib.v, 4, 2, true});

  s.push_back({"TGA 24-bit", Tga(2, {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17, 18}, 3, 2), 3,
               2, true});
  // 0x82 repeats one pixel 2 + 1 = 3 times and 0x02 brings three pixels of their own: six, as 3 x
  // 2 needs.
  s.push_back({"TGA RLE", Tga(10, {0x82, 1, 2, 3, 0x02, 4, 5, 6, 7, 8, 9, 10, 11, 12}, 3, 2), 3, 2, true});

  const std::string p6 = "P6\n# sample\n3 2\n255\n";
  std::vector<uint8_t> ppm(p6.begin(), p6.end());
  for (int i = 0; i < 18; ++i) ppm.push_back(static_cast<uint8_t>(i * 13));
  s.push_back({"PPM P6", ppm, 3, 2, true});
  // Cut after the 1 of the final 12, the text still has twelve numbers, so this sample is not
  // strict.
  const std::string p3 = "P3 2 2 255\n1 2 3 4 5 6\n7 8 9 10 11 12\n";
  s.push_back({"PPM P3", std::vector<uint8_t>(p3.begin(), p3.end()), 2, 2, false});

  // Levels of 8 x 4, 4 x 2, 2 x 1 and 1 x 1; the smaller three each take one whole 8-byte block.
  s.push_back({"DDS DXT1 with mips", Dds(8, 4, 4, 0x4, 0x31545844, 16 + 8 + 8 + 8), 8, 4, true});
  s.push_back({"DDS A8R8G8B8", Dds(3, 2, 2, 0x41, 0, 24 + 4), 3, 2, true});
  return s;
}

// A successful decode must describe its own bytes exactly.
void ExpectConsistent(const DecodedImage& img) {
  ASSERT_GE(img.w, 1);
  ASSERT_GE(img.h, 1);
  ASSERT_LE(img.w, plat::image::kMaxImageSide);
  ASSERT_LE(img.h, plat::image::kMaxImageSide);
  ASSERT_GE(img.levels, 1);
  size_t total = 0;
  for (int i = 0; i < img.levels; ++i)
    total += LevelBytes(img.format, std::max(1, img.w >> i), std::max(1, img.h >> i));
  EXPECT_EQ(img.bytes.size(), total);
}

TEST(ImageDecode, EverySampleDecodesToItsSize) {
  for (const Sample& s : Samples()) {
    SCOPED_TRACE(s.name);
    DecodedImage img;
    ASSERT_TRUE(DecodeToArgb(s.file.data(), s.file.size(), &img));
    EXPECT_EQ(img.w, s.w);
    EXPECT_EQ(img.h, s.h);
    EXPECT_EQ(img.format, TexFormat::A8R8G8B8);
    ExpectConsistent(img);
  }
}

TEST(ImageDecode, EveryCutCopyFailsOrDecodesCleanly) {
  for (const Sample& s : Samples()) {
    SCOPED_TRACE(s.name);
    for (size_t len = 0; len < s.file.size(); ++len) {
      // A copy of exactly `len` bytes, so that reading past it is caught by the sanitizers.
      std::vector<uint8_t> cut(s.file.begin(), s.file.begin() + len);
      DecodedImage img;
      // An empty vector's data() may or may not be null, so null is passed on purpose here.
      const bool ok = Decode(len ? cut.data() : nullptr, len, &img);
      if (s.strict) {
        EXPECT_FALSE(ok) << "length " << len;
      }
      if (ok) ExpectConsistent(img);
      if (DecodeToArgb(cut.data(), len, &img)) ExpectConsistent(img);
    }
  }
}

TEST(ImageDecode, DamagedBytesNeverBreakTheReaders) {
  for (const Sample& s : Samples()) {
    SCOPED_TRACE(s.name);
    for (size_t i = 0; i < s.file.size(); ++i) {
      // Inverting the whole byte, its top bit or its lowest bit can turn sizes and counts huge,
      // negative or off by one.
      for (uint8_t flip : {0xFF, 0x80, 0x01}) {
        std::vector<uint8_t> bad = s.file;
        bad[i] ^= flip;
        DecodedImage img;
        // A changed pixel byte can still leave a valid file, so success is allowed as long as the
        // result is consistent.
        if (Decode(bad.data(), bad.size(), &img)) ExpectConsistent(img);
        if (DecodeToArgb(bad.data(), bad.size(), &img)) ExpectConsistent(img);
      }
    }
  }
}

TEST(ImageDecode, RandomBytesBehindEachSignatureFailCleanly) {
  // TGA has no signature, so its two entries are plausible first bytes: no id, then colour map
  // flag and type. The empty entry leaves the whole buffer random.
  const std::vector<std::vector<uint8_t>> heads = {{0x89, 'P', 'N', 'G', 13, 10, 26, 10},
                                                   {0xFF, 0xD8, 0xFF},
                                                   {'B', 'M'},
                                                   {40, 0, 0, 0},
                                                   {124, 0, 0, 0},
                                                   {'D', 'D', 'S', ' ', 124, 0, 0, 0},
                                                   {'P', '6', ' '},
                                                   {'P', '3', '\n'},
                                                   {0, 0, 10},
                                                   {0, 1, 9},
                                                   {}};
  // The fixed seed gives the same buffers on each run, so a failure can be repeated.
  std::mt19937 rng(1234);
  for (const auto& head : heads) {
    for (int round = 0; round < 300; ++round) {
      std::vector<uint8_t> buf = head;
      const size_t extra = rng() % 400;
      for (size_t i = 0; i < extra; ++i) buf.push_back(static_cast<uint8_t>(rng()));
      DecodedImage img;
      if (DecodeToArgb(buf.data(), buf.size(), &img)) ExpectConsistent(img);
    }
  }
}

TEST(ImageDecode, FailureLeavesTheOutputAlone) {
  DecodedImage img;
  // Marks the output, so that a reader which filled img before failing would be noticed.
  img.w = 7;
  img.bytes = {1, 2, 3};
  const std::vector<uint8_t> junk = {'B', 'M', 0, 0};
  EXPECT_FALSE(Decode(junk.data(), junk.size(), &img));
  EXPECT_FALSE(DecodeToArgb(junk.data(), junk.size(), &img));
  EXPECT_FALSE(Decode(nullptr, 0, &img));
  EXPECT_EQ(img.w, 7);
  EXPECT_EQ(img.bytes, (std::vector<uint8_t>{1, 2, 3}));
}

TEST(ImageDecode, IsDdsLooksAtTheFourByteMagic) {
  const uint8_t dds[] = {'D', 'D', 'S', ' ', 0};
  EXPECT_TRUE(plat::image::IsDds(dds, 4));
  // The length decides, even though the fourth byte is there in memory.
  EXPECT_FALSE(plat::image::IsDds(dds, 3));
  EXPECT_FALSE(plat::image::IsDds(nullptr, 0));
  const uint8_t png[] = {0x89, 'P', 'N', 'G'};
  EXPECT_FALSE(plat::image::IsDds(png, 4));
}

TEST(ImageDecode, LevelBytesRoundsCompressedLevelsToBlocks) {
  EXPECT_EQ(LevelBytes(TexFormat::A8R8G8B8, 3, 2), 24u);
  EXPECT_EQ(LevelBytes(TexFormat::R5G6B5, 3, 2), 12u);
  EXPECT_EQ(LevelBytes(TexFormat::DXT1, 1, 1), 8u);
  EXPECT_EQ(LevelBytes(TexFormat::DXT1, 5, 4), 16u);
  EXPECT_EQ(LevelBytes(TexFormat::DXT5, 5, 5), 64u);
}

class ImageWriteBmp : public testing::Test {
 protected:
  void SetUp() override {
    // mkdtemp writes the chosen name over the X's, so this must be a writable array and not a
    // literal.
    char tmpl[] = "/tmp/mv_image_test_XXXXXX";
    ASSERT_NE(mkdtemp(tmpl), nullptr);
    dir_ = tmpl;
  }
  void TearDown() override { std::filesystem::remove_all(dir_); }
  static std::vector<uint8_t> Read(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  }
  std::string dir_;
};

TEST_F(ImageWriteBmp, OpaquePictureRoundTripsAs24Bit) {
  const plat::Image img = fixtures::MakeImage(3, 2, Pattern);  // 9-byte rows need padding
  const std::string path = dir_ + "/shot.bmp";
  ASSERT_TRUE(plat::image::WriteBmp(path, img));
  const std::vector<uint8_t> file = Read(path);
  // Rows of 9 bytes padded to 12, after 14 + 40 bytes of headers.
  ASSERT_EQ(file.size(), 54u + 12 * 2);
  EXPECT_EQ(file[28], 24);
  DecodedImage back;
  ASSERT_TRUE(Decode(file.data(), file.size(), &back));
  EXPECT_EQ(ArgbPixels(back), img.argb);
}

TEST_F(ImageWriteBmp, TranslucentPictureKeepsItsAlphaIn32Bit) {
  plat::Image img = fixtures::MakeImage(2, 3, Pattern);
  // Pattern is opaque throughout, so these two pixels are what call for 32 bits.
  img.argb[1] = 0x40102030;
  img.argb[4] = 0x00000000;
  const std::string path = dir_ + "/alpha.bmp";
  ASSERT_TRUE(plat::image::WriteBmp(path, img));
  const std::vector<uint8_t> file = Read(path);
  EXPECT_EQ(file[28], 32);
  DecodedImage back;
  ASSERT_TRUE(Decode(file.data(), file.size(), &back));
  // The BMP tests want a plain 32-bit file with a 40-byte header read as opaque, so the header
  // written here has to state the alpha.
  EXPECT_EQ(ArgbPixels(back), img.argb);
  // Rewriting replaces the file whole.
  ASSERT_TRUE(plat::image::WriteBmp(path, fixtures::MakeImage(1, 1, Pattern)));
  // One 3-byte row padded to 4. The file before was longer, so leftover bytes would show.
  EXPECT_EQ(Read(path).size(), 54u + 4);
}

TEST_F(ImageWriteBmp, RefusesBadPicturesAndPaths) {
  plat::Image wrong = fixtures::MakeImage(2, 2, Pattern);
  wrong.argb.pop_back();
  EXPECT_FALSE(plat::image::WriteBmp(dir_ + "/a.bmp", wrong));
  EXPECT_FALSE(plat::image::WriteBmp(dir_ + "/b.bmp", plat::Image{}));
  EXPECT_FALSE(plat::image::WriteBmp(dir_ + "/missing/c.bmp", fixtures::MakeImage(1, 1, Pattern)));
  // A refused write must leave no file behind, not even an empty or partial one.
  EXPECT_TRUE(std::filesystem::is_empty(dir_));
}

}  // namespace
