/*
 * Checks the TGA decoder on files that MakeTga writes field by field from a TgaParams. The
 * accepting table names the fields that differ from a 1 x 1 true-colour default and gives the
 * exact pixels expected, over plain, mapped, grey and run-length types. The refusing table changes
 * one good file through small lambdas, so each row shows what is wrong with it. MakeTga checks
 * nothing, which lets headers contradict their data.
 */
#include <gtest/gtest.h>

#include "image_fixtures.h"
#include "platform/image/decode.h"

namespace {

using fixtures::ArgbPixels;
using fixtures::Bytes;
using plat::image::Decode;
using plat::image::DecodedImage;

// The defaults describe an uncompressed 24-bit picture of one pixel, origin bottom left. The cases
// use designated initialisers, which must follow the order of these fields.
struct TgaParams {
  uint8_t idLen = 0, mapType = 0, type = 2;
  uint16_t mapFirst = 0, mapLen = 0;
  uint8_t mapBits = 0;
  uint16_t w = 1, h = 1;
  uint8_t bits = 24, desc = 0;
  std::vector<uint8_t> map{}, data{};
};

std::vector<uint8_t> MakeTga(const TgaParams& s) {
  Bytes f;
  // Together with the next line this writes the 18-byte header, 8 bytes here and 10 there, with
  // 16-bit fields low byte first.
  f.u8(s.idLen).u8(s.mapType).u8(s.type).u16(s.mapFirst).u16(s.mapLen).u8(s.mapBits);
  f.u16(0).u16(0).u16(s.w).u16(s.h).u8(s.bits).u8(s.desc);
  // Filler for the ID field. A decoder that did not skip it would take these bytes for map or
  // pixel data.
  f.v.insert(f.v.end(), s.idLen, 'i');
  f.v.insert(f.v.end(), s.map.begin(), s.map.end());
  f.v.insert(f.v.end(), s.data.begin(), s.data.end());
  return f.v;
}

constexpr uint32_t R = 0xFFFF0000, G = 0xFF00FF00, K = 0xFF000000;
// Bit 0x20 of the descriptor puts the first row at the top, and bit 0x10 the first pixel at the
// right; 0x30 sets both.
constexpr uint8_t kTopLeft = 0x20, kTopRight = 0x30;
// Pixels are stored blue first, so 1, 2, 3 reads as 0xFF030201.
const std::vector<uint8_t> kRgb2x2 = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12};

struct TgaCase {
  const char* name;
  TgaParams params;
  std::vector<uint32_t> argb;
};

TEST(ImageTga, DecodesEveryTypeDepthAndOrigin) {
  // With a bottom origin the second stored row comes out first. In 16 bits, 0xFC00 is the alpha
  // bit plus full red, and 0x03E0 full green with alpha 0. A map starting at entry 1 turns index 1
  // into its first colour. In a run-length packet the low 7 bits plus one give the count and the
  // top bit marks a run: 0x83 repeats one pixel 4 times, past the end of a 3-pixel row, and 0x01
  // brings 2 raw pixels. 0x85 asks for 6 pixels where one fits.
  const TgaCase cases[] = {
      {"24-bit, origin bottom left",
       {.w = 2, .h = 2, .data = kRgb2x2},
       {0xFF090807, 0xFF0C0B0A, 0xFF030201, 0xFF060504}},
      {"24-bit, origin top left",
       {.w = 2, .h = 2, .desc = kTopLeft, .data = kRgb2x2},
       {0xFF030201, 0xFF060504, 0xFF090807, 0xFF0C0B0A}},
      {"24-bit, origin top right",
       {.w = 2, .h = 2, .desc = kTopRight, .data = kRgb2x2},
       {0xFF060504, 0xFF030201, 0xFF0C0B0A, 0xFF090807}},
      {"32-bit keeps alpha", {.bits = 32, .desc = 8, .data = {1, 2, 3, 0x40}}, {0x40030201}},
      {"16-bit with an alpha bit",
       {.w = 2, .bits = 16, .desc = 1, .data = {0x00, 0xFC, 0xE0, 0x03}},
       {R, 0x0000FF00}},
      {"16-bit without alpha bits is opaque", {.bits = 16, .data = {0xE0, 0x03}}, {G}},
      {"15-bit ignores the top bit", {.bits = 15, .data = {0x1F, 0x80}}, {0xFF0000FF}},
      {"ID field is skipped", {.idLen = 3, .data = {1, 2, 3}}, {0xFF030201}},
      {"true colour with an unused colour map",
       {.mapType = 1, .mapLen = 2, .mapBits = 24, .map = {9, 9, 9, 9, 9, 9}, .data = {1, 2, 3}},
       {0xFF030201}},
      {"mapped, first entry 1, index below it black",
       {.mapType = 1,
        .type = 1,
        .mapFirst = 1,
        .mapLen = 2,
        .mapBits = 24,
        .w = 3,
        .bits = 8,
        .desc = kTopLeft,
        .map = {0, 0, 255, 0, 255, 0},
        .data = {1, 2, 0}},
       {R, G, K}},
      {"mapped, 16-bit indices into a 32-bit map",
       {.mapType = 1, .type = 1, .mapLen = 1, .mapBits = 32, .bits = 16, .map = {1, 2, 3, 4}, .data = {0, 0}},
       {0x04030201}},
      {"grey", {.type = 3, .w = 2, .bits = 8, .data = {0x10, 0xF0}}, {0xFF101010, 0xFFF0F0F0}},
      {"RLE 24-bit, a run across rows then raw pixels",
       {.type = 10, .w = 3, .h = 2, .desc = kTopLeft, .data = {0x83, 1, 2, 3, 0x01, 4, 5, 6, 7, 8, 9}},
       {0xFF030201, 0xFF030201, 0xFF030201, 0xFF030201, 0xFF060504, 0xFF090807}},
      {"RLE mapped",
       {.mapType = 1,
        .type = 9,
        .mapLen = 1,
        .mapBits = 24,
        .w = 2,
        .bits = 8,
        .map = {0, 0, 255},
        .data = {0x81, 0}},
       {R, R}},
      {"RLE grey",
       {.type = 11, .w = 3, .bits = 8, .data = {0x82, 0x80}},
       {0xFF808080, 0xFF808080, 0xFF808080}},
      {"RLE run longer than the picture is cut", {.type = 10, .data = {0x85, 1, 2, 3}}, {0xFF030201}},
  };
  for (const TgaCase& c : cases) {
    SCOPED_TRACE(c.name);
    const std::vector<uint8_t> file = MakeTga(c.params);
    DecodedImage img;
    ASSERT_TRUE(Decode(file.data(), file.size(), &img));
    EXPECT_EQ(img.w, c.params.w);
    EXPECT_EQ(img.h, c.params.h);
    EXPECT_EQ(ArgbPixels(img), c.argb);
  }
}

