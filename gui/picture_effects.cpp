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
  if (fire)
    system->FireAt(static_cast<float>(x), static_cast<float>(y));
  else
    system->MoveTo(static_cast<float>(x), static_cast<float>(y));
  return system;
}

void Update(PictureElement& e, double dt) {
  if (!e.resource) return;
  switch (e.kind) {
    case PictureElementKind::Scn:
      if (e.visible) static_cast<CSceneAnimation*>(e.resource)->Advance(dt);
      break;
    case PictureElementKind::Ps:
      static_cast<CParticleSystem*>(e.resource)->Update(static_cast<float>(dt));
      break;
    case PictureElementKind::Psb:
      static_cast<CBeamParticleSystem*>(e.resource)->Update(static_cast<float>(dt));
      break;
    default:
      break;
  }
}

void Render(const PictureElement& e, double x, double y, double alpha, double angle) {
  if (!e.resource) return;
  switch (e.kind) {
    case PictureElementKind::Scn:
      if (e.visible) static_cast<const CSceneAnimation*>(e.resource)->Render(alpha, x, y, angle, e.scale);
      break;
    case PictureElementKind::Ps: {
      auto* system = static_cast<CParticleSystem*>(e.resource);
      system->MoveTo(static_cast<float>(x), static_cast<float>(y), true);
      system->Render(alpha);
      break;
    }
    case PictureElementKind::Psb: {
      auto* system = static_cast<CBeamParticleSystem*>(e.resource);
      system->MoveTo(static_cast<float>(x), static_cast<float>(y));
      system->Render(alpha);
      break;
    }
    default:
      break;
  }
}

void Fire(PictureElement& e, double x, double y) {
  if (!e.resource) return;
  if (e.kind == PictureElementKind::Ps) {
    static_cast<CParticleSystem*>(e.resource)->Fire();
  } else if (e.kind == PictureElementKind::Psb) {
    // Fire goes back to the description's place; the element's place is where the beams are drawn.
    static_cast<CBeamParticleSystem*>(e.resource)->FireAt(static_cast<float>(x), static_cast<float>(y));
  }
}

void Stop(PictureElement& e) {
  if (!e.resource) return;
  if (e.kind == PictureElementKind::Ps)
    static_cast<CParticleSystem*>(e.resource)->Stop(false);
  else if (e.kind == PictureElementKind::Psb)
    static_cast<CBeamParticleSystem*>(e.resource)->Stop(false);
}

void Release(PictureElement& e) {
  if (!e.resource) return;
  switch (e.kind) {
    case PictureElementKind::Scn: {
      auto* player = static_cast<CSceneAnimation*>(e.resource);
      if (player->scene && g_resourceManager) g_resourceManager->UnloadScene(player->scene);
      delete player;
      break;
    }
    case PictureElementKind::Ps: {
      auto* system = static_cast<CParticleSystem*>(e.resource);
      system->Stop(true);
      delete system;
      break;
    }
    case PictureElementKind::Psb: {
      auto* system = static_cast<CBeamParticleSystem*>(e.resource);
      system->Stop(true);
      delete system;
      break;
    }
    default:
      return;
  }
  e.resource = nullptr;
}

}  // namespace picture_effects
