#pragma once
// Internals shared by the format readers: one reader per file format, bounds-checked byte access and
// the output allocation every reader goes through.
#include <cstddef>
#include <cstdint>

#include "platform/image/decode.h"

namespace plat::image::detail {

// Each reader fills *out only partly on failure; the caller discards it.
bool DecodePng(const uint8_t* data, size_t size, DecodedImage* out);
bool DecodeJpeg(const uint8_t* data, size_t size, DecodedImage* out);
bool DecodeBmp(const uint8_t* data, size_t size, DecodedImage* out);  // with or without file header
bool DecodeTga(const uint8_t* data, size_t size, DecodedImage* out);
bool DecodePnm(const uint8_t* data, size_t size, DecodedImage* out);
bool DecodeDds(const uint8_t* data, size_t size, DecodedImage* out);  // stored format
// Any decoded image (all levels) to A8R8G8B8.
bool ConvertToArgb(const DecodedImage& in, DecodedImage* out);

bool LooksLikePng(const uint8_t* data, size_t size);
bool LooksLikeJpeg(const uint8_t* data, size_t size);
bool LooksLikeBmp(const uint8_t* data, size_t size);  // "BM" file or a bare DIB header
bool LooksLikePnm(const uint8_t* data, size_t size);

inline bool SideOk(int64_t v) { return v >= 1 && v <= MaxImageSide(); }
// Width or height of mip level `level`.
inline int MipSide(int side, int level) { return (side >> level) > 0 ? side >> level : 1; }

// Sizes out->bytes for one level of w x h A8R8G8B8 texels, zero-filled; false when the side limits are
// broken or memory runs out.
bool AllocArgb(DecodedImage* out, int64_t w, int64_t h);
// As AllocArgb, but leaves out->bytes empty with room for every texel (reserved, not touched): the
// reader appends rows as it decodes them, with no reallocation.
bool ReserveArgb(DecodedImage* out, int64_t w, int64_t h);
// Resizes a byte vector without letting an allocation failure escape.
bool TryResize(std::vector<uint8_t>* v, size_t n);

inline uint16_t Le16(const uint8_t* p) { return static_cast<uint16_t>(p[0] | (p[1] << 8)); }
inline uint32_t Le32(const uint8_t* p) {
  return static_cast<uint32_t>(p[0]) | (static_cast<uint32_t>(p[1]) << 8) |
         (static_cast<uint32_t>(p[2]) << 16) | (static_cast<uint32_t>(p[3]) << 24);
}

inline void PutBgra(uint8_t* p, uint8_t r, uint8_t g, uint8_t b, uint8_t a) {
  p[0] = b;
  p[1] = g;
  p[2] = r;
  p[3] = a;
}

// A colour channel given by a bit mask (BMP bit fields, DDS pixel formats).
struct MaskChannel {
  uint32_t mask = 0;
  int shift = 0;
  uint32_t max = 0;  // largest value after the shift
};
MaskChannel MakeChannel(uint32_t mask);
// The channel scaled to 0..255; `absent` when the mask is empty.
uint8_t ExtractChannel(uint32_t v, const MaskChannel& c, uint8_t absent);

// Widens an n-bit value to 8 bits by repeating its bits.
inline uint8_t Widen5(uint32_t v) { return static_cast<uint8_t>((v << 3) | (v >> 2)); }
inline uint8_t Widen6(uint32_t v) { return static_cast<uint8_t>((v << 2) | (v >> 4)); }
inline uint8_t Widen4(uint32_t v) { return static_cast<uint8_t>((v << 4) | v); }

}  // namespace plat::image::detail
