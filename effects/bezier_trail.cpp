// The bezier trail: flight of the head, the ribbon behind it and its drawing.
#include "effects/bezier_trail.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "effects/spline_arcs.h"
#include "engine/qor.h"

namespace {

constexpr double kFadeDistance = 50;  // the head fades over its last 50 units, the ribbon over its first
constexpr double kEndRamp = 0.05;     // parameter span of the ribbon's fades at both ends
constexpr double kMaxStep = 10;       // ribbon points lie closer than this
constexpr double kMinTurnCos = 0.5;   // and turn by at most 60 degrees
constexpr double kMinParamStep = 0.001;

// Rounds to the nearest byte. The negated test also sends NaN to 0, which must not reach the cast.
uint32_t AlphaByte(double a) {
  const double v = std::floor(a * 255 + 0.5);
  if (!(v > 0)) return 0;
  return v >= 255 ? 255u : static_cast<uint32_t>(v);
}

}  // namespace

CBezierTrail::CBezierTrail() { points_.Init(kMaxPoints); }

CBezierTrail::~CBezierTrail() {
  if (head_) head_->Stop(true);
  head_.reset();
  points_.Release();
}

void CBezierTrail::SetHead(std::unique_ptr<CParticleSystem> head) { head_ = std::move(head); }

// The look is set before Begin, because Begin already places the first ribbon point with
// alphaStart_. Each start overwrites speed and accel, so an owner's tuning has to come afterwards.
void CBezierTrail::Start(double x1, double y1, double x2, double y2, uint32_t colour) {
  const int side = std::rand() & 1;
  const ArcHandles h = MakeRandomArcHandles(x1, y1, x2, y2, side);
  speed = 150;
  accel = 150;
  pointLife_ = 0.8;
  alphaStart_ = 0.85;
  width_ = 3.0;
  widthGrowth_ = 0.3;
  Begin(x1, y1, h.p1x, h.p1y, h.p2x, h.p2y, x2, y2, colour);
}

// A widthGrowth_ of 1 or less leaves the width constant, since Age widens the ribbon only above 1.
void CBezierTrail::StartArc(double x1, double y1, double x2, double y2, uint32_t colour) {
  const ArcHandles h = MakeArcHandles(x1, y1, x2, y2, 0.25);
  speed = 150;
  accel = 150;
  pointLife_ = 1.3;
  alphaStart_ = 0.85;
  width_ = 3.0;
  widthGrowth_ = 0.3;
  Begin(x1, y1, h.p1x, h.p1y, h.p2x, h.p2y, x2, y2, colour);
}

// Here the half-width grows from 5 towards 15 over a point's life.
void CBezierTrail::StartArcFast(double x1, double y1, double x2, double y2, uint32_t colour) {
  const ArcHandles h = MakeArcHandles(x1, y1, x2, y2, 0.25);
  speed = 400;
  accel = 200;
  pointLife_ = 1.3;
  alphaStart_ = 0.85;
  width_ = 5.0;
  widthGrowth_ = 3.0;
  Begin(x1, y1, h.p1x, h.p1y, h.p2x, h.p2y, x2, y2, colour);
}

void CBezierTrail::Begin(double x1, double y1, double p1x, double p1y, double p2x, double p2y, double x2,
                         double y2, uint32_t colour) {
  // A trail may be started again: the flight and the ribbon begin afresh.
  px_[0] = x1, px_[1] = p1x, px_[2] = p2x, px_[3] = x2;
  py_[0] = y1, py_[1] = p1y, py_[2] = p2y, py_[3] = y2;
  travelled_ = 0;
  t_ = 0;
  arrived_ = false;
  allPointsExpired_ = false;
  // Must come before AddPoint below, which would otherwise join the new ribbon to the old one's
  // newest point.
  points_.Clear();
  headX_ = x1;
  headY_ = y1;

  // The top byte is cleared so that Render can OR each point's alpha into it.
  colour_ = colour & 0x00FFFFFFu;
  length_ = 0;
  double ax = x1, ay = y1;
  for (int i = 1; i <= 20; ++i) {
    double bx, by;
    BezierPoint(i / 20.0, &bx, &by);
    length_ += std::hypot(bx - ax, by - ay);
    ax = bx;
    ay = by;
  }
  if (head_) head_->FireAt(static_cast<float>(x1), static_cast<float>(y1));
  AddPoint(x1, y1, 0);
  timeSinceArrival_ = 0;
}

