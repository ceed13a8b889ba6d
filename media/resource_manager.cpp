/*
 * Finds media by name in one list per kind and loads what is missing through the engine or a
 * reader; a failed load leaves no entry. File bytes and particle objects stay until the
 * destructor, while textures and scenes can go earlier, with their last reference. Teardown
 * destroys scenes and particle objects first, because their destroy functions receive this manager
 * and may still release textures through it.
 */
#include "media/resource_manager.h"

#include "engine/logical_screen.h"
#include "engine/qor.h"
#include "media/font.h"
#include "media/scene.h"
#include "media/texture_info.h"

CResourceManager* g_resourceManager = nullptr;

bool SameNameNoCase(const std::string& a, const char* b) {
  auto lower = [](unsigned char c) { return c >= 'A' && c <= 'Z' ? c + ('a' - 'A') : c; };
  size_t i = 0;
  for (; i < a.size(); ++i) {
    // The test for b's end comes first, so b is not read past its terminator when it is the
    // shorter name. When a is shorter, the loop passes and the final test rejects it: "ab" against
    // "abc" finds 'c' there.
    if (b[i] == '\0' || lower(static_cast<unsigned char>(a[i])) != lower(static_cast<unsigned char>(b[i])))
      return false;
  }
  return b[i] == '\0';
}

CResourceManager::CResourceManager() = default;

CResourceManager::~CResourceManager() {
  UnloadObjects(scenes_);
  UnloadObjects(beamParticleInfos_);
  UnloadObjects(particleInfos_);
  UnloadObjects(particleDescriptions_);
  fonts_.clear();  // each font frees its texture
  UnloadTextures();
  UnloadFiles();
}

void CResourceManager::ScreenScale(double* sx, double* sy) {
  double x = 1.0, y = 1.0;
  if (g_qor) {
    // The axes scale separately: 1920 x 1080 gives 1920 / 1366, about 1.4056, across and 1080 /
    // 768 = 1.40625 down. Without an engine both stay 1.
    x = g_qor->System_GetStateInt(QOR_SCREENWIDTH) / static_cast<double>(kLogicalScreenW);
    y = g_qor->System_GetStateInt(QOR_SCREENHEIGHT) / static_cast<double>(kLogicalScreenH);
  }
  if (sx) *sx = x;
  if (sy) *sy = y;
}

// Textures.

CResourceManager::TextureEntry* CResourceManager::FindTexture(const char* name) {
  for (TextureEntry& e : textures_)
    if (SameNameNoCase(e.name, name)) return &e;
  return nullptr;
}

CTextureInfo* CResourceManager::GetTexture(const char* name, bool mipmap) {
  if (!name || !g_qor) return nullptr;
  if (TextureEntry* e = FindTexture(name)) {
    ++e->refs;
    return e->info.get();
  }
  const QorTexture tex = g_qor->Texture_Load(name, 0, mipmap);
  if (!tex) return nullptr;
  TextureEntry e;
  e.name = name;
  e.info = std::make_unique<CTextureInfo>(tex);
  e.mipmap = mipmap;
  e.refs = 1;
  textures_.push_back(std::move(e));
  return textures_.back().info.get();
}

void CResourceManager::UnloadTexture(CTextureInfo* info) {
  if (!info) return;
  for (auto it = textures_.begin(); it != textures_.end(); ++it) {
    if (it->info.get() != info) continue;
    if (it->refs > 0) --it->refs;
    // A pinned entry stays with a count of 0, and the next GetTexture finds it and counts up from
    // there.
    if (it->refs > 0 || it->pinned) return;
    // The handle is read from info, which the erase below destroys, so the texture has to be freed
    // first.
    if (!it->isRegion && g_qor) g_qor->Texture_Free(info->texture);
    textures_.erase(it);
    return;
  }
}

void CResourceManager::UnloadTextures() {
  for (TextureEntry& e : textures_)
    if (!e.isRegion && e.info && g_qor) g_qor->Texture_Free(e.info->texture);
  textures_.clear();
}

// Raw files.

FileData* CResourceManager::GetFileData(const char* name, bool onlyCached) {
  if (!name) return nullptr;
  for (FileEntry& e : files_)
    if (SameNameNoCase(e.name, name)) return e.file.get();
  if (onlyCached || !g_qor) return nullptr;
  uint32_t size = 0;
  void* bytes = g_qor->Resource_Load(name, &size);
  if (!bytes) return nullptr;
  // The record has its own heap block, so pointers handed out earlier, such as those in a music
  // playlist, stay valid when files_ grows and moves its entries.
  auto file = std::make_unique<FileData>();
  file->data = static_cast<uint8_t*>(bytes);
  file->size = size;
  files_.push_back({name, std::move(file)});
  return files_.back().file.get();
}

void CResourceManager::UnloadFiles() {
  for (FileEntry& e : files_)
    if (g_qor) g_qor->Resource_Free(e.file->data);
  files_.clear();
}

// Scenes and particle descriptions, made by their readers.

template <class T>
T* CResourceManager::GetObject(std::vector<ObjectEntry<T>>& list, const CacheReader<T>& reader,
                               const char* name) {
  if (!name) return nullptr;
  for (ObjectEntry<T>& e : list) {
    if (!SameNameNoCase(e.name, name)) continue;
    ++e.refs;
    return e.object;
  }
  if (!reader.load || !reader.destroy) return nullptr;
  // The reader may call back into this manager and even add to this list, so no iterator or
  // reference into the list is held across the call.
  T* object = reader.load(name, *this);
  if (!object) return nullptr;
  // The destroy function is stored with the object, so installing other readers later does not
  // change how this one is released.
  list.push_back({name, object, reader.destroy, 1});
  return object;
}

template <class T>
void CResourceManager::UnloadObjects(std::vector<ObjectEntry<T>>& list) {
  // Front to back. The list is emptied first, so a destroy that calls back into us finds nothing.
  std::vector<ObjectEntry<T>> all;
  all.swap(list);
  for (ObjectEntry<T>& e : all) e.destroy(e.object, *this);
}

// Scenes are read by CScene2D unless another reader was installed (tests do).
CScene2D* CResourceManager::GetScene(const char* name) {
  return GetObject(scenes_, readers_.scenes.load ? readers_.scenes : SceneCacheReader(), name);
}

void CResourceManager::UnloadScene(CScene2D* scene) {
  if (!scene) return;
  for (auto it = scenes_.begin(); it != scenes_.end(); ++it) {
    if (it->object != scene) continue;
    if (--it->refs > 0) return;
    // The entry is copied out and erased before destroy runs: destroy may change scenes_, which
    // could invalidate the iterator, and a lookup from inside it no longer finds the dying scene.
    ObjectEntry<CScene2D> e = *it;
    scenes_.erase(it);
    e.destroy(e.object, *this);
    return;
  }
}

ParticleDescription* CResourceManager::GetParticleDescription(const char* name) {
  return GetObject(particleDescriptions_, readers_.particleDescriptions, name);
}

ParticleInfo* CResourceManager::GetParticleInfo(const char* name) {
  return GetObject(particleInfos_, readers_.particleInfos, name);
}

BeamParticleInfo* CResourceManager::GetBeamParticleInfo(const char* name) {
  return GetObject(beamParticleInfos_, readers_.beamParticleInfos, name);
}
