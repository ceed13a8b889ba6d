/*
 * Checks the PNG decoder on files written by libpng through EncodePng. The accepting tests compare
 * exact values, since PNG is lossless, and cover the expansion of palette, grey, 16-bit and
 * interlaced pictures to 8-bit ARGB. The refusing tests start from a good 2 x 2 file and alter its
 * bytes; WithSize also repairs the header checksum, so that the size itself has to be the reason
 * for refusal.
 */
#include <gtest/gtest.h>
#include <zlib.h>

#include "image_fixtures.h"
#include "platform/image/decode.h"

namespace {

using fixtures::ArgbPixels;
using fixtures::EncodePng;
using fixtures::PngParams;
using plat::image::Decode;
using plat::image::DecodedImage;
using plat::image::TexFormat;

TEST(ImagePng, Rgba8KeepsEveryChannelInBgraOrder) {
  PngParams s{3, 1, 6, 8, {10, 20, 30, 40, 255, 0, 0, 255, 0, 0, 255, 0}, {}, {}, false};
  const std::vector<uint8_t> file = EncodePng(s);
  DecodedImage img;
  ASSERT_TRUE(Decode(file.data(), file.size(), &img));
  EXPECT_EQ(img.w, 3);
  EXPECT_EQ(img.h, 1);
  EXPECT_EQ(img.format, TexFormat::A8R8G8B8);
  EXPECT_EQ(img.levels, 1);
  // Red and blue change places: 10, 20, 30, 40 comes out as 30, 20, 10, 40. The last pixel keeps
  // its blue of 255 under alpha 0, so colours are not multiplied by alpha.
  EXPECT_EQ(img.bytes, (std::vector<uint8_t>{30, 20, 10, 40, 0, 0, 255, 255, 255, 0, 0, 0}));
}

struct PngCase {
  const char* name;
  PngParams params;
  std::vector<uint32_t> argb;  // every pixel, top-down
};

TEST(ImagePng, ExpandsEveryColourTypeToEightBitArgb) {
  // Bytes 0x01, 0x20 hold the 4-bit indices 0, 1, 2 and a padding 0; the single alpha 128 belongs
  // to entry 0. The 1-bit row 0xA0 starts with 1010, white and black in turn. The transparent grey
  // 9 gets alpha 0 but keeps its colour. Of 16-bit samples the high byte is expected: 0x1234 gives
  // 0x12.
  const PngCase cases[] = {
      {"palette 4-bit with tRNS",
       {3, 1, 3, 4, {0x01, 0x20}, {255, 0, 0, 0, 255, 0, 0, 0, 255}, {128}, false},
       {0x80FF0000, 0xFF00FF00, 0xFF0000FF}},
      {"grey 1-bit", {4, 1, 0, 1, {0xA0}, {}, {}, false}, {0xFFFFFFFF, 0xFF000000, 0xFFFFFFFF, 0xFF000000}},
      {"grey 8-bit with tRNS", {2, 1, 0, 8, {7, 9}, {}, {0, 9}, false}, {0xFF070707, 0x00090909}},
      {"grey+alpha 16-bit", {1, 1, 4, 16, {0x80, 0x00, 0xFF, 0xFF}, {}, {}, false}, {0xFF808080}},
      {"RGB 16-bit", {1, 1, 2, 16, {0xFF, 0xFF, 0x00, 0x00, 0x12, 0x34}, {}, {}, false}, {0xFFFF0012}},
      {"RGB 8-bit interlaced, two rows",
       {2, 2, 2, 8, {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12}, {}, {}, true},
       {0xFF010203, 0xFF040506, 0xFF070809, 0xFF0A0B0C}},
  };
  for (const PngCase& c : cases) {
    SCOPED_TRACE(c.name);
    const std::vector<uint8_t> file = EncodePng(c.params);
    DecodedImage img;
    ASSERT_TRUE(Decode(file.data(), file.size(), &img));
    EXPECT_EQ(img.w, c.params.w);
    EXPECT_EQ(img.h, c.params.h);
    EXPECT_EQ(ArgbPixels(img), c.argb);
  }
}

// Rewrites the IHDR size and its CRC, so that only the size is wrong.
std::vector<uint8_t> WithSize(std::vector<uint8_t> f, uint32_t w, uint32_t h) {
  // The 8-byte signature and the chunk's length and type come first, so width is at 16 and height
  // at 20, both big-endian.
  for (int i = 0; i < 4; ++i) {
    f[16 + i] = static_cast<uint8_t>(w >> (24 - 8 * i));
    f[20 + i] = static_cast<uint8_t>(h >> (24 - 8 * i));
  }
  // The checksum covers the 4 type bytes and 13 data bytes from offset 12, which puts the stored
  // value at 12 + 17 = 29.
  const uint32_t crc = static_cast<uint32_t>(crc32(0, f.data() + 12, 17));
  for (int i = 0; i < 4; ++i) f[29 + i] = static_cast<uint8_t>(crc >> (24 - 8 * i));
  return f;
}

TEST(ImagePng, RefusesOversizedAndCorruptFiles) {
  const std::vector<uint8_t> good = EncodePng({2, 2, 6, 8, std::vector<uint8_t>(16, 7), {}, {}, false});
  std::vector<uint8_t> badCrc = good;
  // Byte 30 is the second byte of the stored IHDR checksum.
  badCrc[30] ^= 0x55;
  std::vector<uint8_t> badData = good;
  // The file ends with the 12-byte IEND chunk, and the IDAT checksum takes the 4 bytes before it,
  // so this byte is among the last four of the compressed data.
  badData[good.size() - 20] ^= 0xFF;  // inside the IDAT
  const struct {
    const char* name;
    std::vector<uint8_t> file;
  } cases[] = {
      {"wider than 16384", WithSize(good, 16385, 2)},
      {"huge both ways", WithSize(good, 100000, 100000)},
      {"zero height", WithSize(good, 2, 0)},
      {"size larger than its data", WithSize(good, 64, 64)},
      {"IHDR CRC broken", badCrc},
      {"IDAT damaged", badData},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    DecodedImage img;
    EXPECT_FALSE(Decode(c.file.data(), c.file.size(), &img));
  }
}

TEST(ImagePng, RefusesPicturesLargerThanTheDeviceMakes) {
  fixtures::ExpectDeviceSideLimit([](int w, int h) {
    // EncodePng derives the row size from this length, so it must be exactly four bytes for each
    // pixel.
    return EncodePng({w, h, 6, 8, std::vector<uint8_t>(static_cast<size_t>(w) * h * 4, 7), {}, {}, false});
  });
}

}  // namespace
