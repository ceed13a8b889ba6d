// Pictures saved as BMP: 24-bit when opaque, else 32-bit with an alpha mask; rows bottom-up.
#include <string>
#include <string_view>

#include "platform/fs.h"
#include "platform/image/decode.h"

namespace plat::image {
namespace {

// Builds a whole BMP in a string and hands it to an atomic file write in one go. WriteBmp first
// scans the alpha values, because that choice fixes header size, row stride and pixel offset. The
// header fields are then appended strictly in file order through Put16 and Put32, low byte first,
// and the rows follow.
void Put16(std::string* s, uint32_t v) {
  s->push_back(static_cast<char>(v & 0xFF));
  s->push_back(static_cast<char>((v >> 8) & 0xFF));
}
void Put32(std::string* s, uint32_t v) {
  Put16(s, v & 0xFFFF);
  Put16(s, v >> 16);
}

}  // namespace

bool WriteBmp(const std::string& path, const plat::Image& img) {
  if (img.w < 1 || img.h < 1 || img.w > kMaxImageSide || img.h > kMaxImageSide) return false;
  const size_t w = static_cast<size_t>(img.w), h = static_cast<size_t>(img.h);
  // The row copy below indexes by width and height, so the array must match them exactly.
  if (img.argb.size() != w * h) return false;
  bool opaque = true;
  // One texel with alpha below 255 is enough to choose 32 bits.
  for (uint32_t p : img.argb) opaque = opaque && (p >> 24) == 0xFF;

  const uint32_t infoSize = opaque ? 40 : 108;
  // 24-bit rows are rounded up to 4 bytes: 5 texels take 15 bytes and a stride of 16.
  const size_t stride = opaque ? (w * 3 + 3) & ~size_t{3} : w * 4;
  const uint32_t dataAt = 14 + infoSize;
  const size_t imageBytes = stride * h;

  std::string s;
  s.reserve(dataAt + imageBytes);
  s += "BM";
  Put32(&s, static_cast<uint32_t>(dataAt + imageBytes));
  Put32(&s, 0);
  Put32(&s, dataAt);
  Put32(&s, infoSize);
  Put32(&s, static_cast<uint32_t>(w));
  Put32(&s, static_cast<uint32_t>(h));  // positive: bottom-up
  Put16(&s, 1);
  Put16(&s, opaque ? 24 : 32);
  Put32(&s, opaque ? 0 : 3);  // BI_RGB or BI_BITFIELDS
  Put32(&s, static_cast<uint32_t>(imageBytes));
  Put32(&s, 2835);  // 72 dpi
  Put32(&s, 2835);
  Put32(&s, 0);
  Put32(&s, 0);
  if (!opaque) {
    Put32(&s, 0x00FF0000);
    Put32(&s, 0x0000FF00);
    Put32(&s, 0x000000FF);
    Put32(&s, 0xFF000000);
    Put32(&s, 0x73524742);    // colour space "sRGB"
    s.append(36 + 12, '\0');  // end points and gamma, unused with sRGB
  }
  for (size_t row = 0; row < h; ++row) {
    // Picks the source from the bottom up, as the positive height above declares.
    const uint32_t* src = img.argb.data() + (h - 1 - row) * w;
    const size_t start = s.size();
    for (size_t x = 0; x < w; ++x) {
      const uint32_t p = src[x];
      s.push_back(static_cast<char>(p & 0xFF));
      s.push_back(static_cast<char>((p >> 8) & 0xFF));
      s.push_back(static_cast<char>((p >> 16) & 0xFF));
      if (!opaque) s.push_back(static_cast<char>(p >> 24));
    }
    s.append(stride - (s.size() - start), '\0');
  }
  return plat::fs::WriteFileAtomic(path, s);
}

}  // namespace plat::image
