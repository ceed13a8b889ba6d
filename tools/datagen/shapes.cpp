/*
 * Gives the signed distance from a point to the outline of a named shape. ParseShape maps manifest
 * words to the enum, and ShapeDistance sends each shape to one of three formulas: rounded box,
 * ellipse or polygon. Polygons come from Outline in unit coordinates and are stretched to the box,
 * with y growing downwards.
 */
#include "tools/datagen/shapes.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <vector>

namespace datagen {
namespace {

struct Pt {
  double x, y;
};

const struct {
  const char* name;
  Shape shape;
} kShapes[] = {
    {"rect", Shape::kRect},       {"rounded", Shape::kRounded},   {"circle", Shape::kCircle},
    {"gem", Shape::kGem},         {"diamond", Shape::kDiamond},   {"hexagon", Shape::kHexagon},
    {"star", Shape::kStar},       {"arrow", Shape::kArrow},       {"frame", Shape::kFrame},
    {"gradient", Shape::kGradient}, {"radial", Shape::kRadial},   {"checker", Shape::kChecker},
};

// Outlines in the unit square, mapped onto the shape's box.
const std::vector<Pt>& Outline(Shape s) {
  // The outlines are built on the first call and returned by reference, so later calls only pick
  // one.
  static const std::vector<Pt> gem = {{0.28, 0.06}, {0.72, 0.06}, {0.96, 0.36}, {0.5, 0.96}, {0.04, 0.36}};
  static const std::vector<Pt> diamond = {{0.5, 0.02}, {0.98, 0.5}, {0.5, 0.98}, {0.02, 0.5}};
  static const std::vector<Pt> hexagon = {{0.26, 0.04}, {0.74, 0.04}, {0.98, 0.5}, {0.74, 0.96}, {0.26, 0.96}, {0.02, 0.5}};
  // The classic pointer on a 12 x 19 grid; its tip is the picture's top-left corner.
  static const std::vector<Pt> arrow = {{0, 0},          {0, 16 / 19.0},  {4 / 12.0, 12.5 / 19.0}, {7 / 12.0, 19 / 19.0},
                                        {9.5 / 12.0, 18 / 19.0}, {6.5 / 12.0, 11.5 / 19.0}, {12 / 12.0, 11.5 / 19.0}};
  static const std::vector<Pt> star = [] {
    std::vector<Pt> p;
    for (int i = 0; i < 10; ++i) {
      // Starts straight up and goes round in 36 degree steps, alternating outer and inner radius.
      // The centre sits at 0.54 because the lower tips reach less far than the top one: the star
      // spans about 0.05 to 0.94.
      const double a = -std::numbers::pi / 2 + i * std::numbers::pi / 5;
      const double r = (i % 2 == 0) ? 0.49 : 0.2;
      p.push_back({0.5 + r * std::cos(a), 0.54 + r * std::sin(a)});
    }
    return p;
  }();
  switch (s) {
    case Shape::kGem: return gem;
    case Shape::kDiamond: return diamond;
    case Shape::kHexagon: return hexagon;
    case Shape::kArrow: return arrow;
    default: return star;
  }
}

// Takes the smallest squared distance to any edge and finds the sign by counting edge crossings.
// The box needs a positive width and height, or edges shrink to a point and the division by their
// length fails.
double PolygonDistance(const std::vector<Pt>& unit, const ShapeBox& b, double px, double py) {
  std::vector<Pt> v;
  v.reserve(unit.size());
  for (const Pt& u : unit) v.push_back({b.x0 + u.x * (b.x1 - b.x0), b.y0 + u.y * (b.y1 - b.y0)});
  double d = (px - v[0].x) * (px - v[0].x) + (py - v[0].y) * (py - v[0].y);
  double s = 1.0;
  for (size_t i = 0, j = v.size() - 1; i < v.size(); j = i, ++i) {
    const double ex = v[j].x - v[i].x, ey = v[j].y - v[i].y;
    const double wx = px - v[i].x, wy = py - v[i].y;
    // Clamping keeps the nearest point on the edge itself rather than on the line through it.
    const double t = std::clamp((wx * ex + wy * ey) / (ex * ex + ey * ey), 0.0, 1.0);
    const double bx = wx - ex * t, by = wy - ey * t;
    d = std::min(d, bx * bx + by * by);
    // An edge counts when it spans the row of py and the point is on the proper side. One end is
    // inclusive and the other exclusive, so a corner shared by two edges isn't counted twice. An
    // odd number of flips leaves s negative, meaning inside.
    const bool c1 = py >= v[i].y, c2 = py < v[j].y, c3 = ex * wy > ey * wx;
    if ((c1 && c2 && c3) || (!c1 && !c2 && !c3)) s = -s;
  }
  return s * std::sqrt(d);
}

double RoundedBoxDistance(const ShapeBox& b, double r, double px, double py) {
  const double cx = (b.x0 + b.x1) / 2, cy = (b.y0 + b.y1) / 2;
  const double hx = (b.x1 - b.x0) / 2, hy = (b.y1 - b.y0) / 2;
  // A radius above half the shorter side would make the corner arcs overlap.
  r = std::clamp(r, 0.0, std::min(hx, hy));
  // For a 100x40 box with r = 10, the centre has qx = -40 and qy = -10, which gives -10 - 10 =
  // -20: the nearest edge is 20 pixels away.
  const double qx = std::abs(px - cx) - hx + r, qy = std::abs(py - cy) - hy + r;
  const double ox = std::max(qx, 0.0), oy = std::max(qy, 0.0);
  return std::sqrt(ox * ox + oy * oy) + std::min(std::max(qx, qy), 0.0) - r;
}

// Exact for a circle, an estimate for other ellipses. With both radii 10 and a point 15 from the
// centre, k0 = 1.5 and k1 = 0.15, so the result is 5.
double EllipseDistance(const ShapeBox& b, double px, double py) {
  const double rx = (b.x1 - b.x0) / 2, ry = (b.y1 - b.y0) / 2;
  const double x = px - (b.x0 + b.x1) / 2, y = py - (b.y0 + b.y1) / 2;
  const double k0 = std::hypot(x / rx, y / ry);
  const double k1 = std::hypot(x / (rx * rx), y / (ry * ry));
  // At the centre both factors are 0 and the quotient is undefined; the nearest outline is the
  // shorter radius away.
  if (k1 == 0) return -std::min(rx, ry);
  return k0 * (k0 - 1.0) / k1;
}

}  // namespace

bool ParseShape(const std::string& s, Shape* out) {
  for (const auto& k : kShapes)
    if (s == k.name) {
      *out = k.shape;
      return true;
    }
  return false;
}

// Kept by hand beside kShapes: a new shape needs its word in both, and a case in ShapeDistance.
const char* ShapeNames() { return "rect rounded circle gem diamond hexagon star arrow frame gradient radial checker"; }

double ShapeDistance(Shape shape, const ShapeBox& box, double px, double py) {
  switch (shape) {
    case Shape::kRect:
    case Shape::kGradient:
    case Shape::kChecker: return RoundedBoxDistance(box, 0, px, py);
    case Shape::kRounded:
    case Shape::kFrame: return RoundedBoxDistance(box, box.radius, px, py);
    case Shape::kCircle:
    case Shape::kRadial: return EllipseDistance(box, px, py);
    case Shape::kGem:
    case Shape::kDiamond:
    case Shape::kHexagon:
    case Shape::kStar:
    case Shape::kArrow: return PolygonDistance(Outline(shape), box, px, py);
  }
  return 1.0;
}

}  // namespace datagen
