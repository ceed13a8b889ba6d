/*
 * Lets media code run without a real engine: pictures and files are registered by name, and the
 * load calls look them up exactly as spelled. A loaded picture becomes an entry in live_ under its
 * handle, and the size, lock and free calls search that map, so an unknown or freed handle gives
 * 0, null or no effect.
 */
#include "fake_qor.h"

#include <cstdlib>

#include "support/memory_files.h"

namespace mvtest {

// Doubles nest like a stack: each remembers the engine it replaced, so they must be destroyed in
// reverse order of construction.
FakeQor::FakeQor() : previous_(g_qor) { g_qor = this; }

FakeQor::~FakeQor() { g_qor = previous_; }

void FakeQor::AddPicture(const std::string& name, int imageW, int imageH, int surfaceW, int surfaceH) {
  // A surface side of 0 takes the image side, so 64 x 64 alone gives a 64 x 64 surface.
  pictures_[name] = {imageW, imageH, surfaceW ? surfaceW : imageW, surfaceH ? surfaceH : imageH};
}

std::vector<uint32_t>* FakeQor::Texels(QorTexture tex) {
  auto it = live_.find(tex);
  return it == live_.end() ? nullptr : &it->second.texels;
}

void FakeQor::System_SetStateInt(int state, int value) {
  if (state == QOR_SCREENWIDTH) screenW = value;
  if (state == QOR_SCREENHEIGHT) screenH = value;
}

int FakeQor::System_GetStateInt(int state) {
  if (state == QOR_SCREENWIDTH) return screenW;
  if (state == QOR_SCREENHEIGHT) return screenH;
  return 0;
}

void* FakeQor::Resource_Load(const char* filename, uint32_t* size) {
  void* p = LoadFromMemory(files, filename, size);
  if (!p) return nullptr;
  ++resourceLoads;
  ++outstandingBuffers;
  return p;
}

void FakeQor::Resource_Free(void* data) {
  if (!data) return;
  std::free(data);
  --outstandingBuffers;
}

QorTexture FakeQor::Texture_Load(const char* filenameOrData, uint32_t size, bool) {
  // A null pointer or a non-zero size gives handle 0, like an unknown name, and is not counted as
  // a load.
  if (!filenameOrData || size != 0) return 0;
  auto it = pictures_.find(filenameOrData);
  if (it == pictures_.end()) return 0;
  ++textureLoads;
  const QorTexture tex = next_++;
  Live& l = live_[tex];
  l.pic = it->second;
  // Every texel starts opaque white, so a cleared one shows.
  l.texels.assign(static_cast<size_t>(l.pic.surfaceW) * l.pic.surfaceH, 0xFFFFFFFFu);
  return tex;
}

void FakeQor::Texture_Free(QorTexture tex) { live_.erase(tex); }

int FakeQor::Texture_GetWidth(QorTexture tex, bool imageSize) {
  auto it = live_.find(tex);
  if (it == live_.end()) return 0;
  return imageSize ? it->second.pic.imageW : it->second.pic.surfaceW;
}

int FakeQor::Texture_GetHeight(QorTexture tex, bool imageSize) {
  auto it = live_.find(tex);
  if (it == live_.end()) return 0;
  return imageSize ? it->second.pic.imageH : it->second.pic.surfaceH;
}

std::string FakeQor::Resource_MakePath(const char* filename) {
  if (programFolder.empty() || !filename) return NullQor::Resource_MakePath(filename);
  // Joined without a separator, so programFolder has to end in one.
  std::string path = programFolder + filename;
  for (char& c : path)
    if (c == '\\') c = '/';
  return path;
}

uint32_t* FakeQor::Texture_Lock(QorTexture tex, bool, int, int, int, int) {
  // Noted before the lookup, so refused locks are recorded too.
  lockers.push_back(std::this_thread::get_id());
  auto it = live_.find(tex);
  // A second lock before the unlock gets null.
  if (it == live_.end() || it->second.locked) return nullptr;
  it->second.locked = true;
  return it->second.texels.data();
}

void FakeQor::Texture_Unlock(QorTexture tex) {
  auto it = live_.find(tex);
  if (it != live_.end()) it->second.locked = false;
}

}  // namespace mvtest
