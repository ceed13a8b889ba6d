#include "media/scene_animation.h"

#include <cmath>

#include "media/scene.h"

void CSceneAnimation::SetFps(double fps) {
  frameTime = fps > 0 && std::isfinite(fps) ? 1.0 / fps : 0.0;
  frame = 0;
  time = 0;
  loop = 1;
}

void CSceneAnimation::Advance(double dt) {
  if (!(frameTime > 0) || !scene || !std::isfinite(dt)) return;  // a clock that is not a number is ignored
  time += dt;
  if (!(time >= frameTime)) return;
  const int64_t count = scene->frameCount;
  if (count == 0) {
    frame = 0;
    time = 0;
    return;
  }
  // All whole frames at once, so a long pause or a tiny frame time never spins: the same result as
  // stepping one frame at a time.
  double whole = std::floor(time / frameTime);
  if (std::isfinite(time) && whole < 1e15) {
    time -= whole * frameTime;
    if (time < 0) time = 0;
    if (time >= frameTime) {
      time -= frameTime;
      whole += 1;
    }
  } else {
    time = 0;
    whole = 1e15;
  }
  int64_t f = frame;
  int64_t steps = static_cast<int64_t>(whole);
  if (f >= count) {  // the first step wraps a frame the owner set past the end
    f = loop ? 0 : count - 1;
    --steps;
  }
  const int64_t target = f + steps;
  if (target < count)
    f = target;
  else
    f = loop ? (target - count) % count : count - 1;
  frame = static_cast<int32_t>(f);
}

void CSceneAnimation::Render(double alpha, double x, double y, double angle, double scale) const {
  if (!scene || alpha == 0) return;
  scene->Render(frame, alpha, x, y, angle, mirrored != 0, scale);
}
