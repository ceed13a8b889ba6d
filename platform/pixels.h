#pragma once
// A picture in memory: top-down rows of 0xAARRGGBB pixels.
#include <cstdint>
#include <string>
#include <vector>

namespace plat {

struct Image {
  int w = 0;
  int h = 0;
  std::vector<uint32_t> argb;
  uint32_t At(int x, int y) const { return argb[static_cast<size_t>(y) * w + x]; }
};

// Writes the picture as a PNG file; false on any failure.
bool SavePng(const Image& img, const std::string& path);

}  // namespace plat
