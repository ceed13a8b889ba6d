#pragma once
// The board's flyers: slain beetles flying off the screen, each in a slot with its flight and the
// beetle's animation. A beetle slain while every slot is busy is not shown flying.
#include <memory>

#include "effects/spline_flyer.h"
#include "media/scene_animation.h"

struct CM3Flyer {
  std::unique_ptr<CSplineFlyer> flight;
  std::unique_ptr<CSceneAnimation> animation;
  double angle = 0;  // degrees, 0..360
  double x = 0, y = 0;
};

struct M3Flyers {
  static constexpr int kSlots = 100;
  bool any = false;  // some slot is in use
  CM3Flyer slots[kSlots];
};
