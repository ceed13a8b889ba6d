#pragma once
// One trail of a build show in flight: the trail, and once it has landed the burst of stars and sparks
// at its end.
#include <memory>

#include "effects/beam_particle_system.h"
#include "effects/bezier_trail.h"
#include "effects/particle_system.h"

struct CHouseAnimation {
  std::unique_ptr<CBezierTrail> trail;
  std::unique_ptr<CParticleSystem> sprite;     // arrival sparks
  std::unique_ptr<CBeamParticleSystem> beam;   // arrival rays
  int trailIndex = 0;
  int firstObject = 0;
  bool hit = false;
  int step = 0;                // the 1-based step the trail belongs to
  double endX = 0, endY = 0;   // where the trail lands
  double sinceArrival = 0;     // seconds the arrival bursts have run
};
