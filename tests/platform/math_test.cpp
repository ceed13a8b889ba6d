/*
 * Pushes points through the matrix helpers and compares where they land, with a few checks of
 * single elements. Apply runs one point through TransformPoint, and ExpectNear accepts 1e-5 of
 * rounding per coordinate. The expected numbers fix the conventions: points are row vectors,
 * translation sits in m[12] to m[14], and the projection's depth runs from 0 to 1.
 */
#include <gtest/gtest.h>

#include <numbers>

#include "platform/math/matrix.h"

namespace {

using namespace plat::math;

struct Vec {
  float x, y, z;
};
Vec Apply(const Mat4& m, float x, float y, float z) {
  Vec v{};
  TransformPoint(m, x, y, z, &v.x, &v.y, &v.z);
  return v;
}
void ExpectNear(const Vec& v, float x, float y, float z) {
  EXPECT_NEAR(v.x, x, 1e-5f);
  EXPECT_NEAR(v.y, y, 1e-5f);
  EXPECT_NEAR(v.z, z, 1e-5f);
}

TEST(Matrix, TranslationSitsInTheFourthRow) {
  const Mat4 t = Translation(3, 4, 5);
  EXPECT_EQ(t.m[12], 3);
  EXPECT_EQ(t.m[13], 4);
  EXPECT_EQ(t.m[14], 5);
  ExpectNear(Apply(t, 1, 1, 1), 4, 5, 6);
  ExpectNear(Apply(Identity(), 7, -8, 9), 7, -8, 9);
}

TEST(Matrix, RotationsTurnLeftHanded) {
  const float quarter = std::numbers::pi_v<float> / 2;
  // A positive quarter turn about Z carries x to y and y to -x; about Y it carries z to x and x to
  // -z. A transposed matrix would flip these signs.
  ExpectNear(Apply(RotationZ(quarter), 1, 0, 0), 0, 1, 0);
  ExpectNear(Apply(RotationZ(quarter), 0, 1, 0), -1, 0, 0);
  ExpectNear(Apply(RotationY(quarter), 0, 0, 1), 1, 0, 0);
  ExpectNear(Apply(RotationY(quarter), 1, 0, 0), 0, 0, -1);
}

TEST(Matrix, MultiplyAppliesTheLeftMatrixFirst) {
  // Scaling first gives (2,3,4), then moving gives (12,23,34). In the other order (11,21,31) is
  // scaled to (22,63,124).
  const Mat4 scaleThenMove = Multiply(Scaling(2, 3, 4), Translation(10, 20, 30));
  ExpectNear(Apply(scaleThenMove, 1, 1, 1), 12, 23, 34);
  const Mat4 moveThenScale = Multiply(Translation(10, 20, 30), Scaling(2, 3, 4));
  ExpectNear(Apply(moveThenScale, 1, 1, 1), 22, 63, 124);
  const Mat4 turnThenMove = Multiply(RotationZ(std::numbers::pi_v<float> / 2), Translation(5, 0, 0));
  ExpectNear(Apply(turnThenMove, 1, 0, 0), 5, 1, 0);
  const Mat4 same = Multiply(Identity(), moveThenScale);
  for (int i = 0; i < 16; ++i) EXPECT_FLOAT_EQ(same.m[i], moveThenScale.m[i]);
}

TEST(Matrix, OrthoOffCenterMapsTheBoxToClipSpace) {
  const Mat4 o = OrthoOffCenterLH(0, 1366, 768, 0, 0, 1);  // y down, as the screen projection uses it
  ExpectNear(Apply(o, 0, 0, 0), -1, 1, 0);
  ExpectNear(Apply(o, 1366, 768, 1), 1, -1, 1);
  ExpectNear(Apply(o, 683, 384, 0.5f), 0, 0, 0.5f);
  const Mat4 p = OrthoOffCenterLH(-10, 30, -5, 15, 2, 6);
  ExpectNear(Apply(p, -10, -5, 2), -1, -1, 0);
  ExpectNear(Apply(p, 30, 15, 6), 1, 1, 1);
  // The box is 40 wide, so x = -10 becomes -10 * 2/40 - 20/40 = -1.
  EXPECT_FLOAT_EQ(p.m[0], 2.0f / 40);
  EXPECT_FLOAT_EQ(p.m[10], 1.0f / 4);
  EXPECT_FLOAT_EQ(p.m[12], 20.0f / -40);
  EXPECT_FLOAT_EQ(p.m[13], 10.0f / -20);
  EXPECT_FLOAT_EQ(p.m[14], 2.0f / -4);
}

TEST(Matrix, TransformPointDividesByW) {
  Mat4 m = Identity();
  m.m[15] = 2;
  ExpectNear(Apply(m, 2, 4, 6), 1, 2, 3);
}

}  // namespace
