#pragma once
// A particle-system head flying along one cubic Bezier curve, leaving behind it a fading coloured ribbon
// (sparks, build effects, bonus flights).
#include <cstdint>
#include <memory>

#include "effects/particle_pool.h"
#include "effects/particle_system.h"

// One ribbon point.
struct TrailPoint {
  double x, y;
  double alpha;
  double t;               // curve parameter
  double nx, ny;          // unit normal of the ribbon; 0 for a lone first point
  double leftX, leftY;    // point + normal x half-width
  double rightX, rightY;  // point - normal x half-width
  double age;             // seconds
};

class CBezierTrail {
 public:
  static constexpr uint32_t kMaxPoints = 512;
  static constexpr double kMaxSpeed = 1500;

  CBezierTrail();
  ~CBezierTrail();
  CBezierTrail(const CBezierTrail&) = delete;
  CBezierTrail& operator=(const CBezierTrail&) = delete;

  // The head, attached by the owner before a start; the trail owns it. An unbound head (its description
  // failed to load) flies nothing and counts as finished.
  void SetHead(std::unique_ptr<CParticleSystem> head);
  CParticleSystem* Head() const { return head_.get(); }

  // Start a flight from (x1, y1) to (x2, y2) with the ribbon colour 0xRRGGBB: a random bend, a quarter
  // arc, or a quarter arc that is faster, with a wider ribbon that widens as it ages.
  void Start(double x1, double y1, double x2, double y2, uint32_t colour);
  void StartArc(double x1, double y1, double x2, double y2, uint32_t colour);
  void StartArcFast(double x1, double y1, double x2, double y2, uint32_t colour);

  // Moves the head on (after arrival it stops emitting), ages the ribbon and updates the head.
  void Update(double dt);
  // The ribbon as untextured alpha-blended quads, then the head.
  void Render(double alpha) const;
  // Arrived and the head has stopped with no particle left.
  bool IsFinished() const;

  bool Arrived() const { return arrived_; }
  double Length() const { return length_; }
  double Travelled() const { return travelled_; }
  double T() const { return t_; }
  double HeadX() const { return headX_; }
  double HeadY() const { return headY_; }
  double TimeSinceArrival() const { return timeSinceArrival_; }
  bool AllPointsExpired() const { return allPointsExpired_; }
  const ParticlePool<TrailPoint>& Points() const { return points_; }

  // Units per second and per second squared; the owner may tune them after a start.
  double speed = 0;
  double accel = 0;

 private:
  void Begin(double x1, double y1, double p1x, double p1y, double p2x, double p2y, double x2, double y2,
             uint32_t colour);
  void BezierPoint(double t, double* x, double* y) const;
  void AddPoint(double x, double y, double t);
  // Adds (x, y), with points of the curve before it where the step is too long or turns too much; false
  // when nothing could be added (the pool is full or the parameter steps ran below 0.001).
  bool AddSegmentPoints(double x, double y, double t);
  void SetHalfWidth(TrailPoint& p, double halfWidth) const;
  void Age(double dt);

  double px_[4] = {}, py_[4] = {};
  double length_ = 0;  // a polyline of 20 equal parameter steps
  double travelled_ = 0;
  double t_ = 0;
  bool arrived_ = false;
  std::unique_ptr<CParticleSystem> head_;
  double timeSinceArrival_ = 0;
  bool allPointsExpired_ = false;
  ParticlePool<TrailPoint> points_;
  double lastX_ = 0, lastY_ = 0, lastT_ = 0;  // the newest fixed ribbon point
  double pointLife_ = 1;                      // seconds
  double alphaStart_ = 1;
  double width_ = 1;  // half-width of the ribbon
  double widthGrowth_ = 1.0;
  uint32_t colour_ = 0;  // 0xRRGGBB
  double headX_ = 0, headY_ = 0;
};
