#pragma once
// The device's one GLSL program: the combiners of the blend flags, the two-texture mix, the scene
// modes and the alpha test.
#include <string>

#include "platform/gfx/gl_functions.h"

namespace plat::gfx {

// Vertex attribute locations.
constexpr GLuint kAttrPos = 0, kAttrColor = 1, kAttrUv = 2, kAttrUv2 = 3;

struct Shader {
  GLuint program = 0;
  GLint mvp = -1, flipY = -1, mode = -1, factor = -1;

  // Needs the context current; false with the compiler's or linker's log in *error.
  bool Create(const GlFunctions& gl, std::string* error);
  void Destroy(const GlFunctions& gl);
};

}  // namespace plat::gfx
