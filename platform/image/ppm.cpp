// Netpbm pictures: P3/P6 colour and P2/P5 grey, plain (ASCII) or raw, maxval up to 65535.
#include "platform/image/readers.h"

namespace plat::image::detail {
namespace {

bool IsSpace(uint8_t c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\v' || c == '\f'; }

// A read position that the methods move forward after testing it against end. Raw samples are read
// straight through p, which relies on the size check in DecodePnm.
struct Cursor {
  const uint8_t* p;
  const uint8_t* end;

  void SkipSpaceAndComments() {
    while (p < end) {
      // The comment's line break is left in place; the next turn of the loop skips it as space.
      if (*p == '#') {
        while (p < end && *p != '\n' && *p != '\r') ++p;
      } else if (IsSpace(*p)) {
        ++p;
      } else {
        break;
      }
    }
  }
  // A decimal number after optional space and comments; false without digits or above `limit`.
  bool Number(uint32_t limit, uint32_t* v) {
    SkipSpaceAndComments();
    if (p >= end || *p < '0' || *p > '9') return false;
    uint64_t n = 0;
    while (p < end && *p >= '0' && *p <= '9') {
      n = n * 10 + (*p++ - '0');
      // Testing after each digit keeps n small, so a long run of digits cannot overflow it.
      if (n > limit) return false;
    }
    *v = static_cast<uint32_t>(n);
    return true;
  }
};

// Maps 0..maxval to 0..255, rounding to nearest: 7 of 15 gives (1785 + 7) / 15 = 119. Larger
// samples are clipped to 255.
uint8_t Scale(uint32_t v, uint32_t maxval) {
  if (v >= maxval) return 255;
  return static_cast<uint8_t>((uint64_t{v} * 255 + maxval / 2) / maxval);
}

}  // namespace

bool LooksLikePnm(const uint8_t* data, size_t size) {
  if (size < 3 || data[0] != 'P' || (!IsSpace(data[2]) && data[2] != '#')) return false;
  return data[1] == '2' || data[1] == '3' || data[1] == '5' || data[1] == '6';
}

bool DecodePnm(const uint8_t* data, size_t size, DecodedImage* out) {
  if (!LooksLikePnm(data, size)) return false;
  const char kind = static_cast<char>(data[1]);
  const bool colour = kind == '3' || kind == '6';
  const bool raw = kind == '5' || kind == '6';
  Cursor c{data + 2, data + size};
  uint32_t w = 0, h = 0, maxval = 0;
  // These are fixed parsing bounds; SideOk then applies the current limit and refuses a zero side.
  if (!c.Number(kMaxImageSide, &w) || !c.Number(kMaxImageSide, &h) || !c.Number(65535, &maxval)) return false;
  if (!SideOk(w) || !SideOk(h) || maxval == 0) return false;

  const size_t channels = colour ? 3 : 1;
  const size_t samples = size_t{w} * h * channels;
  const size_t sampleBytes = maxval > 255 ? 2 : 1;
  if (raw) {
    // Exactly one whitespace byte ends the header.
    if (c.p >= c.end || !IsSpace(*c.p)) return false;
    ++c.p;
    // Tested before allocating, so a short file with a huge header costs nothing, and the loop
    // below can read raw samples without further checks.
    if (static_cast<size_t>(c.end - c.p) < samples * sampleBytes) return false;
  } else if (static_cast<size_t>(c.end - c.p) < samples) {
    return false;  // a plain sample takes at least one byte
  }
  if (!AllocArgb(out, w, h)) return false;

  uint8_t* dst = out->bytes.data();
  uint8_t s[3] = {0, 0, 0};
  for (size_t i = 0; i < size_t{w} * h; ++i, dst += 4) {
    for (size_t k = 0; k < channels; ++k) {
      uint32_t v = 0;
      if (raw) {
        // Two-byte samples have the high byte first: 0x01, 0x00 is 256.
        v = sampleBytes == 2 ? (uint32_t{c.p[0]} << 8) | c.p[1] : c.p[0];
        c.p += sampleBytes;
      } else if (!c.Number(65535, &v)) {
        return false;
      }
      s[k] = Scale(v, maxval);
    }
    if (colour) {
      PutBgra(dst, s[0], s[1], s[2], 255);
    } else {
      PutBgra(dst, s[0], s[0], s[0], 255);
    }
  }
  return true;
}

}  // namespace plat::image::detail
