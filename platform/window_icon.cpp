#include "platform/window_icon.h"

#include <algorithm>
#include <cmath>

namespace plat {
namespace {

uint32_t Argb(double a, double r, double g, double b) {
  auto c = [](double v) { return static_cast<uint32_t>(std::clamp(v, 0.0, 1.0) * 255.0 + 0.5); };
  return c(a) << 24 | c(r) << 16 | c(g) << 8 | c(b);
}

}  // namespace

std::vector<uint32_t> ProgramIconPixels() {
  const int n = kProgramIconSize;
  std::vector<uint32_t> px(static_cast<size_t>(n) * n, 0);
  const double cx = (n - 1) / 2.0, cy = (n - 1) / 2.0;
  const double rx = n * 0.40, ry = n * 0.47;  // an upright oval
  for (int y = 0; y < n; ++y) {
    for (int x = 0; x < n; ++x) {
      const double dx = (x - cx) / rx, dy = (y - cy) / ry;
      const double d = std::sqrt(dx * dx + dy * dy);  // 1 at the oval's edge
      uint32_t c = 0;
      if (d <= 1.0) {
        if (d > 0.80) {
          // Gold frame, lighter towards the top.
          const double shade = 0.75 + 0.25 * (1.0 - (y / static_cast<double>(n)));
          c = Argb(1.0, 0.93 * shade, 0.72 * shade, 0.25 * shade);
        } else {
          // The glass: deep blue below, pale teal above, with a diagonal glint.
          const double t = y / static_cast<double>(n);
          double r = 0.35 - 0.25 * t, g = 0.75 - 0.40 * t, b = 0.95 - 0.30 * t;
          const double glint = std::fabs((x - cx) + (y - cy) + 0.25 * n);
          if (glint < 1.6) r = g = b = 1.0;
          c = Argb(1.0, r, g, b);
        }
      } else if (d <= 1.08) {
        c = Argb(0.5 * (1.08 - d) / 0.08, 0.3, 0.2, 0.05);  // soft outer edge
      }
      px[static_cast<size_t>(y) * n + x] = c;
    }
  }
  return px;
}

}  // namespace plat
