// Tile pairs: the frame update, step by step in the order the screen relies on.
#include <algorithm>

#include "effects/particle_description.h"
#include "gui/pictures_set.h"
#include "minigames/tiles/mhj.h"
#include "shell/profile_manager.h"

namespace {
constexpr double kShadeFall = 20;  // seconds for a shade to fall by 1
// These are rates per second except kHoverAfter, which is in seconds: a removal takes 1/8 s, and a
// hint fade or hover rise half a second.
constexpr double kRemovalSpeed = 8, kHintFade = 2, kHoverRise = 2, kHoverAfter = 1.0;
constexpr unsigned kMusicFadeMs = 1500;
constexpr int kGameMusic = 2;
constexpr double kStuckHintX = 342, kStuckHintY = -80;
// The charge spark: its sideways spread, and where it travels up along the charge bar.
constexpr double kSparkSpread = 86, kSparkRamp = 3.3 * 19;
constexpr double kSparkX = 1234, kSparkBottom = 660, kSparkTravel = 50;
}  // namespace

// The order matters: UpdateBlocks finishes removals and recounts remaining_ before the pair
// search, and both the one-off hints and the end test use that result. UpdateHint runs before
// UpdateCharge, so a drained charge starts refilling in the same frame.
void CMhj::Update(double dtIn) {
  const double dt = static_cast<float>(dtIn);
  UpdateShades(dt);
  UpdateStuckHint(dt);
  UpdateOpening(dt);
  UpdateBlocks(dt);
  if (firstClick_) playTime_ += dt;
  const int pairs = FindFreePair();
  UpdateOneOffHints(pairs);
  UpdateEnd(pairs, dt);
  // Closing: the board fades while the panel slides away, then the owner is told.
  SettleNoMovesDialog();
  if (closing_) {
    closeAlpha_ = std::max(0.0, closeAlpha_ - dt);
    // Without a panel the music stops at once. musicOff_ keeps the fade from being started again
    // each frame.
    if (!musicOff_ && (!main_ || !main_->Sliding())) {
      musicOff_ = true;
      SetMusic(-1, kMusicFadeMs);
    }
  }
  if (UpdateClosing()) return;  // the owner has been told; it may have deleted this screen
  // restartAlpha_ falls by 1 a second. Once it is below zero the level is loaded again and the
  // frame ends, so the new layout is not advanced by this frame's dt.
  if (restart_) {
    restartAlpha_ -= dt;
    if (restartAlpha_ < 0) {
      LoadLayout(level_);
      return;
    }
  }
  UpdateHint(dt);
  UpdateCharge(dt);
  // The clamp is needed because charge_ can be 2.0 while it is lent to a hint; 1.0 and 2.0 both
  // give 0 here, and 0.25 gives 0.75.
  if (main_) main_->SetSubRect(kChargeBar, 0, 1, 1 - std::clamp(charge_, 0.0, 1.0), 1);
  // Set after UpdateEnd, so the end test cannot pass until one frame has run through to here.
  updatedOnce_ = true;
  inputLock_ += dt;
  if (main_) main_->SetVisible(kUndoButton, last_.kind != 0);
  UpdateHover(dt);
}

// Layers below k fall towards 0 and the others towards kShadeRow, read from its start: with k = 2,
// layer 2 takes entry 0 and layer 3 entry 1. Shades only ever fall here; one already under its
// target stays.
void CMhj::UpdateShades(double dt) {
  const int k = board_.highest - layersHolding_;
  if (k <= 0) return;
  for (int i = 0; i < kMhjLayers; ++i) {
    const double target = i < k ? 0.0 : kShadeRow[static_cast<size_t>(i - k)];
    double& s = shades_[static_cast<size_t>(i)];
    if (s > target) s = std::max({target, s - dt / kShadeFall, 0.0});
  }
}

// A negative stuckTimer_ means off, so showing the hint also disarms it. While another condition
// blocks the hint the timer keeps its value instead of starting over.
void CMhj::UpdateStuckHint(double dt) {
  if (!HintsWanted() || opening_ || stuckTimer_ < 0 || hint_ || help_ || ended_ || finished_) return;
  stuckTimer_ += dt;
  if (stuckTimer_ > kStuckSeconds) {
    stuckTimer_ = -1;
    ShowHintAt(kStuckHint, kStuckHintX, kStuckHintY);
  }
}

void CMhj::UpdateOpening(double dt) {
  if (opening_) {
    openingTime_ += dt;
    // The time runs on behind an open help screen, so the opening can end in the first frame after
    // help closes.
    if (openingTime_ > kOpeningSeconds && !help_) {
      opening_ = false;
      SetMusic(kGameMusic, kMusicFadeMs);
      if (HintsWanted() && !hint_) ShowHint(kFindPairsHint, 0);
    }
  }
  // Tested again, not an else, so the shades start to rise in the very frame the opening ends.
  if (!opening_) shadeFactor_ = std::min(1.0, shadeFactor_ + dt);
}

void CMhj::UpdateBlocks(double dt) {
  remaining_ = 0;
  for (int i = 0; i < board_.Count(); ++i) {
    MhjBlock& b = board_.Block(i);
    if (b.shaking) {
      b.shakeTime -= dt;
      if (b.shakeTime <= 0) {
        b.shakeTime = 0;
        b.shaking = false;
      }
    }
    // At 60 frames a second each step adds about 0.133, so the eighth one removes the block. Until
    // then it still counts in remaining_, which holds back the win.
    if (b.removing) {
      b.removalTime += kRemovalSpeed * dt;
      if (b.removalTime >= 1.0) {
        b.removalTime = 1.0;
        b.removing = false;
        b.state = kMhjRemoved;
      }
    }
    if (b.state != kMhjRemoved) ++remaining_;
  }
}

