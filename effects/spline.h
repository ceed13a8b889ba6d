#pragma once
// Smooth 2D curves made of cubic segments, sampled into a table ordered by arc length so that an owner can
// ask for the point at a given distance along the curve.
#include <cstddef>
#include <vector>

#include "engine/qor_types.h"

// A curve over a point type: Build makes it from its control points, Evaluate gives the point at a
// parameter. The two operations keep this slot order.
template <class P>
class Spline {
 public:
  virtual void Build() = 0;
  virtual P Evaluate(float s) const = 0;
  virtual ~Spline() = default;
};

// A 4 x 4 basis matrix, row by row; copying copies all 16 values.
struct SplineBasisMatrix {
  float m[4][4];
};

// The process-wide basis matrices; only the Bezier one is used.
inline constexpr SplineBasisMatrix BSplineBasis = {{{-1.0f / 6, 0.5f, -0.5f, 1.0f / 6},
                                                    {0.5f, -1.0f, 0.5f, 0.0f},
                                                    {-0.5f, 0.0f, 0.5f, 0.0f},
                                                    {1.0f / 6, 2.0f / 3, 1.0f / 6, 0.0f}}};
inline constexpr SplineBasisMatrix BezierBasis = {{{-1.0f, 3.0f, -3.0f, 1.0f},
                                                   {3.0f, -6.0f, 3.0f, 0.0f},
                                                   {-3.0f, 3.0f, 0.0f, 0.0f},
                                                   {1.0f, 0.0f, 0.0f, 0.0f}}};
inline constexpr SplineBasisMatrix CatmullRomBasis = {{{-0.5f, 1.5f, -1.5f, 0.5f},
                                                       {1.0f, -2.5f, 2.0f, -0.5f},
                                                       {-0.5f, 0.0f, 0.5f, 0.0f},
                                                       {0.0f, 1.0f, 0.0f, 0.0f}}};
inline constexpr SplineBasisMatrix HermiteBasis = {{{2.0f, -2.0f, 1.0f, 1.0f},
                                                    {-3.0f, 3.0f, -2.0f, -1.0f},
                                                    {0.0f, 0.0f, 1.0f, 0.0f},
                                                    {1.0f, 0.0f, 0.0f, 0.0f}}};

// One sample of a built curve.
struct SplineSample {
  float u;  // curve parameter, 0..1 over the whole curve
  float s;  // arc length from the start
  float x, y;
};

// A curve of cubic Bezier segments: control points k..k+3 for k = 0, 3, 6, ... (indices modulo their
// count), so consecutive segments share one point.
class Spline2D : public Spline<vector2f> {
 public:
  Spline2D() = default;

  // Makes the sample table from the control points: one sample per segment end, pieces split until their
  // first half is 50 or shorter and they are straight within 0.001.
  void Build() override;
  // The point at arc length s, clamped to the ends. The table must not be empty (owners Build after adding
  // at least four control points); an empty one gives (0, 0).
  vector2f Evaluate(float s) const override;

  // One coordinate of a segment at local parameter t: [t^3, t^2, t, 1] * basis * [p0, p1, p2, p3].
  float Basis(float p0, float p1, float p2, float p3, float t) const;
  // The index of the sample that starts the interval holding s, for rising and falling tables alike;
  // 0 with fewer than two samples, else clamped to 0 .. count - 2.
  size_t FindSegment(float s) const;

  // The arc length of the built curve (the last sample's s); 0 before Build.
  float Length() const { return samples.empty() ? 0.0f : samples.back().s; }

  SplineBasisMatrix basis = BezierBasis;
  int step = 3;  // control points per segment step
  std::vector<vector2f> controlPoints;
  std::vector<SplineSample> samples;

 private:
  size_t Stride() const { return step > 0 ? static_cast<size_t>(step) : 3; }
  vector2f SegmentPoint(size_t k, float t) const;
  // Splits the piece between samples a and a + 1 of segment k; returns the number of samples inserted.
  size_t Refine(size_t a, size_t k, int depth);
};
