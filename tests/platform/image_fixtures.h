#pragma once
// Small image files made by the tests themselves: PNG and JPEG through the real encoders, a byte
// builder for the formats written by hand, and readers of decoded texels.
#include <cstdint>
#include <functional>
#include <initializer_list>
#include <string>
#include <vector>

#include "platform/image/decode.h"
#include "platform/pixels.h"

namespace fixtures {

// A PNG of any colour type and bit depth; `rows` holds the packed rows one after another.
struct PngParams {
  int w = 0, h = 0;
  int colorType = 6;  // PNG_COLOR_TYPE_*: 0 grey, 2 RGB, 3 palette, 4 grey+alpha, 6 RGBA
  int bitDepth = 8;
  std::vector<uint8_t> rows;
  std::vector<uint8_t> palette;  // r, g, b triples
  std::vector<uint8_t> trns;     // palette alphas, or the transparent grey/RGB as 16-bit values
  bool interlace = false;
};
std::vector<uint8_t> EncodePng(const PngParams& params);
std::vector<uint8_t> EncodeJpeg(const plat::Image& img, int quality, bool grey);

// Little-endian bytes.
struct Bytes {
  std::vector<uint8_t> v;
  Bytes& u8(uint32_t x);
  Bytes& u16(uint32_t x);
  Bytes& u32(uint32_t x);
  Bytes& str(const std::string& s);
  Bytes& bytes(std::initializer_list<uint8_t> b);
  Bytes& zeros(size_t n);
};

// The texel at (x, y) of level 0 of an A8R8G8B8 image, as 0xAARRGGBB.
uint32_t ArgbAt(const plat::image::DecodedImage& img, int x, int y);
// All level-0 texels, top-down, as 0xAARRGGBB.
std::vector<uint32_t> ArgbPixels(const plat::image::DecodedImage& img);
// A picture filled by f(x, y).
plat::Image MakeImage(int w, int h, uint32_t (*f)(int x, int y));

// Checks a format's readers against the largest picture the device can make: with that side lowered to
// 8, make(8, 8) decodes and files whose header is one texel wider, taller or both are refused, though
// their data are whole. make(w, h) gives a complete file of a w x h picture.
void ExpectDeviceSideLimit(const std::function<std::vector<uint8_t>(int w, int h)>& make);

}  // namespace fixtures