void CMhj::UpdateOneOffHints(int pairs) {
  if (!HintsWanted() || hint_) return;
  if (!substituteShown_ && g_profileManager && !g_profileManager->GetHintStatus(kSubstituteHintStatus) &&
      pairs == 1 && hintA_ && hintB_ && hintA_->symbol != hintB_->symbol && hintA_->symbol >= 0 &&
      hintA_->symbol <= 3) {
    substituteShown_ = true;
    hintState_ = 1;
    hintAlpha_ = 0;
    hintTime_ = 0;
    if (charge_ == 1.0) charge_ = 2.0;  // lent to the pointing arrows, given back when they fade
    ShowHint(kSubstituteHint, 0);
    g_profileManager->SetHintStatus(kSubstituteHintStatus);
  }
  if (!slotUsed_ && pairs == 0 && !hint_ && remaining_ > 0) {
    slotUsed_ = true;
    ShowHint(kUseSlotHint, 0);
  }
}

void CMhj::UpdateEnd(int pairs, double dt) {
  // The result is decided once, as ended_ blocks this test afterwards. The empty board comes
  // first, so having no pair left on it counts as a win.
  if (updatedOnce_ && !ended_ && !end.skipped) {
    if (remaining_ == 0) {
      finished_ = won_ = ended_ = true;
      end.won = true;
      Play(MhjSound::Fanfare);
      SetMusic(-1, kMusicFadeMs);
    } else if (pairs == 0 && side_) {
      finished_ = ended_ = true;
      SetMusic(-1, kMusicFadeMs);
    }
  }
  if (!ended_ || endDialogOpened_ || closing_) return;
  if (won_) {
    endDialogOpened_ = true;
    SetMusic(-1, kMusicFadeMs);
    OpenCompleteDialog();
    return;
  }
  // A win opens its dialog in the same frame, while a loss waits here for kNoMovesDelay.
  noMovesTimer_ += dt;
  if (noMovesTimer_ >= kNoMovesDelay) {
    endDialogOpened_ = true;
    noMoves_ = std::make_unique<CPicturesSet>(this, kNoMovesLayer);
    noMoves_->Load(kNoMovesFile);
    noMovesFading_ = false;
    noMoves_->FadeIn(-1);
  }
}

void CMhj::UpdateHint(double dt) {
  if (hintState_ == 0) return;
  // Showing the arrows costs the charge: it is zeroed in each frame they are up. Only the lent
  // value 2.0 escapes this, and it turns back into 1.0 when the fade-out ends.
  if (charge_ < 2.0) charge_ = 0;
  if (hintState_ == 1) {
    hintAlpha_ += kHintFade * dt;
    if (hintAlpha_ >= 1.0) {
      hintAlpha_ = 1.0;
      hintState_ = 2;
    }
  } else if (hintState_ == 3) {
    hintAlpha_ -= kHintFade * dt;
    if (hintAlpha_ <= 0) {
      hintAlpha_ = 0;
      hintState_ = 0;
      if (charge_ == 2.0) charge_ = 1.0;
    }
  }
  hintTime_ += dt;
}

void CMhj::UpdateCharge(double dt) {
  // A full charge returns here, so the ready effects below fire once per refill.
  if (charge_ >= 1.0 || !main_) return;
  charge_ += dt / kChargeSeconds;
  double glow = kSparkSpread;
  // The spark narrows towards both ends of the bar: 86 wide in the middle, 86 - 0.3 * 62.7 = 67.19
  // at charge 0 or 1.
  if (charge_ > 0.7)
    glow = kSparkSpread - (charge_ - 0.7) * kSparkRamp;
  else if (charge_ < 0.3)
    glow = kSparkSpread - (0.3 - charge_) * kSparkRamp;
  if (chargeSpark_) chargeSpark_->OriginXAmplitude = static_cast<float>(std::max(glow, 0.0));
  main_->SetPosition(kChargeSpark, kSparkX, kSparkBottom - kSparkTravel * std::min(charge_, 1.0));
  if (charge_ >= 1.0) {
    charge_ = 1.0;
    main_->FireParticles(kReadyBurst);
    main_->FireParticles(kReadyGlow);
    main_->StopParticles(kChargeSpark);
    Play(MhjSound::HintReady);
  }
}

// States: 0 looks for a block once idle long enough, 1 brightens, 2 holds, 3 dims. hovered_ is
// kept through the dimming and dropped only when the glow reaches 0.
void CMhj::UpdateHover(double dt) {
  idleTime_ += dt;
  if (idleTime_ > kHoverAfter && hoverState_ == 0) {
    hovered_ = BlockAtPoint();
    if (hovered_) hoverState_ = 1;
  }
  if (hoverState_ == 1) {
    hoverGlow_ = std::min(1.0, hoverGlow_ + kHoverRise * dt);
    if (hoverGlow_ >= 1.0) hoverState_ = 2;
  } else if (hoverState_ == 3) {
    hoverGlow_ -= kHoverRise * dt;
    if (hoverGlow_ <= 0) {
      hoverGlow_ = 0;
      hoverState_ = 0;
      hovered_ = nullptr;
    }
  }
}
