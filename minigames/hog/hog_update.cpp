// Hidden object: clicks, and the frame update (charge, trail, objects and their flights, completion,
// the first level's pop-ups).
#include <algorithm>
#include <cmath>

#include "engine/qor.h"
#include "gui/deferred_delete.h"
#include "gui/picture_animator.h"
#include "gui/pictures_set.h"
#include "media/texture_info.h"
#include "minigames/hog/hog.h"
#include "minigames/hog/hog_hit.h"
#include "shell/profile_manager.h"

namespace {
constexpr unsigned kCompleteMusicFadeMs = 700;
constexpr double kCompleteAfter = 0.5;
constexpr double kFoundStep = 0.01;  // states 2 and 3 last a frame or two
}  // namespace

void CHog::OnMouseDown(double x, double y) {
  if (x > kButtonsX1 && x < kButtonsX2 && y > kButtonsY1 && y < kButtonsY2) return;
  // A mode-1 pop-up leaves the scene open; any other holds it. Under the skip dialog, and once the
  // screen is leaving, a click is meant for the dialog, not the scene.
  if ((hint_ && !tutorialHint_) || skip_ || closing_) return;
  bool waiting = false, found = false;
  for (int i = 0; i < count_; ++i) {
    if (slots_[static_cast<size_t>(i)].state != 1) continue;
    waiting = true;
    const HogItem& it = items_[static_cast<size_t>(i)];
    if (!HogNear(it.xh, it.yh, it.w, it.h, x, y)) continue;
    bool hit = false;
    if (!Sample(i, x, y, found, &hit)) return;  // the picture cannot be read: no find, no sound
    if (!hit) continue;
    if (level_ == 1 && tutorialOpen_) {
      // The first level's tutorial points at one object; the others wait until it is found.
      if (i != kTutorialItem) return;
      tutorialOpen_ = false;
      if (hint_) hint_->CloseOnMove();  // a mode-1 pop-up hides
    }
    Find(i, x, y);
    found = true;
  }
  if (!found && waiting && !IsPlaying(FindingSound::Trail)) Play(FindingSound::Miss);
}

bool CHog::Sample(int i, double x, double y, bool stopOnClear, bool* hit) {
  const HogItem& it = items_[static_cast<size_t>(i)];
  const QorTexture tex = it.hidden ? it.hidden->texture : 0;
  uint32_t* texels = g_qor && tex ? g_qor->Texture_Lock(tex, true, 0, 0, 0, 0) : nullptr;
  if (!texels) return false;
  HogTexels t;
  t.texels = texels;
  t.pitch = g_qor->Texture_GetWidth(tex, false);
  t.rows = g_qor->Texture_GetHeight(tex, false);
  if (it.hidden->isRegion) {
    t.left = static_cast<int>(it.hidden->x);
    t.top = static_cast<int>(it.hidden->y);
  }
  *hit = HogSampleHit(t, it.xh, it.yh, it.w, it.h, x, y, stopOnClear);
  g_qor->Texture_Unlock(tex);
  return true;
}

void CHog::Find(int i, double x, double y) {
  if (stuckTimer_ > 0) stuckTimer_ = 0;
  HogSlot& s = slots_[static_cast<size_t>(i)];
  s.state = 2;
  ++found_;
  RevealItem(i);
  const HogItem& it = items_[static_cast<size_t>(i)];
  s.flight = std::make_unique<CSplineFlyer>();
  s.flight->BuildScreenArc(x, y, it.hx, it.hy);
  if (main_) main_->FireParticles(kBeams + i);
}

void CHog::Update(double dtIn) {
  const double dt = static_cast<float>(dtIn);
  elapsed_ += dt;
  UpdateCharge(dt);
  UpdateTrail(dt);
  const bool home = UpdateItems(dt);
  ShowCoins();
  // A skipped game is not won, whatever its objects do.
  if (home && !end.skipped) UpdateCompletion(dt);
  if (UpdateClosing()) return;  // the owner has been told; it may have deleted this screen
  UpdateFirstFrameHint();
  UpdateStuckHint(dt);
  if (main_) main_->SetPostRenderCallback(&CFindingGame::DrawHook);
  UpdateStartTimer(dt);
}

