#pragma once
// An engine double for the flyers and trails: scripted random draws (each one recorded) and every drawn
// quad recorded. Installed as g_qor for the life of the object.
#include <cstdint>
#include <deque>
#include <vector>

#include "engine/qor.h"
#include "support/null_qor.h"

namespace mvtest {

class EffectsQor final : public NullQor {
 public:
  struct Draw {
    char kind;  // 'i' Random_Int, 'f' Random_Float
    double min, max;
  };

  EffectsQor() : previous_(g_qor) { g_qor = this; }
  ~EffectsQor() override { g_qor = previous_; }

  std::deque<int> ints;          // next Random_Int results
  std::deque<double> fractions;  // next Random_Float results as fractions of their range
  std::vector<Draw> draws;
  std::vector<QorQuad> quads;

  int System_GetStateInt(int state) override {
    return state == QOR_SCREENWIDTH ? 1366 : state == QOR_SCREENHEIGHT ? 768 : 0;
  }
  // Draws are recorded; a scripted value is used first, else the lower bound and the middle.
  int Random_Int(int min, int max) override {
    draws.push_back({'i', static_cast<double>(min), static_cast<double>(max)});
    if (!ints.empty()) {
      const int v = ints.front();
      ints.pop_front();
      return v;
    }
    return min;
  }
  float Random_Float(float min, float max) override {
    draws.push_back({'f', min, max});
    double f = 0.5;
    if (!fractions.empty()) {
      f = fractions.front();
      fractions.pop_front();
    }
    return static_cast<float>(min + f * (max - min));
  }
  void Gfx_RenderQuad(const QorQuad* quad) override { quads.push_back(*quad); }

 private:
  Qor* previous_;
};

}  // namespace mvtest
