#pragma once
// Shapes of generated pictures as signed distances (negative inside), in pixels.
#include <string>

namespace datagen {

enum class Shape { kRect, kRounded, kCircle, kGem, kDiamond, kHexagon, kStar, kArrow, kFrame, kGradient, kRadial, kChecker };

bool ParseShape(const std::string& s, Shape* out);
const char* ShapeNames();  // for messages

struct ShapeBox {
  double x0, y0, x1, y1;  // the box the shape fills
  double radius;          // corner radius of rounded shapes and frames
};

// Signed distance from (px, py) to the shape's outline; negative inside. Shapes that fill their box
// (rect, gradient, checker, frame, radial) use the box or its rounded version.
double ShapeDistance(Shape shape, const ShapeBox& box, double px, double py);

}  // namespace datagen
