// Find the difference: clicks and the frame update (charge, trail, records, completion, hints).
#include <algorithm>
#include <cstdio>

#include "gui/pictures_set.h"
#include "minigames/ftd/ftd.h"
#include "shell/profile_manager.h"

namespace {
constexpr double kBlendSeconds = 1.0;
constexpr double kFirstHintAfter = 1.5;
constexpr unsigned kCompleteMusicFadeMs = 700;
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
    if (waiting && !IsPlaying(FtdSound::Trail)) Play(FtdSound::Miss);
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
  ShowCoins();
  if (main_) {
    char text[16];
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
  UpdateGreeting();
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

void CFtd::UpdateGreeting() {
  if (startTimer_ <= kFirstHintAfter) return;
  startTimer_ = -1;
  if (!hint_ && level_ == 1 && g_profileManager && !g_profileManager->HintsDisabled())
    ShowHint(kFirstHint, 0);
}
