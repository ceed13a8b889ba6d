// TGA: colour-mapped, true-colour and grey pictures (types 1, 2, 3), also run-length encoded (9, 10,
// 11); 8/15/16/24/32 bits; either origin. TGA has no signature, so the header is checked strictly.
#include <vector>

#include "platform/image/readers.h"

namespace plat::image::detail {
namespace {

// Serves as the colour for indices outside the map and as the alpha bits of grey pixels.
constexpr uint32_t kOpaqueBlack = 0xFF000000;

// What ParseHeader learns from the header, in the form PixelValue and DecodeTga need. The colour
// map is already converted, so mapped pixels need just a lookup.
struct TgaInfo {
  int type = 0;  // 1 mapped, 2 true colour, 3 grey (RLE folded away)
  bool rle = false;
  int bits = 0;          // per stored pixel
  bool alpha16 = false;  // 16-bit texels carry a 1-bit alpha
  int64_t w = 0, h = 0;
  bool topDown = false, rightToLeft = false;
  size_t pixels = 0;  // offset of the pixel data
  // Index that the first stored map entry answers to; map[0] is that entry.
  uint32_t mapFirst = 0;
  std::vector<uint32_t> map;  // 0xAARRGGBB
};

// A stored colour of 15, 16, 24 or 32 bits as 0xAARRGGBB.
uint32_t ReadColour(const uint8_t* p, int bits, bool alpha16) {
  // Five bits each for red, green and blue from the top down, below the alpha bit. 0x7C00 is pure
  // red: 0xFFFF0000 without alpha, 0x00FF0000 when alpha16 is set, as its top bit is clear.
  if (bits == 15 || bits == 16) {
    const uint32_t v = Le16(p);
    const uint32_t a = (bits == 16 && alpha16) ? ((v & 0x8000) ? 0xFF : 0) : 0xFF;
    return (a << 24) | (uint32_t{Widen5((v >> 10) & 31)} << 16) | (uint32_t{Widen5((v >> 5) & 31)} << 8) |
           Widen5(v & 31);
  }
  const uint32_t a = bits == 32 ? p[3] : 0xFF;
  return (a << 24) | (uint32_t{p[2]} << 16) | (uint32_t{p[1]} << 8) | p[0];
}

bool ParseHeader(const uint8_t* d, size_t size, TgaInfo* t) {
  if (size < 18) return false;
  const int idLen = d[0], mapType = d[1], type = d[2];
  const uint32_t mapFirst = Le16(d + 3), mapLen = Le16(d + 5);
  const int mapBits = d[7];
  const int bits = d[16], desc = d[17];
  t->w = Le16(d + 12);
  t->h = Le16(d + 14);

  if (type != 1 && type != 2 && type != 3 && type != 9 && type != 10 && type != 11) return false;
  t->rle = type >= 9;
  // Type 10 becomes 2 with rle set, so the pixel code needs no separate run-length cases.
  t->type = t->rle ? type - 8 : type;
  // Refuses unknown map types, set bits in the top two of the descriptor, and more than 8
  // attribute bits. Such strictness keeps arbitrary data from passing as a picture.
  if (mapType > 1 || (desc & 0xC0) != 0 || (desc & 0x0F) > 8) return false;
  if (!SideOk(t->w) || !SideOk(t->h)) return false;
  const bool goodMapBits = mapBits == 15 || mapBits == 16 || mapBits == 24 || mapBits == 32;
  // With a map, its depth must be readable and it must have entries; without one, its first index
  // and length must both be zero.
  if (mapType == 1 ? (!goodMapBits || mapLen == 0) : (mapLen != 0 || mapFirst != 0)) return false;
  switch (t->type) {
    case 1:
      if (mapType != 1 || (bits != 8 && bits != 16)) return false;
      break;
    case 2:
      if (bits != 15 && bits != 16 && bits != 24 && bits != 32) return false;
      break;
    default:
      if (bits != 8) return false;
      break;
  }
  t->bits = bits;
  // Applies to 16-bit map entries as well as 16-bit pixels.
  t->alpha16 = (desc & 0x0F) >= 1;
  t->topDown = (desc & 0x20) != 0;
  t->rightToLeft = (desc & 0x10) != 0;

  const size_t mapAt = 18 + static_cast<size_t>(idLen);
  // Rounds up to whole bytes: a 15-bit entry takes (15 + 7) / 8 = 2.
  const size_t entry = (static_cast<size_t>(mapBits) + 7) / 8;
  // A true-colour or grey file may carry a map too; its bytes are counted here so that the pixel
  // offset skips them.
  const size_t mapBytes = mapType == 1 ? mapLen * entry : 0;
  // Must precede the map loop, which reads the entries unchecked. It also keeps size - t.pixels in
  // DecodeTga from wrapping below zero.
  if (mapAt + mapBytes > size) return false;
  t->pixels = mapAt + mapBytes;
  if (t->type == 1) {
    t->mapFirst = mapFirst;
    t->map.resize(mapLen);
    for (uint32_t i = 0; i < mapLen; ++i) t->map[i] = ReadColour(d + mapAt + i * entry, mapBits, t->alpha16);
  }
  return true;
}

// The caller must have checked that one whole stored pixel is available at p.
uint32_t PixelValue(const TgaInfo& t, const uint8_t* p) {
  if (t.type == 1) {
    const uint32_t index = t.bits == 8 ? p[0] : Le16(p);
    // With mapFirst 16, index 20 reads map[4] and index 10 gives black. The lower bound is tested
    // first because the unsigned subtraction would wrap.
    return (index >= t.mapFirst && index - t.mapFirst < t.map.size()) ? t.map[index - t.mapFirst]
                                                                      : kOpaqueBlack;
  }
  if (t.type == 3) return kOpaqueBlack | (uint32_t{p[0]} << 16) | (uint32_t{p[0]} << 8) | p[0];
  return ReadColour(p, t.bits, t.alpha16);
}

}  // namespace

bool DecodeTga(const uint8_t* data, size_t size, DecodedImage* out) {
  TgaInfo t;
  if (!ParseHeader(data, size, &t)) return false;
  const size_t bpp = (static_cast<size_t>(t.bits) + 7) / 8;
  const size_t count = static_cast<size_t>(t.w) * static_cast<size_t>(t.h);
  const size_t avail = size - t.pixels;
  // Raw data must be all there; a run packet covers at most 128 pixels, which bounds RLE data below.
  if (!t.rle && count * bpp > avail) return false;
  // Smallest possible RLE size, one run packet per 128 pixels: 300 pixels of 3 bytes need at least
  // 3 packets of 4 bytes, so 12. Less data is refused before the picture is allocated.
  if (t.rle && (count + 127) / 128 * (1 + bpp) > avail) return false;
  if (!AllocArgb(out, t.w, t.h)) return false;

  const size_t w = static_cast<size_t>(t.w), h = static_cast<size_t>(t.h);
  // Takes the pixel's number in file order and places it in the top-down output. In a bottom-up
  // picture 4 rows high, file row 0 lands in row 3.
  auto store = [&](size_t i, uint32_t argb) {
    const size_t row = i / w, col = i % w;
    const size_t y = t.topDown ? row : h - 1 - row;
    const size_t x = t.rightToLeft ? w - 1 - col : col;
    uint8_t* p = out->bytes.data() + (y * w + x) * 4;
    PutBgra(p, static_cast<uint8_t>(argb >> 16), static_cast<uint8_t>(argb >> 8), static_cast<uint8_t>(argb),
            static_cast<uint8_t>(argb >> 24));
  };

  const uint8_t* p = data + t.pixels;
  const uint8_t* end = data + size;
  if (!t.rle) {
    for (size_t i = 0; i < count; ++i, p += bpp) store(i, PixelValue(t, p));
    return true;
  }
  size_t i = 0;
  // i counts across the whole picture, so a packet may run over the end of a row.
  while (i < count) {
    if (end - p < 1) return false;
    const uint8_t head = *p++;
    // The low seven bits hold the count less one: 0x83 repeats one stored pixel 4 times, 0x03 is
    // followed by 4 separate pixels. n is at least 1, so each packet makes progress.
    size_t n = (head & 0x7F) + 1u;
    if (n > count - i) n = count - i;  // a packet running past the picture is cut
    if (head & 0x80) {
      if (static_cast<size_t>(end - p) < bpp) return false;
      const uint32_t v = PixelValue(t, p);
      p += bpp;
      for (size_t k = 0; k < n; ++k) store(i++, v);
    } else {
      // n is already cut to the picture, so just the pixels that will be stored have to be
      // present.
      if (static_cast<size_t>(end - p) < n * bpp) return false;
      for (size_t k = 0; k < n; ++k, p += bpp) store(i++, PixelValue(t, p));
    }
  }
  return true;
}

}  // namespace plat::image::detail
