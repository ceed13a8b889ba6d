/*
 * Wraps the three loaders as pairs of a create and a destroy function and puts them into the
 * manager's reader table. A create function returns a new heap object or null, and its partner
 * deletes that object, first unloading the texture for the two kinds that hold one. The overload
 * without a parameter only looks up the global manager and forwards to the other.
 */
#include "effects/particle_readers.h"

#include <memory>

#include "effects/beam_particle_info.h"
#include "effects/particle_info.h"
#include "effects/particle_system.h"
#include "media/resource_manager.h"

namespace {

// The unique_ptr owns the object until the load succeeds, so a failed read deletes it on return.
ParticleDescription* LoadDescription(const char* name, CResourceManager& manager) {
  auto d = std::make_unique<ParticleDescription>();
  return CParticleSystem::LoadDescription(name, d.get(), &manager) ? d.release() : nullptr;
}

ParticleInfo* LoadInfo(const char* name, CResourceManager&) {
  auto p = std::make_unique<ParticleInfo>();
  return LoadParticleInfo(name, p.get()) ? p.release() : nullptr;
}

BeamParticleInfo* LoadBeamInfo(const char* name, CResourceManager& manager) {
  auto b = std::make_unique<BeamParticleInfo>();
  return LoadBeamParticleInfo(name, b.get(), &manager) ? b.release() : nullptr;
}

// The descriptions give back the texture reference they took.
template <class T>
void DestroyWithTexture(T* object, CResourceManager& manager) {
  if (!object) return;
  manager.UnloadTexture(object->texture);
  delete object;
}

void DestroyInfo(ParticleInfo* info, CResourceManager&) { delete info; }

}  // namespace

void InstallParticleReaders(CResourceManager& manager) {
  // The changes go into a local copy; nothing is installed until SetReaders.
  CacheReaders readers = manager.Readers();
  readers.particleDescriptions = {&LoadDescription, &DestroyWithTexture<ParticleDescription>};
  readers.particleInfos = {&LoadInfo, &DestroyInfo};
  readers.beamParticleInfos = {&LoadBeamInfo, &DestroyWithTexture<BeamParticleInfo>};
  manager.SetReaders(readers);
}

bool InstallParticleReaders() {
  if (!g_resourceManager) return false;
  InstallParticleReaders(*g_resourceManager);
  return true;
}
