#pragma once
// Moves a point along a curved path by arc length with one of four speed profiles; the owner draws what
// flies at (x, y) and may turn it by Direction.
#include "effects/spline.h"

class CSplineFlyer {
 public:
  CSplineFlyer() = default;

  // Each builder starts a flight from (x1, y1) to (x2, y2): start and current position, the path's four
  // control points, its length, distance 0, and speed and accel drawn from the engine's generator.
  void BuildArc(double x1, double y1, double x2, double y2);
  void BuildWideArc(double x1, double y1, double x2, double y2);
  void BuildRandomArc(double x1, double y1, double x2, double y2);
  // Bent by the quarter of the screen around (820, 384) that holds the end point.
  void BuildScreenArc(double x1, double y1, double x2, double y2);

  // Speed profiles; each moves the point by one frame and sets done at the end of the path.
  void UpdateEaseInOut(double dt);     // faster up to the middle, then steady
  void UpdateEaseInOutMin(double dt);  // faster up to the middle, then slower (not below 10)
  void UpdateAccelerate(double dt);    // faster all the way
  void UpdateSlowEnd(double dt);       // faster up to the middle, then slower (not below 500)

  // The flight direction in radians, counter-clockwise from the x axis with y pointing up.
  double Direction() const;

  bool done = false;
  Spline2D path;
  double distance = 0;  // arc length travelled
  double length = 0;    // the path's arc length
  double speed = 0;     // units per second
  double accel = 0;     // units per second per second
  double startX = 0, startY = 0;
  double x = 0, y = 0;   // current position
  bool slowing = false;  // UpdateSlowEnd has passed the middle

 private:
  void Start(double x1, double y1, double p1x, double p1y, double p2x, double p2y, double x2, double y2);
  // Moves by speed x step, clamped to the end; true when the new distance is before the middle.
  bool Advance(double step);
  void Place();
};
