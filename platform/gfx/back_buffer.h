#pragma once
// The virtual back buffer: a framebuffer object of exactly the size the engine chose, RGB8 colour
// without alpha and an optional 16-bit depth buffer.
#include <string>

#include "platform/gfx/gl_functions.h"

namespace plat::gfx {

class BackBuffer {
 public:
  // Needs the device's context current. False (and nothing made) when the size is not possible.
  bool Create(const GlFunctions& gl, int w, int h, bool depth, std::string* error);
  void Destroy(const GlFunctions& gl);
  bool Valid() const { return fbo_ != 0; }
  GLuint Framebuffer() const { return fbo_; }
  GLuint ColorTexture() const { return color_; }
  int Width() const { return w_; }
  int Height() const { return h_; }
  bool HasDepth() const { return depth_ != 0; }

 private:
  GLuint fbo_ = 0, color_ = 0, depth_ = 0;
  int w_ = 0, h_ = 0;
};

}  // namespace plat::gfx
