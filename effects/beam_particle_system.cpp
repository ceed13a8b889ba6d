/*
 * Emits, ages and draws beams held in one fixed pool. Update ages the live beams and drops the
 * expired ones, then turns elapsed time into new beams through Spawn, and last advances the
 * emitter's own clock; Render builds a quad for each beam around the current emitter position.
 * Init has to bind a description before Fire does anything. age_ doubles as the emitter's state,
 * and liveCount_ must follow each change to the pool, because IsFinished, the emission loop and
 * Render rely on it.
 */
#include "effects/beam_particle_system.h"

#include <cmath>

#include "effects/particle_math.h"
#include "engine/qor.h"
#include "media/texture_info.h"

CBeamParticleSystem::CBeamParticleSystem() { pool_.Init(kCapacity); }

CBeamParticleSystem::~CBeamParticleSystem() {
  Stop(true);
  pool_.Release();
}

// The pointer is kept, so the description must outlive the binding, and edits to it reach live
// beams at the next Update.
bool CBeamParticleSystem::Init(BeamParticleInfo* info) {
  info_ = info;
  x_ = info ? info->Tx : 0.0f;
  y_ = info ? info->Ty : 0.0f;
  emissionResidue_ = 0;
  liveCount_ = 0;
  pool_.Clear();
  age_ = kStopped;
  initialised_ = info != nullptr;
  return initialised_;
}

void CBeamParticleSystem::Fire() {
  if (!info_) return;
  x_ = info_->Tx;
  y_ = info_->Ty;
  age_ = info_->Lifetime == kEndless ? kEndless : 0.0f;
}

// Fire puts the emitter back at (Tx, Ty), so the position has to be written after it.
void CBeamParticleSystem::FireAt(float x, float y) {
  Fire();
  x_ = x;
  y_ = y;
}

// Without kill only emission ends; live beams play out, and IsFinished turns true once the last
// has expired.
void CBeamParticleSystem::Stop(bool kill) {
  age_ = kStopped;
  if (kill) {
    pool_.Clear();
    liveCount_ = 0;
  }
}

bool CBeamParticleSystem::IsFinished() const { return !info_ || (age_ == kStopped && liveCount_ == 0); }

void CBeamParticleSystem::Update(float dt) {
  // A NaN step would make the ages NaN, and no comparison could expire those beams again.
  if (!info_ || !std::isfinite(dt)) return;
  const BeamParticleInfo& d = *info_;
  pool_.Update([&](Beam& b) {
    b.age += dt;
    // Tested before the division, so a beam of zero life goes away on a non-negative step without
    // dividing by zero.
    if (b.age >= b.terminalAge) {
      --liveCount_;
      return false;
    }
    const float f = b.age / b.terminalAge;
    b.r = d.ColorStartR + b.dr * f;
    b.g = d.ColorStartG + b.dg * f;
    b.b = d.ColorStartB + b.db * f;
    // With a life of 2 and an AppearingInterval of 0.25, alpha climbs from 0 to startAlpha over
    // 0.5 s, then moves to ColorEndA over the other 1.5 s.
    if (b.appearTime > 0 && b.age <= b.appearTime)
      b.a = b.startAlpha * b.age / b.appearTime;
    else if (b.fadeTime > 0)
      b.a = b.startAlpha + b.da * (b.age - b.appearTime) / b.fadeTime;
    else
      b.a = b.startAlpha;
    b.width += b.widthRate * dt;
    b.endWidth += b.endWidthRate * dt;
    b.length += b.lengthRate * dt;
    b.rotVel += b.rotAccel * dt;
    b.angle += b.rotVel * dt;
    return true;
  });

  if (age_ != kStopped && g_qor) {
    float emitTime = dt;
    // Only the time left before Lifetime emits: at age 0.9 of 1.0, a step of 0.25 emits for 0.1.
    if (age_ >= 0 && age_ + dt > d.Lifetime) emitTime = d.Lifetime - age_;
    const uint32_t n = TakeEmission(static_cast<float>(d.nEmission), emitTime, &emissionResidue_);
    for (uint32_t i = 0; i < n && liveCount_ < kCapacity; ++i) {
      Beam* b = pool_.Alloc();
      if (!b) break;
      Spawn(*b);
      ++liveCount_;
    }
  }

  // Both negative states skip this clock. It runs after emission, so the last partial step still
  // emits.
  if (age_ >= 0) {
    age_ += dt;
    if (age_ >= d.Lifetime) age_ = kStopped;
  }
}

