// Rules of the town picture applied every frame: pictures that exclude each other, the flight of
// element 2551 during step 25, and pictures replaced by their successors. Elements the town picture
// does not have read as alpha 0 and ignore changes.
#include <algorithm>
#include <cmath>
#include <numbers>

#include "gui/pictures_set.h"
#include "town/house.h"

namespace {

constexpr int kFlyingElement = 2551, kFlightStep = 25, kFlightTrigger = 2652;
constexpr double kFlightSeconds = 3;

}  // namespace

void CHouse::ExclusivePictures() {
  CPicturesSet& t = *town_;
  auto alpha = [&](int id) { return t.GetAlpha(id); };
  auto set = [&](int id, double v) {
    if (alpha(id) != v) t.SetAlpha(id, v);
  };
  auto notWith = [&](int id, int other) { set(id, std::min(alpha(id), 1 - alpha(other))); };

  notWith(654, 1550);
  notWith(352, 2250);
  notWith(2153, 2251);
  notWith(651, 1451);
  const double m = std::min(alpha(1451), 1 - alpha(2350));
  set(1451, m);
  set(1452, m);
  const double n = 1 - alpha(2750);
  set(2352, std::min(alpha(2352), n));
  const double lamps = std::min(alpha(2351), n);
  set(2351, lamps);
  set(2353, lamps);
  notWith(2257, 2552);
}

void CHouse::Flight(double dt) {
  if (building_ == 0) {
    if (builtCount_ >= kFlightStep)
      town_->SetPosition(kFlyingElement, 522, 352);
    else
      town_->SetPosition(kFlyingElement, 497, 571);
    return;
  }
  if (building_ == kFlightStep && !flightStarted_ && town_->GetAlpha(kFlightTrigger) > 0) flightStarted_ = true;
  if (!flightStarted_) return;
  flightProgress_ = std::clamp(flightProgress_ + dt / kFlightSeconds, 0.0, 1.0);
  const double p = flightProgress_;
  const double e = p < 0.5 ? 2 * p * p : 1 - 2 * (1 - p) * (1 - p);
  town_->SetPosition(kFlyingElement, 497 + 25 * e + 30 * std::sin(2 * std::numbers::pi * e), 571 - 219 * e);
}

void CHouse::ReplacedPictures() {
  CPicturesSet& t = *town_;
  // Each picture hides the one it replaces once it is fully shown.
  static constexpr int kChain[][2] = {{550, 600}, {650, 550}, {1450, 650}, {2151, 1450}, {2350, 2151}, {2750, 2350}};
  for (const auto& [shown, replaced] : kChain)
    if (t.GetAlpha(shown) == 1 && t.GetAlpha(replaced) != 0) t.SetAlpha(replaced, 0);
}
