#pragma once
// What a sprite particle description file (root "ps") says; loaded once through the resource manager and
// shared by every system bound to it.
#include <string>

class CTextureInfo;

struct ParticleDescription {
  std::string Tex;
  CTextureInfo* texture = nullptr;  // from GetTexture, not owned
  int BlendMode = 0;
  int ParticleHotX = 0, ParticleHotY = 0;
  int ParticleWidth = 0, ParticleHeight = 0;
  int nEmission = 0;  // particles per second
  int bRelative = 0;  // the direction follows the emitter's motion
  int bRandomAngle = 0;
  float Lifetime = 0;  // seconds of emission; -1 for ever
  float ParticleLifeMin = 0, ParticleLifeMax = 0;
  float Direction = 0, Spread = 0;  // radians, 0 = up
  float SpeedMin = 0, SpeedMax = 0;
  float GravityMin = 0, GravityMax = 0;
  float RadialAccelMin = 0, RadialAccelMax = 0;
  float TangentialAccelMin = 0, TangentialAccelMax = 0;
  float OriginXAmplitude = 2, OriginYAmplitude = 2;
  float InitialDistMin = 0, InitialDistMax = 0;
  float FadeIn = 0, FadeOut = 0;
  float SizeStart = 0, SizeEnd = 0, SizeVar = 0;
  float SpinStart = 0, SpinEnd = 0, SpinVar = 0;
  float ColorStartR = 0, ColorStartG = 0, ColorStartB = 0, ColorStartA = 0;
  float ColorEndR = 0, ColorEndG = 0, ColorEndB = 0, ColorEndA = 0;
  float ColorVar = 0, AlphaVar = 0;
  float dtDivider = 1.0f;  // the frame time is divided by it
};
