#pragma once
// Fetches the board's resources by name from the resource manager and the sound manager; every
// name that does not load is a null entry. Records each name asked for, so the tables can be checked.
#include <string>
#include <vector>

class CTextureInfo;
class CScene2D;
class CFont;
class CSoundSample;
struct ParticleDescription;
struct BeamParticleInfo;
struct LightningParams;

class M3ResourceLoader {
 public:
  CTextureInfo* Texture(const char* name);
  CScene2D* Scene(const char* name);
  ParticleDescription* Particle(const char* name);  // sprite description (.psi)
  BeamParticleInfo* Beam(const char* name);         // beam description (.psb)
  // A lightning description read into out; false (and counted missing) when it does not load.
  bool Lightning(const char* name, LightningParams* out);
  CFont* Font(const char* name);
  CSoundSample* Sound(const char* name);  // below the sound folder
  // printf-style name with one number.
  static std::string Numbered(const char* pattern, int n);

  std::vector<std::string> requested;
  int missing = 0;

 private:
  template <class T>
  T* Note(const char* name, T* loaded);
};
