/*
 * Builds BMP pictures byte by byte in memory and checks what the decoder makes of them. A
 * BmpParams describes one picture, MakeBmp turns it into bytes, and Decode must then give the
 * expected ARGB pixels or refuse the input. One table covers accepted layouts, with and without
 * the file header, and another holds refused variations of one good picture. The last tests cover
 * run-length codes that leave the picture and the limit on its sides.
 */
#include <gtest/gtest.h>

#include "image_fixtures.h"
#include "platform/image/decode.h"

namespace {

using fixtures::ArgbPixels;
using fixtures::Bytes;
using plat::image::Decode;
using plat::image::DecodedImage;

// The defaults describe a 1 x 1, 24-bit picture. Nothing is checked or corrected, which lets a
// test describe a broken file.
struct BmpParams {
  uint32_t hdr = 40;  // 12, 40, 108 or 124
  bool fileHeader = true;
  int32_t w = 1, h = 1;
  int bpp = 24;
  uint32_t compression = 0;
  std::vector<uint8_t> palette{};  // BGRX quads (BGR triples with the 12-byte header)
  std::vector<uint32_t> masks{};   // R, G, B(, A): inside V4/V5 headers, after a 40-byte one
  uint32_t clrUsed = 0;
  std::vector<uint8_t> pixels{};
  int64_t offset = -1;  // the file header's pixel offset, when not the natural one
};

// The info header, masks and palette are gathered first, because the file header in front of them
// must state where the pixels start.
std::vector<uint8_t> MakeBmp(const BmpParams& s) {
  Bytes info;
  info.u32(s.hdr);
  if (s.hdr == 12) {
    // This header has 16-bit sides and no compression field, so compression, masks and clrUsed are
    // ignored here.
    info.u16(s.w).u16(s.h).u16(1).u16(s.bpp);
  } else {
    // A negative height goes out as its 32-bit two's complement, -2 as 0xFFFFFFFE, and means that
    // rows are stored top first.
    info.u32(s.w).u32(s.h).u16(1).u16(s.bpp).u32(s.compression).u32(s.pixels.size()).u32(2835).u32(2835);
    info.u32(s.clrUsed).u32(0);
    if (s.hdr >= 108) {
      for (size_t i = 0; i < 4; ++i) info.u32(i < s.masks.size() ? s.masks[i] : 0);
      // The 40 bytes so far plus 16 of masks, 4 here and 48 zeros make 108; 16 more zeros make
      // 124.
      info.u32(0x73524742).zeros(48);
      if (s.hdr == 124) info.zeros(16);
    } else {
      for (uint32_t m : s.masks) info.u32(m);
    }
  }
  info.v.insert(info.v.end(), s.palette.begin(), s.palette.end());
  Bytes f;
  if (s.fileHeader) {
    // 14 is the file header's own length, 2 + 4 + 4 + 4. With a 40-byte header and no palette the
    // pixels start at 54.
    const size_t at = 14 + info.v.size();
    f.str("BM").u32(at + s.pixels.size()).u32(0).u32(s.offset >= 0 ? s.offset : at);
  }
  f.v.insert(f.v.end(), info.v.begin(), info.v.end());
  f.v.insert(f.v.end(), s.pixels.begin(), s.pixels.end());
  return f.v;
}

const std::vector<uint8_t> kRedGreenBlue = {0, 0, 255, 0, 0, 255, 0, 0, 255, 0, 0, 0};  // BGRX
constexpr uint32_t R = 0xFFFF0000, G = 0xFF00FF00, B = 0xFF0000FF, K = 0xFF000000, W = 0xFFFFFFFF;

// A DIB has no pixel offset, so with clrUsed 0 an 8-bit picture must carry all 256 entries for its
// pixels to be found. The added entries are black.
std::vector<uint8_t> FullPalette(std::vector<uint8_t> first) {
  first.resize(256 * 4, 0);
  return first;
}

struct BmpCase {
  const char* name;
  BmpParams params;
  int w, h;
  std::vector<uint32_t> argb;
};

TEST(ImageBmp, DecodesEveryLayout) {
  // Two pixels take 6 bytes, padded to 8 per row. The same bytes serve both row orders: bottom-up,
  // the second stored row comes out on top.
  const std::vector<uint8_t> rgb2x2 = {1, 2, 3, 4, 5, 6, 0, 0, 7, 8, 9, 10, 11, 12, 0, 0};
  // In the RLE8 case 3,1 puts three greens in the bottom row, 0,0 moves one row up, 0,2,1,0 skips
  // one pixel, 0,3 copies indices 0, 1, 0 plus a padding byte, and 0,1 ends the picture. Skipped
  // pixels stay 0, fully transparent. In the RLE4 case 4,0x12 alternates nibbles 1 and 2 into G,
  // B, G, B, and 0,3 copies nibbles 2, 1, 0 as B, G, R.
  const BmpCase cases[] = {
      {"24-bit bottom-up",
       {.w = 2, .h = 2, .pixels = rgb2x2},
       2,
       2,
       {0xFF090807, 0xFF0C0B0A, 0xFF030201, 0xFF060504}},
      {"24-bit top-down",
       {.w = 2, .h = -2, .pixels = rgb2x2},
       2,
       2,
       {0xFF030201, 0xFF060504, 0xFF090807, 0xFF0C0B0A}},
      {"24-bit, last row without padding",
       {.w = 1, .h = 2, .pixels = {1, 2, 3, 0, 4, 5, 6}},
       1,
       2,
       {0xFF060504, 0xFF030201}},
      {"32-bit plain: opaque whatever the fourth byte",
       {.bpp = 32, .pixels = {1, 2, 3, 0}},
       1,
       1,
       {0xFF030201}},
      {"32-bit V4 bit fields with alpha",
       {.hdr = 108,
        .bpp = 32,
        .compression = 3,
        .masks = {0xFF0000, 0xFF00, 0xFF, 0xFF000000},
        .pixels = {1, 2, 3, 0x40}},
       1,
       1,
       {0x40030201}},
      {"32-bit V5 plain naming an alpha mask",
       {.hdr = 124, .bpp = 32, .masks = {0xFF0000, 0xFF00, 0xFF, 0xFF000000}, .pixels = {1, 2, 3, 0x40}},
       1,
       1,
       {0x40030201}},
      {"32-bit bit fields in another order",
       {.bpp = 32, .compression = 3, .masks = {0xFF, 0xFF00, 0xFF0000}, .pixels = {1, 2, 3, 4}},
       1,
       1,
       {0xFF010203}},
      {"16-bit 555", {.w = 2, .bpp = 16, .pixels = {0x00, 0x7C, 0xE0, 0x03}}, 2, 1, {R, G}},
      {"16-bit 565 bit fields",
       {.w = 2,
        .bpp = 16,
        .compression = 3,
        .masks = {0xF800, 0x07E0, 0x001F},
        .pixels = {0x1F, 0x00, 0xE0, 0x07}},
       2,
       1,
       {B, G}},
      {"8-bit palette, index past it is black",
       {.w = 3, .bpp = 8, .palette = kRedGreenBlue, .clrUsed = 3, .pixels = {0, 1, 5, 0}},
       3,
       1,
       {R, G, K}},
      {"4-bit palette",
       {.w = 3, .bpp = 4, .palette = kRedGreenBlue, .clrUsed = 3, .pixels = {0x12, 0x00, 0, 0}},
       3,
       1,
       {G, B, R}},
      {"1-bit palette",
       {.w = 9,
        .bpp = 1,
        .palette = {0, 0, 0, 0, 255, 255, 255, 0},
        .clrUsed = 2,
        .pixels = {0xAA, 0x80, 0, 0}},
       9,
       1,
       {W, K, W, K, W, K, W, K, W}},
      {"RLE8 with run, end of line, delta and absolute run",
       {.w = 4,
        .h = 2,
        .bpp = 8,
        .compression = 1,
        .palette = kRedGreenBlue,
        .clrUsed = 3,
        .pixels = {3, 1, 0, 0, 0, 2, 1, 0, 0, 3, 0, 1, 0, 0, 0, 1}},
       4,
       2,
       {0, R, G, R, G, G, G, 0}},
      {"RLE4 runs and absolute nibbles",
       {.w = 4,
        .h = 2,
        .bpp = 4,
        .compression = 2,
        .palette = kRedGreenBlue,
        .clrUsed = 3,
        .pixels = {4, 0x12, 0, 0, 0, 3, 0x21, 0x00, 0, 1}},
       4,
       2,
       {B, G, R, 0, G, B, G, B}},
      {"DIB, 8-bit with a full palette",
       {.fileHeader = false, .w = 2, .bpp = 8, .palette = FullPalette(kRedGreenBlue), .pixels = {2, 1, 0, 0}},
       2,
       1,
       {B, G}},
      {"DIB, 16-bit bit fields after the header",
       {.fileHeader = false,
        .w = 1,
        .bpp = 16,
        .compression = 3,
        .masks = {0xF800, 0x07E0, 0x001F},
        .pixels = {0x00, 0xF8, 0, 0}},
       1,
       1,
       {R}},
      {"DIB with V5 header", {.hdr = 124, .fileHeader = false, .pixels = {9, 8, 7, 0}}, 1, 1, {0xFF070809}},
      {"core header, 8-bit with BGR palette",
       {.hdr = 12, .w = 2, .bpp = 8, .palette = FullPalette({0, 0, 255, 255, 0, 0}), .pixels = {0, 1, 0, 0}},
       2,
       1,
       {R, 0xFF0000FF}},
  };
  for (const BmpCase& c : cases) {
    SCOPED_TRACE(c.name);
    std::vector<uint8_t> file = MakeBmp(c.params);
    if (c.params.hdr == 12) {  // the core palette is 256 triples, not quads
      BmpParams s = c.params;
      // FullPalette gave 1024 bytes; with these cut to 768, the pixels start at 14 + 12 + 768 =
      // 794.
      s.palette.resize(256 * 3);
      file = MakeBmp(s);
    }
    DecodedImage img;
    ASSERT_TRUE(Decode(file.data(), file.size(), &img));
    EXPECT_EQ(img.w, c.w);
    EXPECT_EQ(img.h, c.h);
    EXPECT_EQ(ArgbPixels(img), c.argb);
  }
}

TEST(ImageBmp, RefusesBadHeadersOffsetsAndData) {
  const BmpParams ok{.w = 2, .h = 2, .pixels = std::vector<uint8_t>(16, 9)};
  auto with = [&](auto change) {
    BmpParams s = ok;
    change(s);
    return MakeBmp(s);
  };
  std::vector<uint8_t> unknownHeader = MakeBmp(ok);
  // Byte 14 is the low byte of the info header's size, just behind the file header, so 40 becomes
  // 64.
  unknownHeader[14] = 64;
  const struct {
    const char* name;
    std::vector<uint8_t> file;
  } cases[] = {
      {"width 16385", with([](BmpParams& s) { s.w = 16385; })},
      {"16384 x 16384 with four bytes of data", with([](BmpParams& s) { s.w = s.h = 16384; })},
      {"height -16385", with([](BmpParams& s) { s.h = -16385; })},
      {"height INT_MIN", with([](BmpParams& s) { s.h = INT32_MIN; })},
      {"width 0", with([](BmpParams& s) { s.w = 0; })},
      {"width negative", with([](BmpParams& s) { s.w = -2; })},
      {"height 0", with([](BmpParams& s) { s.h = 0; })},
      {"7 bits", with([](BmpParams& s) { s.bpp = 7; })},
      {"embedded JPEG", with([](BmpParams& s) { s.compression = 4; })},
      {"RLE8 on 24 bits", with([](BmpParams& s) { s.compression = 1; })},
      {"offset past the end", with([](BmpParams& s) { s.offset = 1000; })},
      {"offset inside the file header", with([](BmpParams& s) { s.offset = 10; })},
      {"rows missing", with([](BmpParams& s) { s.h = 3; })},
      {"unknown header size", unknownHeader},
      {"palette count past the end",
       with([](BmpParams& s) { s.bpp = 8, s.fileHeader = false, s.clrUsed = 0xFFFFFFFF; })},
      {"8-bit palette cut short",
       with([](BmpParams& s) { s.bpp = 8, s.fileHeader = false, s.palette.resize(8); })},
      {"RLE top-down", with([](BmpParams& s) {
         s.bpp = 8, s.compression = 1, s.h = -2, s.pixels = {2, 0, 0, 1};
       })},
      {"RLE without end of bitmap", with([](BmpParams& s) {
         // The run is followed by an end of line, 0,0, and the data stops without the closing 0,1.
         s.bpp = 8, s.compression = 1, s.pixels = {2, 0, 0, 0};
       })},
      {"RLE absolute run past the data", with([](BmpParams& s) {
         // 0,9 announces nine literal indices, but one follows.
         s.bpp = 8, s.compression = 1, s.pixels = {0, 9, 1};
       })},
      {"RLE delta cut", with([](BmpParams& s) {
         s.bpp = 8, s.compression = 1, s.pixels = {0, 2, 1};
       })},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    DecodedImage img;
    EXPECT_FALSE(Decode(c.file.data(), c.file.size(), &img));
  }
}

TEST(ImageBmp, RleCodesPastTheEdgesAreClipped) {
  // Runs wider than the picture and deltas below its top change nothing outside it.
  const std::vector<uint8_t> file = MakeBmp({.w = 2,
                                             .h = 1,
                                             .bpp = 8,
                                             .compression = 1,
                                             .palette = kRedGreenBlue,
                                             .clrUsed = 3,
                                             .pixels = {255, 1, 0, 2, 200, 200, 5, 2, 0, 1}});
  DecodedImage img;
  ASSERT_TRUE(Decode(file.data(), file.size(), &img));
  // Of the 255 greens two land in the picture. The delta then moves 200 right and 200 up, so the
  // five blues fall outside; a blue pixel here would mean they were not clipped.
  EXPECT_EQ(ArgbPixels(img), (std::vector<uint32_t>{G, G}));
}

TEST(ImageBmp, RefusesPicturesLargerThanTheDeviceMakes) {
  fixtures::ExpectDeviceSideLimit([](int w, int h) {
    // Rounds a row up to a multiple of four: a width of 5 gives 15 + 3 = 18, then 16. The pixel
    // data is complete for each size, so missing rows cannot cause a refusal.
    const size_t stride = (static_cast<size_t>(w) * 3 + 3) & ~size_t{3};
    return MakeBmp({.w = w, .h = h, .pixels = std::vector<uint8_t>(stride * h, 9)});
  });
}

}  // namespace
