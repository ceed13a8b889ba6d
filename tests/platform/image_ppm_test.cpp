/*
 * Checks the decoder for the PPM and PGM kinds P2, P3, P5 and P6 on files that Pnm joins from a
 * text header and raw bytes. One table lists small files with their exact pixels, covering
 * comments, other maxvals and 16-bit samples; another lists headers and data that Decode must
 * refuse. The last test builds whole raw files of a given size for the shared device limit check.
 */
#include <gtest/gtest.h>

#include <string>

#include "image_fixtures.h"
#include "platform/image/decode.h"

namespace {

using fixtures::ArgbPixels;
using plat::image::Decode;
using plat::image::DecodedImage;

// Joins both parts with no byte between them, so the header must bring its own whitespace after
// maxval. Plain kinds have their samples in the text and leave raw empty.
std::vector<uint8_t> Pnm(const std::string& header, std::initializer_list<uint8_t> raw = {}) {
  std::vector<uint8_t> f(header.begin(), header.end());
  f.insert(f.end(), raw.begin(), raw.end());
  return f;
}

TEST(ImagePpm, DecodesPlainAndRawColourAndGrey) {
  // Samples are scaled from maxval to 255: 7 of 15 gives 7 * 255 / 15 = 119, or 0x77. 16-bit
  // samples are big-endian, so 0x80, 0x00 is 32768 of 65535 and gives 0x80.
  const struct {
    const char* name;
    std::vector<uint8_t> file;
    int w, h;
    std::vector<uint32_t> argb;
  } cases[] = {
      {"P6", Pnm("P6\n2 1\n255\n", {1, 2, 3, 4, 5, 6}), 2, 1, {0xFF010203, 0xFF040506}},
      {"P6 of 16-bit samples",
       Pnm("P6 1 1 65535\n", {0xFF, 0xFF, 0x80, 0x00, 0x00, 0x00}),
       1,
       1,
       {0xFFFF8000}},
      {"P3 with comments, maxval 15",
       Pnm("P3\n# by hand\n2 1 # size\n15\n15 0 0  0 15 7\n"),
       2,
       1,
       {0xFFFF0000, 0xFF00FF77}},
      {"P5", Pnm("P5 3 1 255\n", {0, 128, 255}), 3, 1, {0xFF000000, 0xFF808080, 0xFFFFFFFF}},
      {"P2, maxval 1, no final newline", Pnm("P2 2 1 1\n0 1"), 2, 1, {0xFF000000, 0xFFFFFFFF}},
      {"P2, a sample above maxval is white", Pnm("P2 1 1 10 20\n"), 1, 1, {0xFFFFFFFF}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    DecodedImage img;
    // Stops the test on failure, as the checks below need a decoded picture.
    ASSERT_TRUE(Decode(c.file.data(), c.file.size(), &img));
    EXPECT_EQ(img.w, c.w);
    EXPECT_EQ(img.h, c.h);
    EXPECT_EQ(ArgbPixels(img), c.argb);
  }
}

TEST(ImagePpm, RefusesBadHeadersAndShortData) {
  // Some limits are easy to miss. A maxval of 300 needs two bytes a sample, so two grey pixels
  // take 4 bytes and 3 are too few. 16384 x 16384 in P6 would take 805306368 bytes against the six
  // present. With no space after maxval, the byte 7 stands where whitespace must be.
  const struct {
    const char* name;
    std::vector<uint8_t> file;
  } cases[] = {
      {"maxval 0", Pnm("P5 1 1 0\n", {0})},
      {"maxval 65536", Pnm("P5 1 1 65536\n", {0, 0})},
      {"width 0", Pnm("P5 0 1 255\n", {0})},
      {"width 16385", Pnm("P5 16385 1 255\n", {0})},
      {"a number of twenty digits", Pnm("P5 99999999999999999999 1 255\n", {0})},
      {"16384 x 16384 with six bytes", Pnm("P6 16384 16384 255\n", {1, 2, 3, 4, 5, 6})},
      {"raw samples missing", Pnm("P6 2 1 255\n", {1, 2, 3, 4, 5})},
      {"raw 16-bit samples missing", Pnm("P5 2 1 300\n", {1, 2, 3})},
      {"header cut", Pnm("P6 2")},
      {"no space after maxval", Pnm("P5 1 1 255", {7})},
      {"plain sample not a number", Pnm("P3 1 1 255 1 2 x\n")},
      {"plain samples missing", Pnm("P2 3 1 255 1 2")},
      {"negative width", Pnm("P5 -1 1 255\n", {0})},
      {"unknown kind P7", Pnm("P7 1 1 255\n", {0})},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    DecodedImage img;
    EXPECT_FALSE(Decode(c.file.data(), c.file.size(), &img));
  }
}

TEST(ImagePpm, RefusesPicturesLargerThanTheDeviceMakes) {
  fixtures::ExpectDeviceSideLimit([](int w, int h) {
    std::vector<uint8_t> f = Pnm("P6 " + std::to_string(w) + " " + std::to_string(h) + " 255\n");
    // Appends three bytes a pixel, so the data are complete and the size alone can cause a
    // refusal. The cast makes the product a size_t.
    f.resize(f.size() + static_cast<size_t>(w) * h * 3, 3);
    return f;
  });
}

}  // namespace
