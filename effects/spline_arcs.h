#pragma once
// The two inner control points of the curved paths that flyers and trails take from (x1, y1) to (x2, y2).

// P1 and P2 of a cubic path whose ends are the two points.
struct ArcHandles {
  double p1x, p1y;
  double p2x, p2y;
};

// Both handles at the middle of the two points, pushed sideways by f times the larger span of the two
// coordinates: along x when the path is mostly vertical (towards +x when x2 > x1), else along y (towards +y
// when y2 > y1).
ArcHandles MakeArcHandles(double x1, double y1, double x2, double y2, double f);

// A random bend to the side given (0 or 1): two base angles and then two radii, each from one draw of the C
// library's generator, in that order.
ArcHandles MakeRandomArcHandles(double x1, double y1, double x2, double y2, int side);
