#pragma once
// An engine double for the widget layer: files from memory, the screen size states, a client-to-logical
// mapping that is not the identity, and every drawn quad recorded. Installed as g_qor for its life.
#include <cstdint>
#include <cstdlib>
#include <map>
#include <string>
#include <vector>

#include "engine/qor.h"
#include "support/memory_files.h"
#include "support/null_qor.h"

namespace mvtest {

class WidgetQor final : public NullQor {
 public:
  WidgetQor() : previous_(g_qor) { g_qor = this; }
  ~WidgetQor() override { g_qor = previous_; }

  std::map<std::string, std::string> files;  // Resource_Load by exact name
  std::vector<QorQuad> quads;
  int screenW = 1366, screenH = 768;
  float offsetX = 100, offsetY = 0, scale = 2;

  void System_SetStateInt(int state, int value) override {
    if (state == QOR_SCREENWIDTH) screenW = value;
    if (state == QOR_SCREENHEIGHT) screenH = value;
  }
  int System_GetStateInt(int state) override {
    return state == QOR_SCREENWIDTH ? screenW : state == QOR_SCREENHEIGHT ? screenH : 0;
  }
  void* Resource_Load(const char* filename, uint32_t* size) override {
    return LoadFromMemory(files, filename, size);
  }
  void Resource_Free(void* data) override { std::free(data); }
  void Gfx_RenderQuad(const QorQuad* quad) override { quads.push_back(*quad); }
  // A letterboxed display: half size, 100 pixels of bar on the left.
  void Input_ScreenToGame(float* x, float* y) override {
    *x = (*x - offsetX) * scale;
    *y = (*y - offsetY) * scale;
  }

 private:
  Qor* previous_;
};

}  // namespace mvtest