// Cubic Bernstein weights, which sum to 1; t of 0 gives the start point and 1 the end point.
void CBezierTrail::BezierPoint(double t, double* x, double* y) const {
  const double s = 1 - t;
  const double b0 = s * s * s, b1 = 3 * s * s * t, b2 = 3 * s * t * t, b3 = t * t * t;
  *x = b0 * px_[0] + b1 * px_[1] + b2 * px_[2] + b3 * px_[3];
  *y = b0 * py_[0] + b1 * py_[1] + b2 * py_[2] + b3 * py_[3];
}

// In flight the order is move, add the ribbon's tip, age, update the head. After arrival no point
// is added, so the ribbon only fades.
void CBezierTrail::Update(double dt) {
  if (arrived_) {
    timeSinceArrival_ += dt;
    if (head_) head_->Stop(false);
  } else {
    // The distance uses the speed from before this step's acceleration; the cap applies from the
    // next step on.
    travelled_ += speed * dt;
    speed = std::min(speed + accel * dt, kMaxSpeed);
    // A curve of no length is flown at once.
    t_ = length_ > 0 ? std::min(travelled_ / length_, 1.0) : 1.0;
    if (t_ >= 1) {
      arrived_ = true;
      AddPoint(px_[3], py_[3], 1);
    } else {
      const double left = length_ - travelled_;
      // With 20 units left the scale is 0.4.
      if (head_ && left < kFadeDistance) head_->alphaScale = left / kFadeDistance;
      double x, y;
      BezierPoint(t_, &x, &y);
      if (head_) head_->MoveTo(static_cast<float>(x), static_cast<float>(y), false);
      AddPoint(x, y, t_);
      headX_ = x;
      headY_ = y;
    }
  }
  // The tip is made anew on each flight step, so its age starts over until arrival; from then on
  // it ages like the others.
  Age(dt);
  if (head_) head_->Update(static_cast<float>(dt));
}

void CBezierTrail::SetHalfWidth(TrailPoint& p, double halfWidth) const {
  p.leftX = p.x + p.nx * halfWidth;
  p.leftY = p.y + p.ny * halfWidth;
  p.rightX = p.x - p.nx * halfWidth;
  p.rightY = p.y - p.ny * halfWidth;
}

void CBezierTrail::AddPoint(double x, double y, double t) {
  // A full pool leaves the ribbon as it is until Age frees old points.
  if (points_.Full()) return;
  if (points_.Count() == 0) {
    TrailPoint* p = points_.Alloc();
    *p = TrailPoint{x, y, alphaStart_, t, 0, 0, x, y, x, y, 0};
    lastX_ = x;
    lastY_ = y;
    lastT_ = t;
    return;
  }
  // The newest point sits at the head and is replaced on every call.
  if (points_.Count() >= 2) points_.Free(points_.Newest());
  const TrailPoint* newest = points_.Newest();
  // These still describe the tip just freed, so they are taken back to the newest remaining point,
  // from which the next segment is measured.
  lastX_ = newest->x;
  lastY_ = newest->y;
  lastT_ = newest->t;
  AddSegmentPoints(x, y, t);
  // The first point has no segment before it, so it borrows the normal of the second.
  if (points_.Count() >= 2) {
    TrailPoint* oldest = points_.Oldest();
    const TrailPoint* second = points_.Newer(oldest);
    oldest->nx = second->nx;
    oldest->ny = second->ny;
    SetHalfWidth(*oldest, width_);
  }
}