void CHog::UpdateFlight(int i, double dt) {
  HogSlot& s = slots_[static_cast<size_t>(i)];
  if (!s.flight || s.state != 5) return;
  CSplineFlyer& f = *s.flight;
  f.UpdateAccelerate(dt);
  const double p = f.length > 0 ? std::clamp(f.distance / f.length, 0.0, 1.0) : 1.0;
  if (main_) {
    main_->SetPosition(kOpenPicture + i, f.x, f.y);
    main_->SetAngle(kOpenPicture + i, p * picture_math::kTwoPi);
    if (p > kCrossFadeFrom) {
      // The object fades into its lit icon over the last part of the way.
      const double a = std::clamp((1 - p) / (1 - kCrossFadeFrom), 0.0, 1.0);
      main_->SetAlpha(kOpenPicture + i, a);
      main_->SetAlpha(kLitIcon + i, 1 - a);
      main_->SetShift(kLitIcon + i, 0, kIconShiftY, kIconShiftFrom, kIconShiftTo);
    }
  }
  if (!f.done) return;
  s.flight.reset();
  if (main_) main_->FireParticles(kArrivalBurst + i);
  Play(FindingSound::Arrived);
}

bool CHog::UpdateItems(double dt) {
  bool home = true;
  for (int i = 0; i < count_; ++i) {
    UpdateFlight(i, dt);
    HogSlot& s = slots_[static_cast<size_t>(i)];
    switch (s.state) {
      case 1:
        s.timer = 0;
        break;
      case 2:
        s.timer += 2 * dt;
        if (s.timer > kFoundStep) {
          s.state = 3;
          s.timer = 0;
          if (main_) main_->FadeOutElement(kHidden + i, kPulseSeconds);
        }
        break;
      case 3:
        s.timer += dt;
        if (s.timer > kFoundStep) {
          s.state = 4;
          s.timer = 0;
        }
        break;
      case 4:
        s.timer += dt;
        if (s.timer <= kPulseSeconds) {
          const double t = s.timer;
          s.scale =
              (std::sin(2 * picture_math::kTwoPi * t - picture_math::kPi / 2) + 1) * 0.5 * kPulseRise + 1.0;
          if (g_qor) g_qor->System_Log("s %lf:%lf", 4 * t, s.scale);
        } else {
          s.state = 5;
          s.timer = 0;
          s.scale = 1.0;
        }
        if (main_) main_->SetScale(kOpenPicture + i, s.scale);
        break;
      default:
        break;
    }
    if ((s.state >= 1 && s.state <= 4) || s.flight) home = false;
  }
  return home;
}

void CHog::UpdateCompletion(double dt) {
  if (!won_) {
    won_ = true;
    SetMusic(-1, kCompleteMusicFadeMs);
    Play(FindingSound::Fanfare);
    if (main_)
      for (int id = kFirstBurst; id <= kLastBurst; ++id) main_->FireParticles(id);
    if (g_profileManager) g_profileManager->IncHogCompleted();
  }
  // Once: the dialog's end starts the screen's closing.
  if (completionTimer_ > kCompleteAfter && !complete_ && !closing_) OpenCompleteDialog();
  completionTimer_ += dt;
}

void CHog::UpdateFirstFrameHint() {
  if (introHintDone_) return;
  introHintDone_ = true;
  DeleteLater(std::move(hint_));
  tutorialHint_ = tutorialOpen_ = false;
  // Only while its object waits: a tutorial that could never be passed would hold the panel for good.
  if (level_ != 1 || count_ <= kTutorialItem || slots_[kTutorialItem].state != 1) return;
  ShowHint(kTutorialHint, 1);
  tutorialHint_ = tutorialOpen_ = hint_ != nullptr;
}
