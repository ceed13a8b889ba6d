#pragma once
// An engine double for the media services: files from memory, textures with chosen image and surface
// sizes, and every drawn quad recorded. Installed as g_qor for the life of the object.
#include <cstdint>
#include <map>
#include <string>
#include <thread>
#include <vector>

#include "engine/qor.h"
#include "support/null_qor.h"

namespace mvtest {

class FakeQor final : public NullQor {
 public:
  FakeQor();
  ~FakeQor() override;

  // A picture Texture_Load can load under this exact name.
  void AddPicture(const std::string& name, int imageW, int imageH, int surfaceW = 0, int surfaceH = 0);
  // Texels of a loaded texture (surface width x height), or null.
  std::vector<uint32_t>* Texels(QorTexture tex);
  // Textures loaded and not freed.
  int LiveTextures() const { return static_cast<int>(live_.size()); }
  bool IsLive(QorTexture tex) const { return live_.count(tex) != 0; }

  std::map<std::string, std::string> files;  // Resource_Load by exact name
  std::vector<QorQuad> quads;
  int textureLoads = 0;
  int resourceLoads = 0;
  int outstandingBuffers = 0;  // Resource_Load buffers not yet freed
  int screenW = 1366, screenH = 768;
  float time = 0;                       // Timer_GetTime
  std::string programFolder;            // when set, Resource_MakePath places names in it
  std::vector<std::thread::id> lockers;  // the thread of every Texture_Lock

  void System_SetStateInt(int state, int value) override;
  int System_GetStateInt(int state) override;
  void* Resource_Load(const char* filename, uint32_t* size) override;
  std::string Resource_MakePath(const char* filename) override;
  float Timer_GetTime() override { return time; }
  void Resource_Free(void* data) override;
  void Gfx_RenderQuad(const QorQuad* quad) override { quads.push_back(*quad); }
  QorTexture Texture_Load(const char* filenameOrData, uint32_t size, bool mipmap) override;
  void Texture_Free(QorTexture tex) override;
  int Texture_GetWidth(QorTexture tex, bool imageSize) override;
  int Texture_GetHeight(QorTexture tex, bool imageSize) override;
  uint32_t* Texture_Lock(QorTexture tex, bool readOnly, int left, int top, int width, int height) override;
  void Texture_Unlock(QorTexture tex) override;

 private:
  struct Picture {
    int imageW, imageH, surfaceW, surfaceH;
  };
  struct Live {
    Picture pic;
    std::vector<uint32_t> texels;
    bool locked = false;
  };
  std::map<std::string, Picture> pictures_;
  std::map<QorTexture, Live> live_;
  QorTexture next_ = 0x1000;
  Qor* previous_ = nullptr;
};

}  // namespace mvtest
