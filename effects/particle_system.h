#pragma once
// The sprite particle emitter: binds to one shared description, emits textured sprites at its position,
// moves, spins, scales and colours them over their lives and draws them. The owner creates, fires, moves,
// updates, draws and deletes it. Nothing is allocated after construction.
#include <cstdint>

#include "effects/particle_description.h"
#include "effects/particle_pool.h"

class CResourceManager;

// One live sprite (with the pool's two links a 92-byte record).
struct Particle {
  float x, y;
  float vx, vy;
  float gravity, radialAccel, tangentialAccel;
  float spin, spinDelta;
  float size, sizeDelta;
  float r, g, b, a;
  float dr, dg, db, da;
  float age, terminalAge;
  float angle;  // fixed random angle; 0 unless bRandomAngle
};
static_assert(sizeof(ParticlePool<Particle>::Record) == 92);

class CParticleSystem {
 public:
  static constexpr uint32_t kCapacity = 1500;
  static constexpr float kStopped = -2.0f;
  static constexpr float kEndless = -1.0f;

  CParticleSystem();
  ~CParticleSystem();
  CParticleSystem(const CParticleSystem&) = delete;
  CParticleSystem& operator=(const CParticleSystem&) = delete;

  // Reads a description file into desc. False, after the box "Cannot find particle" (the file name as
  // text), when the file cannot be read; false without a box when it does not parse, has no root "ps" or
  // lacks a required attribute or Tex; false after the box "Cannot find texture for particle" (the texture
  // name as text) when the texture does not load. A failed read leaves desc as it was. The texture comes
  // from the given manager (the process-wide one by default).
  static bool LoadDescription(const char* file, ParticleDescription* desc);
  static bool LoadDescription(const char* file, ParticleDescription* desc, CResourceManager* manager);

  // Binds a description and resets the system (stopped, empty, at 0, 0). A null description leaves the
  // system unbound and returns false: such a system never emits and counts as finished.
  bool Init(ParticleDescription* desc);
  void Fire();
  // Stops, puts the emitter at x, y (previous position too) and fires.
  void FireAt(float x, float y);
  // Without moveParticles a stopped system jumps and a running one moves (this frame's particles are
  // spread along the way); with it every live particle moves by the same offset.
  void MoveTo(float x, float y, bool moveParticles = false);
  // Stops emitting; kill also removes every particle.
  void Stop(bool kill = false);
  // Stopped and no particle alive (always true while unbound).
  bool IsFinished() const;
  void Update(float dt);
  // Draws every live particle, oldest first; nothing at alpha 0.
  void Render(double alpha) const;

  const ParticleDescription* Description() const { return desc_; }
  bool IsInitialised() const { return initialised_; }
  float Age() const { return age_; }
  float X() const { return x_; }
  float Y() const { return y_; }
  uint32_t LiveCount() const { return liveCount_; }
  const ParticlePool<Particle>& Particles() const { return pool_; }

  // Set by the owner.
  double alphaScale = 1.0;  // multiplies the alpha of new particles and of the fades
  // A clip rectangle; no owner switches it on and the drawing ignores it.
  bool clipped = false;
  double clipLeft = 0, clipTop = 0, clipRight = 0, clipBottom = 0;
  // The drawing transform: place = position * positionScale + offset; scale = size * sizeScale.
  float offsetX = 0, offsetY = 0;
  float sizeScale = 1, positionScale = 1;

 private:
  void Spawn(Particle& p);

  ParticleDescription* desc_ = nullptr;
  bool initialised_ = false;
  float age_ = kStopped;  // -2 stopped, -1 emitting for ever, else seconds since firing
  float emissionResidue_ = 0;
  float prevX_ = 0, prevY_ = 0, x_ = 0, y_ = 0;  // emitter of the previous and of this frame
  uint32_t liveCount_ = 0;
  ParticlePool<Particle> pool_;
};
