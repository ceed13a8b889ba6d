/*
 * Turns elapsed time into an alpha value, a displacement, an angle and an extra-copy factor. The
 * starting methods only set state; Update moves it on by dt seconds, and the const getters work
 * out their results from it. Fades and the pulse share one value, so a fade takes precedence and a
 * pulse started during a fade waits for its end.
 */
#include "gui/picture_animator.h"

#include <cmath>

void PictureAnimator::FadeIn(double d) {
  // Starting part-way keeps the value from jumping: at value 0.25 with d = 2, elapsed starts at
  // 0.5 and the fade ends 1.5 seconds later.
  fadeElapsed = value * d;
  fadeDuration = d;
  fadingIn = true;
  fadingOut = false;
  flashOn = false;
}

void PictureAnimator::FadeOut(double d) {
  // Mirrors FadeIn: at value 0.25 with d = 2, elapsed starts at 1.5, which leaves half a second.
  fadeElapsed = (1 - value) * d;
  fadeDuration = d;
  fadingOut = true;
  fadingIn = false;
  flashOn = false;
}

void PictureAnimator::FadeInEx(double d, double rise, double fall, int copies) {
  FadeIn(d);
  extraOn = true;
  extraCopies = copies;
  riseTime = rise;
  fallTime = fall;
  extraTimer = 0;
}

void PictureAnimator::FadeOutEx(double d, double rise, double fall, int copies) {
  FadeOut(d);
  extraOn = true;
  extraCopies = copies;
  riseTime = rise;
  fallTime = fall;
  extraTimer = 0;
}

void PictureAnimator::Flash(double period, double from, double to) {
  if (flashOn) return;
  flashOn = true;
  flashDirection = 1;
  flashPhase = 0;
  // The phase crosses 0..1 twice per period, up and back, so period 2 gives a rate of 1 per
  // second. Period 0 holds the value at from.
  flashRate = period != 0 ? 2 / period : 0;
  flashFrom = from;
  flashTo = to;
}

void PictureAnimator::Oscillation(double periodX, double ampX, double periodY, double ampY) {
  if (movementOn) return;
  movementOn = true;
  moveT = 0;
  amplitudeX = ampX;
  amplitudeY = ampY;
  rateX = periodX != 0 ? picture_math::kTwoPi / periodX : 0;
  rateY = periodY != 0 ? picture_math::kTwoPi / periodY : 0;
}

void PictureAnimator::Wander(double periodX, double lowX, double highX, double periodY, double lowY,
                             double highY, double x, double y) {
  movementOn = true;
  moveT = 0;
  // Zero amplitudes tell Update and Offset that this movement is a sweep and not an oscillation.
  amplitudeX = amplitudeY = 0;
  // The start fraction; an empty range starts at its low end.
  auto start = [](double pos, double lo, double hi) { return hi != lo ? (pos - lo) / (hi - lo) : 0.0; };
  if (periodX != 0) {
    rateX = 1 / periodX;
    // Bounds are kept relative to x: x = 50 in 0..200 gives offsets -50..150 and moveT 0.25, so
    // the first offset is 0.
    wanderLowX = lowX - x;
    wanderHighX = highX - x;
    moveT = start(x, lowX, highX);
  } else {
    rateX = 0;
    wanderLowX = wanderHighX = 0;
  }
  if (periodY != 0) {
    rateY = 1 / periodY;
    wanderLowY = lowY - y;
    wanderHighY = highY - y;
    moveT = start(y, lowY, highY);
  } else {
    rateY = 0;
    wanderLowY = wanderHighY = 0;
  }
}

void PictureAnimator::Rotation(double period) {
  rotationOn = true;
  rotationAngle = 0;
  rotationSpeed = period != 0 ? picture_math::kTwoPi / period : 0;
}

void PictureAnimator::Update(double dt) {
  if (fadingIn) {
    fadeElapsed += dt;
    value = fadeDuration > 0 ? fadeElapsed / fadeDuration : 1;
    if (fadeElapsed >= fadeDuration) {
      value = 1;
      fadingIn = false;
    }
  }
  if (fadingOut) {
    fadeElapsed += dt;
    value = fadeDuration > 0 ? 1 - fadeElapsed / fadeDuration : 0;
    if (fadeElapsed >= fadeDuration) {
      value = 0;
      fadingOut = false;
    }
  }
  // Tested after the fades, so a waiting pulse begins in the same update that ends the fade.
  // Overshoot at either end is dropped, not carried into the way back.
  if (!fadingIn && !fadingOut && flashOn) {
    flashPhase += flashRate * dt * flashDirection;
    if (flashPhase > 1) {
      flashPhase = 1;
      flashDirection = -1;
    } else if (flashPhase < 0) {
      flashPhase = 0;
      flashDirection = 1;
    }
    value = flashFrom + (flashTo - flashFrom) * flashPhase;
  }
  // Written even when nothing is running, so another write to the target lasts only until the next
  // update.
  if (output) *output = value;
  if (movementOn) {
    if (amplitudeX == 0 && amplitudeY == 0) {
      moveT += (rateX + rateY) * dt;
      // A step longer than a whole sweep still lands inside 0..1.
      if (moveT > 1) moveT -= std::floor(moveT);
    } else {
      moveT += dt;
    }
  }
  if (rotationOn) rotationAngle += rotationSpeed * dt;
  if (extraOn) {
    extraTimer += dt;
    if (extraTimer > riseTime + fallTime) extraOn = false;
  }
}

bool PictureAnimator::Offset(double* dx, double* dy) const {
  if (!movementOn) return false;
  if (amplitudeX == 0 && amplitudeY == 0) {
    *dx = wanderLowX + (wanderHighX - wanderLowX) * moveT;
    *dy = wanderLowY + (wanderHighY - wanderLowY) * moveT;
    return true;
  }
  *dx = rateX != 0 && amplitudeX != 0 ? std::sin(moveT * rateX) * amplitudeX : 0;
  *dy = rateY != 0 && amplitudeY != 0 ? std::sin(moveT * rateY) * amplitudeY : 0;
  return true;
}

bool PictureAnimator::RotationAngle(double* angle) const {
  if (!rotationOn) return false;
  *angle = rotationAngle;
  return true;
}

double PictureAnimator::ExtraFactor() const {
  if (!extraOn) return 0;
  const double t = extraTimer;
  // With rise 1 and fall 3, t = 0.5 gives 0.5 and t = 2.5 gives 1 - 1.5 / 3 = 0.5. A zero rise
  // gives 1 at t = 0 and avoids the division.
  if (t <= riseTime) return riseTime > 0 ? t / riseTime : 1;
  if (t <= riseTime + fallTime) return fallTime > 0 ? 1 - (t - riseTime) / fallTime : 0;
  return 0;
}
