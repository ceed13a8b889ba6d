/*
 * Picks a reader from the first bytes of the data and hands back its picture, either as stored or
 * converted to A8R8G8B8. Decode and DecodeToArgb work on a local image and move it to the caller's
 * after success, because a failing reader can leave its output half filled. The helpers in detail
 * size that output and turn masked bit fields into 8-bit channels. The side limit is one
 * process-wide value that SideOk consults, so it has to be set before the decoding it should
 * govern.
 */
#include "platform/image/decode.h"

#include <algorithm>
#include <atomic>
#include <bit>
#include <cstring>
#include <new>
#include <stdexcept>
#include <utility>

#include "platform/image/readers.h"

namespace plat::image {

namespace {
// The number stands alone and publishes no other memory, so relaxed loads and stores are enough.
std::atomic<int> g_maxSide{kMaxImageSide};
}  // namespace

int MaxImageSide() { return g_maxSide.load(std::memory_order_relaxed); }
void SetMaxImageSide(int side) {
  // A side of 0 or less becomes 1 and 20000 becomes 16384, so at least a 1 x 1 picture can pass.
  g_maxSide.store(std::clamp(side, 1, kMaxImageSide), std::memory_order_relaxed);
}

namespace detail {

namespace {
// Runs a vector operation that may allocate; false when memory runs out or the size is too large.
template <typename F>
bool WithoutThrow(F&& f) {
  try {
    f();
  } catch (const std::bad_alloc&) {
    return false;
  } catch (const std::length_error&) {
    return false;
  }
  return true;
}
}  // namespace

bool TryResize(std::vector<uint8_t>* v, size_t n) {
  // assign also overwrites old contents, where resize would zero just the added bytes.
  return WithoutThrow([&] { v->assign(n, 0); });
}

bool ReserveArgb(DecodedImage* out, int64_t w, int64_t h) {
  // Checking the sides first bounds the size below: at most 16384 * 16384 * 4 = 2^30 bytes, which
  // cannot overflow size_t.
  if (!SideOk(w) || !SideOk(h)) return false;
  out->w = static_cast<int>(w);
  out->h = static_cast<int>(h);
  out->format = TexFormat::A8R8G8B8;
  out->levels = 1;
  out->bytes.clear();
  return WithoutThrow([&] { out->bytes.reserve(static_cast<size_t>(w) * static_cast<size_t>(h) * 4); });
}

bool AllocArgb(DecodedImage* out, int64_t w, int64_t h) {
  return ReserveArgb(out, w, h) &&
         TryResize(&out->bytes, static_cast<size_t>(w) * static_cast<size_t>(h) * 4);
}

MaskChannel MakeChannel(uint32_t mask) {
  MaskChannel c;
  if (mask == 0) return c;
  c.mask = mask;
  // An empty mask has left already: its zero count would be 32, and shifting by that is undefined.
  // Mask 0x07E0 gives shift 5 and max 63.
  c.shift = std::countr_zero(mask);
  c.max = mask >> c.shift;
  return c;
}

uint8_t ExtractChannel(uint32_t v, const MaskChannel& c, uint8_t absent) {
  if (c.mask == 0) return absent;
  const uint64_t value = (v & c.mask) >> c.shift;
  // Adding half of max rounds to nearest: 16 of 31 gives (4080 + 15) / 31 = 132. The product needs
  // 64 bits because a mask may span all 32.
  return static_cast<uint8_t>((value * 255 + c.max / 2) / c.max);
}

}  // namespace detail

namespace {

bool DecodeAny(const uint8_t* data, size_t size, DecodedImage* out) {
  using namespace detail;
  if (data == nullptr || size == 0) return false;
  // Every format but TGA has a signature; TGA has none and its header is checked strictly instead.
  if (LooksLikePng(data, size)) return DecodePng(data, size, out);
  if (LooksLikeJpeg(data, size)) return DecodeJpeg(data, size, out);
  if (IsDds(data, size)) return DecodeDds(data, size, out);
  if (LooksLikeBmp(data, size)) return DecodeBmp(data, size, out);
  if (LooksLikePnm(data, size)) return DecodePnm(data, size, out);
  return DecodeTga(data, size, out);
}

}  // namespace

bool IsDds(const uint8_t* data, size_t size) {
  return data != nullptr && size >= 4 && std::memcmp(data, "DDS ", 4) == 0;
}

size_t LevelBytes(TexFormat format, int w, int h) {
  // A negative side counts as 0 instead of turning into a huge unsigned number.
  const size_t sw = w > 0 ? static_cast<size_t>(w) : 0;
  const size_t sh = h > 0 ? static_cast<size_t>(h) : 0;
  switch (format) {
    case TexFormat::A8R8G8B8:
    case TexFormat::X8R8G8B8:
      return sw * sh * 4;
    case TexFormat::R5G6B5:
    case TexFormat::X1R5G5B5:
    case TexFormat::A1R5G5B5:
    case TexFormat::A4R4G4B4:
      return sw * sh * 2;
    case TexFormat::DXT1:
      // A 5 x 5 level needs 2 x 2 blocks, so 32 bytes here and 64 for DXT3 or DXT5.
      return ((sw + 3) / 4) * ((sh + 3) / 4) * 8;
    case TexFormat::DXT3:
    case TexFormat::DXT5:
      return ((sw + 3) / 4) * ((sh + 3) / 4) * 16;
  }
  return 0;
}

bool Decode(const uint8_t* data, size_t size, DecodedImage* out) {
  DecodedImage img;
  if (!DecodeAny(data, size, &img)) return false;
  *out = std::move(img);
  return true;
}

bool DecodeToArgb(const uint8_t* data, size_t size, DecodedImage* out) {
  DecodedImage img;
  if (!DecodeAny(data, size, &img)) return false;
  if (img.format != TexFormat::A8R8G8B8) {
    DecodedImage argb;
    if (!detail::ConvertToArgb(img, &argb)) return false;
    img = std::move(argb);
  }
  *out = std::move(img);
  return true;
}

}  // namespace plat::image
