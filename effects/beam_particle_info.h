#pragma once
// What a beam description file (root "ps") says, and its reader.
#include <string>

class CTextureInfo;
class CResourceManager;

struct BeamParticleInfo {
  std::string Tex;
  int BlendMode = 0;
  float Tx = 0, Ty = 0;  // emitter position used by Fire
  float BeamWidthMin = 0, BeamWidthMax = 0;
  float BeamLengthMin = 0, BeamLengthMax = 0;
  float SpawnRadiusMin = 0, SpawnRadiusMax = 0;
  float BeamEndWidenMin = 0, BeamEndWidenMax = 0;  // tip width as a multiple of the base width
  float BeamLScaleMin = 0, BeamLScaleMax = 0;      // length factor reached at the end of life
  float BeamWScaleMin = 0, BeamWScaleMax = 0;      // width factor reached at the end of life
  int nEmission = 0;
  float Lifetime = 0;  // -1 for ever
  float ParticleLifeMin = 0, ParticleLifeMax = 0;
  float Direction = 0, Spread = 0;  // radians, counter-clockwise with y up
  float AppearingInterval = 0;      // fraction of the life spent fading in
  float StartRotVelMin = 0, StartRotVelMax = 0;
  float RotAccelMin = 0, RotAccelMax = 0;
  float ColorVar = 0, AlphaVar = 0;
  float ColorStartR = 0, ColorStartG = 0, ColorStartB = 0, ColorStartA = 0;
  float ColorEndR = 0, ColorEndG = 0, ColorEndB = 0, ColorEndA = 0;
  CTextureInfo* texture = nullptr;  // from GetTexture, not owned
};

// False, without a message, when the file is missing or does not parse, the root "ps" is missing, a
// required attribute (every one but Tx and Ty) is missing, Tex is missing or its texture does not load;
// info is then left as it was. The texture comes from manager (the process-wide one by default).
bool LoadBeamParticleInfo(const char* file, BeamParticleInfo* info);
bool LoadBeamParticleInfo(const char* file, BeamParticleInfo* info, CResourceManager* manager);
