#pragma once
// The generated sample video and how to read its pictures: each frame spells its number in binary in
// eight cells across the top band (white = 1, most significant first) and has a red band along the
// bottom, so a picture tells which frame it shows and that it is upright.
#include <cstdint>
#include <string>

#include "support/shipped_tree.h"

namespace mvtest {

constexpr int kSampleVideoW = 320, kSampleVideoH = 240, kSampleVideoFrames = 75, kSampleVideoFps = 25;
constexpr const char* kSampleVideoName = "video\\pattern.avi";

inline std::string SampleVideoBytes() { return ShippedTreeFile("video/pattern.avi"); }

inline int Luma(uint32_t argb) {
  return (((argb >> 16) & 0xFF) * 3 + ((argb >> 8) & 0xFF) * 6 + (argb & 0xFF)) / 10;
}

// The frame number in a 320 x 240 picture at `texels` (rows `pitch` texels apart); -1 when a cell is
// neither clearly dark nor clearly light.
inline int SampleFrameNumber(const uint32_t* texels, int pitch) {
  int n = 0;
  for (int bit = 0; bit < 8; ++bit) {
    const int l = Luma(texels[20 * pitch + bit * 40 + 20]);
    if (l > 64 && l < 192) return -1;
    n = n * 2 + (l >= 192 ? 1 : 0);
  }
  return n;
}

inline bool Reddish(uint32_t argb) {
  const int r = (argb >> 16) & 0xFF, g = (argb >> 8) & 0xFF, b = argb & 0xFF;
  return r > 140 && g < 110 && b < 100;
}

// Upright: the red band at the bottom, the cells (black or white) at the top.
inline bool SampleUpright(const uint32_t* texels, int pitch) {
  return Reddish(texels[220 * pitch + 20]) && !Reddish(texels[20 * pitch + 20]) && SampleFrameNumber(texels, pitch) >= 0;
}

}  // namespace mvtest