// The draws of the engine's generator stand in a fixed order, so one seed gives one picture.
void CBeamParticleSystem::Spawn(Beam& b) {
  const BeamParticleInfo& d = *info_;
  Qor& q = *g_qor;
  b.age = 0;
  b.terminalAge = q.Random_Float(d.ParticleLifeMin, d.ParticleLifeMax);
  b.appearTime = d.AppearingInterval * b.terminalAge;
  b.fadeTime = b.terminalAge - b.appearTime;

  b.spawnRadius = q.Random_Float(d.SpawnRadiusMin, d.SpawnRadiusMax);
  b.width = q.Random_Float(d.BeamWidthMin, d.BeamWidthMax);
  b.endWidth = q.Random_Float(d.BeamEndWidenMin, d.BeamEndWidenMax) * b.width;
  b.length = q.Random_Float(d.BeamLengthMin, d.BeamLengthMax);

  // The rate is spread over the whole life: length 100, factor 1.5 and life 2 give 25 a second,
  // ending at 150.
  b.lengthRate = (q.Random_Float(d.BeamLScaleMin, d.BeamLScaleMax) - 1) * b.length / b.terminalAge;
  // One factor serves both widths, so the beam keeps its taper.
  const float k = q.Random_Float(d.BeamWScaleMin, d.BeamWScaleMax);
  b.widthRate = b.width * (k - 1) / b.terminalAge;
  b.endWidthRate = b.endWidth * (k - 1) / b.terminalAge;

  // Spread is centred on Direction: 1.0 with a spread of 0.5 gives 0.75 to 1.25.
  b.angle = q.Random_Float(0, d.Spread) + d.Direction - d.Spread / 2;
  b.rotVel = q.Random_Float(d.StartRotVelMin, d.StartRotVelMax);
  b.rotAccel = q.Random_Float(d.RotAccelMin, d.RotAccelMax);

  b.r = q.Random_Float(d.ColorStartR, d.ColorStartR + (d.ColorEndR - d.ColorStartR) * d.ColorVar);
  b.g = q.Random_Float(d.ColorStartG, d.ColorStartG + (d.ColorEndG - d.ColorStartG) * d.ColorVar);
  b.b = q.Random_Float(d.ColorStartB, d.ColorStartB + (d.ColorEndB - d.ColorStartB) * d.ColorVar);
  b.a = q.Random_Float(d.ColorStartA, d.ColorStartA + (d.ColorEndA - d.ColorStartA) * d.AlphaVar);
  b.dr = d.ColorEndR - b.r;
  b.dg = d.ColorEndG - b.g;
  b.db = d.ColorEndB - b.b;
  b.startAlpha = b.a;
  b.da = d.ColorEndA - b.a;
  if (b.appearTime > 0) b.a = 0;
}

void CBeamParticleSystem::Render(double alpha) const {
  if (alpha == 0 || hidden || !info_ || !g_qor || liveCount_ == 0) return;
  const BeamParticleInfo& d = *info_;
  QorQuad q;
  const CTextureInfo* tex = d.texture;
  q.tex = tex ? tex->texture : 0;
  q.blend = d.BlendMode & 3;
  const float u0 = tex ? tex->tx0 : 0.0f, v0 = tex ? tex->ty0 : 0.0f;
  const float u1 = tex ? tex->tx1 : 1.0f, v1 = tex ? tex->ty1 : 1.0f;
  const float us[4] = {u0, u1, u1, u0}, vs[4] = {v0, v0, v1, v1};
  for (int i = 0; i < 4; ++i) {
    q.v[i].z = 0;
    q.v[i].tx = us[i];
    q.v[i].ty = vs[i];
  }

  pool_.ForEach([&](const Beam& b) {
    const uint32_t col = (ColourByte(b.a * alpha * 255.0) << 24) | (ColourByte(b.r * 255.0f) << 16) |
                         (ColourByte(b.g * 255.0f) << 8) | ColourByte(b.b * 255.0f);
    // The angle counts counter-clockwise with y up, so the screen's y runs against the sine.
    const float c = std::cos(b.angle), s = std::sin(b.angle);
    const float bx = x_ + b.spawnRadius * c, by = y_ - b.spawnRadius * s;
    const float reach = b.spawnRadius + b.length;
    const float tx = x_ + reach * c, ty = y_ - reach * s;
    const float hw = b.width / 2, hew = b.endWidth / 2;
    // On screen the axis is (c, -s) and its perpendicular (s, c). The corners go base, tip, tip,
    // base to match us and vs, so u runs along the beam and v across it.
    q.v[0].x = bx - s * hw;
    q.v[0].y = by - c * hw;
    q.v[1].x = tx - s * hew;
    q.v[1].y = ty - c * hew;
    q.v[2].x = tx + s * hew;
    q.v[2].y = ty + c * hew;
    q.v[3].x = bx + s * hw;
    q.v[3].y = by + c * hw;
    for (int i = 0; i < 4; ++i) q.v[i].col = col;
    g_qor->Gfx_RenderQuad(&q);
  });
}
