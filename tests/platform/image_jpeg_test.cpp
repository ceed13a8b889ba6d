/*
 * Checks the JPEG decoder on files that EncodeJpeg makes from small synthetic pictures. Since JPEG
 * is lossy, pixels are compared through ExpectClose with a tolerance, at points away from colour
 * edges. The refusal tests take one good file, find its frame header with FrameHeader, and then
 * overwrite size or component bytes or cut the data. They expect Decode to return false for these,
 * while a file with mere padding before its end marker must still decode.
 */
#include <gtest/gtest.h>

#include <cstdlib>

#include "image_fixtures.h"
#include "platform/image/decode.h"

namespace {

using fixtures::ArgbAt;
using fixtures::EncodeJpeg;
using fixtures::MakeImage;
using plat::image::Decode;
using plat::image::DecodedImage;

// Four flat quadrants of 8 x 8: red, green / blue, grey.
uint32_t Quadrants(int x, int y) {
  static const uint32_t c[4] = {0xFFE01010, 0xFF10E010, 0xFF1010E0, 0xFF808080};
  // Gives an index of 0 to 3 for coordinates below 16: (12, 3) gives 0 * 2 + 1, green, and (3, 12)
  // gives 1 * 2 + 0, blue.
  return c[(y / 8) * 2 + x / 8];
}

void ExpectClose(uint32_t got, uint32_t want, int tolerance) {
  // Compares blue, green and red in turn. Alpha is left out and must be exactly 0xFF below, as
  // these files carry none.
  for (int shift = 0; shift < 24; shift += 8) {
    const int g = (got >> shift) & 0xFF, w = (want >> shift) & 0xFF;
    EXPECT_LE(std::abs(g - w), tolerance) << std::hex << got << " vs " << want;
  }
  EXPECT_EQ(got >> 24, 0xFFu);
}

TEST(ImageJpeg, ColourPictureDecodesWithinTolerance) {
  const std::vector<uint8_t> file = EncodeJpeg(MakeImage(16, 16, Quadrants), 95, false);
  DecodedImage img;
  ASSERT_TRUE(Decode(file.data(), file.size(), &img));
  ASSERT_EQ(img.w, 16);
  ASSERT_EQ(img.h, 16);
  ASSERT_EQ(img.bytes.size(), 16u * 16 * 4);
  // These points are inside the quadrants; near the borders at 8, chroma subsampling blends
  // neighbouring colours.
  for (int y : {3, 12})
    for (int x : {3, 12}) ExpectClose(ArgbAt(img, x, y), Quadrants(x, y), 12);
}

TEST(ImageJpeg, GreyPictureBecomesOpaqueGrey) {
  // 9 x 5 is no multiple of the 8 x 8 JPEG block, so the padding in the last blocks must not reach
  // the result. The source pixels have alpha 0, which the encoder ignores.
  const std::vector<uint8_t> file = EncodeJpeg(
      MakeImage(9, 5, [](int x, int) -> uint32_t { return x < 4 ? 0x202020 : 0xC0C0C0; }), 95, true);
  DecodedImage img;
  ASSERT_TRUE(Decode(file.data(), file.size(), &img));
  ASSERT_EQ(img.w, 9);
  ASSERT_EQ(img.h, 5);
  ExpectClose(ArgbAt(img, 1, 2), 0xFF202020, 8);
  ExpectClose(ArgbAt(img, 7, 2), 0xFFC0C0C0, 8);
}

// The offset of the first byte after the start-of-frame marker, 0 when absent.
size_t FrameHeader(const std::vector<uint8_t>& f) {
  // Starts behind the two-byte start marker. C0 marks a baseline frame and C2 a progressive one.
  // From the returned offset come length (2 bytes), precision (1), height (2), width (2) and
  // component count (1), so height is at +3, width at +5 and the count at +7.
  for (size_t i = 2; i + 1 < f.size(); ++i)
    if (f[i] == 0xFF && (f[i + 1] == 0xC0 || f[i + 1] == 0xC2)) return i + 2;
  return 0;
}

TEST(ImageJpeg, RefusesHugeCutAndDamagedFiles) {
  const std::vector<uint8_t> good = EncodeJpeg(MakeImage(16, 16, Quadrants), 90, false);
  const size_t sof = FrameHeader(good);
  ASSERT_NE(sof, 0u);
  std::vector<uint8_t> huge = good;  // 20000 x 20000
  // Sizes are big-endian: 0x4E20 is 20000.
  huge[sof + 3] = 0x4E, huge[sof + 4] = 0x20, huge[sof + 5] = 0x4E, huge[sof + 6] = 0x20;
  std::vector<uint8_t> zeroWide = good;
  zeroWide[sof + 5] = 0, zeroWide[sof + 6] = 0;
  std::vector<uint8_t> badComponents = good;
  badComponents[sof + 7] = 0;
  // The cut at sof + 20 keeps the 17 bytes of a three-component frame header and three more, so no
  // scan data is left.
  const struct {
    const char* name;
    std::vector<uint8_t> file;
  } cases[] = {
      {"20000 x 20000", huge},
      {"zero width", zeroWide},
      {"no components", badComponents},
      {"cut in the middle of the scan",
       std::vector<uint8_t>(good.begin(), good.begin() + good.size() * 3 / 4)},
      {"cut after the headers", std::vector<uint8_t>(good.begin(), good.begin() + sof + 20)},
      {"only the start marker", {0xFF, 0xD8, 0xFF}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    DecodedImage img;
    EXPECT_FALSE(Decode(c.file.data(), c.file.size(), &img));
  }
}

TEST(ImageJpeg, RefusesPicturesLargerThanTheDeviceMakes) {
  fixtures::ExpectDeviceSideLimit(
      [](int w, int h) { return EncodeJpeg(MakeImage(w, h, Quadrants), 90, false); });
}

// A scan that does not hold the picture its header promises: libjpeg warns and would make up the rest.
TEST(ImageJpeg, RefusesCorruptScanData) {
  const std::vector<uint8_t> good = EncodeJpeg(MakeImage(16, 16, Quadrants), 90, false);
  const size_t sof = FrameHeader(good);
  ASSERT_NE(sof, 0u);
  // Changes the promised size but not the scan. Height comes before width, high byte first: 16142
  // is written as 3F 0E.
  auto withSize = [&](int w, int h) {
    std::vector<uint8_t> f = good;
    f[sof + 3] = static_cast<uint8_t>(h >> 8), f[sof + 4] = static_cast<uint8_t>(h);
    f[sof + 5] = static_cast<uint8_t>(w >> 8), f[sof + 6] = static_cast<uint8_t>(w);
    return f;
  };
  // The scan cut in half, the end marker kept.
  std::vector<uint8_t> shortScan(good.begin(), good.begin() + (sof + good.size()) / 2);
  shortScan.insert(shortScan.end(), {0xFF, 0xD9});
  const struct {
    const char* name;
    std::vector<uint8_t> file;
  } cases[] = {
      {"16142 x 8000 over the scan of 16 x 16", withSize(16142, 8000)},
      {"64 x 64 over the scan of 16 x 16", withSize(64, 64)},
      {"scan cut before the end marker", shortScan},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    DecodedImage img;
    EXPECT_FALSE(Decode(c.file.data(), c.file.size(), &img));
  }
  // Padding bytes before the end marker lose nothing: that warning is let through.
  std::vector<uint8_t> padded = good;
  // The end marker is the last two bytes, so the padding goes right before it. None of the three
  // bytes is 0xFF, which could start a marker.
  padded.insert(padded.end() - 2, {0x00, 0x11, 0x22});
  DecodedImage img;
  ASSERT_TRUE(Decode(padded.data(), padded.size(), &img));
  // Looks at the last quadrant, the one nearest the padding.
  ExpectClose(ArgbAt(img, 12, 12), Quadrants(12, 12), 12);
}

}  // namespace
