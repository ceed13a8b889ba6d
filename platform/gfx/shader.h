#pragma once
// The device's GLSL programs: one small fragment program per combiner, each with and without the
// alpha test, over one vertex program. A program per mode (rather than a branch on a uniform) and no
// `discard` where it changes nothing keep software rasterisers on their fast paths.
#include <array>
#include <cstdint>
#include <string>

#include "platform/gfx/gl_functions.h"
#include "platform/gfx/types.h"

namespace plat::gfx {

// Vertex attribute locations.
constexpr GLuint kAttrPos = 0, kAttrColor = 1, kAttrUv = 2, kAttrUv2 = 3;

constexpr int kCombiners = static_cast<int>(Combiner::SceneTextureTimesFactor) + 1;

struct Program {
  GLuint name = 0;
  GLint mvp = -1, factor = -1;  // factor: SceneTextureTimesFactor only
  // What the program's uniforms hold, so that nothing is uploaded twice.
  uint64_t mvpVersion = 0;  // 0: nothing yet
  float factorNow = -1;
};

class Shaders {
 public:
  // Needs the context current; links every program. False with the compiler's or linker's log in
  // *error.
  bool Create(const GlFunctions& gl, std::string* error);
  void Destroy(const GlFunctions& gl);
  Program& Get(Combiner combiner, bool alphaTest) {
    return programs_[static_cast<size_t>(combiner) * 2 + (alphaTest ? 1 : 0)];
  }

 private:
  std::array<Program, kCombiners * 2> programs_{};
};

}  // namespace plat::gfx
