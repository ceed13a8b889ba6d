#pragma once
// An animated electric bolt between two points: root branches along the straight line, attached children
// that follow a stretch of their parent and detached children that leave it as straight sparks, each
// pushed sideways by two moving harmonics of gradient noise and drawn by stamping a small additive brush
// along its segments. The look comes from a LightningParams the owner assigns before Start.
#include <cstdint>
#include <memory>
#include <vector>

#include "effects/lightning_params.h"
#include "effects/spline.h"

class CLightning;

// The most points one branch gets, whatever its length and point step.
inline constexpr int kLightningMaxPoints = 10000;
// The most branches one bolt holds at once (roots included); no child is made beyond it.
inline constexpr int kLightningMaxBranches = 4096;
// The most stamps one segment draws.
inline constexpr int kLightningMaxSegmentStamps = 1000;

struct LightningPoint {
  double x = 0, y = 0;    // base position
  double distance = 0;    // along the branch from its first point
  double nx = 0, ny = 0;  // unit normal
  double smallNoise = 0, bigNoise = 0;
  double px = 0, py = 0;  // displaced position, what is drawn
  double weight = 1;      // share of the displacement this point takes
  double thicknessFade = 1, alphaFade = 1;
};

class CLightningBranch {
 public:
  ~CLightningBranch();

  // Joins the bolt (counted in its live branches) once; Init does it too.
  void Attach(CLightning* owner);
  void Init(CLightning* owner, int gen);
  void BuildFromCurve(const Spline2D& curve, double L);
  void BuildStraight(double x1, double y1, double x2, double y2, double L);
  void ComputeFades(double a0, double t0);
  void ComputeWeights();
  void Displace();
  void Update(double dt);
  // Updates each branch of the list in order and deletes the dead ones with their subtrees.
  static void UpdateAll(std::vector<std::unique_ptr<CLightningBranch>>& list, double dt);
  void SpawnChild();
  void SpawnDetachedChild();
  void Render(double m) const;
  void DrawSegment(const LightningPoint& p, const LightningPoint& q, double m) const;
  void DrawFadingSegment(const LightningPoint& p, const LightningPoint& q, double a0, double a1, double t0,
                         double t1, double m) const;
  void DrawStamp(double x, double y, uint32_t colour, double w) const;

  double lifetime = -1;  // seconds; -1 for root branches, which never die
  double age = 0;
  uint8_t dead = 0;
  double visibility = 0;
  double totalVisibility = 0;
  uint8_t detached = 0;
  double baseAlpha = 0;
  int32_t pointCount = 0;
  double maxChildren = 0;
  double childProbability = 0;
  double maxDetached = 0;
  double detachedProbability = 0;
  double thickness = 0;
  double length = 0;
  int32_t seedSmall = 0, seedBig = 0;
  double phaseSmall = 0, phaseBig = 0;
  double startOffset[2] = {0, 0}, endOffset[2] = {0, 0};
  int32_t parentIndex0 = 0, parentIndex1 = -1;
  std::vector<LightningPoint> points;
  int32_t generation = 0;
  std::vector<std::unique_ptr<CLightningBranch>> children;
  std::vector<std::unique_ptr<CLightningBranch>> detachedChildren;
  CLightningBranch* parent = nullptr;
  CLightning* lightning = nullptr;

 private:
  // The six values a child takes from this branch, decayed.
  void InheritDecayed(CLightningBranch& child);
  void SetPointCount(double L);
};

class CLightning {
 public:
  CLightning();
  ~CLightning();
  CLightning(const CLightning&) = delete;
  CLightning& operator=(const CLightning&) = delete;

  // Reads a lightning description into params: false when the file cannot be read or parsed, has no
  // top-level "lightningFX", or that element does not parse (what was read stays).
  static bool LoadParams(LightningParams& params, const char* file);

  // Builds the bolt from (x1, y1) to (x2, y2); points under 10 apart move the end by (+10, +10).
  void Start(double x1, double y1, double x2, double y2, double amplitude);
  void Update(double dt);
  void Render(double alpha) const;

  // Fills the noise tables from the engine's generator.
  void InitNoise();
  // Gradient noise at (x, y) over the tables; 0 for a point not finite or beyond 1e9.
  double Noise(double x, double y) const;

  LightningParams params;
  double amplitude = 0;  // above 0: replaces the small harmonic's amplitude for this bolt
  int32_t permutation[514] = {};
  double gradient[514][2] = {};
  Spline2D curve;
  double rootLength = 0;
  std::vector<std::unique_ptr<CLightningBranch>> branches;
  int liveBranches = 0;  // branches of every generation, counted by Init and the destructor
};
