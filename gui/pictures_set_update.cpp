// One frame of a picture set: element animation, the set's fade and slide, and the owner's fade messages.
#include <algorithm>

#include "gui/picture_effects.h"
#include "gui/pictures_set.h"
#include "gui/pictures_set_message.h"
#include "gui/special_pictures_set.h"
#include "media/video_texture.h"

// The elements move first, then the fade and the slide, and the owner is told last, when the set's
// state for this frame is complete.
void CPicturesSet::Update(float dtIn, bool) {
  const double dt = dtIn;
  totalTime_ += dt;
  for (size_t i = 0; i < elements_.size(); ++i) {
    PictureElement& e = elements_[i];
    // Set again each frame, so the animator writes to the right place even if the element has
    // moved in memory.
    e.animator.output = &e.alpha;
    switch (e.kind) {
      case PictureElementKind::Button:
      case PictureElementKind::Touch:
        // glowRate is per second: at rate 4 and dt 0.1 a glow of 0.3 rises to 0.7 under the mouse,
        // or drops to 0 (clamped) without it.
        e.glow = std::clamp(e.glow + (e.hover ? e.glowRate : -e.glowRate) * dt, 0.0, 1.0);
        break;
      case PictureElementKind::Sequence:
        if (FrameSequence* s = e.sequence.get(); s && s->frameTime != 0) {
          s->timer += dt;
          // At most one picture step per call, with the remainder kept: with a frameTime of 0.1, a
          // timer of 0.12 steps once and leaves 0.02. A frameTime of 0 holds the sequence still.
          if (s->timer > s->frameTime) {
            ++s->current;
            s->timer -= s->frameTime;
            if (s->current >= s->count) s->current = 0;
          }
        }
        break;
      case PictureElementKind::Special:
        if (CSpecialPicturesSet* hosted = e.Hosted()) hosted->Update(dt);
        break;
      case PictureElementKind::Scn:
      case PictureElementKind::Ps:
      case PictureElementKind::Psb:
        picture_effects::Update(e, dt);
        break;
      case PictureElementKind::Texture:
        if (e.video) e.video->Update();
        break;
      default:
        break;
    }
    e.animator.Update(dt);
  }

  // The value before the fader runs is needed below to see the frame in which the fade arrives at
  // an end.
  const double before = fadeValue_;
  fader_.output = &fadeValue_;
  fader_.Update(dt);

  // Both directions share showProgress_, in seconds: hiding counts down to 0, showing counts up to
  // showDuration_, and either end stops the run.
  if (showRunning_) {
    if (hiding_) {
      showProgress_ -= dt;
      if (showProgress_ <= 0) {
        showProgress_ = 0;
        showRunning_ = false;
      }
    } else {
      showProgress_ += dt;
      if (showProgress_ >= showDuration_) {
        showProgress_ = showDuration_;
        showRunning_ = false;
      }
    }
  }

  // Comparing with the old value sends each message once on arrival, not in every frame spent at 0
  // or 1. Nothing touches the set after Tell, as the owner may be getting rid of it.
  if (before > 0 && fadeValue_ == 0) {
    Tell(kPicturesSetFadedOut);
  } else if (before < 1 && fadeValue_ == 1) {
    Tell(kPicturesSetFadedIn);
  }
}
