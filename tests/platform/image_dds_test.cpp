/*
 * Builds DDS textures in memory and checks both ways of reading them: Decode, which keeps a pixel
 * format it has a match for, and DecodeToArgb, which converts the levels to A8R8G8B8. MakeDds
 * writes header and data from a DdsParams, and small helpers fill that in for common layouts. The
 * tests cover stored bytes, worked block colours, mip chains, refused headers, short data and the
 * limit on a picture's sides.
 */
#include <gtest/gtest.h>

#include "image_fixtures.h"
#include "platform/image/decode.h"

namespace {

using fixtures::ArgbAt;
using fixtures::ArgbPixels;
using fixtures::Bytes;
using plat::image::Decode;
using plat::image::DecodedImage;
using plat::image::DecodeToArgb;
using plat::image::TexFormat;

constexpr uint32_t kAlphaPixels = 0x1, kAlphaOnly = 0x2, kFourCc = 0x4, kRgb = 0x40, kLuminance = 0x20000;
// The same bit as kLuminance, but this one goes into the header's flags and not into those of the
// pixel format.
constexpr uint32_t kMipCount = 0x20000;

// Puts the first letter in the low byte, so "DXT1" becomes 0x31545844 and its letters stand in
// order in the little-endian file.
uint32_t Cc(const char* s) {
  return uint32_t(s[0]) | uint32_t(s[1]) << 8 | uint32_t(s[2]) << 16 | uint32_t(s[3]) << 24;
}

struct DdsParams {
  uint32_t w = 1, h = 1, mips = 0;
  uint32_t pfFlags = kRgb, fourCc = 0, bits = 32;
  uint32_t r = 0, g = 0, b = 0, a = 0;
  uint32_t caps2 = 0;
  std::vector<uint8_t> data{};
  // Written as given without moving other fields, so a case can state a false size in a file laid
  // out as usual.
  uint32_t hdrSize = 124, pfSize = 32;
};

// The header is 4 bytes of magic and 124 more: 28 up to the mip count, 44 of zeros, 32 of pixel
// format and 20 at the end. The pitch is left 0, so the reader has to work out row sizes from
// width and format.
std::vector<uint8_t> MakeDds(const DdsParams& s) {
  Bytes f;
  f.str("DDS ")
      .u32(s.hdrSize)
      .u32(0x1007 | (s.mips ? kMipCount : 0))
      .u32(s.h)
      .u32(s.w)
      .u32(0)
      .u32(0)
      .u32(s.mips);
  f.zeros(44);
  f.u32(s.pfSize).u32(s.pfFlags).u32(s.fourCc).u32(s.bits).u32(s.r).u32(s.g).u32(s.b).u32(s.a);
  f.u32(0x1000).u32(s.caps2).u32(0).u32(0).u32(0);
  f.v.insert(f.v.end(), s.data.begin(), s.data.end());
  return f.v;
}

DdsParams Argb(uint32_t w, uint32_t h, std::vector<uint8_t> data) {
  return {.w = w,
          .h = h,
          .pfFlags = kRgb | kAlphaPixels,
          .r = 0xFF0000,
          .g = 0xFF00,
          .b = 0xFF,
          .a = 0xFF000000,
          .data = std::move(data)};
}
DdsParams Rgb16(uint32_t r, uint32_t g, uint32_t b, uint32_t a, std::vector<uint8_t> data) {
  // One row of two-byte texels, so 4 bytes of data make a width of 2. The alpha flag goes with a
  // non-zero alpha mask.
  return {.w = static_cast<uint32_t>(data.size() / 2),
          .pfFlags = kRgb | (a ? kAlphaPixels : 0),
          .bits = 16,
          .r = r,
          .g = g,
          .b = b,
          .a = a,
          .data = std::move(data)};
}
DdsParams Dxt(const char* cc, uint32_t w, uint32_t h, std::vector<uint8_t> data) {
  return {.w = w, .h = h, .pfFlags = kFourCc, .fourCc = Cc(cc), .bits = 0, .data = std::move(data)};
}

TEST(ImageDds, UncompressedMipChainKeepsItsBytes) {
  // Levels of 4 x 2, 2 x 1 and 1 x 1 at four bytes a texel.
  std::vector<uint8_t> data(32 + 8 + 4);
  for (size_t i = 0; i < data.size(); ++i) data[i] = static_cast<uint8_t>(i * 5);
  DdsParams s = Argb(4, 2, data);
  s.mips = 3;
  const std::vector<uint8_t> file = MakeDds(s);
  DecodedImage img;
  ASSERT_TRUE(Decode(file.data(), file.size(), &img));
  EXPECT_EQ(img.format, TexFormat::A8R8G8B8);
  EXPECT_EQ(img.w, 4);
  EXPECT_EQ(img.h, 2);
  EXPECT_EQ(img.levels, 3);
  EXPECT_EQ(img.bytes, data);
  DecodedImage argb;
  ASSERT_TRUE(DecodeToArgb(file.data(), file.size(), &argb));
  EXPECT_EQ(argb.bytes, data);

  s.mips = 10;  // more levels than a 4 x 2 chain has: the chain's three are read
  // Seven more 1 x 1 levels would take 28 bytes, so a count of three cannot come from the data
  // running out.
  s.data.resize(s.data.size() + 64);
  const std::vector<uint8_t> longer = MakeDds(s);
  ASSERT_TRUE(Decode(longer.data(), longer.size(), &img));
  EXPECT_EQ(img.levels, 3);
}

struct DdsCase {
  const char* name;
  DdsParams params;
  TexFormat stored;
  std::vector<uint32_t> argb;  // level 0 after DecodeToArgb
};

TEST(ImageDds, KeepsItsFormatAndConvertsToArgb) {
  // Block indices are read from the low bits up, so 0xE4 picks colours 0, 1, 2, 3. With 0xF800
  // above 0x001F the third colour is two parts red to one blue, 0xAA0055; the other way round it
  // is the midpoint and the fourth is transparent. In DXT5, 255 above 0 gives eight alphas: 0x88,
  // 0x0E hold indices 0, 1, 2, 7, and index 2 is 6 * 255 / 7, about 219 or 0xDB. With 0 below 100,
  // index 2 is 100 / 5 = 20 or 0x14, and 6 and 7 mean 0 and 255.
  const DdsCase cases[] = {
      {"X8R8G8B8 gets alpha 255 when converted",
       {.pfFlags = kRgb, .r = 0xFF0000, .g = 0xFF00, .b = 0xFF, .data = {1, 2, 3, 0}},
       TexFormat::X8R8G8B8,
       {0xFF030201}},
      {"R5G6B5",
       Rgb16(0xF800, 0x07E0, 0x1F, 0, {0x00, 0xF8, 0x1F, 0x00}),
       TexFormat::R5G6B5,
       {0xFFFF0000, 0xFF0000FF}},
      {"A1R5G5B5",
       Rgb16(0x7C00, 0x03E0, 0x1F, 0x8000, {0x00, 0xFC, 0xE0, 0x03}),
       TexFormat::A1R5G5B5,
       {0xFFFF0000, 0x0000FF00}},
      {"X1R5G5B5", Rgb16(0x7C00, 0x03E0, 0x1F, 0, {0xE0, 0x03}), TexFormat::X1R5G5B5, {0xFF00FF00}},
      {"A4R4G4B4", Rgb16(0x0F00, 0xF0, 0x0F, 0xF000, {0x00, 0x8F}), TexFormat::A4R4G4B4, {0x88FF0000}},
      {"DXT1 four colours",
       Dxt("DXT1", 4, 1, {0x00, 0xF8, 0x1F, 0x00, 0xE4, 0, 0, 0}),
       TexFormat::DXT1,
       {0xFFFF0000, 0xFF0000FF, 0xFFAA0055, 0xFF5500AA}},
      {"DXT1 three colours and transparent black",
       Dxt("DXT1", 4, 1, {0x1F, 0x00, 0x00, 0xF8, 0xE4, 0, 0, 0}),
       TexFormat::DXT1,
       {0xFF0000FF, 0xFFFF0000, 0xFF800080, 0x00000000}},
      {"DXT3 explicit alpha",
       Dxt("DXT3", 2, 1, {0xF0, 0, 0, 0, 0, 0, 0, 0, 0xE0, 0x07, 0, 0, 0, 0, 0, 0}),
       TexFormat::DXT3,
       {0x0000FF00, 0xFF00FF00}},
      {"DXT5 eight alphas",
       Dxt("DXT5", 4, 1, {255, 0, 0x88, 0x0E, 0, 0, 0, 0, 0xFF, 0xFF, 0, 0, 0, 0, 0, 0}),
       TexFormat::DXT5,
       {0xFFFFFFFF, 0x00FFFFFF, 0xDBFFFFFF, 0x24FFFFFF}},
      {"DXT5 six alphas, 0 and 255",
       Dxt("DXT5", 4, 1, {0, 100, 0x82, 0x0F, 0, 0, 0, 0, 0xFF, 0xFF, 0, 0, 0, 0, 0, 0}),
       TexFormat::DXT5,
       {0x14FFFFFF, 0x00FFFFFF, 0x00FFFFFF, 0xFFFFFFFF}},
      {"DXT1 5 x 1 needs two blocks",
       Dxt("DXT1", 5, 1, {0x00, 0xF8, 0, 0, 0, 0, 0, 0, 0xE0, 0x07, 0, 0, 0, 0, 0, 0}),
       TexFormat::DXT1,
       {0xFFFF0000, 0xFFFF0000, 0xFFFF0000, 0xFFFF0000, 0xFF00FF00}},
      {"A8B8G8R8 becomes A8R8G8B8",
       {.pfFlags = kRgb | kAlphaPixels,
        .r = 0xFF,
        .g = 0xFF00,
        .b = 0xFF0000,
        .a = 0xFF000000,
        .data = {1, 2, 3, 4}},
       TexFormat::A8R8G8B8,
       {0x04010203}},
      {"R8G8B8",
       {.bits = 24, .r = 0xFF0000, .g = 0xFF00, .b = 0xFF, .data = {1, 2, 3}},
       TexFormat::A8R8G8B8,
       {0xFF030201}},
      {"L8",
       {.pfFlags = kLuminance, .bits = 8, .r = 0xFF, .data = {0x40}},
       TexFormat::A8R8G8B8,
       {0xFF404040}},
      {"A8",
       {.pfFlags = kAlphaOnly, .bits = 8, .a = 0xFF, .data = {0x40}},
       TexFormat::A8R8G8B8,
       {0x40000000}},
  };
  for (const DdsCase& c : cases) {
    SCOPED_TRACE(c.name);
    const std::vector<uint8_t> file = MakeDds(c.params);
    DecodedImage stored, argb;
    ASSERT_TRUE(Decode(file.data(), file.size(), &stored));
    EXPECT_EQ(stored.format, c.stored);
    EXPECT_EQ(stored.w, static_cast<int>(c.params.w));
    // The A8R8G8B8 cases here come from layouts that get repacked, such as 3 bytes a texel growing
    // to 4, so only the other formats keep the file's bytes.
    if (c.stored != TexFormat::A8R8G8B8) {
      EXPECT_EQ(stored.bytes, c.params.data);
    }
    ASSERT_TRUE(DecodeToArgb(file.data(), file.size(), &argb));
    EXPECT_EQ(argb.format, TexFormat::A8R8G8B8);
    EXPECT_EQ(ArgbPixels(argb), c.argb);
  }
}

TEST(ImageDds, ConvertsEveryMipLevelOfCompressedData) {
  // 5 x 3 → 2 x 1 → 1 x 1: two blocks, then one, then one.
  std::vector<uint8_t> data = {0x00, 0xF8, 0, 0, 0, 0, 0, 0, 0xE0, 0x07, 0, 0, 0, 0, 0, 0,  // red, green
                               0x1F, 0x00, 0, 0, 0, 0, 0, 0,                                // blue
                               0xFF, 0xFF, 0, 0, 0, 0, 0, 0};                               // white
  DdsParams s = Dxt("DXT1", 5, 3, data);
  s.mips = 3;
  const std::vector<uint8_t> file = MakeDds(s);
  DecodedImage img;
  ASSERT_TRUE(DecodeToArgb(file.data(), file.size(), &img));
  ASSERT_EQ(img.levels, 3);
  ASSERT_EQ(img.bytes.size(), (15u + 2 + 1) * 4);
  // Column 3 is the last of the first block and column 4 the first of the second, so a wrong block
  // width shows up here.
  EXPECT_EQ(ArgbAt(img, 3, 2), 0xFFFF0000u);
  EXPECT_EQ(ArgbAt(img, 4, 2), 0xFF00FF00u);
  const uint8_t* level1 = img.bytes.data() + 15 * 4;
  EXPECT_EQ(level1[0], 255);  // blue byte first
  EXPECT_EQ(level1[4], 255);
  // Byte 6 is the second texel's red: 0 there tells blue from the white of the next level.
  EXPECT_EQ(level1[6], 0);
  const uint8_t* level2 = level1 + 2 * 4;
  EXPECT_EQ((std::vector<uint8_t>(level2, level2 + 4)), (std::vector<uint8_t>{255, 255, 255, 255}));
}

TEST(ImageDds, RefusesBadHeadersAndShortData) {
  // Takes the params by value, so a change made for one case does not reach the next.
  auto with = [](DdsParams s, auto change) {
    change(s);
    return MakeDds(s);
  };
  const DdsParams ok = Argb(2, 2, std::vector<uint8_t>(16, 1));
  // Two by two blocks of 16 bytes, exactly 64, so one byte fewer must fail.
  const DdsParams dxt = Dxt("DXT5", 8, 8, std::vector<uint8_t>(64, 0));
  const struct {
    const char* name;
    std::vector<uint8_t> file;
  } cases[] = {
      {"header size 100", with(ok, [](DdsParams& s) { s.hdrSize = 100; })},
      {"pixel format size 0", with(ok, [](DdsParams& s) { s.pfSize = 0; })},
      {"width 0", with(ok, [](DdsParams& s) { s.w = 0; })},
      {"width 16385", with(ok, [](DdsParams& s) { s.w = 16385; })},
      {"height 2^31", with(ok, [](DdsParams& s) { s.h = 0x80000000; })},
      {"cube map", with(ok, [](DdsParams& s) { s.caps2 = 0x200 | 0xFC00; })},
      {"volume", with(ok, [](DdsParams& s) { s.caps2 = 0x200000; })},
      {"DXT2", with(dxt, [](DdsParams& s) { s.fourCc = Cc("DXT2"); })},
      {"DX10 header", with(dxt, [](DdsParams& s) { s.fourCc = Cc("DX10"); })},
      {"no pixel format flags", with(ok, [](DdsParams& s) { s.pfFlags = 0; })},
      {"12-bit texels", with(ok, [](DdsParams& s) { s.bits = 12; })},
      {"level 0 cut", with(ok, [](DdsParams& s) { s.data.resize(15); })},
      {"DXT level 0 cut", with(dxt, [](DdsParams& s) { s.data.resize(63); })},
      {"mip chain cut", with(dxt,
                             [](DdsParams& s) {
                               s.mips = 4;
                               // The chain of 8, 4, 2 and 1 needs 64 + 16 + 16 + 16 bytes; this
                               // stops one byte short of the third level's end.
                               s.data.resize(64 + 16 + 15);
                             })},
      {"other layout cut", with(ok,
                                [](DdsParams& s) {
                                  s.bits = 24;
                                  // Four texels of three bytes need 12.
                                  s.data.resize(11);
                                })},
      {"16384 x 16384 DXT5 with 64 bytes", with(dxt, [](DdsParams& s) { s.w = s.h = 16384; })},
      {"magic only", {'D', 'D', 'S', ' '}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    DecodedImage img;
    EXPECT_FALSE(Decode(c.file.data(), c.file.size(), &img));
    EXPECT_FALSE(DecodeToArgb(c.file.data(), c.file.size(), &img));
  }
}

TEST(ImageDds, RefusesPicturesLargerThanTheDeviceMakes) {
  fixtures::ExpectDeviceSideLimit([](int w, int h) {
    // The cast comes first so that the product is worked out in size_t and not in int. The data is
    // full size, so its length gives no reason to refuse.
    return MakeDds(Argb(w, h, std::vector<uint8_t>(static_cast<size_t>(w) * h * 4, 1)));
  });
}

}  // namespace
