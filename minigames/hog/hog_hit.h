#pragma once
// Where a click finds a hidden object: near its picture's box, and on an opaque texel of the picture
// under one of 21 points around the click. The texels are the picture's texture as locked for reading,
// one 32-bit ARGB word per texel, rows `pitch` texels apart.
#include <array>
#include <cstdint>
#include <utility>

// The sample points as offsets from the click, in the order they are tried: the click, a ring of 5 px,
// then a ring of 10 px.
inline constexpr std::array<std::pair<int, int>, 21> kHogSamples = {{
    {0, 0},   {-5, 0},  {-3, -3}, {0, -5}, {3, -3}, {5, 0}, {3, 3}, {0, 5},  {-3, 3}, {-10, 0}, {-8, -3},
    {-3, -8}, {0, -10}, {3, -8},  {8, -3}, {10, 0}, {8, 3}, {3, 8}, {0, 10}, {-3, 8}, {-8, 3},
}};
inline constexpr int kHogClickReach = 5;

// The locked texture and where the picture lies in it (a texture-pack region's corner, else 0, 0).
struct HogTexels {
  const uint32_t* texels = nullptr;
  int pitch = 0, rows = 0;  // the locked surface, in texels
  int left = 0, top = 0;
};

// The picture of w x h at (xh, yh) is close enough to be sampled: xh - 5 <= x <= xh + w + 5, and so for y.
bool HogNear(int xh, int yh, int w, int h, double x, double y);
// True when a sample point falls on an opaque texel (alpha not 0) of the picture. Points outside the
// picture or the locked surface are skipped; a transparent point inside ends the sampling when
// stopOnClear is set (the click has found another object already).
bool HogSampleHit(const HogTexels& t, int xh, int yh, int w, int h, double x, double y, bool stopOnClear);
