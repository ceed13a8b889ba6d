/*
 * Keeps a fixed table of stars, ages them and draws them along arcs round one shared centre. Load
 * fills slots from the data file and ends with an Update; an Update that sees a new clock value
 * spawns what is due, ages the stars, frees those past their lifetime and places the rest. Render
 * computes no positions, it draws what the last update left. A null slot is a free one.
 */
#include "town/sky.h"

#include <tinyxml.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <numbers>

#include "engine/qor.h"
#include "engine/random.h"
#include "media/resource_manager.h"
#include "media/texture_info.h"
#include "shell/game_clock.h"
#include "town/town_xml.h"

namespace {

constexpr double kPi = std::numbers::pi;
// The arc's centre, below the middle of the screen; stars outside the drawn box are skipped.
constexpr double kCentreX = 683, kCentreY = 900;
constexpr double kLeft = -20, kRight = 1400, kTop = -20, kBottom = 780;

}  // namespace

CSky::CSky() = default;

CSky::~CSky() {
  if (picture_ && g_resourceManager) g_resourceManager->UnloadTexture(picture_);
}

void CSky::Load() {
  if (!picture_ && g_resourceManager) picture_ = g_resourceManager->GetTexture(kStarPicture);
  spawnClock_ = 0;
  nextSpawn_ = 0;
  TiXmlDocument doc;
  if (CResourceManager::LoadXml(kStarsFile, &doc)) {
    for (const TiXmlElement* el = doc.FirstChildElement(); el; el = el->NextSiblingElement()) {
      if (std::strcmp(el->Value(), "star") != 0) continue;
      CSkyStar s;
      s.MaxAlpha = town_xml::Double(*el, "MaxAlpha", 0);
      s.Timer = town_xml::Double(*el, "Timer", 0);
      s.Angle = town_xml::Double(*el, "Angle", 0);
      s.Scale = town_xml::Double(*el, "Scale", 1);
      s.Radius = town_xml::Double(*el, "Radius", 0);
      s.Alpha = town_xml::Double(*el, "Alpha", 1);
      s.TrackAngle = town_xml::Double(*el, "TrackAngle", 0);
      s.x = town_xml::Double(*el, "x", 0);
      s.y = town_xml::Double(*el, "y", 0);
      if (!AddStar(s)) break;  // the table is full: the rest would be dropped too
    }
  }
  moving_ = true;
  Update(1.0 / 60);
}

bool CSky::AddStar(const CSkyStar& star) {
  for (auto& slot : stars_) {
    if (slot) continue;
    slot = std::make_unique<CSkyStar>(star);
    return true;
  }
  return false;
}

int CSky::StarCount() const {
  return static_cast<int>(std::count_if(stars_.begin(), stars_.end(), [](const auto& s) { return s != nullptr; }));
}

void CSky::Update(double dt) {
  // The second host's call at the same clock value stops here and its dt is dropped; otherwise the
  // stars would age twice as fast.
  if (g_gameClock == lastClock_) return;
  lastClock_ = g_gameClock;
  // A NaN would stick in the clocks, and as comparisons with it are false, no star would spawn or
  // expire again.
  if (!std::isfinite(dt) || dt < 0) dt = 0;
  spawnClock_ += dt;
  SpawnDue();
  for (auto& slot : stars_) {
    if (!slot) continue;
    slot->Timer += dt;
    if (slot->Timer > kStarLife) {
      slot.reset();
      continue;
    }
    if (moving_) Move(*slot);
  }
}

void CSky::SpawnDue() {
  // One frame can never want more stars than the table holds; a longer backlog is dropped.
  for (int n = 0; spawnClock_ > nextSpawn_; ++n) {
    if (n == kMaxStars) {
      nextSpawn_ = spawnClock_;
      return;
    }
    nextSpawn_ += RandomFloat(0.4, 0.6);
    CSkyStar s;
    s.Timer = 0;
    s.Alpha = 1;
    s.Angle = RandomFloat(0, 2 * kPi);
    s.Radius = RandomFloat(380, 1130);
    s.Scale = RandomFloat(0.15, 0.4);
    s.MaxAlpha = RandomFloat(0.1, 1.0);
    // With a full table the star is lost but the schedule still moves on. At about one per 0.5 s
    // and 250 s of life, some 500 spawned stars live at once.
    AddStar(s);
  }
}

void CSky::Move(CSkyStar& s) const {
  // A quarter circle clockwise in a star's lifetime, from 140 to 50 degrees.
  s.Alpha = std::clamp(s.Timer / 3, 0.0, 1.0);
  // Halfway, at 125 s, this gives 140 - 45 = 95 degrees, just short of the top.
  s.TrackAngle = (140 - 90 * s.Timer / kStarLife) * kPi / 180;
  s.y = kCentreY - std::sin(s.TrackAngle) * s.Radius;
  // Above the box x may go stale, since Render skips the star by y alone: radius 1130 at 90
  // degrees gives y = 900 - 1130 = -230.
  if (s.y > kTop) s.x = kCentreX + std::cos(s.TrackAngle) * s.Radius;
}

void CSky::Render(double, double, double alpha, double, double) {
  if (!picture_) return;
  for (const auto& slot : stars_) {
    if (!slot) continue;
    const CSkyStar& s = *slot;
    if (s.x < kLeft || s.x > kRight || s.y < kTop || s.y > kBottom || s.Alpha == 0) continue;
    // At the top of the arc TrackAngle is a quarter turn, so only the star's own Angle remains.
    picture_->Render(s.x, s.y, s.MaxAlpha * s.Alpha * alpha, s.Scale, s.TrackAngle + s.Angle - kPi / 2);
  }
}
