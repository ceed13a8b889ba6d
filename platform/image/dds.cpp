// DDS: plain 2D textures, uncompressed or DXT1/3/5, with their mip levels as stored. Layouts outside
// TexFormat (other masks, luminance, alpha only) are converted to A8R8G8B8. Cube maps and volumes
// are refused.
#include <vector>

#include "platform/image/readers.h"

namespace plat::image::detail {
namespace {

// Reads a DDS header and returns the texture with its mip levels. DecodeDds checks the sizes,
// limits the level count, then sorts by pixel format: DXT and the layouts in KnownLayout are
// copied as stored, while other masks go through ConvertMasked. On either path the bytes needed by
// all levels are compared with those available before any texel is read.
constexpr size_t kDataAt = 128;  // "DDS " + 124-byte header
constexpr uint32_t kMipCountFlag = 0x20000;
constexpr uint32_t kAlphaPixels = 0x1, kAlphaOnly = 0x2, kFourCc = 0x4, kRgb = 0x40, kLuminance = 0x20000;
constexpr uint32_t kCubeMap = 0x200, kVolume = 0x200000;

// The first letter goes into the lowest byte, matching how Le32 reads the code from the header.
// The array of 5 counts the closing zero, so only four-letter literals compile.
constexpr uint32_t FourCc(const char (&s)[5]) {
  return uint32_t(uint8_t(s[0])) | uint32_t(uint8_t(s[1])) << 8 | uint32_t(uint8_t(s[2])) << 16 |
         uint32_t(uint8_t(s[3])) << 24;
}

struct Masks {
  uint32_t r, g, b, a;
  bool operator==(const Masks&) const = default;
};

// The TexFormat an uncompressed layout is; false when it is none of them.
bool KnownLayout(int bits, const Masks& m, TexFormat* f) {
  static const struct {
    int bits;
    Masks masks;
    TexFormat format;
  } kLayouts[] = {
      {32, {0xFF0000, 0xFF00, 0xFF, 0xFF000000}, TexFormat::A8R8G8B8},
      {32, {0xFF0000, 0xFF00, 0xFF, 0}, TexFormat::X8R8G8B8},
      {16, {0xF800, 0x07E0, 0x1F, 0}, TexFormat::R5G6B5},
      {16, {0x7C00, 0x03E0, 0x1F, 0}, TexFormat::X1R5G5B5},
      {16, {0x7C00, 0x03E0, 0x1F, 0x8000}, TexFormat::A1R5G5B5},
      {16, {0x0F00, 0x00F0, 0x0F, 0xF000}, TexFormat::A4R4G4B4},
  };
  for (const auto& l : kLayouts) {
    // Depth and all four masks must agree, so alpha alone separates A8R8G8B8 from X8R8G8B8.
    if (l.bits == bits && l.masks == m) {
      *f = l.format;
      return true;
    }
  }
  return false;
}

// Texels of another mask layout straight to A8R8G8B8, every level.
bool ConvertMasked(const uint8_t* src, int w, int h, int levels, int bits, const Masks& m,
                   DecodedImage* out) {
  const size_t bpp = static_cast<size_t>(bits) / 8;
  size_t total = 0;
  for (int i = 0; i < levels; ++i) total += LevelBytes(TexFormat::A8R8G8B8, MipSide(w, i), MipSide(h, i));
  if (!TryResize(&out->bytes, total)) return false;
  const MaskChannel r = MakeChannel(m.r), g = MakeChannel(m.g), b = MakeChannel(m.b), a = MakeChannel(m.a);
  uint8_t* dst = out->bytes.data();
  // Levels are packed without row padding, so one loop covers them all: 4x4 with 3 levels is 16 +
  // 4 + 1 = 21 texels.
  const size_t texels = total / 4;
  for (size_t i = 0; i < texels; ++i, src += bpp, dst += 4) {
    uint32_t v = 0;
    // Assembles the texel low byte first, for any width from 1 to 4 bytes.
    for (size_t k = 0; k < bpp; ++k) v |= uint32_t{src[k]} << (8 * k);
    PutBgra(dst, ExtractChannel(v, r, 0), ExtractChannel(v, g, 0), ExtractChannel(v, b, 0),
            ExtractChannel(v, a, 255));
  }
  out->w = w;
  out->h = h;
  out->levels = levels;
  out->format = TexFormat::A8R8G8B8;
  return true;
}

}  // namespace

bool DecodeDds(const uint8_t* d, size_t size, DecodedImage* out) {
  if (size < kDataAt || Le32(d + 4) != 124 || Le32(d + 76) != 32) return false;
  const uint32_t flags = Le32(d + 8), pfFlags = Le32(d + 80), fourCc = Le32(d + 84), bits = Le32(d + 88);
  const uint32_t h = Le32(d + 12), w = Le32(d + 16), caps2 = Le32(d + 112);
  if (!SideOk(w) || !SideOk(h) || (caps2 & (kCubeMap | kVolume)) != 0) return false;

  int levels = 1;
  if ((flags & kMipCountFlag) != 0 && Le32(d + 28) > 1) {
    // Counts levels until both sides shift to zero: 8x2 gives 4. A larger count in the header is
    // cut to this.
    int chain = 1;
    while ((w >> chain) > 0 || (h >> chain) > 0) ++chain;
    levels = Le32(d + 28) < static_cast<uint32_t>(chain) ? static_cast<int>(Le32(d + 28)) : chain;
  }

  const uint8_t* src = d + kDataAt;
  const size_t avail = size - kDataAt;
  TexFormat format = TexFormat::A8R8G8B8;
  // The alpha mask counts only if the flags announce alpha; a leftover value would otherwise stop
  // an X layout from matching.
  Masks m{Le32(d + 92), Le32(d + 96), Le32(d + 100),
          (pfFlags & (kAlphaPixels | kAlphaOnly)) ? Le32(d + 104) : 0};
  if (pfFlags & kFourCc) {
    if (fourCc == FourCc("DXT1"))
      format = TexFormat::DXT1;
    else if (fourCc == FourCc("DXT3"))
      format = TexFormat::DXT3;
    else if (fourCc == FourCc("DXT5"))
      format = TexFormat::DXT5;
    else
      return false;
  } else if (pfFlags & (kRgb | kLuminance | kAlphaOnly)) {
    // Luminance has a single mask, and using it for all three colours makes grey.
    if (pfFlags & kLuminance) m.g = m.b = m.r;
    // For alpha-only data the colour masks mean nothing, so they are cleared.
    if ((pfFlags & (kRgb | kLuminance)) == 0) m.r = m.g = m.b = 0;
    if (!KnownLayout(static_cast<int>(bits), m, &format)) {
      // ConvertMasked needs whole bytes that fit its 32-bit value.
      if (bits != 8 && bits != 16 && bits != 24 && bits != 32) return false;
      size_t total = 0;
      for (int i = 0; i < levels; ++i) total += size_t{bits} / 8 * MipSide(w, i) * MipSide(h, i);
      // ConvertMasked does not know the source length, so this check has to come first.
      if (total > avail) return false;
      return ConvertMasked(src, w, h, levels, static_cast<int>(bits), m, out);
    }
  } else {
    return false;
  }

  size_t total = 0;
  for (int i = 0; i < levels; ++i) total += LevelBytes(format, MipSide(w, i), MipSide(h, i));
  if (total > avail) return false;
  // Running out of memory is reported as a failed decode, like other bad input.
  try {
    out->bytes.assign(src, src + total);
  } catch (...) {
    return false;
  }
  out->w = static_cast<int>(w);
  out->h = static_cast<int>(h);
  out->format = format;
  out->levels = levels;
  return true;
}

}  // namespace plat::image::detail
