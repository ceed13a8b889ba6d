/*
 * Turns the attributes of one XML element into setter calls on a picture set, for the element that
 * the given id names. Each group reads its values with a neutral default and, apart from Shift,
 * calls the setter only when they ask for something else, so an absent attribute leaves the state
 * the adder made. The range parser at the end is separate: it touches no set and only splits text
 * into two numbers.
 */
#include "gui/pictures_set_attributes.h"

#include <climits>
#include <cstdlib>
#include <cstring>
#include <string>

#include "gui/picture_animator.h"
#include "gui/pictures_set.h"

namespace pictures_set_attr {

void Alpha(CPicturesSet& s, int id, const TiXmlElement& el) {
  const double a = D(el, "alpha", 1.0);
  if (a != 1) s.SetAlpha(id, a);
}

void RelId(CPicturesSet& s, int id, const TiXmlElement& el) {
  const int r = I(el, "rel_id", 0);
  if (r != 0) s.SetRelId(id, r);
}

void Oscillation(CPicturesSet& s, int id, const TiXmlElement& el) {
  const double px = D(el, "period_x", 0), py = D(el, "period_y", 0);
  const double ax = D(el, "a_x", 0), ay = D(el, "a_y", 0);
  // An axis counts only with both a period and an amplitude. One such axis is enough, and the
  // other then goes along as read: period_x 2 and a_x 5 alone give (2, 5, 0, 0).
  if ((px != 0 && ax != 0) || (py != 0 && ay != 0)) s.SetOscillation(id, px, ax, py, ay);
}

void Wander(CPicturesSet& s, int id, const TiXmlElement& el, double x, double y) {
  const double px = D(el, "period_x", 0), py = D(el, "period_y", 0);
  const double minX = D(el, "min_x", 0), minY = D(el, "min_y", 0);
  const double maxX = D(el, "max_x", 0), maxY = D(el, "max_y", 0);
  if ((px != 0 && minX != 0) || (py != 0 && minY != 0)) s.SetWander(id, px, minX, maxX, py, minY, maxY, x, y);
}

void AutoRemove(CPicturesSet& s, int id, const TiXmlElement& el) {
  if (I(el, "autoremove", 0) != 0) s.MarkOwnsResource(id);
}

void Scale(CPicturesSet& s, int id, double scale) {
  if (scale != 1) s.SetScale(id, scale);
}

void Scale(CPicturesSet& s, int id, const TiXmlElement& el) { Scale(s, id, D(el, "scale", 1.0)); }

void AlphaMultiplier(CPicturesSet& s, int id, const TiXmlElement& el) {
  const double m = D(el, "alpha_multiplier", 1.0);
  if (m != 1) s.SetAlphaMultiplier(id, m);
}

void Additive(CPicturesSet& s, int id, const TiXmlElement& el) {
  if (I(el, "additive", 0) != 0) s.SetAdditive(id, true);
}

void Angle(CPicturesSet& s, int id, const TiXmlElement& el) {
  const double degrees = D(el, "angle", 0);
  // Files hold degrees while the set takes radians: 90 becomes about 1.571.
  if (degrees != 0) s.SetAngle(id, degrees * picture_math::kPi / 180);
}

void Rotating(CPicturesSet& s, int id, const TiXmlElement& el) {
  const double period = D(el, "rotating", 0);
  if (period != 0) s.SetRotating(id, period);
}

void Flash(CPicturesSet& s, int id, const TiXmlElement& el) {
  const double period = D(el, "flash", 0);
  if (period != 0) s.SetFlash(id, period, 0, 1);
}

void Shift(CPicturesSet& s, int id, const TiXmlElement& el) {
  s.SetShift(id, D(el, "shift_x", 0), D(el, "shift_y", 0), D(el, "shift_time1", 0), D(el, "shift_time2", 0));
}

void Active(CPicturesSet& s, int id, const TiXmlElement& el) {
  if (I(el, "active", 1) == 0) s.SetVisible(id, false);
}

namespace {
// As atoi, but a number out of range is clamped instead of undefined.
int ToInt(const std::string& s) {
  // strtoll stops at its own limits, so the clamp below always gets a defined value: "3000000000"
  // ends as INT_MAX, and text without a number as 0.
  const long long v = std::strtoll(s.c_str(), nullptr, 10);
  return v < INT_MIN ? INT_MIN : v > INT_MAX ? INT_MAX : static_cast<int>(v);
}
}  // namespace

bool ParseIntRange(const char* text, int* lo, int* hi) {
  const std::string t = text ? text : "";
  // The first dash splits, even in front: "3-7" gives 3 and 7, "-5" gives 0 and 5. The ends are
  // not put in order.
  const size_t dash = t.find('-');
  if (dash != std::string::npos) {
    *lo = ToInt(t.substr(0, dash));
    *hi = ToInt(t.substr(dash + 1));
    return true;
  }
  *lo = *hi = ToInt(t);
  return false;
}

}  // namespace pictures_set_attr
