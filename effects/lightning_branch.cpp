/*
 * Lays out one branch as a row of points and pushes them sideways with noise. SetPointCount sizes
 * the row, a Build method sets base positions and unit normals, ComputeFades and ComputeWeights
 * fill in factors for each point, and Displace writes the drawn px, py. Displace needs the
 * geometry and weights in place first. Parameters, noise and root length come from the owning
 * CLightning, which must still exist when a branch is destroyed, because the destructor lowers its
 * count.
 */
#include <algorithm>
#include <cmath>

#include "effects/lightning.h"
#include "engine/qor.h"

CLightningBranch::~CLightningBranch() {
  if (lightning) --lightning->liveBranches;
}

// A second call does nothing, so a branch attached before Init is counted once, matching the
// single decrement in the destructor.
void CLightningBranch::Attach(CLightning* owner) {
  if (lightning || !owner) return;
  lightning = owner;
  ++owner->liveBranches;
}

// Only generation 0 builds its own points here; for a child, the weights and displacement work on
// points built beforehand. Offsets set before the call are lost.
void CLightningBranch::Init(CLightning* owner, int gen) {
  generation = gen;
  Attach(owner);
  age = 0;
  dead = 0;
  seedBig = g_qor->Random_Int(0, 65535);
  seedSmall = g_qor->Random_Int(0, 65535);
  phaseSmall = phaseBig = 0;
  startOffset[0] = startOffset[1] = endOffset[0] = endOffset[1] = 0;
  visibility = totalVisibility = 0;
  if (gen == 0) {
    const LightningParams& p = owner->params;
    detached = 0;
    lifetime = -1;
    baseAlpha = p.baseAlpha;
    maxChildren = p.childrenMaxCount;
    childProbability = p.childrenProbability;
    maxDetached = p.childrenMaxDetachedCount;
    detachedProbability = p.childrenDetachedProbability;
    thickness = p.thickness;
    BuildFromCurve(owner->curve, owner->rootLength);
    ComputeFades(1, 1);
  }
  ComputeWeights();
  Displace();
}

void CLightningBranch::SetPointCount(double L) {
  length = L;
  const double step = lightning->params.stepPerLength;
  const int n = step > 0 ? LightningToInt(L / step) : 0;
  // A length of 100 with a step of 4 gives 25 points. At least five are made, even for a zero
  // step, so first, last and neighbour accesses stay valid.
  pointCount = std::clamp(n, 5, kLightningMaxPoints);
  points.assign(static_cast<size_t>(pointCount), LightningPoint{});
  // Inner points lie L / pointCount apart and the last is set to L, so the final gap is twice the
  // others: 92 to 100 in that example.
  for (int k = 1; k < pointCount - 1; ++k) points[k].distance = k * L / pointCount;
  points.back().distance = L;
}

void CLightningBranch::BuildFromCurve(const Spline2D& curve, double L) {
  SetPointCount(L);
  const int n = pointCount;
  const vector2f first = curve.controlPoints.empty() ? vector2f{0, 0} : curve.controlPoints.front();
  const vector2f last = curve.controlPoints.empty() ? vector2f{0, 0} : curve.controlPoints.back();
  for (int k = 0; k < n; ++k) {
    const vector2f v = k == 0 ? first : k == n - 1 ? last : curve.Evaluate(static_cast<float>(points[k].distance));
    points[k].x = v.x;
    points[k].y = v.y;
  }
  for (int k = 1; k < n; ++k) {
    const double dx = points[k].x - points[k - 1].x, dy = points[k].y - points[k - 1].y;
    const double d = std::sqrt(dx * dx + dy * dy);
    // Coincident points have no direction and keep the previous normal.
    points[k].nx = d > 0 ? -dy / d : points[k - 1].nx;
    points[k].ny = d > 0 ? dx / d : points[k - 1].ny;
  }
  points[0].nx = points[1].nx;
  points[0].ny = points[1].ny;
}

void CLightningBranch::BuildStraight(double x1, double y1, double x2, double y2, double L) {
  SetPointCount(L);
  const double dx = x2 - x1, dy = y2 - y1, d = std::sqrt(dx * dx + dy * dy);
  const double ux = d > 0 ? dx / d : 0, uy = d > 0 ? dy / d : 0;
  for (LightningPoint& p : points) {
    p.x = x1 + p.distance * ux;
    p.y = y1 + p.distance * uy;
    p.nx = -uy;
    p.ny = ux;
  }
  // Spacing follows L, which may differ from the real distance, so the last point is pinned to the
  // given end.
  points.back().x = x2;
  points.back().y = y2;
}

