#pragma once
// An engine double for the particle tests: files from memory, textures by name, the engine's own
// generator with a seed, and every drawn quad recorded (into storage reserved up front, so recording
// allocates nothing). Installed as g_qor for its life.
#include <cstdint>
#include <cstdlib>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "engine/qor.h"
#include "support/memory_files.h"
#include "support/null_qor.h"

namespace mvtest {

class ParticleQor final : public NullQor {
 public:
  ParticleQor() : previous_(g_qor) {
    g_qor = this;
    quads.reserve(1 << 16);
  }
  ~ParticleQor() override { g_qor = previous_; }

  std::map<std::string, std::string> files;  // Resource_Load by exact name
  std::set<std::string> pictures;            // Texture_Load by exact name: 32 x 32 on a 64 x 64 surface
  std::vector<QorQuad> quads;
  int randomDraws = 0;

  int System_GetStateInt(int state) override {
    return state == QOR_SCREENWIDTH ? 1366 : state == QOR_SCREENHEIGHT ? 768 : 0;
  }
  void* Resource_Load(const char* filename, uint32_t* size) override {
    return LoadFromMemory(files, filename, size);
  }
  void Resource_Free(void* data) override { std::free(data); }

  // The engine's linear congruential generator.
  void Random_Seed(int seed) override { seed_ = static_cast<uint32_t>(seed); }
  int Random_Int(int min, int max) override {
    seed_ = seed_ * 214013u + 2531011u;
    return min + static_cast<int>((seed_ ^ seed_ >> 15) % static_cast<uint32_t>(max - min + 1));
  }
  float Random_Float(float min, float max) override {
    ++randomDraws;
    if (min > max) std::swap(min, max);
    seed_ = seed_ * 214013u + 2531011u;
    return min + static_cast<float>(seed_ >> 16) * 1.5259022e-05f * (max - min);
  }

  void Gfx_RenderQuad(const QorQuad* quad) override {
    if (quads.size() < quads.capacity()) quads.push_back(*quad);
  }
  QorTexture Texture_Load(const char* name, uint32_t size, bool) override {
    if (!name || size != 0 || !pictures.count(name)) return 0;
    return ++lastTexture_;
  }
  int Texture_GetWidth(QorTexture, bool imageSize) override { return imageSize ? 32 : 64; }
  int Texture_GetHeight(QorTexture, bool imageSize) override { return imageSize ? 32 : 64; }

 private:
  Qor* previous_ = nullptr;
  uint32_t seed_ = 1;
  QorTexture lastTexture_ = 0x100;
};

}  // namespace mvtest
