/*
 * Simulates and draws the sprites of one emitter from a description that it points to but does not
 * own. Init binds the description and Fire starts the emission clock. Update then ages and moves
 * the live particles, spawns new ones along the stretch from the previous to the current emitter
 * place, and advances the clock last. Render only reads this state. The pool and liveCount_ have
 * to change together, since both the limit on new particles and IsFinished rely on the count.
 */
#include "effects/particle_system.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "effects/particle_math.h"
#include "engine/qor.h"
#include "media/texture_info.h"

namespace {
constexpr float kPi = std::numbers::pi_v<float>;
}  // namespace

CParticleSystem::CParticleSystem() { pool_.Init(kCapacity); }

CParticleSystem::~CParticleSystem() {
  Stop(true);
  pool_.Release();
}

// Keeps only the pointer, so the description has to outlive the binding. alphaScale is not reset.
bool CParticleSystem::Init(ParticleDescription* desc) {
  desc_ = desc;
  prevX_ = prevY_ = x_ = y_ = 0;
  offsetX = offsetY = 0;
  emissionResidue_ = 0;
  liveCount_ = 0;
  sizeScale = positionScale = 1;
  pool_.Clear();
  age_ = kStopped;
  initialised_ = desc != nullptr;
  return initialised_;
}

void CParticleSystem::Fire() {
  if (!desc_) return;
  // Particles of an earlier firing and the emission residue stay as they are.
  age_ = desc_->Lifetime == kEndless ? kEndless : 0.0f;
}

void CParticleSystem::FireAt(float x, float y) {
  Stop(false);
  prevX_ = x_ = x;
  prevY_ = y_ = y;
  Fire();
}

void CParticleSystem::MoveTo(float x, float y, bool moveParticles) {
  // The previous place shifts too, so the stretch keeps its length: with the emitter at 10 and its
  // previous place at 8, a move to 15 makes them 15 and 13.
  if (moveParticles) {
    const float dx = x - x_, dy = y - y_;
    pool_.ForEach([&](Particle& p) {
      p.x += dx;
      p.y += dy;
    });
    prevX_ += dx;
    prevY_ += dy;
  } else if (age_ == kStopped) {
    prevX_ = x;
    prevY_ = y;
  } else {
    // A second move before the next Update starts the stretch at the first move's target.
    prevX_ = x_;
    prevY_ = y_;
  }
  x_ = x;
  y_ = y;
}

void CParticleSystem::Stop(bool kill) {
  age_ = kStopped;
  if (kill) {
    pool_.Clear();
    liveCount_ = 0;
  }
}

bool CParticleSystem::IsFinished() const { return !desc_ || (age_ == kStopped && liveCount_ == 0); }

