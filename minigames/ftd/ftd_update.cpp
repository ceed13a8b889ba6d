// Find the difference: clicks and the frame update (charge, trail, records, completion, hints).
#include <algorithm>
#include <cstdio>

#include "effects/bezier_trail.h"
#include "effects/particle_description.h"
#include "gui/pictures_set.h"
#include "media/sound_sample.h"
#include "minigames/ftd/ftd.h"
#include "shell/profile_manager.h"

namespace {
constexpr double kBlendSeconds = 1.0;
constexpr double kShowAfter = 0.5, kFirstHintAfter = 1.5;
constexpr unsigned kCompleteMusicFadeMs = 700;
// The charge spark: its vertical spread, and where it travels along the charge bar.
constexpr double kSparkSpread = 25, kSparkRamp = 0.1;
constexpr double kSparkX = 1142, kSparkTravel = 174, kSparkY = 723;
}  // namespace

void CFtd::OnMouseDown(double x, double y) {
  // Blocked while a pop-up is over the board, and once the game is over.
  if (hint_ || skip_ || complete_ || closing_) return;
  bool waiting = false;
  int hit = -1;
  for (int i = 0; i < count_; ++i) {
    if (slots_[static_cast<size_t>(i)].state != 1) continue;
    waiting = true;
    if (FtdHits(records_[static_cast<size_t>(i)], x, y)) {
      hit = i;
      break;
    }
  }
  if (hit < 0) {
    // The panel under the picture holds the buttons: a press there is no guess.
    if (y >= kFtdPictureH) return;
    if (waiting && !SampleIsPlaying(sounds_[static_cast<size_t>(FtdSound::Trail)])) Play(FtdSound::Miss);
    return;
  }
  if (stuckTimer_ >= 0) stuckTimer_ = 0;
  FtdSlot& s = slots_[static_cast<size_t>(hit)];
  s.state = 2;
  Play(FtdSound::Find);
  s.left = x < kFtdHalfWidth;
  if (main_) main_->FireParticles((s.left ? kLeftBeams : kRightBeams) + hit);
  ++found_;
}

void CFtd::Update(double dtIn) {
  const double dt = static_cast<float>(dtIn);
  elapsed_ += dt;
  UpdateCharge(dt);
  UpdateTrail(dt);
  const bool allFound = UpdateRecords(dt);
  if (main_) {
    char text[16];
    std::snprintf(text, sizeof text, "%d", g_profileManager ? g_profileManager->GetCoins() : 0);
    main_->SetText(kCoinsText, text);
    std::snprintf(text, sizeof text, "%d", remaining_);
    main_->SetText(kRemainingText, text);
  }
  // A skipped or empty game is not won, whatever its records say.
  if (allFound && layoutFound_ && !end.skipped) {
    if (completionTimer_ == 0) Complete();
    completionTimer_ += dt + 0.001;
  }
  if (UpdateClosing()) return;  // the owner has been told; it may have deleted this screen
  UpdateStuckHint(dt);
  if (main_) main_->SetPostRenderCallback(&CFtd::DrawHook);
  UpdateStartTimer(dt);
}

void CFtd::UpdateCharge(double dt) {
  if (!main_) return;
  if (charge_ == 1.0) {
    main_->SetVisible(kHintButton, true);
    return;
  }
  charge_ = static_cast<float>(charge_) + static_cast<float>(dt) / static_cast<float>(kChargeSeconds);
  double glow = kSparkSpread;
  if (charge_ < kSparkRamp)
    glow = charge_ * kSparkSpread / kSparkRamp;
  else if (charge_ > 1 - kSparkRamp)
    glow = (1 - charge_) * kSparkSpread / kSparkRamp;
  if (chargeSpark_) chargeSpark_->OriginYAmplitude = static_cast<float>(std::max(glow, 0.0));
  main_->SetPosition(kChargeSpark, charge_ * kSparkTravel + kSparkX, kSparkY);
  if (charge_ >= 1.0) {
    charge_ = 1.0;
    main_->FireParticles(kReadyBurst);
    main_->FireParticles(kReadyGlow);
    main_->StopParticles(kChargeSpark);
    Play(FtdSound::HintReady);
  }
  main_->SetSubRect(kChargeBar, 0, std::clamp(charge_, 0.0, 1.0), 0, 1);
  main_->SetVisible(kHintButton, false);
}

void CFtd::UpdateTrail(double dt) {
  if (!trail_) return;
  trail_->Update(dt);
  if (trail_->Arrived() && !trailArrivalHeard_) {
    trailArrivalHeard_ = true;
    Play(FtdSound::TrailArrived);
    if (main_) main_->FireParticles(kHintFinish);
  }
  if (trail_->IsFinished()) trail_.reset();
}

bool CFtd::UpdateRecords(double dt) {
  remaining_ = 0;
  bool allFound = true;
  for (int i = 0; i < count_; ++i) {
    FtdSlot& s = slots_[static_cast<size_t>(i)];
    const bool coin = records_[static_cast<size_t>(i)].coin;
    switch (s.state) {
      case 1:
        s.timer = 0;
        if (!coin) ++remaining_;
        break;
      case 2:
        s.timer += dt;
        if (s.timer > kBlendSeconds) {
          s.state = 3;
          s.timer = 0;
          if (main_ && s.left) main_->FadeOutElement(kLeftPatch + i, kBlendSeconds);
          if (main_ && !s.left) main_->FadeInElement(kRightPatch + i, kBlendSeconds);
        }
        break;
      case 3:
        s.timer += dt;
        if (s.timer > kBlendSeconds) {
          s.state = 4;
          s.timer = 0;
          if (main_) main_->SortByLayer();
        }
        break;
      case 4:
        s.state = 5;
        s.timer = 0;
        break;
      default:
        break;
    }
    if (!coin && s.state >= 1 && s.state <= 4) allFound = false;
  }
  return allFound;
}

void CFtd::Complete() {
  finished_ = true;
  SetMusic(-1, kCompleteMusicFadeMs);
  if (main_) main_->SortByLayer();
  Play(FtdSound::Fanfare);
  if (g_profileManager) g_profileManager->IncHogCompleted();
  OpenCompleteDialog();
}

bool CFtd::HintsWanted() const {
  return level_ == 1 && g_profileManager && !g_profileManager->HintsDisabled();
}

void CFtd::UpdateStuckHint(double dt) {
  if (stuckTimer_ < 0 || finished_) return;
  stuckTimer_ += dt;
  if (hint_) stuckTimer_ = 0;
  if (stuckTimer_ > kStuckSeconds && !hint_ && HintsWanted()) {
    ShowHint(kStuckHint, 0);
    stuckTimer_ = -1;
  }
}

void CFtd::UpdateStartTimer(double dt) {
  if (startTimer_ < 0) return;
  if (startTimer_ < kShowAfter && startTimer_ + dt >= kShowAfter && main_ && !closing_) main_->Show(-1);
  startTimer_ += dt;
  if (startTimer_ > kFirstHintAfter) {
    startTimer_ = -1;
    if (!hint_ && HintsWanted()) ShowHint(kFirstHint, 0);
  }
}
