#pragma once
// A 2D drawing transform: row-major 3 x 3 floats for row vectors, so (px, py) maps to
// (px*m00 + py*m10 + m20, px*m01 + py*m11 + m21) and A * B applies A first.
#include <cmath>

struct Matrix3x3 {
  float m[3][3] = {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}};

  static Matrix3x3 Identity() { return {}; }
  static Matrix3x3 Translation(float x, float y) {
    Matrix3x3 r;
    r.m[2][0] = x;
    r.m[2][1] = y;
    return r;
  }
  static Matrix3x3 Scaling(float sx, float sy) {
    Matrix3x3 r;
    r.m[0][0] = sx;
    r.m[1][1] = sy;
    return r;
  }
  // A positive angle turns clockwise on screen (y points down).
  static Matrix3x3 Rotation(float radians) {
    Matrix3x3 r;
    const float c = std::cos(radians), s = std::sin(radians);
    r.m[0][0] = c;
    r.m[0][1] = s;
    r.m[1][0] = -s;
    r.m[1][1] = c;
    return r;
  }
  // Turns by radians about the point (cx, cy).
  static Matrix3x3 RotationAbout(float radians, float cx, float cy) {
    return Translation(-cx, -cy) * Rotation(radians) * Translation(cx, cy);
  }
  // The transform that applies b first and then a (the order of function composition).
  static Matrix3x3 Product(const Matrix3x3& a, const Matrix3x3& b) { return b * a; }
  Matrix3x3 operator*(const Matrix3x3& b) const {
    Matrix3x3 r;
    for (int i = 0; i < 3; ++i)
      for (int j = 0; j < 3; ++j) r.m[i][j] = m[i][0] * b.m[0][j] + m[i][1] * b.m[1][j] + m[i][2] * b.m[2][j];
    return r;
  }
  void Apply(double px, double py, double* x, double* y) const {
    *x = px * m[0][0] + py * m[1][0] + m[2][0];
    *y = px * m[0][1] + py * m[1][1] + m[2][1];
  }
};
