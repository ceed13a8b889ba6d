/*
 * Checks a curve that is built once from control points into a table of samples and then queried
 * by distance. Most tests go through one helper that stores the points and builds the table, then
 * read the samples or evaluate at a distance s along the curve, not at the parameter u. The
 * segment search and the basis polynomial are tested apart, on hand-filled or empty tables, so a
 * fault in building cannot hide one there. The last tests cover an unbuilt table and control
 * points that could keep the refinement going.
 */
#include "effects/spline.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

namespace {

Spline2D Built(std::vector<vector2f> points) {
  Spline2D s;
  s.controlPoints = std::move(points);
  s.Build();
  return s;
}

// The doubled end points make x run unevenly in the curve parameter: at a quarter of it x is only
// 15.625. Evaluate takes a distance, so 50 of 100 is the middle.
TEST(Spline, StraightCurveIsMeasuredByArcLength) {
  const Spline2D s = Built({{0, 0}, {0, 0}, {100, 0}, {100, 0}});
  EXPECT_FLOAT_EQ(s.Length(), 100.0f);
  const vector2f m = s.Evaluate(50);
  EXPECT_NEAR(m.x, 50.0f, 1e-4);
  EXPECT_NEAR(m.y, 0.0f, 1e-4);
}

TEST(Spline, ArgumentsOutsideTheCurveGiveItsEnds) {
  const Spline2D s = Built({{10, 20}, {50, 80}, {120, -30}, {200, 40}});
  // The ends lie 190 apart in x and 20 in y, so no curve between them is shorter than about 191.
  ASSERT_GT(s.Length(), 190.0f);
  const vector2f before = s.Evaluate(-5);
  const vector2f after = s.Evaluate(s.Length() + 10);
  EXPECT_FLOAT_EQ(before.x, 10.0f);
  EXPECT_FLOAT_EQ(before.y, 20.0f);
  EXPECT_FLOAT_EQ(after.x, 200.0f);
  EXPECT_FLOAT_EQ(after.y, 40.0f);
}

TEST(Spline, LongPiecesAreSplitHoweverStraight) {
  const Spline2D s = Built({{0, 0}, {100, 0}, {200, 0}, {300, 0}});
  // Evenly spaced control points give x = 300t. Halving 300 twice gives pieces of 75, hence four
  // pieces and five samples, although a flat line would need only its two ends.
  ASSERT_EQ(s.samples.size(), 5u);
  for (size_t i = 0; i < s.samples.size(); ++i) {
    EXPECT_NEAR(s.samples[i].x, 75.0f * i, 1e-3) << i;
    EXPECT_NEAR(s.samples[i].s, 75.0f * i, 1e-3) << i;
    EXPECT_NEAR(s.samples[i].u, 0.25f * i, 1e-6) << i;
  }
}

// Samples at the ends of the segments: their positions in the table of u (after the division by the last
// u) are k / segments.
TEST(Spline, SegmentsTakeThreeControlPointsEach) {
  // A segment starting at point k needs k + 3 <= n, with its fourth point allowed to wrap to the
  // first. With n = 5 a second segment from k = 3 does not fit; with n = 6 it does.
  const std::vector<vector2f> seven = {{0, 0},     {30, 60},   {70, 60}, {100, 0},
                                       {130, -60}, {170, -60}, {200, 0}};
  struct Case {
    size_t n;
    std::vector<vector2f> ends;  // the end point of every segment
  };
  const Case cases[] = {
      {1, {}},
      {2, {}},
      {3, {{0, 0}}},  // the fourth control point wraps round to the first
      {4, {{100, 0}}},
      {5, {{100, 0}}},
      {6, {{100, 0}, {0, 0}}},  // k = 3 still fits: points 3, 4, 5 and 0
      {7, {{100, 0}, {200, 0}}},
  };
  for (const Case& c : cases) {
    const Spline2D s = Built(std::vector<vector2f>(seven.begin(), seven.begin() + c.n));
    ASSERT_FALSE(s.samples.empty()) << c.n;
    EXPECT_EQ(s.samples.front().u, 0.0f) << c.n;
    EXPECT_EQ(s.samples.front().s, 0.0f) << c.n;
    // Fewer than three points give no segment, only a single sample with u and s at 0, so the
    // check for a last u of 1 must be skipped.
    if (c.ends.empty()) {
      EXPECT_EQ(s.samples.size(), 1u) << c.n;
      continue;
    }
    for (size_t k = 0; k < c.ends.size(); ++k) {
      // With one or two segments u is 0.5 or 1, both exact in a float, so the samples can be
      // compared with ==.
      const float u = static_cast<float>(k + 1) / static_cast<float>(c.ends.size());
      bool found = false;
      for (const SplineSample& sample : s.samples)
        if (sample.u == u && std::fabs(sample.x - c.ends[k].x) < 1e-3f &&
            std::fabs(sample.y - c.ends[k].y) < 1e-3f)
          found = true;
      EXPECT_TRUE(found) << c.n << " segment " << k;
    }
    EXPECT_EQ(s.samples.back().u, 1.0f) << c.n;
  }
}

// On a curved path the table is the refined polyline: s is its length, pieces are short and u rises.
TEST(Spline, CurvedPathSamplesFollowThePolyline) {
  const Spline2D s =
      Built({{100, 600}, {100, 100}, {900, 100}, {900, 600}, {900, 700}, {400, 700}, {300, 650}});
  ASSERT_GT(s.samples.size(), 20u);
  // Summed in double, so that the test's own rounding does not use up the tolerance on s.
  double length = 0;
  for (size_t i = 1; i < s.samples.size(); ++i) {
    const SplineSample& a = s.samples[i - 1];
    const SplineSample& b = s.samples[i];
    const double piece = std::hypot(b.x - a.x, b.y - a.y);
    length += piece;
    EXPECT_LE(piece, 100.0) << i;
    EXPECT_GT(b.u, a.u) << i;
    EXPECT_NEAR(b.s, length, 0.05) << i;
  }
  // Half-way along is half-way round the polyline, between its neighbours.
  const float half = s.Length() / 2;
  // The result is the index of the sample before the distance, so i + 1 must exist as well.
  const size_t i = s.FindSegment(half);
  EXPECT_LE(s.samples[i].s, half);
  EXPECT_GT(s.samples[i + 1].s, half);
}

// The result i names the pair of entries i and i + 1 around s: 25 lies in pair 2 of the rising
// table (20 to 30) and pair 1 of the falling one (30 to 20). Values beyond either end give the
// first pair or the last, which is 3 for five entries.
TEST(Spline, FindSegmentOnRisingAndFallingTables) {
  const float rising[] = {0, 10, 20, 30, 40};
  const float falling[] = {40, 30, 20, 10, 0};
  struct Case {
    const float* table;
    float s;
    size_t index;
  };
  const Case cases[] = {
      {rising, -5, 0},  {rising, 0, 0},   {rising, 5, 0},   {rising, 10, 1},  {rising, 25, 2},
      {rising, 39, 3},  {rising, 40, 3},  {rising, 99, 3},  {falling, 99, 0}, {falling, 40, 0},
      {falling, 35, 0}, {falling, 25, 1}, {falling, 11, 2}, {falling, 5, 3},  {falling, -5, 3},
  };
  for (const Case& c : cases) {
    Spline2D s;
    for (int i = 0; i < 5; ++i) s.samples.push_back({0, c.table[i], 0, 0});
    EXPECT_EQ(s.FindSegment(c.s), c.index) << (c.table == rising ? "rising " : "falling ") << c.s;
  }
  // A single sample forms no pair; the index is still 0.
  Spline2D one;
  one.samples.push_back({0, 7, 0, 0});
  EXPECT_EQ(one.FindSegment(3), 0u);
}

TEST(Spline, BasisIsTheBezierPolynomial) {
  const Spline2D s;
  // Uneven values, so that swapped weights show: at t = 0.5 the sum is 3.75 + 11.25 + 12.5 = 27.5.
  const float p[4] = {0, 10, 30, 100};
  for (float t : {0.0f, 0.25f, 0.5f, 1.0f}) {
    const double u = 1 - t;
    const double expect = u * u * u * p[0] + 3 * u * u * t * p[1] + 3 * u * t * t * p[2] + t * t * t * p[3];
    EXPECT_NEAR(s.Basis(p[0], p[1], p[2], p[3], t), expect, 1e-4) << t;
  }
}

TEST(Spline, EmptyTableIsNotEvaluated) {
  const Spline2D s;
  // A debug build must die with a message containing "Build"; with NDEBUG the block simply runs
  // and the point must be (0, 0).
  EXPECT_DEBUG_DEATH(
      {
        const vector2f p = s.Evaluate(10);
        EXPECT_EQ(p.x, 0.0f);
        EXPECT_EQ(p.y, 0.0f);
      },
      "Build");
}

// Control points that are not finite or absurdly far apart end the refinement instead of splitting for ever.
TEST(Spline, AbsurdControlPointsStillBuild) {
  // Comparisons with NaN are false, so a length test cannot settle on it. Sixteen halvings of 1e15
  // still leave pieces of about 1.5e10, so a length limit alone would not end the splitting
  // either.
  const float nan = std::numeric_limits<float>::quiet_NaN();
  const std::vector<std::vector<vector2f>> cases = {
      {{0, 0}, {nan, 0}, {100, 0}, {100, 0}},
      {{0, 0}, {1e15f, 0}, {-1e15f, 0}, {1e15f, 1e15f}},
  };
  for (const auto& points : cases) {
    const Spline2D s = Built(points);
    EXPECT_GE(s.samples.size(), 2u);
    EXPECT_LE(s.samples.size(), 70000u);
  }
}

}  // namespace
