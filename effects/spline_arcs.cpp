// Control points of arcs and random arcs.
#include "effects/spline_arcs.h"

#include <cmath>
#include <cstdlib>
#include <numbers>

namespace {

// One draw of the C library's generator as a fraction 0..1 in steps of 1/1023.
double RandomFraction() { return static_cast<double>(std::rand() & 1023) / 1023.0; }

}  // namespace

// From (0, 0) to (100, 40) with f = 0.25 the middle is (50, 20) and the push is 25 along y, so
// both handles are (50, 45). Equal spans count as vertical, and a difference of 0 in the pushed
// coordinate goes to the negative side.
ArcHandles MakeArcHandles(double x1, double y1, double x2, double y2, double f) {
  const double dx = x2 - x1, dy = y2 - y1;
  double mx = (x1 + x2) / 2, my = (y1 + y2) / 2;
  if (std::fabs(dx) <= std::fabs(dy))
    mx += (x2 > x1 ? 1.0 : -1.0) * f * std::fabs(dy);
  else
    my += (y2 > y1 ? 1.0 : -1.0) * f * std::fabs(dx);
  return {mx, my, mx, my};
}

ArcHandles MakeRandomArcHandles(double x1, double y1, double x2, double y2, int side) {
  constexpr double pi = std::numbers::pi;
  const double b1 = RandomFraction() * pi / 3;
  const double b2 = RandomFraction() * pi / 3;
  const bool horizontal = std::fabs(x2 - x1) > std::fabs(y2 - y1);
  const double span = horizontal ? std::fabs(x2 - x1) : std::fabs(y2 - y1);
  // The radii lie between 0.3 and 1 times the span, so a handle never falls onto its end point
  // unless the span is 0.
  const double r1 = (RandomFraction() * 0.7 + 0.3) * span;
  const double r2 = (RandomFraction() * 0.7 + 0.3) * span;
  double a1, a2;
  // For side 0 the first angle lies in -60..0 degrees and the second in 60..120; side 1 swaps the
  // ranges. As the sine is subtracted from y, the handles leave the ends towards opposite y sides.
  if (horizontal) {
    a1 = side == 0 ? b1 - pi / 3 : b1 + pi / 3;
    a2 = side == 0 ? b2 + pi / 3 : b2 - pi / 3;
  } else {
    a1 = side == 0 ? b1 - pi / 6 : b1 + 5 * pi / 6;
    a2 = side == 0 ? b2 + 5 * pi / 6 : b2 - pi / 6;
  }
  return {x1 + r1 * std::cos(a1), y1 - r1 * std::sin(a1), x2 + r2 * std::cos(a2), y2 - r2 * std::sin(a2)};
}
