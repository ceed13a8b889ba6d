#pragma once
// The third kind of particle description: emission parameters without a texture. The loading screen
// preloads such files; nothing reads the result.
class CResourceManager;

struct ParticleInfo {
  int nEmission = 0;
  float Lifetime = 0, ParticleLifeMin = 0, ParticleLifeMax = 0, Direction = 0, Spread = 0;
  int bRelative = 0, bAlwaysMoveParticles = 0;
  float SpeedMin = 0, SpeedMax = 0, GravityMin = 0, GravityMax = 0;
  float RadialAccelMin = 0, RadialAccelMax = 0, TangentialAccelMin = 0, TangentialAccelMax = 0;
  float OriginXAmplitude = 0, OriginYAmplitude = 0, InitialDistMin = 0, InitialDistMax = 0;
  float ScaleStart = 0, ScaleEnd = 0, ScaleVar = 0;
  float SpinStart = 0, SpinEnd = 0, SpinVar = 0;
  float AlphaMultiplierStart = 0, AlphaMultiplierEnd = 0, AlphaVar = 0;
};

// False, without a message, when the file is missing or does not parse, the root "ps" is missing or a
// required attribute is missing (all but InitialDistMin/Max, default 0, and OriginX/YAmplitude, default
// 2); info is then left as it was.
bool LoadParticleInfo(const char* file, ParticleInfo* info);
