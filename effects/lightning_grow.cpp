// A branch's animation: fading in and out, the moving harmonics, riding on the parent, and the making and
// deleting of children.
#include <cmath>
#include <utility>

#include "effects/lightning.h"
#include "engine/qor.h"

namespace {

// Must run after InheritDecayed: a negative table value leaves the decayed figure in place, while
// zero does replace it.
void SetIfKept(double* out, double value) {
  if (value >= 0) *out = value;
}

}  // namespace

// k stays put after an erase because the next branch has moved into that slot. Erasing destroys
// the branch together with the children it owns, and the rest keep their order.
void CLightningBranch::UpdateAll(std::vector<std::unique_ptr<CLightningBranch>>& list, double dt) {
  for (size_t k = 0; k < list.size();) {
    list[k]->Update(dt);
    if (list[k]->dead)
      list.erase(list.begin() + static_cast<std::ptrdiff_t>(k));
    else
      ++k;
  }
}

// The order matters: visibility, phases and anchor offsets are settled first, Displace then moves
// the points, and only afterwards do children update, since they read this branch's
// totalVisibility and displaced points.
void CLightningBranch::Update(double dt) {
  const LightningParams& p = lightning->params;
  age += dt;
  // With an appear time of 0.2, an age of 0.05 gives 0.25. An appear time of zero goes straight to
  // 1, without a division.
  visibility = age < p.branchAppearTime ? age / p.branchAppearTime : 1;
  // A lifetime of zero or less means the branch does not expire by age.
  if (lifetime > 0) {
    if (age >= lifetime) {
      dead = 1;
      visibility = 0;
    } else if (age >= lifetime - p.branchDisappearTime) {
      // This replaces the fade-in value rather than multiplying it. With a lifetime of 1 and a
      // disappear time of 0.25, an age of 0.9 gives 0.4.
      visibility = (lifetime - age) / p.branchDisappearTime;
    }
  }
  // The parent has already worked out its own value in this step, so the product carries the fades
  // of all ancestors down the tree.
  totalVisibility = parent ? visibility * parent->totalVisibility : visibility;

  double speedSmall = p.smallHarmonicSpeedMultiplier;
  double speedBig = 0.8 * p.bigHarmonicWavelengthMultiplier * p.bigHarmonicSpeedMultiplier;
  // Shorter branches shift their phases more slowly: one half as long as the root runs at half
  // speed. The root length test guards the division.
  if (generation > 0 && lightning->rootLength > 0) {
    speedSmall *= length / lightning->rootLength;
    speedBig *= length / lightning->rootLength;
  }
  // Speeds and spawn probabilities are given per 0.04 of time, so a dt of 0.02 gives k = 0.5 and
  // halves both.
  const double k = dt / 0.04;
  phaseSmall += k * speedSmall;
  phaseBig += k * speedBig;

  if (parent) {
    // Takes how far a parent's point has been displaced from its rest position, so that this
    // branch's ends can follow it.
    auto offsetAt = [this](int index, double* out) {
      const LightningPoint& q = parent->points[static_cast<size_t>(index)];
      out[0] = q.px - q.x;
      out[1] = q.py - q.y;
    };
    offsetAt(parentIndex0, startOffset);
    // A detached branch hangs on one point only; its parentIndex1 is -1 and must not be used as an
    // index.
    if (detached)
      endOffset[0] = endOffset[1] = 0;
    else
      offsetAt(parentIndex1, endOffset);
  }
  Displace();

  // At most one child of each kind is made per step. A probability of 0.1 with k = 0.5 is compared
  // as 0.05, and zero never spawns.
  if (childProbability * k > g_qor->Random_Float(0, 1)) SpawnChild();
  if (detachedProbability * k > g_qor->Random_Float(0, 1)) SpawnDetachedChild();

  // Branches made just above are updated here in the same step, so they have their offsets and
  // visibility before they are drawn.
  UpdateAll(children, dt);
  UpdateAll(detachedChildren, dt);
}

// Each decay is the fraction lost per generation: thickness 8 with decay 0.25 passes on 6, then
// 4.5. The count limits stay fractional, so a limit of 1.5 still admits a second child.
void CLightningBranch::InheritDecayed(CLightningBranch& c) {
  const LightningParams& p = lightning->params;
  c.parent = this;
  c.maxChildren = maxChildren * (1 - p.childrenMaxCountDecay);
  c.maxDetached = maxDetached * (1 - p.childrenMaxDetachedCountDecay);
  c.childProbability = childProbability * (1 - p.childrenProbabilityDecay);
  c.detachedProbability = detachedProbability * (1 - p.childrenDetachedProbabilityDecay);
  c.thickness = thickness * (1 - p.thicknessDecay);
  c.baseAlpha = baseAlpha * (1 - p.baseAlphaDecay);
}

