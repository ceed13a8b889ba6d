#pragma once
// 4 x 4 matrices in the row-vector convention: a point is a row (x, y, z, 1) multiplied on the left,
// v' = v * M, so translation sits in m[12..14] and Multiply(a, b) applies a first, then b.

namespace plat::math {

struct Mat4 {
  float m[16];  // row-major: m[row * 4 + column]
};

Mat4 Identity();
// a then b: the product a * b.
Mat4 Multiply(const Mat4& a, const Mat4& b);
Mat4 Scaling(float x, float y, float z);
Mat4 Translation(float x, float y, float z);
// Left-handed rotations by `rad` radians: about Y, (0, 0, 1) turns towards (1, 0, 0); about Z,
// (1, 0, 0) turns towards (0, 1, 0).
Mat4 RotationY(float rad);
Mat4 RotationZ(float rad);
// Left-handed orthographic projection of the box l..r x b..t x zn..zf onto -1..1 x -1..1 x 0..1.
Mat4 OrthoOffCenterLH(float l, float r, float b, float t, float zn, float zf);
// (x, y, z, 1) * m, divided by the resulting w when that is neither 0 nor 1.
void TransformPoint(const Mat4& m, float x, float y, float z, float* ox, float* oy, float* oz);

}  // namespace plat::math
