/*
 * Builds an off-screen framebuffer from a colour texture and, on request, a 16-bit depth
 * renderbuffer. Creation first releases what the object held, and a failure goes through the same
 * release, so it ends up with either a complete set and its size or all zeros. On success the new
 * framebuffer is left bound. The GL context that made the objects must be current when they are
 * destroyed.
 */
#include "platform/gfx/back_buffer.h"

namespace plat::gfx {

bool BackBuffer::Create(const GlFunctions& gl, int w, int h, bool depth, std::string* error) {
  auto fail = [&](const std::string& why) {
    Destroy(gl);
    if (error) *error = why;
    return false;
  };
  Destroy(gl);
  GLint maxTex = 0, maxRb = 0;
  gl.GetIntegerv(GL_MAX_TEXTURE_SIZE, &maxTex);
  gl.GetIntegerv(GL_MAX_RENDERBUFFER_SIZE, &maxRb);
  // Colour is a texture and depth a renderbuffer, so the smaller limit applies, even when no depth
  // is asked for.
  const GLint limit = maxTex < maxRb ? maxTex : maxRb;
  if (w <= 0 || h <= 0 || w > limit || h > limit)
    return fail("back buffer size " + std::to_string(w) + "x" + std::to_string(h) + " is not possible");
  // Clears errors left by earlier calls, so that the check at the end reports those raised here.
  while (gl.GetError() != GL_NO_ERROR) {
  }

  gl.GenTextures(1, &color_);
  gl.BindTexture(GL_TEXTURE_2D, color_);
  gl.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
  gl.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
  gl.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
  gl.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
  gl.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAX_LEVEL, 0);
  // No alpha, as a display's X8R8G8B8: blending leaves nothing in it that the screen would not show.
  gl.TexImage2D(GL_TEXTURE_2D, 0, GL_RGB8, w, h, 0, GL_BGRA, GL_UNSIGNED_INT_8_8_8_8_REV, nullptr);
  gl.BindTexture(GL_TEXTURE_2D, 0);

  gl.GenFramebuffers(1, &fbo_);
  gl.BindFramebuffer(GL_FRAMEBUFFER, fbo_);
  gl.FramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, color_, 0);
  if (depth) {
    gl.GenRenderbuffers(1, &depth_);
    gl.BindRenderbuffer(GL_RENDERBUFFER, depth_);
    gl.RenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH_COMPONENT16, w, h);
    gl.BindRenderbuffer(GL_RENDERBUFFER, 0);
    gl.FramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, depth_);
  }
  const GLenum status = gl.CheckFramebufferStatus(GL_FRAMEBUFFER);
  const GLenum err = gl.GetError();
  if (status != GL_FRAMEBUFFER_COMPLETE || err != GL_NO_ERROR)
    return fail("back buffer framebuffer incomplete (status " + std::to_string(status) + ", error " +
                std::to_string(err) + ")");
  w_ = w;
  h_ = h;
  return true;
}

void BackBuffer::Destroy(const GlFunctions& gl) {
  if (fbo_) gl.DeleteFramebuffers(1, &fbo_);
  if (depth_) gl.DeleteRenderbuffers(1, &depth_);
  if (color_) gl.DeleteTextures(1, &color_);
  // Zeroed names make a second Destroy harmless.
  fbo_ = color_ = depth_ = 0;
  w_ = h_ = 0;
}

}  // namespace plat::gfx
