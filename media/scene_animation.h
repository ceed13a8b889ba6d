#pragma once
// One player of a cached scene: its frame, clock, loop flag and frame rate. A plain value inside its
// owner; it never owns the scene.
#include <cstdint>

class CScene2D;

class CSceneAnimation {
 public:
  CSceneAnimation() = default;
  explicit CSceneAnimation(CScene2D* s) : scene(s) {}

  // frameTime = 1 / fps; an fps of 0 (or below, or not a number) makes the player stand still. Starts
  // again at frame 0, looping.
  void SetFps(double fps);
  void SetLoop(bool on) { loop = on ? 1 : 0; }
  // Moves on by whole frames; past the last frame it starts again at 0 when looping, else stays on the
  // last. A dt that is not finite is ignored.
  void Advance(double dt);
  // Nothing without a scene or at alpha exactly 0.
  void Render(double alpha, double x, double y, double angle, double scale) const;

  CScene2D* scene = nullptr;
  int32_t frame = 0;
  double time = 0;
  uint8_t loop = 1;
  double frameTime = 1.0 / 30.0;
  uint8_t mirrored = 0;  // set by the owner
};