void CParticleSystem::Update(float dt) {
  if (!desc_) return;
  const ParticleDescription& d = *desc_;
  // A divider that is not positive would make the step endless or backwards: such a file runs at speed 1.
  const float tau = d.dtDivider > 0 ? dt / d.dtDivider : dt;
  // Leaves before anything changes, since a NaN step would spread into the ages and positions.
  if (!std::isfinite(tau)) return;

  const bool fading = d.FadeIn > 0 || d.FadeOut > 0;
  const float s = static_cast<float>(alphaScale);
  pool_.Update([&](Particle& p) {
    p.age += tau;
    // False reports the particle as dead to the pool, so the count has to fall here as well.
    if (p.age >= p.terminalAge) {
      --liveCount_;
      return false;
    }
    // u points from the emitter's current place to the particle, so moving the emitter also turns
    // the pull on particles already in flight. The tangential part acts along (-u.y, u.x), a
    // quarter turn from u.
    vector2f u{p.x - x_, p.y - y_};
    const float inv = InvSqrt(u.x * u.x + u.y * u.y);
    u.x *= inv;
    u.y *= inv;
    p.vx += (u.x * p.radialAccel - u.y * p.tangentialAccel) * tau;
    p.vy += (u.y * p.radialAccel + u.x * p.tangentialAccel) * tau;
    p.vy += p.gravity * tau;
    p.x += p.vx * tau;
    p.y += p.vy * tau;

    p.spin += p.spinDelta * tau;
    p.size += p.sizeDelta * tau;
    p.r += p.dr * tau;
    p.g += p.dg * tau;
    p.b += p.db * tau;
    p.a += p.da * tau;

    if (fading) {
      // The fades work alpha out from the age. With FadeIn 0.5, an age of 0.25 gives half of the
      // start alpha. Fade-in is tested first and wins where the two overlap.
      if (d.FadeIn > 0 && p.age < d.FadeIn) {
        p.a = d.ColorStartA * s * p.age / d.FadeIn;
      } else if (d.FadeOut > 0 && p.age > p.terminalAge - d.FadeOut) {
        // The minimum keeps the fade-out from brightening a particle that is already dimmer.
        p.a = std::min(p.a, d.ColorEndA * s * (p.terminalAge - p.age) / d.FadeOut);
      } else {
        // Between the fades alpha runs from start to end: a life of 2 with both fades at 0.5 gives
        // f = 0.5 at age 1.
        const float span = p.terminalAge - d.FadeIn - d.FadeOut;
        const float f = span > 0 ? (p.age - d.FadeIn) / span : 0.0f;
        p.a = ((1 - f) * d.ColorStartA + f * d.ColorEndA) * s;
      }
    }
    return true;
  });

  if (age_ != kStopped && g_qor) {
    float emitTime = tau;
    // The last step emits only for the time left: age 0.95 of 1 with tau 0.1 leaves 0.05.
    if (age_ >= 0 && age_ + tau > d.Lifetime) emitTime = d.Lifetime - age_;
    const uint32_t n = TakeEmission(static_cast<float>(d.nEmission), emitTime, &emissionResidue_);
    // Whatever part of n does not fit under the capacity is dropped, not put off to the next
    // frame.
    for (uint32_t i = 0; i < n && liveCount_ < kCapacity; ++i) {
      Particle* p = pool_.Alloc();
      if (!p) break;
      Spawn(*p);
      ++liveCount_;
    }
  }

  // Closes the stretch, so an emitter that is not moved again spawns from a single place.
  prevX_ = x_;
  prevY_ = y_;

  // Advanced after the emission, so the first step counts from age 0. Both marks, stopped and
  // endless, are negative and skip this.
  if (age_ >= 0) {
    age_ += tau;
    if (age_ >= d.Lifetime) age_ = kStopped;
  }
}

// The draws of the engine's generator stand in a fixed order, so one seed gives one picture.
void CParticleSystem::Spawn(Particle& p) {
  const ParticleDescription& d = *desc_;
  Qor& q = *g_qor;
  p.terminalAge = q.Random_Float(d.ParticleLifeMin, d.ParticleLifeMax);
  p.age = 0;

  // One draw serves both axes, which keeps the point on the line between the two emitter places.
  const float along = q.Random_Float(0, 1);
  p.x = prevX_ + (x_ - prevX_) * along;
  p.y = prevY_ + (y_ - prevY_) * along;
  p.x += q.Random_Float(-d.OriginXAmplitude, d.OriginXAmplitude);
  p.y += q.Random_Float(-d.OriginYAmplitude, d.OriginYAmplitude);

  // Centres the cone on Direction less a quarter turn: with Direction and Spread both 0 the
  // velocity is (0, -speed).
  float theta = q.Random_Float(0, d.Spread) + d.Direction - kPi / 2 - d.Spread / 2;
  if (d.bRelative) {
    const vector2f back{prevX_ - x_, prevY_ - y_};
    // Cancels the quarter turn taken off above, so Direction is now measured from the vector back
    // to the previous place.
    theta += VectorAngle(&back) + kPi / 2;
  }
  const float cx = std::cos(theta), cy = std::sin(theta);

  const float dist = q.Random_Float(d.InitialDistMin, d.InitialDistMax);
  p.x += cx * dist;
  p.y += cy * dist;
  const float speed = q.Random_Float(d.SpeedMin, d.SpeedMax);
  p.vx = cx * speed;
  p.vy = cy * speed;

  p.gravity = q.Random_Float(d.GravityMin, d.GravityMax);
  p.radialAccel = q.Random_Float(d.RadialAccelMin, d.RadialAccelMax);
  p.tangentialAccel = q.Random_Float(d.TangentialAccelMin, d.TangentialAccelMax);

  // SizeVar is the share of the way to SizeEnd that the first size may take: 1 to 3 with 0.5 draws
  // between 1 and 2. The delta then brings it to SizeEnd at terminalAge. Spin and colours follow
  // the same pattern.
  p.size = q.Random_Float(d.SizeStart, d.SizeStart + (d.SizeEnd - d.SizeStart) * d.SizeVar);
  p.sizeDelta = (d.SizeEnd - p.size) / p.terminalAge;
  p.spin = q.Random_Float(d.SpinStart, d.SpinStart + (d.SpinEnd - d.SpinStart) * d.SpinVar);
  p.spinDelta = (d.SpinEnd - p.spin) / p.terminalAge;
  p.angle = d.bRandomAngle ? q.Random_Float(-kPi, kPi) : 0.0f;

  const float s = static_cast<float>(alphaScale);
  p.r = q.Random_Float(d.ColorStartR, d.ColorStartR + (d.ColorEndR - d.ColorStartR) * d.ColorVar);
  p.g = q.Random_Float(d.ColorStartG, d.ColorStartG + (d.ColorEndG - d.ColorStartG) * d.ColorVar);
  p.b = q.Random_Float(d.ColorStartB, d.ColorStartB + (d.ColorEndB - d.ColorStartB) * d.ColorVar);
  p.a = q.Random_Float(d.ColorStartA, d.ColorStartA + (d.ColorEndA - d.ColorStartA) * d.AlphaVar) * s;
  // A fading particle is invisible until its first Update sets alpha from its age.
  if (d.FadeIn > 0 || d.FadeOut > 0) p.a = 0;
  p.dr = (d.ColorEndR - p.r) / p.terminalAge;
  p.dg = (d.ColorEndG - p.g) / p.terminalAge;
  p.db = (d.ColorEndB - p.b) / p.terminalAge;
  p.da = (d.ColorEndA * s - p.a) / p.terminalAge;
}

