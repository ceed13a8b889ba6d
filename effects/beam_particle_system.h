#pragma once
// The beam emitter: textured quads that start a little way from the emitter and reach outwards along
// their own angle, widening, lengthening and turning as they live. Bound to one shared description;
// nothing is allocated after construction.
#include <cstdint>

#include "effects/beam_particle_info.h"
#include "effects/particle_pool.h"

// One live beam (with the pool's two links a 96-byte record).
struct Beam {
  float rotVel, rotAccel, angle;
  float spawnRadius;
  float width, endWidth, widthRate, endWidthRate;
  float length, lengthRate;
  float r, g, b, a;
  float dr, dg, db, da;
  float startAlpha;
  float age, appearTime, fadeTime, terminalAge;
};
static_assert(sizeof(ParticlePool<Beam>::Record) == 96);

class CBeamParticleSystem {
 public:
  static constexpr uint32_t kCapacity = 1500;
  static constexpr float kStopped = -2.0f;
  static constexpr float kEndless = -1.0f;

  CBeamParticleSystem();
  ~CBeamParticleSystem();
  CBeamParticleSystem(const CBeamParticleSystem&) = delete;
  CBeamParticleSystem& operator=(const CBeamParticleSystem&) = delete;

  // Binds a description and resets the system, stopped, at (Tx, Ty). A null description leaves the
  // system unbound and returns false: such a system never emits and counts as finished.
  bool Init(BeamParticleInfo* info);
  // Back to (Tx, Ty), then emitting (for ever when Lifetime is -1).
  void Fire();
  // As Fire, at x, y.
  void FireAt(float x, float y);
  // Puts the emitter at x, y and leaves what it is doing alone. Beams are drawn from the emitter, so
  // the live ones move along.
  void MoveTo(float x, float y) {
    x_ = x;
    y_ = y;
  }
  void Stop(bool kill = false);
  // Stopped and no beam alive (always true while unbound).
  bool IsFinished() const;
  void Update(float dt);
  // One quad a live beam, oldest first; nothing at alpha 0 or while hidden.
  void Render(double alpha) const;

  const BeamParticleInfo* Info() const { return info_; }
  bool IsInitialised() const { return initialised_; }
  float Age() const { return age_; }
  float X() const { return x_; }
  float Y() const { return y_; }
  uint32_t LiveCount() const { return liveCount_; }
  const ParticlePool<Beam>& Beams() const { return pool_; }

  double alphaScale = 1.0;  // kept for the owners; the system itself does not use it
  bool hidden = false;      // nothing is drawn while set

 private:
  void Spawn(Beam& b);

  BeamParticleInfo* info_ = nullptr;
  bool initialised_ = false;
  float age_ = kStopped;  // -2 stopped, -1 endless, else seconds since firing
  float emissionResidue_ = 0;
  float x_ = 0, y_ = 0;
  uint32_t liveCount_ = 0;
  ParticlePool<Beam> pool_;
};