// Halves the step until a piece is short and straight enough, then works forward. On an evenly
// paced straight stretch of 30 units, the points at 15 and then 7.5 are tried; 7.5 is added, then
// 15, 22.5 and 30.
bool CBezierTrail::AddSegmentPoints(double x, double y, double t) {
  for (;;) {
    if (points_.Full()) return false;
    const TrailPoint* newest = points_.Newest();
    const double dx = x - lastX_, dy = y - lastY_;
    const double dist = std::hypot(dx, dy);
    if (dist < kMaxStep) {
      // A step of no length keeps the newest point's normal.
      const double nx = dist > 0 ? -dy / dist : newest->nx;
      const double ny = dist > 0 ? dx / dist : newest->ny;
      // The dot product of two unit normals is the cosine of the turn. A first segment has nothing
      // to turn against, and below one unit the direction says too little to refuse the point.
      if (points_.Count() < 2 || nx * newest->nx + ny * newest->ny >= kMinTurnCos || dist < 1) {
        TrailPoint* p = points_.Alloc();
        *p = TrailPoint{x, y, alphaStart_, t, nx, ny, 0, 0, 0, 0, 0};
        SetHalfWidth(*p, width_);
        lastX_ = x;
        lastY_ = y;
        lastT_ = t;
        return true;
      }
    }
    // Too far, or turning too much: a point of the curve half-way in parameter goes first.
    if (std::fabs(lastT_ - t) < kMinParamStep) return false;
    // The parameter span halves at each level, so from a span of 1 the recursion stops after about
    // ten levels.
    const double tm = (lastT_ + t) / 2;
    double mx, my;
    BezierPoint(tm, &mx, &my);
    // When the middle point cannot be added either, trying (x, y) again would change nothing.
    if (!AddSegmentPoints(mx, my, tm)) return false;
  }
}

// An expired point frees its older neighbour, not itself, so a transparent point stays at the tail
// and the ribbon fades out instead of ending abruptly. The newest point frees nothing, which
// leaves the last two in the pool. next is read first, so the walk survives the frees.
void CBezierTrail::Age(double dt) {
  allPointsExpired_ = true;
  for (TrailPoint* p = points_.Oldest(); p;) {
    TrailPoint* next = points_.Newer(p);
    p->age += dt;
    if (p->age >= pointLife_) {
      p->alpha = 0;
      TrailPoint* older = points_.Older(p);
      if (older && next) points_.Free(older);
    } else {
      allPointsExpired_ = false;
      const double f = p->age / pointLife_;
      p->alpha = (1 - f) * alphaStart_;
      // For the fast arc at half its life: (0.5 * 2 + 1) * 5 gives a half-width of 10.
      if (widthGrowth_ > 1) SetHalfWidth(*p, (f * (widthGrowth_ - 1) + 1) * width_);
    }
    p = next;
  }
}

void CBezierTrail::Render(double alpha) const {
  double a = alpha;
  // During the first 50 units the whole trail fades in, head included: 10 units flown give a
  // factor of 0.2.
  if (travelled_ < kFadeDistance) a *= travelled_ / kFadeDistance;
  const double headScale = head_ ? head_->alphaScale : 1.0;

  auto pointAlpha = [&](const TrailPoint& p) {
    double v = p.alpha;
    if (p.t < kEndRamp) v *= p.t / kEndRamp;
    // The tip itself has alpha 0, rising over 0.05 of the parameter behind it. As the head fades
    // from 1 to 0, the last factor falls from 1 to 2/3.
    if (t_ - p.t < kEndRamp) v *= (t_ - p.t) / kEndRamp * (headScale + 2) / 3;
    return AlphaByte(v * a);
  };

  if (g_qor) {
    QorQuad q{};
    q.tex = 0;
    q.blend = QOR_BLEND_ALPHABLEND;
    // Neighbouring quads share the edge points and colour of their common ribbon point, so no gap
    // shows; a lone point draws nothing.
    for (const TrailPoint* A = points_.Oldest(); A;) {
      const TrailPoint* B = points_.Newer(A);
      if (!B) break;
      const uint32_t ca = (pointAlpha(*A) << 24) | colour_;
      const uint32_t cb = (pointAlpha(*B) << 24) | colour_;
      const double xs[4] = {A->leftX, B->leftX, B->rightX, A->rightX};
      const double ys[4] = {A->leftY, B->leftY, B->rightY, A->rightY};
      const uint32_t cs[4] = {ca, cb, cb, ca};
      for (int i = 0; i < 4; ++i) {
        q.v[i].x = static_cast<float>(xs[i]);
        q.v[i].y = static_cast<float>(ys[i]);
        q.v[i].z = 0;
        q.v[i].col = cs[i];
        q.v[i].tx = q.v[i].ty = 0;
      }
      g_qor->Gfx_RenderQuad(&q);
      A = B;
    }
  }
  if (head_) head_->Render(a);
}

// The ribbon is not considered and may still be fading; AllPointsExpired answers for it.
bool CBezierTrail::IsFinished() const { return arrived_ && (!head_ || head_->IsFinished()); }
