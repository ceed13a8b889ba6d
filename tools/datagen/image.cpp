/*
 * Holds the colour arithmetic and pixel access that drawing code builds on. Colours are worked on
 * as doubles and turned into bytes only when Set stores them, and Get turns the bytes back. Blend
 * chains the two through Over, while Paste moves raw bytes and never composites.
 */
#include "tools/datagen/image.h"

#include <algorithm>
#include <cmath>

namespace datagen {
namespace {

double Clamp01(double v) { return v < 0 ? 0 : (v > 1 ? 1 : v); }
// Rounds to the nearest step, so 0.5 becomes 128, and a byte read by Get and stored again by Set
// comes back unchanged.
uint8_t ToByte(double v) { return static_cast<uint8_t>(std::lround(Clamp01(v) * 255.0)); }

}  // namespace

Rgba FromArgb(uint32_t argb) {
  return Rgba{((argb >> 16) & 0xFF) / 255.0, ((argb >> 8) & 0xFF) / 255.0, (argb & 0xFF) / 255.0,
              ((argb >> 24) & 0xFF) / 255.0};
}

Rgba Mix(const Rgba& a, const Rgba& b, double t) {
  return Rgba{a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t, a.a + (b.a - a.a) * t};
}

Rgba Lighten(const Rgba& c, double amount) {
  Rgba w{1, 1, 1, c.a};
  return Mix(c, w, amount);
}

Rgba Darken(const Rgba& c, double amount) {
  Rgba k{0, 0, 0, c.a};
  return Mix(c, k, amount);
}

Rgba Over(const Rgba& top, const Rgba& below) {
  const double a = top.a + below.a * (1 - top.a);
  // Two fully transparent colours have no colour to weigh, and the division below would be by
  // zero.
  if (a <= 0) return Rgba{};
  auto ch = [&](double t, double b) { return (t * top.a + b * below.a * (1 - top.a)) / a; };
  return Rgba{ch(top.r, below.r), ch(top.g, below.g), ch(top.b, below.b), a};
}

Rgba Image::Get(int x, int y) const {
  // No bounds check here or in Set: the caller keeps x and y inside the picture.
  const uint8_t* p = &rgba[(static_cast<size_t>(y) * width + x) * 4];
  return Rgba{p[0] / 255.0, p[1] / 255.0, p[2] / 255.0, p[3] / 255.0};
}

void Image::Set(int x, int y, const Rgba& c) {
  uint8_t* p = &rgba[(static_cast<size_t>(y) * width + x) * 4];
  p[0] = ToByte(c.r);
  p[1] = ToByte(c.g);
  p[2] = ToByte(c.b);
  p[3] = ToByte(c.a);
}

void Image::Blend(int x, int y, const Rgba& c, double coverage) {
  if (x < 0 || y < 0 || x >= width || y >= height || coverage <= 0) return;
  Rgba top = c;
  top.a *= Clamp01(coverage);
  Set(x, y, Over(top, Get(x, y)));
}

void Image::Paste(const Image& src, int x, int y) {
  for (int sy = 0; sy < src.height; ++sy) {
    const int dy = y + sy;
    if (dy < 0 || dy >= height) continue;
    for (int sx = 0; sx < src.width; ++sx) {
      const int dx = x + sx;
      if (dx < 0 || dx >= width) continue;
      std::copy_n(&src.rgba[(static_cast<size_t>(sy) * src.width + sx) * 4], 4,
                  &rgba[(static_cast<size_t>(dy) * width + dx) * 4]);
    }
  }
}

}  // namespace datagen
