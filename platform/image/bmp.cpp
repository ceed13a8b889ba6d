// BMP files and bare DIBs (the same without the 14-byte file header): core, info, V4 and V5 headers;
// 1/4/8-bit palettes (also RLE8/RLE4), 16, 24 and 32 bits with default masks or bit fields.
#include <array>
#include <cstring>

#include "platform/image/readers.h"

namespace plat::image::detail {
namespace {

// Turns a bitmap in memory into 32-bit texels with the top row first. DecodeBmp has ParseHeaders
// fill a BmpInfo with size, channels, palette and pixel offset, then passes it to ReadRle for
// run-length data or to ReadPlain for the rest. Both readers rely on what parsing has established,
// such as sides in range and a pixel offset within the buffer, so neither can run without it.
// LooksLikeBmp is a quick test of the first bytes and promises no successful decode.
constexpr uint32_t kRgb = 0, kRle8 = 1, kRle4 = 2, kBitFields = 3, kAlphaBitFields = 6;
constexpr uint32_t kOpaqueBlack = 0xFF000000;

struct BmpInfo {
  int64_t w = 0, h = 0;  // h < 0: rows stored top-down
  int bpp = 0;
  uint32_t compression = kRgb;
  uint64_t pixels = 0;  // offset of the pixel data
  MaskChannel r, g, b, a;
  std::array<uint32_t, 256> palette{};  // 0xAARRGGBB; entries the file lacks stay opaque black
};

void PutArgb(uint8_t* p, uint32_t argb) {
  PutBgra(p, static_cast<uint8_t>(argb >> 16), static_cast<uint8_t>(argb >> 8), static_cast<uint8_t>(argb),
          static_cast<uint8_t>(argb >> 24));
}

// Without the BM mark the size field is the only sign of a DIB, so fewer header sizes are accepted
// than in a file.
bool IsDibHeaderSize(uint32_t n) { return n == 40 || n == 108 || n == 124; }

// Reads the headers, masks and palette; every offset is checked against the buffer.
bool ParseHeaders(const uint8_t* data, size_t size, BmpInfo* info) {
  const bool file = size >= 2 && data[0] == 'B' && data[1] == 'M';
  const uint64_t at = file ? 14 : 0;
  if (size < at + 4) return false;
  const uint32_t hdr = Le32(data + at);
  const bool known = hdr == 12 || hdr == 40 || hdr == 52 || hdr == 56 || hdr == 108 || hdr == 124;
  // Having the whole header in the buffer is what allows the fixed offsets from h below.
  if (!known || (!file && !IsDibHeaderSize(hdr)) || at + hdr > size) return false;
  const uint8_t* h = data + at;

  uint32_t clrUsed = 0, maskR = 0, maskG = 0, maskB = 0, maskA = 0;
  size_t entry = 4;
  if (hdr == 12) {
    info->w = Le16(h + 4);
    info->h = Le16(h + 6);
    info->bpp = Le16(h + 10);
    // Core headers have palette entries of three bytes, without the spare fourth.
    entry = 3;
  } else {
    info->w = static_cast<int32_t>(Le32(h + 4));
    // The sign carries the row order. Widening to 64 bits lets even the lowest 32-bit value be
    // negated below.
    info->h = static_cast<int32_t>(Le32(h + 8));
    info->bpp = Le16(h + 14);
    info->compression = Le32(h + 16);
    clrUsed = Le32(h + 32);
    // Larger headers hold the masks inside, at the same offset where a 40-byte header is followed
    // by them.
    if (hdr >= 52) maskR = Le32(h + 40), maskG = Le32(h + 44), maskB = Le32(h + 48);
    if (hdr >= 56) maskA = Le32(h + 52);
  }
  const int64_t absH = info->h < 0 ? -info->h : info->h;
  if (!SideOk(info->w) || !SideOk(absH)) return false;

  const uint32_t c = info->compression;
  const int bpp = info->bpp;
  const bool fields = c == kBitFields || c == kAlphaBitFields;
  if (c == kRgb) {
    if (bpp != 1 && bpp != 4 && bpp != 8 && bpp != 16 && bpp != 24 && bpp != 32) return false;
  } else if (c == kRle8 || c == kRle4) {
    if (bpp != (c == kRle8 ? 8 : 4) || info->h < 0) return false;  // RLE is bottom-up only
  } else if (!fields || (bpp != 16 && bpp != 32)) {
    return false;
  }

  // An info header with bit fields has its masks right after it.
  uint64_t end = at + hdr;
  if (hdr == 40 && fields) {
    const uint64_t n = c == kAlphaBitFields ? 16 : 12;
    if (end + n > size) return false;
    maskR = Le32(data + end), maskG = Le32(data + end + 4), maskB = Le32(data + end + 8);
    if (c == kAlphaBitFields) maskA = Le32(data + end + 12);
    end += n;
  }

  // Bit fields whose colour masks are all zero fall through to the default masks.
  if (fields && (maskR | maskG | maskB) != 0) {
    info->r = MakeChannel(maskR), info->g = MakeChannel(maskG), info->b = MakeChannel(maskB);
    info->a = MakeChannel(maskA);
  } else if (bpp == 16) {
    info->r = MakeChannel(0x7C00), info->g = MakeChannel(0x03E0), info->b = MakeChannel(0x001F);
  } else {
    info->r = MakeChannel(0xFF0000), info->g = MakeChannel(0xFF00), info->b = MakeChannel(0xFF);
    // A V4/V5 header that names an alpha mask gives a plain 32-bit picture its alpha.
    if (bpp == 32 && hdr >= 108 && maskA != 0) info->a = MakeChannel(maskA);
  }

  const uint64_t full = bpp <= 8 ? (1u << bpp) : 0;
  // A count of zero means a full palette at 8 bits or fewer, so 16 entries at 4 bits. At greater
  // depths it means there is none.
  const uint64_t entries = (bpp <= 8 && clrUsed == 0) ? full : clrUsed;
  info->palette.fill(kOpaqueBlack);
  if (bpp <= 8) {
    // Only as many entries are kept as a pixel can index, but end moves past all that are
    // declared. An 8-bit picture declaring 300 entries of 4 bytes keeps 256 and skips 1200 bytes.
    const uint64_t n = entries < full ? entries : full;
    if (end + n * entry > size) return false;
    for (uint64_t i = 0; i < n; ++i) {
      // Entries are stored blue, green, red; a fourth byte is ignored and alpha is forced to 255.
      const uint8_t* p = data + end + i * entry;
      info->palette[i] = kOpaqueBlack | (uint32_t{p[2]} << 16) | (uint32_t{p[1]} << 8) | p[0];
    }
  }
  end += entries * entry;

  if (file) {
    // A file names its own pixel offset, which may leave a gap after the palette. A bare DIB has
    // no such field, so its pixels start where the palette ends.
    info->pixels = Le32(data + 10);
    if (info->pixels < at + hdr || info->pixels > size) return false;
  } else {
    info->pixels = end;
    if (info->pixels > size) return false;
  }
  return true;
}

bool ReadPlain(const uint8_t* data, size_t size, const BmpInfo& info, DecodedImage* out) {
  const uint64_t w = static_cast<uint64_t>(info.w);
  const uint64_t h = static_cast<uint64_t>(info.h < 0 ? -info.h : info.h);
  // Rows are rounded up to 4 bytes: 5 pixels of 24 bits are 120 bits, giving a stride of 16 and a
  // last row of 15. Two such rows need 31 bytes.
  const uint64_t stride = (w * info.bpp + 31) / 32 * 4;
  const uint64_t lastRow = (w * info.bpp + 7) / 8;  // the final row may come without its padding
  if (info.pixels + stride * (h - 1) + lastRow > size) return false;
  if (!AllocArgb(out, info.w, h)) return false;

  for (uint64_t y = 0; y < h; ++y) {
    const uint64_t srcRow = info.h < 0 ? y : h - 1 - y;
    const uint8_t* src = data + info.pixels + srcRow * stride;
    uint8_t* dst = out->bytes.data() + y * w * 4;
    for (uint64_t x = 0; x < w; ++x, dst += 4) {
      switch (info.bpp) {
        case 1:
          // The leftmost pixel is the highest bit: x = 10 reads bit 5 of byte 1.
          PutArgb(dst, info.palette[(src[x >> 3] >> (7 - (x & 7))) & 1]);
          break;
        case 4:
          // The even pixel of each pair is in the high half of the byte.
          PutArgb(dst, info.palette[(src[x >> 1] >> ((x & 1) ? 0 : 4)) & 0xF]);
          break;
        case 8:
          PutArgb(dst, info.palette[src[x]]);
          break;
        case 24:
          PutBgra(dst, src[x * 3 + 2], src[x * 3 + 1], src[x * 3], 255);
          break;
        default: {
          const uint32_t v = info.bpp == 16 ? Le16(src + x * 2) : Le32(src + x * 4);
          PutBgra(dst, ExtractChannel(v, info.r, 0), ExtractChannel(v, info.g, 0),
                  ExtractChannel(v, info.b, 0), ExtractChannel(v, info.a, 255));
        }
      }
    }
  }
  return true;
}

// RLE8/RLE4; pixels the codes skip stay transparent black. Data ending before the end-of-bitmap code
// is a failure.
bool ReadRle(const uint8_t* data, size_t size, const BmpInfo& info, DecodedImage* out) {
  // The height is positive here, as ParseHeaders refuses top-down RLE.
  const int64_t w = info.w, h = info.h;
  if (!AllocArgb(out, w, h)) return false;
  const bool four = info.compression == kRle4;
  int64_t x = 0, y = 0;  // y counts from the bottom row
  auto put = [&](uint32_t index) {
    // Runs and jumps may leave the picture, so each write is checked while x still advances.
    if (x < w && y < h) PutArgb(out->bytes.data() + ((h - 1 - y) * w + x) * 4, info.palette[index & 0xFF]);
    ++x;
  };
  size_t pos = info.pixels;
  // pos never passes size, because each advance is checked first; otherwise this unsigned
  // difference would wrap.
  while (size - pos >= 2) {
    const uint8_t count = data[pos], code = data[pos + 1];
    pos += 2;
    if (count > 0) {
      for (int i = 0; i < count; ++i) {
        if (x >= w) {  // clipped: skip the rest of the run at once
          x += count - i;
          break;
        }
        // RLE4 runs alternate the two halves of the code: a count of 3 with 0x12 gives 1, 2, 1.
        put(four ? ((i & 1) ? code & 0xF : code >> 4) : code);
      }
    } else if (code == 0) {
      x = 0;
      ++y;
    } else if (code == 1) {
      return true;
    } else if (code == 2) {
      if (size - pos < 2) return false;
      // A jump moves right and up from the current position and does not return to the row start.
      x += data[pos];
      y += data[pos + 1];
      pos += 2;
    } else {
      // Literal pixels are padded to an even byte count: 5 RLE4 pixels take 3 bytes and occupy 4.
      const size_t bytes = four ? (code + 1u) / 2 : code;
      const size_t padded = (bytes + 1) & ~size_t{1};
      if (size - pos < padded) return false;
      for (int i = 0; i < code; ++i) {
        const uint8_t b = data[pos + (four ? i / 2 : i)];
        put(four ? ((i & 1) ? b & 0xF : b >> 4) : b);
      }
      pos += padded;
    }
  }
  return false;
}

}  // namespace

bool LooksLikeBmp(const uint8_t* data, size_t size) {
  if (size >= 2 && data[0] == 'B' && data[1] == 'M') return true;
  return size >= 4 && IsDibHeaderSize(Le32(data));
}

bool DecodeBmp(const uint8_t* data, size_t size, DecodedImage* out) {
  BmpInfo info;
  if (!ParseHeaders(data, size, &info)) return false;
  if (info.compression == kRle8 || info.compression == kRle4) return ReadRle(data, size, info, out);
  return ReadPlain(data, size, info, out);
}

}  // namespace plat::image::detail
