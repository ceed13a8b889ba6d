/*
 * Builds 4 x 4 transforms by value and applies them to points. The builders start from a scaling
 * or a zeroed matrix and fill in the cells that differ, and Multiply chains the results. Nothing
 * is shared between calls.
 */
#include "platform/math/matrix.h"

#include <cmath>

namespace plat::math {

Mat4 Identity() { return Scaling(1, 1, 1); }

Mat4 Multiply(const Mat4& a, const Mat4& b) {
  Mat4 r{};
  for (int row = 0; row < 4; ++row)
    for (int col = 0; col < 4; ++col) {
      float sum = 0;
      for (int k = 0; k < 4; ++k) sum += a.m[row * 4 + k] * b.m[k * 4 + col];
      r.m[row * 4 + col] = sum;
    }
  return r;
}

Mat4 Scaling(float x, float y, float z) {
  Mat4 r{};
  r.m[0] = x;
  r.m[5] = y;
  r.m[10] = z;
  r.m[15] = 1;
  return r;
}

Mat4 Translation(float x, float y, float z) {
  Mat4 r = Scaling(1, 1, 1);
  r.m[12] = x;
  r.m[13] = y;
  r.m[14] = z;
  return r;
}

Mat4 RotationY(float rad) {
  const float c = std::cos(rad), s = std::sin(rad);
  Mat4 r = Identity();
  r.m[0] = c;
  r.m[2] = -s;
  r.m[8] = s;
  r.m[10] = c;
  return r;
}

Mat4 RotationZ(float rad) {
  const float c = std::cos(rad), s = std::sin(rad);
  Mat4 r = Identity();
  r.m[0] = c;
  r.m[1] = s;
  r.m[4] = -s;
  r.m[5] = c;
  return r;
}

// Needs l != r, b != t and zn != zf, since each difference is a divisor. With l = 0, r = 800, m[0]
// is 1/400 and m[12] is -1, so x = 0 lands on -1 and x = 800 on 1. Passing b > t flips y.
Mat4 OrthoOffCenterLH(float l, float r, float b, float t, float zn, float zf) {
  Mat4 o{};
  o.m[0] = 2 / (r - l);
  o.m[5] = 2 / (t - b);
  o.m[10] = 1 / (zf - zn);
  o.m[12] = (l + r) / (l - r);
  o.m[13] = (t + b) / (b - t);
  o.m[14] = zn / (zn - zf);
  o.m[15] = 1;
  return o;
}

void TransformPoint(const Mat4& m, float x, float y, float z, float* ox, float* oy, float* oz) {
  const float* a = m.m;
  float rx = x * a[0] + y * a[4] + z * a[8] + a[12];
  float ry = x * a[1] + y * a[5] + z * a[9] + a[13];
  float rz = x * a[2] + y * a[6] + z * a[10] + a[14];
  const float w = x * a[3] + y * a[7] + z * a[11] + a[15];
  // A w of 0 cannot be divided by, so the point is then returned undivided.
  if (w != 0 && w != 1) {
    rx /= w;
    ry /= w;
    rz /= w;
  }
  *ox = rx;
  *oy = ry;
  *oz = rz;
}

}  // namespace plat::math
