#include "minigames/ftd/ftd_difference.h"

#include <cstdint>

namespace {

// Sums in 64 bits: the corners come from a file.
bool InsideFrom(int64_t left, int64_t top, const FtdDifference& d, double x, double y) {
  const int64_t right = left + d.w, bottom = top + d.h;
  return static_cast<double>(left) < x && x < static_cast<double>(right) && static_cast<double>(top) < y &&
         y < static_cast<double>(bottom);
}

// Some of the open rectangle lies on the open screen.
bool OnScreen(int64_t left, int64_t top, const FtdDifference& d) {
  return left < kFtdScreenW && left + d.w > 0 && top < kFtdScreenH && top + d.h > 0;
}

}  // namespace

bool FtdHits(const FtdDifference& d, double x, double y) {
  return InsideFrom(d.xh, d.yh, d, x, y) || InsideFrom(int64_t{d.xh} + kFtdHalfWidth, d.yh, d, x, y);
}

bool FtdFindable(const FtdDifference& d) {
  if (d.w <= 0 || d.h <= 0) return false;
  return OnScreen(d.xh, d.yh, d) || OnScreen(int64_t{d.xh} + kFtdHalfWidth, d.yh, d);
}
