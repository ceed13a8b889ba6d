// The build show: trails fly in by their times, land with a burst and a shake and swap the step's
// pictures; when all have landed and their bursts are over the step counts as built.
#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <numbers>

#include "engine/qor.h"
#include "engine/random.h"
#include "gui/pictures_set.h"
#include "media/sound_sample.h"
#include "media/texture_info.h"
#include "shell/game_screen.h"
#include "town/house.h"
#include "town/house_animation.h"

namespace {

constexpr double kShakeStart = 8 * std::numbers::pi;
constexpr double kShakeFall = 40;  // per second
// Trail ends are kept inside this much of the plane, so a wild position cannot make an endless flight.
constexpr double kFarthest = 5000;

double Sane(double v) { return std::isfinite(v) ? std::clamp(v, -kFarthest, kFarthest) : 0; }

}  // namespace

void CHouse::Update(double dt) {
  if (!std::isfinite(dt) || dt < 0) dt = 0;
  if (building_ != 0) {
    buildTimer_ += dt;
    LaunchDueTrails();
  }
  UpdateAnimations(dt);
  if (building_ != 0) FinishIfDone();
  Shake(dt);
  if (!town_) return;
  ExclusivePictures();
  Flight(dt);
  ReplacedPictures();
}

void CHouse::LaunchDueTrails() {
  const CHouseStep& s = steps_[building_ - 1];
  for (int t = 0; t < CHouseStep::kMaxTrails; ++t)
    if (s.trails[t].used && !s.trails[t].launched && s.trails[t].time < buildTimer_) Launch(t);
}

void CHouse::Launch(int trailIndex) {
  CHouseTrail& trail = steps_[building_ - 1].trails[trailIndex];
  trail.launched = true;

  // The first object gives the target: its place and, for a picture, its size. Id 0 names none (the
  // set would answer with its offset).
  const int first = trail.objects[0];
  double ex = 0, ey = 0, w = 0, h = 0;
  bool found = false;
  if (first != 0 && town_ && town_->GetPosition(first, &ex, &ey)) {
    found = true;
    const PictureElement* e = town_->FindElement(first);
    if (e && e->kind == PictureElementKind::Texture && e->Picture()) e->Picture()->GetSize(&w, &h);
  }
  double x2 = 0, y2 = 0;
  if (trail.HasTarget()) {
    x2 = trail.targetX;
    y2 = trail.targetY;
  } else if (found) {
    x2 = ex + w / 2;
    y2 = ey + h / 2;
  }
  x2 = Sane(x2);
  y2 = Sane(y2);

  // From just outside a random edge of the screen.
  double x1, y1;
  if (std::rand() % 2) {
    x1 = std::rand() % 2 ? -30 : 1400;
    y1 = RandomInt(30, 738);
  } else {
    y1 = std::rand() % 2 ? -30 : 1000;
    x1 = RandomInt(30, 1400);
  }

  auto a = std::make_unique<CHouseAnimation>();
  a->trail = std::make_unique<CBezierTrail>();
  auto head = std::make_unique<CParticleSystem>();
  head->Init(trailDesc_);
  a->trail->SetHead(std::move(head));
  a->trail->StartArcFast(x1, y1, x2, y2, trail.colour);
  a->trailIndex = trailIndex;
  a->firstObject = first;
  a->step = building_;
  a->endX = x2;
  a->endY = y2;
  animations_.push_back(std::move(a));
  PlaySample(shootSample_);
}

void CHouse::UpdateAnimations(double dt) {
  for (auto it = animations_.begin(); it != animations_.end();) {
    CHouseAnimation& a = **it;
    if (a.trail) a.trail->Update(dt);
    if (a.beam) a.beam->Update(static_cast<float>(dt));
    if (a.sprite) a.sprite->Update(static_cast<float>(dt));
    const bool arrived = !a.trail || a.trail->Arrived();
    if (arrived && !a.hit) Arrive(a);
    if (arrived && !a.sprite)
      Burst(a);
    else if (a.sprite)
      a.sinceArrival += dt;
    if (a.sprite) {
      // A burst that never ends (an endless description) would hold the show open for ever.
      const bool over = a.sprite->IsFinished() && (!a.beam || a.beam->IsFinished());
      if (over || a.sinceArrival > kBurstLimit) {
        it = animations_.erase(it);
        continue;
      }
    }
    ++it;
  }
}

void CHouse::Arrive(CHouseAnimation& a) {
  PlaySample(hitSample_);
  a.hit = true;
  if (a.step < 1 || a.step > kHouseSteps || !town_) return;
  for (int j : steps_[a.step - 1].trails[a.trailIndex].objects) {
    if (j == 0) break;
    if (g_qor) g_qor->System_Log("House element %d ready", j);
    const PictureElement* e = town_->FindElement(j);
    const bool picture = e && e->kind == PictureElementKind::Texture;
    if (j % 100 >= 50) {
      if (picture)
        town_->FadeInElementEx(j, 1.0, 0.2, 1.5, 3);
      else
        town_->FadeInElement(j, 2.0);
    } else {
      if (picture)
        town_->FadeOutElementEx(j, 1.0, 0.2, 1.5, 3);
      else
        town_->FadeOutElement(j, 2.0);
    }
  }
}

void CHouse::Burst(CHouseAnimation& a) {
  shake_ = kShakeStart;
  const float x = static_cast<float>(a.endX), y = static_cast<float>(a.endY);
  a.beam = std::make_unique<CBeamParticleSystem>();
  a.beam->Init(starInfo_);
  a.beam->FireAt(x, y);
  a.sprite = std::make_unique<CParticleSystem>();
  a.sprite->Init(hitDesc_);
  a.sprite->FireAt(x, y);
}

void CHouse::FinishIfDone() {
  if (!animations_.empty()) return;
  const CHouseStep& s = steps_[building_ - 1];
  for (const CHouseTrail& t : s.trails)
    if (t.used && !t.launched) return;
  builtCount_ = building_;
  building_ = 0;
  if (s.whenReady.empty()) return;
  lastStory_ = s.whenReady;
  if (owner_) owner_->OnMessage(kMsgStoryReady, nullptr);
}

void CHouse::Shake(double dt) {
  if (shake_ <= 0) return;
  shake_ = std::max(0.0, shake_ - kShakeFall * dt);
  if (town_) town_->SetOffset(0, std::sin(shake_) * shake_ / kShakeStart);
}
