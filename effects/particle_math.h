#pragma once
// Small helpers the sprite and beam systems share.
#include <cmath>
#include <cstdint>

// The particles due this step: the integer part of rate x time + residue, the fraction kept in the
// residue. Nothing is due for a negative or undefined amount; an amount beyond any pool is cut down, so
// a file's rate never turns into an undefined conversion.
inline uint32_t TakeEmission(float rate, float time, float* residue) {
  if (!(time > 0)) return 0;
  const float want = rate * time + *residue;
  if (!(want >= 0)) {
    *residue = 0;
    return 0;
  }
  constexpr float kMost = 1 << 20;
  if (want >= kMost) {
    *residue = 0;
    return static_cast<uint32_t>(kMost);
  }
  const uint32_t n = static_cast<uint32_t>(want);
  *residue = want - static_cast<float>(n);
  return n;
}

// One colour byte from a value in 0..255: the integer part, held to the byte's range (values outside
// 0..1 would otherwise spill into the neighbouring channels).
inline uint32_t ColourByte(double v) {
  if (!(v > 0)) return 0;
  if (v >= 255) return 255;
  return static_cast<uint32_t>(v);
}
