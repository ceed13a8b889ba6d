// Any TexFormat to A8R8G8B8, mip level by mip level: DXT1/3/5 blocks decompressed, 16-bit texels
// widened, X8 given alpha 255.
#include <cstring>

#include "platform/image/readers.h"

namespace plat::image::detail {
namespace {

// Rewrites a picture of any supported format as A8R8G8B8, keeping its mip levels. ConvertToArgb
// sizes the output for all levels, then walks source and destination in step, giving each level to
// ConvertDxt or ConvertTexels. DXT blocks are unpacked into 16 Rgba texels, colours before alpha,
// and then placed in the picture.
struct Rgba {
  uint8_t r, g, b, a;
};

Rgba From565(uint32_t v) { return {Widen5((v >> 11) & 31), Widen6((v >> 5) & 63), Widen5(v & 31), 255}; }

// The colour half of a DXT block; DXT1 with colour0 <= colour1 has three colours and transparent black.
void DecodeColours(const uint8_t* b, bool dxt1, Rgba px[16]) {
  const uint32_t c0 = Le16(b), c1 = Le16(b + 2);
  Rgba c[4] = {From565(c0), From565(c1), {}, {}};
  // Weighted mean rounded to nearest: 255 and 0 with weights 2 and 1 give (510 + 1) / 3 = 170.
  auto mix = [](uint8_t x, uint8_t y, int wx, int wy) {
    return static_cast<uint8_t>((x * wx + y * wy + (wx + wy) / 2) / (wx + wy));
  };
  if (!dxt1 || c0 > c1) {
    c[2] = {mix(c[0].r, c[1].r, 2, 1), mix(c[0].g, c[1].g, 2, 1), mix(c[0].b, c[1].b, 2, 1), 255};
    c[3] = {mix(c[0].r, c[1].r, 1, 2), mix(c[0].g, c[1].g, 1, 2), mix(c[0].b, c[1].b, 1, 2), 255};
  } else {
    c[2] = {mix(c[0].r, c[1].r, 1, 1), mix(c[0].g, c[1].g, 1, 1), mix(c[0].b, c[1].b, 1, 1), 255};
    c[3] = {0, 0, 0, 0};
  }
  const uint32_t bits = Le32(b + 4);
  // Two bits per texel, the lowest pair for the top-left one, going along each row.
  for (int i = 0; i < 16; ++i) px[i] = c[(bits >> (2 * i)) & 3];
}

void DecodeExplicitAlpha(const uint8_t* b, Rgba px[16]) {
  // Four bits per texel, the low half of each byte first.
  for (int i = 0; i < 16; ++i) px[i].a = Widen4((b[i / 2] >> ((i & 1) * 4)) & 0xF);
}

void DecodeInterpolatedAlpha(const uint8_t* b, Rgba px[16]) {
  const int a0 = b[0], a1 = b[1];
  int a[8] = {a0, a1, 0, 0, 0, 0, 0, 0};
  // The order of the end values selects the table. With 200 and 60 there are six steps between,
  // the first being (1200 + 60 + 3) / 7 = 180. Otherwise there are four steps, and the last two
  // entries are fixed at 0 and 255.
  if (a0 > a1) {
    for (int i = 1; i < 7; ++i) a[i + 1] = ((7 - i) * a0 + i * a1 + 3) / 7;
  } else {
    for (int i = 1; i < 5; ++i) a[i + 1] = ((5 - i) * a0 + i * a1 + 2) / 5;
    a[6] = 0;
    a[7] = 255;
  }
  uint64_t bits = 0;
  // Sixteen 3-bit indices fill 48 bits and cross byte borders, so they are gathered into one
  // integer first.
  for (int i = 0; i < 6; ++i) bits |= uint64_t{b[2 + i]} << (8 * i);
  for (int i = 0; i < 16; ++i) px[i].a = static_cast<uint8_t>(a[(bits >> (3 * i)) & 7]);
}

void ConvertDxt(TexFormat f, const uint8_t* src, int w, int h, uint8_t* dst) {
  const int blockBytes = f == TexFormat::DXT1 ? 8 : 16;
  for (int by = 0; by < (h + 3) / 4; ++by) {
    for (int bx = 0; bx < (w + 3) / 4; ++bx, src += blockBytes) {
      Rgba px[16];
      const uint8_t* colour = f == TexFormat::DXT1 ? src : src + 8;
      // Has to run before the alpha decoders, because it writes whole texels, alpha included.
      DecodeColours(colour, f == TexFormat::DXT1, px);
      if (f == TexFormat::DXT3) DecodeExplicitAlpha(src, px);
      if (f == TexFormat::DXT5) DecodeInterpolatedAlpha(src, px);
      for (int i = 0; i < 16; ++i) {
        const int x = bx * 4 + i % 4, y = by * 4 + i / 4;
        // Blocks are stored whole even at the edges: a width of 6 takes two blocks, and columns 6
        // and 7 are dropped.
        if (x < w && y < h)
          PutBgra(dst + (static_cast<size_t>(y) * w + x) * 4, px[i].r, px[i].g, px[i].b, px[i].a);
      }
    }
  }
}

void ConvertTexels(TexFormat f, const uint8_t* src, size_t texels, uint8_t* dst) {
  for (size_t i = 0; i < texels; ++i, dst += 4) {
    if (f == TexFormat::A8R8G8B8 || f == TexFormat::X8R8G8B8) {
      std::memcpy(dst, src + i * 4, 4);
      if (f == TexFormat::X8R8G8B8) dst[3] = 255;
      continue;
    }
    const uint32_t v = Le16(src + i * 2);
    switch (f) {
      case TexFormat::R5G6B5: {
        const Rgba c = From565(v);
        PutBgra(dst, c.r, c.g, c.b, 255);
        break;
      }
      case TexFormat::X1R5G5B5:
      case TexFormat::A1R5G5B5:
        PutBgra(dst, Widen5((v >> 10) & 31), Widen5((v >> 5) & 31), Widen5(v & 31),
                (f == TexFormat::X1R5G5B5 || (v & 0x8000)) ? 255 : 0);
        break;
      default:  // A4R4G4B4
        PutBgra(dst, Widen4((v >> 8) & 15), Widen4((v >> 4) & 15), Widen4(v & 15), Widen4(v >> 12));
        break;
    }
  }
}

}  // namespace

// The input and output must be different pictures, since the output is resized before the input is
// read. Size, level count and format are set only on success.
bool ConvertToArgb(const DecodedImage& in, DecodedImage* out) {
  if (!SideOk(in.w) || !SideOk(in.h) || in.levels < 1 || in.levels > 32) return false;
  size_t inTotal = 0, outTotal = 0;
  for (int i = 0; i < in.levels; ++i) {
    inTotal += LevelBytes(in.format, MipSide(in.w, i), MipSide(in.h, i));
    outTotal += LevelBytes(TexFormat::A8R8G8B8, MipSide(in.w, i), MipSide(in.h, i));
  }
  // Checking the sum over all levels here lets the converters read without bounds checks of their
  // own.
  if (in.bytes.size() < inTotal || !TryResize(&out->bytes, outTotal)) return false;

  const uint8_t* src = in.bytes.data();
  uint8_t* dst = out->bytes.data();
  const bool dxt =
      in.format == TexFormat::DXT1 || in.format == TexFormat::DXT3 || in.format == TexFormat::DXT5;
  for (int i = 0; i < in.levels; ++i) {
    const int w = MipSide(in.w, i), h = MipSide(in.h, i);
    if (dxt) {
      ConvertDxt(in.format, src, w, h, dst);
    } else {
      ConvertTexels(in.format, src, static_cast<size_t>(w) * h, dst);
    }
    src += LevelBytes(in.format, w, h);
    dst += LevelBytes(TexFormat::A8R8G8B8, w, h);
  }
  out->w = in.w;
  out->h = in.h;
  out->levels = in.levels;
  out->format = TexFormat::A8R8G8B8;
  return true;
}

}  // namespace plat::image::detail
