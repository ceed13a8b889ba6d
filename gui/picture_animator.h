#pragma once
// Per-element animation state (and the whole set's fader): fades, an alpha pulse, extra additive copies
// during a fade, oscillating or sweeping movement and continuous rotation.
namespace picture_math {
// Single-precision values of pi and 2 pi, as the data files' angles and periods expect.
constexpr double kPi = 3.1415927410125732;
constexpr double kTwoPi = 6.2831854820251465;
}  // namespace picture_math

struct PictureAnimator {
  double fadeElapsed = 0, fadeDuration = 0;
  double value = 1.0;
  bool fadingIn = false, fadingOut = false;
  double* output = nullptr;  // receives the value after every update

  bool flashOn = false;
  double flashDirection = 1, flashPhase = 0, flashRate = 0, flashFrom = 0, flashTo = 1;

  bool extraOn = false;
  int extraCopies = 0;
  double riseTime = 0, fallTime = 0, extraTimer = 0;

  bool movementOn = false;
  double moveT = 0, rateX = 0, rateY = 0, amplitudeX = 0, amplitudeY = 0;
  double wanderLowX = 0, wanderHighX = 0, wanderLowY = 0, wanderHighY = 0;  // offsets from the start

  bool rotationOn = false;
  double rotationAngle = 0, rotationSpeed = 0;  // radians, radians per second

  // Fades continue from the current value; any fade stops a pulse.
  void FadeIn(double duration);
  void FadeOut(double duration);
  void FadeInEx(double duration, double rise, double fall, int copies);
  void FadeOutEx(double duration, double rise, double fall, int copies);
  // Ignored while a pulse runs.
  void Flash(double period, double from, double to);
  void StopFlash() { flashOn = false; }
  // Ignored while a movement runs.
  void Oscillation(double periodX, double amplitudeX, double periodY, double amplitudeY);
  // Replaces any movement: sweeps from x to high x, jumps back to low x and sweeps again (and y alike).
  void Wander(double periodX, double lowX, double highX, double periodY, double lowY, double highY, double x,
              double y);
  void Rotation(double period);

  void Update(double dt);

  // The movement's displacement; false when no movement runs.
  bool Offset(double* dx, double* dy) const;
  // The rotation angle; false when no rotation runs.
  bool RotationAngle(double* angle) const;
  int ExtraCopies() const { return extraOn ? extraCopies : 0; }
  double ExtraFactor() const;
  bool Fading() const { return fadingIn || fadingOut; }
};