void CLightningBranch::ComputeFades(double a0, double t0) {
  const LightningParams& p = lightning->params;
  const double L = length, ta = p.alphaFadePoint1 * L, tt = p.thicknessFadePoint1 * L;
  for (LightningPoint& q : points) {
    const double d = q.distance;
    // Linear from a0 at the fade point to the maximum at the end. With a0 1, L 100, fade point 0.6
    // and alphaFadeMax 0.2, distance 80 gives 0.6. A fade point of 1 takes the first case
    // throughout and avoids dividing by zero.
    q.alphaFade = d <= ta ? a0 : a0 + (1 - (L - d) / (L - ta)) * (p.alphaFadeMax - a0);
    q.thicknessFade = d <= tt ? t0 : t0 + (1 - (L - d) / (L - tt)) * (p.thicknessFadeMax - t0);
  }
}

void CLightningBranch::ComputeWeights() {
  const LightningParams& p = lightning->params;
  const bool root = generation == 0;
  const double p1 = root ? p.smoothPoint1 : p.childSmoothPoint1;
  const double p2 = root ? p.smoothPoint2 : p.childSmoothPoint2;
  const double s1 = root ? p.smoothMaxSmoothing1 : p.childSmoothMaxSmoothing1;
  // A detached child's far end is free, so it takes the full displacement.
  const double s2 = root ? p.smoothMaxSmoothing2 : detached ? 0.0 : p.childSmoothMaxSmoothing2;
  const int n = pointCount;
  for (LightningPoint& q : points) q.weight = 1;
  const int a = std::clamp(LightningToInt(n * p1), 0, n), b = std::clamp(LightningToInt(n * p2), 0, n);
  // With 100 points, p1 0.1, p2 0.3 and s1 1, points 0 to 9 get weight 0 and point 20 gets 0.5;
  // the far end mirrors this with s2. The division is reached only when b exceeds a.
  for (int i = 0; i < std::max(a, b); ++i) {
    if (i < a) {
      points[i].weight = 1 - s1;
      points[n - 1 - i].weight = 1 - s2;
    } else {
      const double t = static_cast<double>(i - a) / (b - a);
      points[i].weight = (1 - s1) + t * s1;
      points[n - 1 - i].weight = (1 - s2) + t * s2;
    }
  }
}

void CLightningBranch::Displace() {
  const CLightning& bolt = *lightning;
  const LightningParams& p = bolt.params;
  const int n = pointCount;
  const double L = length;
  double fS = 0.15, fB = p.bigHarmonicWavelengthMultiplier != 0 ? 0.3 * 0.025 / p.bigHarmonicWavelengthMultiplier : 0;
  // A child a quarter as long has about a quarter of the points, so four times the frequency keeps
  // a similar number of waves along it.
  if (generation > 0 && L > 0) {
    fS *= bolt.rootLength / L;
    fB *= bolt.rootLength / L;
  }
  const double A = bolt.amplitude > 0 ? bolt.amplitude : p.smallHarmonicAmplitudeMultiplier;
  const double ss = std::fabs(static_cast<double>(seedSmall)), sb = std::fabs(static_cast<double>(seedBig));
  for (int i = 0; i < n; ++i) {
    LightningPoint& q = points[i];
    q.smallNoise = bolt.Noise((ss + i + phaseSmall) * fS, phaseSmall * fS);
    q.bigNoise = bolt.Noise((sb + i + phaseBig) * fB, phaseBig * fB);
    const double offset = q.bigNoise * q.weight * 0.5 * L * p.bigHarmonicAmplitudeMultiplier +
                          q.smallNoise * q.weight * 0.5 * L * A;
    const double t = n > 1 ? static_cast<double>(i) / (n - 1) : 0;
    // Starts from the base position each time, so repeated calls do not accumulate. The end
    // offsets blend linearly, with the middle taking half of each.
    q.px = q.x + q.nx * offset + (1 - t) * startOffset[0] + t * endOffset[0];
    q.py = q.y + q.ny * offset + (1 - t) * startOffset[1] + t * endOffset[1];
  }
}