void CLightningBranch::SpawnChild() {
  const LightningParams& p = lightning->params;
  // With a maximum of 2, generations 0 and 1 may have children. The count covers only this
  // branch's own list, whereas the cap below is kept on the bolt and shared by its branches.
  if (!(generation < p.childrenMaxGenerations) || !(static_cast<double>(children.size()) < maxChildren)) return;
  if (lightning->liveBranches >= kLightningMaxBranches) return;
  const int n = pointCount;
  // Ten random picks are tried; if none passes the filters, no child is made in this step.
  for (int attempt = 0; attempt < 10; ++attempt) {
    int i0 = g_qor->Random_Int(0, n - 1), i1 = g_qor->Random_Int(0, n - 1);
    if (std::abs(i0 - i1) < 5) continue;
    if (i0 > i1) std::swap(i0, i1);
    // Length is measured along the path, not straight across, and the swap above keeps it from
    // being negative.
    const double d = points[i1].distance - points[i0].distance;
    if (d < p.childFilterMinLengthChildParentRatio * length || d < p.childFilterMinLengthChildRootRatio * lightning->rootLength ||
        d < p.childFilterMinLengthAbsoluteValue || points[i1].alphaFade < p.childFilterMinTipFadeAlpha ||
        points[i1].thicknessFade < p.childFilterMinTipFadeThickness)
      continue;
    auto c = std::make_unique<CLightningBranch>();
    c->lifetime = g_qor->Random_Float(static_cast<float>(p.childrenLifeSpanMin), static_cast<float>(p.childrenLifeSpanMax));
    c->detached = 0;
    InheritDecayed(*c);
    c->parentIndex0 = i0;
    c->parentIndex1 = i1;
    // The tables have four entries and are indexed by the parent's generation, so entry 0 serves
    // the root's children. Children of deeper parents keep the decayed values.
    if (generation < 4) {
      SetIfKept(&c->thickness, p.childGenThickness[generation]);
      SetIfKept(&c->baseAlpha, p.childGenBaseAlpha[generation]);
      SetIfKept(&c->childProbability, p.childGenProbability[generation]);
      SetIfKept(&c->detachedProbability, p.childGenDetachedProbability[generation]);
    }
    // The child starts as a copy of the parent's stretch, both ends included, so at least six
    // points. Distances are then rebased to start at zero: 40 to 100 becomes 0 to 60, and the last
    // one is the child's length.
    c->points.assign(points.begin() + i0, points.begin() + i1 + 1);
    const double base = points[i0].distance;
    for (LightningPoint& q : c->points) q.distance -= base;
    c->pointCount = static_cast<int32_t>(c->points.size());
    c->length = c->points.back().distance;
    c->Init(lightning, generation + 1);
    children.push_back(std::move(c));
    return;
  }
}

void CLightningBranch::SpawnDetachedChild() {
  const LightningParams& p = lightning->params;
  if (!(generation < p.childrenMaxDetachedGenerations) || !(static_cast<double>(detachedChildren.size()) < maxDetached))
    return;
  if (lightning->liveBranches >= kLightningMaxBranches) return;
  const int n = pointCount;
  for (int attempt = 0; attempt < 10; ++attempt) {
    const int i = g_qor->Random_Int(0, n - 1);
    const LightningPoint& at = points[static_cast<size_t>(i)];
    // The length filters test this branch's own length, not the new one's; only the fade filters
    // depend on the point picked.
    if (length < p.detachedChildFilterMinLengthChildRootRatio * lightning->rootLength ||
        length < p.detachedChildFilterMinLengthAbsoluteValue || at.alphaFade < p.detachedChildFilterMinTipFadeAlpha ||
        at.thicknessFade < p.detachedChildFilterMinTipFadeThickness)
      continue;
    auto c = std::make_unique<CLightningBranch>();
    c->lifetime = g_qor->Random_Float(static_cast<float>(p.detachedChildrenLifeSpanMin),
                                      static_cast<float>(p.detachedChildrenLifeSpanMax));
    c->detached = 1;
    InheritDecayed(*c);
    c->parentIndex0 = i;
    c->parentIndex1 = -1;
    if (generation < 4) {
      SetIfKept(&c->thickness, p.detachedChildGenThickness[generation]);
      SetIfKept(&c->baseAlpha, p.detachedChildGenBaseAlpha[generation]);
      SetIfKept(&c->childProbability, p.detachedChildGenProbability[generation]);
      SetIfKept(&c->detachedProbability, p.detachedChildGenDetachedProbability[generation]);
    }
    // The decay is again a fraction lost: 0.25 on a length of 200 gives 150.
    const double Lc = (1 - p.detachedChildrenLengthDecay) * length;
    constexpr float kHalfPi = static_cast<float>(M_PI / 2), kTwoPi = static_cast<float>(2 * M_PI);
    const float v = static_cast<float>(p.detachedChildrenAngleVariation);
    // The point's normal is turned back a quarter turn, then a random angle is added. A variation
    // of 0.25 spreads over a quarter turn in total, up to 45 degrees to either side.
    const float a = static_cast<float>(std::atan2(at.ny, at.nx) - kHalfPi +
                                       (g_qor->Random_Float(0, 1) - 0.5) * v * kTwoPi);
    const float ca = static_cast<float>(std::cos(a)), sa = static_cast<float>(std::sin(a));
    c->Attach(lightning);  // the building below reads the bolt's point step and fades
    c->BuildStraight(at.x, at.y, at.x + ca * Lc, at.y + sa * Lc, Lc);
    c->ComputeFades(at.alphaFade, at.thicknessFade);
    c->Init(lightning, generation + 1);
    detachedChildren.push_back(std::move(c));
    return;
  }
}
