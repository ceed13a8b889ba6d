/*
 * Tests a click against one picture in two steps: HogNear compares it with the picture's box, and
 * HogSampleHit then reads the texels around it. Neither keeps state or locks anything; the caller
 * holds the texture lock.
 */
#include "minigames/hog/hog_hit.h"

#include <cmath>

bool HogNear(int xh, int yh, int w, int h, double x, double y) {
  // In double: the corners come from a file and may lie anywhere in int's range.
  const double left = xh, top = yh;
  return left - kHogClickReach <= x && x <= left + w + kHogClickReach && top - kHogClickReach <= y &&
         y <= top + h + kHogClickReach;
}

bool HogSampleHit(const HogTexels& t, int xh, int yh, int w, int h, double x, double y, bool stopOnClear) {
  if (!t.texels || t.pitch <= 0 || t.rows <= 0) return false;
  for (const auto& [dx, dy] : kHogSamples) {
    // Truncation goes toward zero, so an offset of -0.4 still counts as column 0.
    const double fx = std::trunc(x + dx - xh), fy = std::trunc(y + dy - yh);
    if (!(fx >= 0 && fy >= 0 && fx < w && fy < h)) continue;  // also a NaN
    // Added in 64 bits, as the sum could leave int's range.
    const long long col = t.left + static_cast<long long>(fx), row = t.top + static_cast<long long>(fy);
    if (col < 0 || row < 0 || col >= t.pitch || row >= t.rows) continue;
    const uint32_t texel = t.texels[row * t.pitch + col];
    if ((texel >> 24) != 0) return true;
    if (stopOnClear) return false;
  }
  return false;
}