void CParticleSystem::Render(double alpha) const {
  if (alpha == 0 || !desc_ || !g_qor || liveCount_ == 0) return;
  const ParticleDescription& d = *desc_;
  QorQuad q;
  const CTextureInfo* tex = d.texture;
  q.tex = tex ? tex->texture : 0;
  q.blend = d.BlendMode & 3;
  const float u0 = tex ? tex->tx0 : 0.0f, v0 = tex ? tex->ty0 : 0.0f;
  const float u1 = tex ? tex->tx1 : 1.0f, v1 = tex ? tex->ty1 : 1.0f;
  // Corners go round the quad in the same order as cxs and cys below; changing one order alone
  // would twist the picture.
  const float us[4] = {u0, u1, u1, u0}, vs[4] = {v0, v0, v1, v1};
  for (int i = 0; i < 4; ++i) {
    q.v[i].z = 0;
    q.v[i].tx = us[i];
    q.v[i].ty = vs[i];
  }
  // A negative ColorStartR is a switch, not a colour: the sprite is drawn in white and only its
  // alpha varies.
  const bool white = d.ColorStartR < 0;
  const float hx = static_cast<float>(d.ParticleHotX), hy = static_cast<float>(d.ParticleHotY);
  const float w = static_cast<float>(d.ParticleWidth), h = static_cast<float>(d.ParticleHeight);

  pool_.ForEach([&](const Particle& p) {
    const uint32_t a = ColourByte(p.a * alpha * 255.0);
    const uint32_t col = white ? (a << 24) | 0x00FFFFFFu
                               : (a << 24) | (ColourByte(p.r * 255.0f) << 16) |
                                     (ColourByte(p.g * 255.0f) << 8) | ColourByte(p.b * 255.0f);
    const float px = p.x * positionScale + offsetX, py = p.y * positionScale + offsetY;
    const float scale = p.size * sizeScale;
    const float angle = p.angle + p.spin;
    // The hot spot is the origin for scaling and turning: hot x 16 in a width of 32 at scale 2
    // gives -32 to 32.
    const float x1 = -hx * scale, x2 = (w - hx) * scale;
    const float y1 = -hy * scale, y2 = (h - hy) * scale;
    const float cxs[4] = {x1, x2, x2, x1}, cys[4] = {y1, y1, y2, y2};
    if (angle != 0) {
      const float c = std::cos(angle), s = std::sin(angle);
      for (int i = 0; i < 4; ++i) {
        q.v[i].x = px + cxs[i] * c - cys[i] * s;
        q.v[i].y = py + cxs[i] * s + cys[i] * c;
      }
    } else {
      for (int i = 0; i < 4; ++i) {
        q.v[i].x = px + cxs[i];
        q.v[i].y = py + cys[i];
      }
    }
    for (int i = 0; i < 4; ++i) q.v[i].col = col;
    g_qor->Gfx_RenderQuad(&q);
  });
}
