// Building and sampling a Bezier curve by arc length.
#include "effects/spline.h"

#include <cassert>
#include <cmath>

namespace {

// Bounds on the refinement: reached only by absurd control points (not finite, or millions of pixels
// apart), which would otherwise split for ever or without limit.
constexpr int kMaxDepth = 32;
// Refine tests this before it inserts; the segment ends that Build adds are not held back by it.
constexpr size_t kMaxSamples = size_t{1} << 16;

float Distance(float x1, float y1, float x2, float y2) {
  const float dx = x2 - x1, dy = y2 - y1;
  return std::sqrt(dx * dx + dy * dy);
}

}  // namespace

// Each row gives one power's coefficient. For 0, 10, 20, 30 with the Bezier basis the rows are 0,
// 0, 30, 0, so t = 0.5 gives 15.
float Spline2D::Basis(float p0, float p1, float p2, float p3, float t) const {
  float row[4];
  for (int i = 0; i < 4; ++i)
    row[i] = basis.m[i][0] * p0 + basis.m[i][1] * p1 + basis.m[i][2] * p2 + basis.m[i][3] * p3;
  const double td = t;
  return static_cast<float>(row[0] * td * td * td + row[1] * td * td + row[2] * td + row[3]);
}

// Needs at least one control point, as the indices are taken modulo the count.
vector2f Spline2D::SegmentPoint(size_t k, float t) const {
  const size_t n = controlPoints.size();
  const vector2f& p0 = controlPoints[k % n];
  const vector2f& p1 = controlPoints[(k + 1) % n];
  const vector2f& p2 = controlPoints[(k + 2) % n];
  const vector2f& p3 = controlPoints[(k + 3) % n];
  return {Basis(p0.x, p1.x, p2.x, p3.x, t), Basis(p0.y, p1.y, p2.y, p3.y, t)};
}

void Spline2D::Build() {
  samples.clear();
  const size_t n = controlPoints.size();
  if (n == 0) return;
  const size_t stride = Stride();

  const vector2f first = SegmentPoint(0, 0.0f);
  samples.push_back({0.0f, 0.0f, first.x, first.y});
  // Three points left are enough, because the fourth index wraps: 4 points give one segment, 7
  // give two, and 6 give two with the second ending on point 0.
  for (size_t k = 0; k + 3 <= n; k += stride) {
    const vector2f e = SegmentPoint(k, 1.0f);
    const SplineSample& prev = samples.back();
    // Computed before push_back, which may move the table and leave prev dangling.
    const float s = prev.s + Distance(prev.x, prev.y, e.x, e.y);
    // u counts whole segments for now (1, 2, ...). Refine relies on that to get back the local t,
    // so the division to 0..1 has to wait until all segments are split.
    samples.push_back({static_cast<float>((k + stride) / stride), s, e.x, e.y});
    Refine(samples.size() - 2, k, 0);
  }

  const float last = samples.back().u;
  if (last == 0.0f) return;  // no segment: the one sample stays at u = 0
  for (SplineSample& sample : samples) sample.u /= last;
}

size_t Spline2D::Refine(size_t a, size_t k, int depth) {
  // Copies, because the insertion below may move the table.
  const SplineSample A = samples[a];
  const SplineSample B = samples[a + 1];
  const float um = (A.u + B.u) / 2.0f;
  const float t = um - static_cast<float>(k / Stride());
  const vector2f m = SegmentPoint(k, t);
  const float d1 = Distance(A.x, A.y, m.x, m.y);
  const float d2 = Distance(m.x, m.y, B.x, B.y);
  const float d = Distance(A.x, A.y, B.x, B.y);
  // The extra length of going through the midpoint. For (0,0), (3,4), (6,0) it is 5 + 5 - 6 = 4;
  // every later s grows by it, so the table stays ordered by length.
  const float e = d1 + d2 - d;
  // The length limit also splits long pieces whose midpoint happens to lie on the chord, as in an
  // S bend.
  if (d1 <= 50.0f && e <= 0.001f) return 0;
  if (!std::isfinite(e) || depth >= kMaxDepth || samples.size() >= kMaxSamples) return 0;

  for (size_t i = a + 1; i < samples.size(); ++i) samples[i].s += e;
  samples.insert(samples.begin() + static_cast<ptrdiff_t>(a + 1), SplineSample{um, A.s + d1, m.x, m.y});
  // The midpoint has moved right by what the left half inserted: with 2 new samples left is 3, and
  // the right half starts at a + 3.
  const size_t left = 1 + Refine(a, k, depth + 1);
  return left + Refine(a + left, k, depth + 1);
}

size_t Spline2D::FindSegment(float s) const {
  const size_t n = samples.size();
  if (n < 2) return 0;
  const bool rising = samples[n - 1].s >= samples[0].s;
  size_t lo = 0, hi = n - 1;
  while (hi - lo > 1) {
    const size_t mid = (lo + hi) / 2;
    // Comparing with rising turns the test round for a falling table. For s values 0, 10, 20, 30
    // and s = 15, lo ends at 1.
    if ((s >= samples[mid].s) == rising)
      lo = mid;
    else
      hi = mid;
  }
  return lo;
}

vector2f Spline2D::Evaluate(float s) const {
  assert(!samples.empty() && "Evaluate before Build");
  if (samples.empty()) return {0.0f, 0.0f};
  const SplineSample& first = samples.front();
  const SplineSample& last = samples.back();
  if (s <= first.s) return {first.x, first.y};
  if (s >= last.s) return {last.x, last.y};
  const size_t i = FindSegment(s);
  if (i + 1 >= samples.size()) return {last.x, last.y};
  const SplineSample& a = samples[i];
  const SplineSample& b = samples[i + 1];
  const float span = b.s - a.s;
  if (span == 0.0f) return {a.x, a.y};  // a piece of no length
  return {(a.x * (b.s - s) + b.x * (s - a.s)) / span, (a.y * (b.s - s) + b.y * (s - a.s)) / span};
}
