// Scene life cycle: the texture manager, the release of device objects and textures, the tracks of a
// frame, and the resource manager's reader.
#include "media/scene.h"

#include <string>

#include "media/resource_manager.h"
#include "media/scene_format.h"

namespace {

// Fetches and releases a scene's textures, picks the tracks that a frame draws, and supplies the
// cache's load and destroy functions. Clear empties the scene but leaves its texture records
// loaded, because the viewer's ReleaseTexture does nothing. ReleaseTextures is what unloads them,
// and it must run while the texture list still exists, so before Clear or the destructor.
constexpr const char* kSceneTextureFolder = "graph\\scene_tex\\";

}  // namespace

CTextureInfo* CScene2D::CViewerTextureManager::GetTexture(const char* name, int /*flags*/) {
  const std::string path = std::string(kSceneTextureFolder) + (name ? name : "");
  return resources_.GetTexture(path.c_str(), true);
}

CScene2D::CScene2D(CResourceManager& resources) : resources_(resources) {
  textureManager = std::make_unique<CViewerTextureManager>(resources);
}

CScene2D::~CScene2D() { Clear(); }

void CScene2D::Clear() {
  for (auto& m : meshes) m->buffers.reset();
  for (auto& t : textures) {
    if (t->info && textureManager) textureManager->ReleaseTexture(t->info);
  }
  meshes.clear();
  textures.clear();
  tracks.clear();
  device = nullptr;
}

void CScene2D::ReleaseTextures() {
  for (auto& t : textures) {
    if (!t->info) continue;
    resources_.UnloadTexture(t->info);
    // Keeps Clear and a second call from using a record that has been unloaded.
    t->info = nullptr;
  }
}

CScene2D::TrackSpan CScene2D::TracksOf(uint32_t frame) const {
  const uint64_t tracksHeld = tracks.size();
  TrackSpan span;
  switch (mode) {
    case 0:
      span.count = static_cast<uint32_t>(tracksHeld);
      break;
    case 1:
      span.first = frame;
      // A frame past the table draws nothing.
      span.count = frame < tracksHeld ? 1 : 0;
      break;
    case 2: {
      // k = meshCount / frameCount tracks, frameCount apart; none past the table.
      if (frameCount == 0) break;
      span.first = frame;
      span.stride = frameCount;
      const uint64_t k = meshes.size() / frameCount;
      // With 6 meshes, 3 frames and 6 tracks, k is 2, so frame 1 draws tracks 1 and 4.
      uint64_t n = 0;
      while (n < k && frame + n * frameCount < tracksHeld) ++n;
      span.count = static_cast<uint32_t>(n);
      break;
    }
    // The mode 65535 of a scene not yet loaded ends here with count 0.
    default:
      break;
  }
  return span;
}

namespace {

CScene2D* LoadCachedScene(const char* name, CResourceManager& manager) {
  auto scene = std::make_unique<CScene2D>(manager);
  if (scene->Load(name, scene_format::kVersion, 0) != 0 || scene->frameCount == 0) {
    // A failed load may already have fetched some textures.
    scene->ReleaseTextures();
    return nullptr;
  }
  return scene.release();
}

void DestroyCachedScene(CScene2D* scene, CResourceManager& /*manager*/) {
  if (!scene) return;
  scene->ReleaseTextures();
  delete scene;
}

}  // namespace

CacheReader<CScene2D> SceneCacheReader() { return {&LoadCachedScene, &DestroyCachedScene}; }
