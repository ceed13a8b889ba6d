/*
 * Builds the effect objects from resource files and runs them for the picture elements that hold
 * them. The makers return a raw pointer that the caller must place in an element or delete.
 * Update, Render, Fire and Stop choose their branch by the type of object held, not by the
 * element's kind, and do nothing for an element that holds none. The release functors at the end
 * run when an owning element lets its object go.
 */
#include "gui/picture_effects.h"

#include "effects/beam_particle_system.h"
#include "effects/particle_system.h"
#include "media/resource_manager.h"
#include "media/scene_animation.h"

namespace picture_effects {

CSceneAnimation* MakeScenePlayer(const char* sceneFile, double fps, bool loop) {
  CScene2D* scene = sceneFile && g_resourceManager ? g_resourceManager->GetScene(sceneFile) : nullptr;
  if (!scene) return nullptr;
  auto* player = new CSceneAnimation(scene);
  if (fps != 0) player->SetFps(fps);
  player->SetLoop(loop);
  return player;
}

CParticleSystem* MakeParticles(const char* descriptionFile, double x, double y, bool fire) {
  // A null file name and an absent resource manager end the same way as a failed load, so callers
  // have a single null case to handle.
  ParticleDescription* description =
      descriptionFile && g_resourceManager ? g_resourceManager->GetParticleDescription(descriptionFile) : nullptr;
  if (!description) return nullptr;
  auto* system = new CParticleSystem();
  system->Init(description);
  system->MoveTo(static_cast<float>(x), static_cast<float>(y));
  if (fire) system->Fire();
  return system;
}

CBeamParticleSystem* MakeBeams(const char* descriptionFile, double x, double y, bool fire) {
  BeamParticleInfo* info =
      descriptionFile && g_resourceManager ? g_resourceManager->GetBeamParticleInfo(descriptionFile) : nullptr;
  if (!info) return nullptr;
  auto* system = new CBeamParticleSystem();
  system->Init(info);
  // Init comes first because both calls place a system that is already bound to its description.
  // FireAt takes the place itself, so no separate move is needed.
  if (fire)
    system->FireAt(static_cast<float>(x), static_cast<float>(y));
  else
    system->MoveTo(static_cast<float>(x), static_cast<float>(y));
  return system;
}

void Update(PictureElement& e, double dt) {
  if (CSceneAnimation* player = e.ScenePlayer()) {
    // A hidden scene stands still and goes on from the same point when shown again.
    if (e.visible) player->Advance(dt);
  } else if (CParticleSystem* system = e.Particles()) {
    system->Update(static_cast<float>(dt));
  } else if (CBeamParticleSystem* beams = e.Beams()) {
    beams->Update(static_cast<float>(dt));
  }
}

void Render(const PictureElement& e, double x, double y, double alpha, double angle) {
  if (const CSceneAnimation* player = e.ScenePlayer()) {
    // Only scenes test visible here. Particles and beams are drawn whenever this is called, so
    // skipping hidden ones is up to the caller.
    if (e.visible) player->Render(alpha, x, y, angle, e.scale);
  } else if (CParticleSystem* system = e.Particles()) {
    // The system is moved at draw time, so it follows an element whose place changes from frame to
    // frame. The element is const, but the system it points to is not.
    system->MoveTo(static_cast<float>(x), static_cast<float>(y), true);
    system->Render(alpha);
  } else if (CBeamParticleSystem* beams = e.Beams()) {
    beams->MoveTo(static_cast<float>(x), static_cast<float>(y));
    beams->Render(alpha);
  }
}

void Fire(PictureElement& e, double x, double y) {
  if (CParticleSystem* system = e.Particles()) {
    system->Fire();
  } else if (CBeamParticleSystem* beams = e.Beams()) {
    // Fire goes back to the description's place; the element's place is where the beams are drawn.
    beams->FireAt(static_cast<float>(x), static_cast<float>(y));
  }
}

void Stop(PictureElement& e) {
  if (CParticleSystem* system = e.Particles())
    system->Stop(false);
  else if (CBeamParticleSystem* beams = e.Beams())
    beams->Stop(false);
}

}  // namespace picture_effects

void ReleaseScenePlayer::operator()(CSceneAnimation* player) const {
  // The scene is read from the player, so it must be given back before the delete. The null test
  // covers a player that outlives the resource manager.
  if (player->scene && g_resourceManager) g_resourceManager->UnloadScene(player->scene);
  delete player;
}

void ReleaseParticles::operator()(CParticleSystem* system) const {
  system->Stop(true);
  delete system;
}

void ReleaseBeams::operator()(CBeamParticleSystem* system) const {
  system->Stop(true);
  delete system;
}
