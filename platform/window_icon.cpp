#include "platform/window_icon.h"

#include <algorithm>
#include <cmath>

namespace plat {
namespace {

struct Colour {
  double a = 0, r = 0, g = 0, b = 0;  // colours premultiplied by a, so that samples average
};

Colour Opaque(double r, double g, double b) { return {1.0, r, g, b}; }

// The picture at the point (x, y) of an n x n square, in pixels from its top-left corner.
Colour IconAt(double x, double y, int n) {
  const double cx = n / 2.0, cy = n / 2.0;
  const double rx = n * 0.40, ry = n * 0.47;  // an upright oval
  const double dx = (x - cx) / rx, dy = (y - cy) / ry;
  const double d = std::sqrt(dx * dx + dy * dy);  // 1 at the oval's edge
  if (d <= 1.0) {
    if (d > 0.80) {
      // Gold frame, lighter towards the top.
      const double shade = 0.75 + 0.25 * (1.0 - y / n);
      return Opaque(0.93 * shade, 0.72 * shade, 0.25 * shade);
    }
    // The glass: deep blue below, pale teal above, with a diagonal glint.
    const double t = y / n;
    const double glint = std::fabs((x - cx) + (y - cy) + 0.25 * n);
    if (glint < 0.05 * n) return Opaque(1.0, 1.0, 1.0);
    return Opaque(0.35 - 0.25 * t, 0.75 - 0.40 * t, 0.95 - 0.30 * t);
  }
  if (d <= 1.08) {
    const double a = 0.5 * (1.08 - d) / 0.08;  // soft outer edge
    return {a, 0.3 * a, 0.2 * a, 0.05 * a};
  }
  return {};
}

uint32_t Argb(const Colour& c) {
  auto byte = [](double v) { return static_cast<uint32_t>(std::clamp(v, 0.0, 1.0) * 255.0 + 0.5); };
  if (c.a <= 0.0) return 0;
  return byte(c.a) << 24 | byte(c.r / c.a) << 16 | byte(c.g / c.a) << 8 | byte(c.b / c.a);
}

}  // namespace

std::vector<uint32_t> ProgramIconPixels(int n) {
  if (n <= 0 || n > kProgramIconMaxSize) return {};
  // Each pixel is the mean of 4 x 4 samples, so edges stay smooth at every size.
  constexpr int kSamples = 4;
  std::vector<uint32_t> px(static_cast<size_t>(n) * n, 0);
  for (int y = 0; y < n; ++y) {
    for (int x = 0; x < n; ++x) {
      Colour sum;
      for (int sy = 0; sy < kSamples; ++sy) {
        for (int sx = 0; sx < kSamples; ++sx) {
          const Colour c = IconAt(x + (sx + 0.5) / kSamples, y + (sy + 0.5) / kSamples, n);
          sum.a += c.a, sum.r += c.r, sum.g += c.g, sum.b += c.b;
        }
      }
      constexpr double kShare = 1.0 / (kSamples * kSamples);
      px[static_cast<size_t>(y) * n + x] =
          Argb({sum.a * kShare, sum.r * kShare, sum.g * kShare, sum.b * kShare});
    }
  }
  return px;
}

}  // namespace plat
