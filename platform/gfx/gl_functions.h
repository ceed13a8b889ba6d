#pragma once
// The OpenGL entry points the device uses, loaded through SDL (no loader library). Add a line to the
// list to use another function.
#include <SDL_opengl.h>

#include <string>

namespace plat::gfx {

#define MV_GL_FUNCTIONS(X)                                                                        \
  X(GLenum, GetError, void)                                                                       \
  X(const GLubyte*, GetString, GLenum)                                                            \
  X(void, GetIntegerv, GLenum, GLint*)                                                            \
  X(void, Enable, GLenum)                                                                         \
  X(void, Disable, GLenum)                                                                        \
  X(void, Viewport, GLint, GLint, GLsizei, GLsizei)                                               \
  X(void, ColorMask, GLboolean, GLboolean, GLboolean, GLboolean)                                  \
  X(void, DepthMask, GLboolean)                                                                   \
  X(void, ClearColor, GLfloat, GLfloat, GLfloat, GLfloat)                                         \
  X(void, ClearDepth, GLdouble)                                                                   \
  X(void, Clear, GLbitfield)                                                                      \
  X(void, PixelStorei, GLenum, GLint)                                                             \
  X(void, ReadBuffer, GLenum)                                                                     \
  X(void, ReadPixels, GLint, GLint, GLsizei, GLsizei, GLenum, GLenum, void*)                      \
  X(void, GenTextures, GLsizei, GLuint*)                                                          \
  X(void, DeleteTextures, GLsizei, const GLuint*)                                                 \
  X(void, BindTexture, GLenum, GLuint)                                                            \
  X(void, TexParameteri, GLenum, GLenum, GLint)                                                   \
  X(void, TexImage2D, GLenum, GLint, GLint, GLsizei, GLsizei, GLint, GLenum, GLenum, const void*) \
  X(void, GenFramebuffers, GLsizei, GLuint*)                                                      \
  X(void, DeleteFramebuffers, GLsizei, const GLuint*)                                             \
  X(void, BindFramebuffer, GLenum, GLuint)                                                        \
  X(void, FramebufferTexture2D, GLenum, GLenum, GLenum, GLuint, GLint)                            \
  X(void, FramebufferRenderbuffer, GLenum, GLenum, GLenum, GLuint)                                \
  X(GLenum, CheckFramebufferStatus, GLenum)                                                       \
  X(void, GenRenderbuffers, GLsizei, GLuint*)                                                     \
  X(void, DeleteRenderbuffers, GLsizei, const GLuint*)                                            \
  X(void, BindRenderbuffer, GLenum, GLuint)                                                       \
  X(void, RenderbufferStorage, GLenum, GLenum, GLsizei, GLsizei)                                  \
  X(void, BlitFramebuffer, GLint, GLint, GLint, GLint, GLint, GLint, GLint, GLint, GLbitfield, GLenum)

struct GlFunctions {
#define MV_GL_POINTER(ret, name, ...) ret(APIENTRY* name)(__VA_ARGS__) = nullptr;
  MV_GL_FUNCTIONS(MV_GL_POINTER)
#undef MV_GL_POINTER

  // Needs a current context; false with the first missing name in *error.
  bool Load(std::string* error);
};

}  // namespace plat::gfx
