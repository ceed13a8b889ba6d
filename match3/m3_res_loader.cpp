/*
 * Turns names into resource pointers by asking the global resource and sound managers. Each
 * request passes its result through Note, or does the same steps itself for lightning, so that the
 * name is recorded whether or not it loads. Without a manager the result is null and counts as
 * missing.
 */
#include "match3/m3_res_loader.h"

#include <cstdio>

#include "effects/lightning.h"
#include "media/resource_manager.h"
#include "media/sound_manager.h"

template <class T>
T* M3ResourceLoader::Note(const char* name, T* loaded) {
  // No check for repeats: a name asked for twice is listed twice and, if it fails, counted twice.
  requested.emplace_back(name);
  if (!loaded) ++missing;
  return loaded;
}

CTextureInfo* M3ResourceLoader::Texture(const char* name) {
  return Note(name, g_resourceManager ? g_resourceManager->GetTexture(name) : nullptr);
}
CScene2D* M3ResourceLoader::Scene(const char* name) {
  return Note(name, g_resourceManager ? g_resourceManager->GetScene(name) : nullptr);
}
ParticleDescription* M3ResourceLoader::Particle(const char* name) {
  return Note(name, g_resourceManager ? g_resourceManager->GetParticleDescription(name) : nullptr);
}
BeamParticleInfo* M3ResourceLoader::Beam(const char* name) {
  return Note(name, g_resourceManager ? g_resourceManager->GetBeamParticleInfo(name) : nullptr);
}
bool M3ResourceLoader::Lightning(const char* name, LightningParams* out) {
  requested.emplace_back(name);
  // A null out is tested first, so it counts as a failure and nothing is read.
  const bool ok = out && CLightning::LoadParams(*out, name);
  if (!ok) ++missing;
  return ok;
}
CFont* M3ResourceLoader::Font(const char* name) {
  return Note(name, g_resourceManager ? g_resourceManager->GetFont(name) : nullptr);
}
CSoundSample* M3ResourceLoader::Sound(const char* name) {
  return Note(name, g_soundManager ? g_soundManager->GetSample(name) : nullptr);
}

std::string M3ResourceLoader::Numbered(const char* pattern, int n) {
  char buf[256];
  // The pattern must hold exactly one int conversion. Results longer than 255 characters are cut
  // off.
  std::snprintf(buf, sizeof buf, pattern, n);
  return buf;
}
