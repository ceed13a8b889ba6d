#pragma once
// An RGBA picture being drawn: straight (not premultiplied) colours, 8 bits per channel, rows top down.
#include <cstddef>
#include <cstdint>
#include <vector>

namespace datagen {

struct Rgba {
  double r = 0, g = 0, b = 0, a = 0;  // 0..1, straight alpha
};

Rgba FromArgb(uint32_t argb);
Rgba Mix(const Rgba& a, const Rgba& b, double t);   // a at t = 0, b at t = 1
Rgba Lighten(const Rgba& c, double amount);         // towards white, keeps alpha
Rgba Darken(const Rgba& c, double amount);          // towards black, keeps alpha
Rgba Over(const Rgba& top, const Rgba& below);      // "top over below"

struct Image {
  int width = 0;
  int height = 0;
  std::vector<uint8_t> rgba;  // width * height * 4

  Image() = default;
  Image(int w, int h) : width(w), height(h), rgba(static_cast<size_t>(w) * h * 4, 0) {}

  Rgba Get(int x, int y) const;
  void Set(int x, int y, const Rgba& c);
  // Composites c over the pixel with the given coverage (0..1); pixels outside are ignored.
  void Blend(int x, int y, const Rgba& c, double coverage);
  // Copies src into this picture at (x, y), replacing what is there; clipped to this picture.
  void Paste(const Image& src, int x, int y);
};

}  // namespace datagen