TEST(ImageTga, RefusesBadHeadersAndShortData) {
  // The same picture decodes in the test above, so a refusal below comes from the change made to
  // it.
  const TgaParams ok{.w = 2, .h = 2, .data = kRgb2x2};
  // Works on a copy, so no change carries over to the next case. The auto parameter lets each row
  // pass its own lambda.
  auto with = [&](auto change) {
    TgaParams s = ok;
    change(s);
    return MakeTga(s);
  };
  const std::vector<uint8_t> good = MakeTga(ok);
  // Counts behind the short files: 2 x 2 pixels of 24 bits need 12 bytes and 11 are left; 200 map
  // entries of 32 bits need 800 bytes; the raw packet 0x03 announces 4 pixels, 12 bytes, and
  // brings 6; the cut header has 17 of its 18 bytes.
  const struct {
    const char* name;
    std::vector<uint8_t> file;
  } cases[] = {
      {"type 0", with([](TgaParams& s) { s.type = 0; })},
      {"type 4", with([](TgaParams& s) { s.type = 4; })},
      {"type 32", with([](TgaParams& s) { s.type = 32; })},
      {"colour map type 2", with([](TgaParams& s) { s.mapType = 2; })},
      {"interleaved rows", with([](TgaParams& s) { s.desc = 0x40; })},
      {"nine alpha bits", with([](TgaParams& s) { s.desc = 9; })},
      {"width 0", with([](TgaParams& s) { s.w = 0; })},
      {"height 0", with([](TgaParams& s) { s.h = 0; })},
      {"width 16385", with([](TgaParams& s) { s.w = 16385; })},
      {"true colour of 8 bits", with([](TgaParams& s) { s.bits = 8; })},
      {"grey of 24 bits", with([](TgaParams& s) { s.type = 3; })},
      {"mapped without a map", with([](TgaParams& s) { s.type = 1, s.bits = 8; })},
      {"map of 12-bit entries", with([](TgaParams& s) {
         // Two bytes are enough for one 12-bit entry, so the entry size is what must be refused,
         // even though true-colour pixels do not use the map.
         s.mapType = 1, s.mapLen = 1, s.mapBits = 12, s.map = {0, 0};
       })},
      {"map length without a map", with([](TgaParams& s) { s.mapLen = 5; })},
      {"map past the end", with([](TgaParams& s) { s.mapType = 1, s.mapLen = 200, s.mapBits = 32; })},
      {"pixels missing", with([](TgaParams& s) { s.data.resize(11); })},
      {"RLE ends early", with([](TgaParams& s) {
         // 0x81 is a run of two pixels, half of the four the picture needs.
         s.type = 10, s.data = {0x81, 1, 2, 3};
       })},
      {"RLE raw packet past the end",
       with([](TgaParams& s) { s.type = 10, s.data = {0x03, 1, 2, 3, 4, 5, 6}; })},
      {"RLE 16384 x 16384 in a few bytes", with([](TgaParams& s) { s.type = 10, s.w = s.h = 16384; })},
      {"header cut", std::vector<uint8_t>(good.begin(), good.begin() + 17)},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    DecodedImage img;
    EXPECT_FALSE(Decode(c.file.data(), c.file.size(), &img));
  }
}

TEST(ImageTga, RefusesPicturesLargerThanTheDeviceMakes) {
  fixtures::ExpectDeviceSideLimit([](int w, int h) {
    // The casts are needed because braces refuse to narrow an int. Bits stay at the default 24,
    // hence three data bytes a pixel.
    return MakeTga({.w = static_cast<uint16_t>(w),
                    .h = static_cast<uint16_t>(h),
                    .data = std::vector<uint8_t>(static_cast<size_t>(w) * h * 3, 5)});
  });
}

}  // namespace
