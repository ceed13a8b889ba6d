// The thunder page of a story: a flash and a clap, sparks while the storm lasts, the narrator's picture
// swapped, and the page turned by itself.
#include "effects/beam_particle_system.h"
#include "effects/particle_system.h"
#include "gui/pictures_set.h"
#include "media/sound_sample.h"
#include "town/personage.h"

namespace {
constexpr double kFlashAt = 0.1;        // the flash and the clap, once the storm has begun
constexpr double kFlashJump = 0.3;      // the storm's clock jumps ahead at the flash
constexpr double kSparksFrom = 2.0;     // sparks keep coming from here
constexpr double kStormEnds = 4.0;      // on the storm's clock: 3.7 s of real time
constexpr double kTurnAfterSwap = 2.0;  // the page turns this long after the swap
constexpr double kSwapFade = 0.5;
}  // namespace

// Every thunder page plays the whole sequence from its start, whatever ran before it.
void CPersonage::StartThunder() {
  thunderState_ = kThunderStorm;
  thunderTimer_ = 0;
  flashed_ = false;
  thunderPage_ = page_;
}

bool CPersonage::ParticlesRunning(int id) const {
  const PictureElement* e = set_->FindElement(id);
  if (!e) return false;
  if (const CParticleSystem* system = e->Particles()) return !system->IsFinished();
  if (const CBeamParticleSystem* beams = e->Beams()) return !beams->IsFinished();
  return false;
}

void CPersonage::UpdateThunder(double dt) {
  if (thunderState_ == kThunderNone) return;
  thunderTimer_ += dt;
  switch (thunderState_) {
    case kThunderStorm:
      // Once, however long the frames: a slow frame must not step over the clap.
      if (!flashed_ && thunderTimer_ > kFlashAt) {
        flashed_ = true;
        thunderTimer_ += kFlashJump;
        set_->FireParticles(kFlash);
        PlaySample(thunder_);
      }
      if (thunderTimer_ > kSparksFrom && !ParticlesRunning(kSparks)) set_->FireParticles(kSparks);
      if (thunderTimer_ > kStormEnds) {
        thunderState_ = kThunderSwap;
        thunderTimer_ = 0;
      }
      break;
    case kThunderSwap:
      thunderTimer_ = 0;
      thunderState_ = kThunderAfterSwap;
      if (closing_) {
        set_->FadeInElement(kPictureC, kSwapFade);
        set_->FadeOutElement(kPictureB, kSwapFade);
      } else {
        set_->FadeInElement(kPictureB, kSwapFade);
        set_->FadeOutElement(kPictureA, kSwapFade);
      }
      break;
    case kThunderAfterSwap:
      if (thunderTimer_ > kTurnAfterSwap) {
        thunderState_ = kThunderDone;
        // A page the player already turned (the closing story lets him) is not turned a second time.
        if (page_ == thunderPage_) OnMessage(kTurnPage, nullptr);
      }
      break;
    default:
      break;
  }
}
