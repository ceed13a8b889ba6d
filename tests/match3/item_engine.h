#pragma once
// An engine double for piece and effect tests: random numbers from a script (then a fixed fraction of
// the range), pictures of chosen sizes loadable by name, and every drawn quad recorded. Installed as
// g_qor for the life of the object.
#include <deque>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/qor.h"
#include "media/texture_info.h"
#include "support/null_qor.h"

namespace mvtest {

class ItemEngine final : public NullQor {
 public:
  ItemEngine() : previous_(g_qor) { g_qor = this; }
  ~ItemEngine() override { g_qor = previous_; }

  // Random_Float answers min + f * (max - min) for the next scripted fraction f, else for `fraction`.
  std::deque<double> floats;
  double fraction = 0.5;
  // Random_Int answers the next scripted value clamped into [min, max], else min.
  std::deque<int> ints;
  int floatCalls = 0;

  float Random_Float(float min, float max) override {
    ++floatCalls;
    double f = fraction;
    if (!floats.empty()) {
      f = floats.front();
      floats.pop_front();
    }
    return static_cast<float>(min + f * (max - min));
  }
  int Random_Int(int min, int max) override {
    if (ints.empty()) return min;
    const int v = ints.front();
    ints.pop_front();
    return v < min ? min : (v > max ? max : v);
  }

  // A picture of w x h pixels that Texture_Load finds under this name.
  QorTexture AddPicture(const std::string& name, int w, int h) {
    const QorTexture t = next_++;
    names_[name] = t;
    sizes_[t] = {w, h};
    return t;
  }
  // A picture record not kept by any resource manager.
  std::unique_ptr<CTextureInfo> MakePicture(int w, int h) {
    return std::make_unique<CTextureInfo>(AddPicture("pic" + std::to_string(next_), w, h));
  }

  QorTexture Texture_Load(const char* name, uint32_t, bool) override {
    auto it = names_.find(name ? name : "");
    return it == names_.end() ? 0 : it->second;
  }
  int Texture_GetWidth(QorTexture t, bool) override { return sizes_.count(t) ? sizes_[t].first : 0; }
  int Texture_GetHeight(QorTexture t, bool) override { return sizes_.count(t) ? sizes_[t].second : 0; }
  void Gfx_RenderQuad(const QorQuad* q) override { quads.push_back(*q); }

  std::vector<QorQuad> quads;

 private:
  Qor* previous_;
  QorTexture next_ = 0x100;
  std::map<std::string, QorTexture> names_;
  std::map<QorTexture, std::pair<int, int>> sizes_;
};

}  // namespace mvtest
