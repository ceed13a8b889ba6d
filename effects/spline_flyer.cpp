// Flight paths and speed profiles of the spline flyer.
#include "effects/spline_flyer.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "effects/spline_arcs.h"
#include "engine/qor.h"

// Resets the flight and builds its path, but leaves speed and accel to the caller, which sets both
// afterwards.
void CSplineFlyer::Start(double x1, double y1, double p1x, double p1y, double p2x, double p2y, double x2,
                         double y2) {
  done = false;
  slowing = false;
  startX = x = x1;
  startY = y = y1;
  path.controlPoints = {{static_cast<float>(x1), static_cast<float>(y1)},
                        {static_cast<float>(p1x), static_cast<float>(p1y)},
                        {static_cast<float>(p2x), static_cast<float>(p2y)},
                        {static_cast<float>(x2), static_cast<float>(y2)}};
  // Length reads the table that Build makes, so the order is fixed.
  path.Build();
  length = path.Length();
  distance = 0;
}

void CSplineFlyer::BuildArc(double x1, double y1, double x2, double y2) {
  const ArcHandles h = MakeArcHandles(x1, y1, x2, y2, 0.25);
  Start(x1, y1, h.p1x, h.p1y, h.p2x, h.p2y, x2, y2);
  // Speed is drawn before accel in each builder; swapping them would change what a given seed
  // produces.
  speed = g_qor->Random_Float(320, 350);
  accel = g_qor->Random_Float(400, 500);
}

void CSplineFlyer::BuildWideArc(double x1, double y1, double x2, double y2) {
  const ArcHandles h = MakeArcHandles(x1, y1, x2, y2, 0.5);
  Start(x1, y1, h.p1x, h.p1y, h.p2x, h.p2y, x2, y2);
  speed = g_qor->Random_Float(320, 350);
  accel = g_qor->Random_Float(400, 500);
}

void CSplineFlyer::BuildRandomArc(double x1, double y1, double x2, double y2) {
  // The side comes from the engine's generator, while the bend itself draws from the C library's,
  // so repeating a path needs both in the same state.
  const int side = g_qor->Random_Int(0, 1);
  const ArcHandles h = MakeRandomArcHandles(x1, y1, x2, y2, side);
  Start(x1, y1, h.p1x, h.p1y, h.p2x, h.p2y, x2, y2);
  speed = g_qor->Random_Float(50, 80);
  accel = g_qor->Random_Float(600, 800);
}

void CSplineFlyer::BuildScreenArc(double x1, double y1, double x2, double y2) {
  constexpr double pi = std::numbers::pi;
  g_qor->Random_Int(0, 1);  // drawn and not used: keeps the generator's sequence
  const double a1 = g_qor->Random_Float(0, static_cast<float>(pi));
  const double q = g_qor->Random_Float(0, static_cast<float>(pi / 2));
  double a2;
  // Turns the second handle back from the end point: towards smaller x from 820 on, else towards
  // larger x, and towards smaller y from 384 on, else towards larger y.
  if (x2 >= 820)
    a2 = y2 >= 384 ? pi - q : pi + q;
  else
    a2 = y2 >= 384 ? q : -q;
  // A fifth of the two spans added up: 300 and 200 give 100.
  const double r = (std::fabs(y2 - y1) + std::fabs(x2 - x1)) / 5;
  Start(x1, y1, x1 + r * std::cos(a1), y1 - r * std::sin(a1), x2 + r * std::cos(a2), y2 - r * std::sin(a2),
        x2, y2);
  speed = g_qor->Random_Float(60, 80);
  accel = g_qor->Random_Float(500, 700);
}

// Moves at the speed from before this step and stops exactly at length. The result tells the
// callers whether the flyer is still in the first half.
bool CSplineFlyer::Advance(double step) {
  distance = std::min(distance + speed * step, length);
  return distance < length / 2;
}

void CSplineFlyer::Place() {
  if (!path.samples.empty()) {
    const vector2f p = path.Evaluate(static_cast<float>(distance));
    x = p.x;
    y = p.y;
  }
  // Reached exactly thanks to the clamp in Advance; a path of length 0 is done on its first
  // update.
  if (distance >= length) done = true;
}

void CSplineFlyer::UpdateEaseInOut(double dt) {
  if (done) return;
  // Speed grows in the first half and then stays constant to the end.
  if (Advance(dt)) speed += accel * dt;
  Place();
}

void CSplineFlyer::UpdateEaseInOutMin(double dt) {
  if (done) return;
  // Slows down in the second half, but never below 10, so the flyer still reaches the end.
  if (Advance(dt))
    speed += accel * dt;
  else
    speed = std::max(speed - accel * dt, 10.0);
  Place();
}

void CSplineFlyer::UpdateAccelerate(double dt) {
  if (done) return;
  Advance(dt);
  speed += accel * dt;
  Place();
}

void CSplineFlyer::UpdateSlowEnd(double dt) {
  if (done) return;
  // The last fifth of the path plays at between the full and a fifth of the time step.
  const double k = distance <= 0.8 * length ? 1.0 : std::clamp(1.0 - (distance / length - 0.8) * 4, 0.0, 1.0);
  // With length 100 and distance 90, k is 1 - 0.1 * 4 = 0.6, so a dt of 0.1 moves the flyer for
  // 0.06.
  const double step = dt * k;
  if (Advance(step)) {
    speed += accel * step;
  } else {
    // Runs once per flight. Taking the current speed as the braking rate would bring it to zero in
    // one unit of time, but the floor of 500 ends the braking first and also lifts a slower flyer
    // to 500.
    if (!slowing) {
      slowing = true;
      accel = speed;
    }
    speed = std::max(speed - accel * step, 500.0);
  }
  Place();
}

// The heading in radians from two points 0.1 apart on the path. y is negated, so a flight towards
// +y gives -pi/2.
double CSplineFlyer::Direction() const {
  if (path.samples.empty()) return 0;
  double from = distance, to = distance + 0.1;
  // Near the end it looks back instead, as both points would otherwise be clamped to the same
  // place.
  if (to >= length) {
    from = distance - 0.1;
    to = distance;
  }
  const vector2f a = path.Evaluate(static_cast<float>(from));
  const vector2f b = path.Evaluate(static_cast<float>(to));
  return std::atan2(-(static_cast<double>(b.y) - a.y), static_cast<double>(b.x) - a.x);
}
