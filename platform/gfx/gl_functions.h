/*
 * Provides a table of typed OpenGL function pointers, generated from a single macro list so that
 * declaring and loading cannot drift apart. MV_GL_FUNCTIONS applies whatever macro it is handed to
 * each entry: inside GlFunctions that macro declares a null pointer, and in the definition of Load
 * it looks up the address for the same name. Control runs one way: Load fills the members once a
 * context exists, and callers then use them like ordinary functions, as in
 * f.Enable(GL_DEPTH_TEST). Until Load has returned true some members may still be null, and
 * calling a null one is undefined behaviour.
 */
#pragma once
// The OpenGL entry points the device uses, loaded through SDL (no loader library). Add a line to the
// list to use another function.
#include <SDL_opengl.h>

#include <string>

namespace plat::gfx {

// X receives the return type, the name without its gl prefix, and the parameter types. A function
// without parameters passes void, which fills the variadic part and still reads correctly as a
// parameter list. The types must match the real signature, because the reinterpret_cast in Load
// accepts a wrong one silently and the mistake shows only when the function is called. Each entry
// is mandatory: one that the driver lacks makes Load fail, so an optional extension function does
// not belong here. Every line except the last ends in a backslash, and a // comment between them
// would swallow the entries that follow.
#define MV_GL_FUNCTIONS(X)                                                                             \
  X(GLenum, GetError, void)                                                                            \
  X(const GLubyte*, GetString, GLenum)                                                                 \
  X(void, GetIntegerv, GLenum, GLint*)                                                                 \
  X(void, Enable, GLenum)                                                                              \
  X(void, Disable, GLenum)                                                                             \
  X(void, Viewport, GLint, GLint, GLsizei, GLsizei)                                                    \
  X(void, ColorMask, GLboolean, GLboolean, GLboolean, GLboolean)                                       \
  X(void, DepthMask, GLboolean)                                                                        \
  X(void, ClearColor, GLfloat, GLfloat, GLfloat, GLfloat)                                              \
  X(void, ClearDepth, GLdouble)                                                                        \
  X(void, Clear, GLbitfield)                                                                           \
  X(void, PixelStorei, GLenum, GLint)                                                                  \
  X(void, ReadBuffer, GLenum)                                                                          \
  X(void, ReadPixels, GLint, GLint, GLsizei, GLsizei, GLenum, GLenum, void*)                           \
  X(void, GenTextures, GLsizei, GLuint*)                                                               \
  X(void, DeleteTextures, GLsizei, const GLuint*)                                                      \
  X(void, BindTexture, GLenum, GLuint)                                                                 \
  X(void, TexParameteri, GLenum, GLenum, GLint)                                                        \
  X(void, TexImage2D, GLenum, GLint, GLint, GLsizei, GLsizei, GLint, GLenum, GLenum, const void*)      \
  X(void, GenFramebuffers, GLsizei, GLuint*)                                                           \
  X(void, DeleteFramebuffers, GLsizei, const GLuint*)                                                  \
  X(void, BindFramebuffer, GLenum, GLuint)                                                             \
  X(void, FramebufferTexture2D, GLenum, GLenum, GLenum, GLuint, GLint)                                 \
  X(void, FramebufferRenderbuffer, GLenum, GLenum, GLenum, GLuint)                                     \
  X(GLenum, CheckFramebufferStatus, GLenum)                                                            \
  X(void, GenRenderbuffers, GLsizei, GLuint*)                                                          \
  X(void, DeleteRenderbuffers, GLsizei, const GLuint*)                                                 \
  X(void, BindRenderbuffer, GLenum, GLuint)                                                            \
  X(void, RenderbufferStorage, GLenum, GLenum, GLsizei, GLsizei)                                       \
  X(void, GetFramebufferAttachmentParameteriv, GLenum, GLenum, GLenum, GLint*)                         \
  X(void, BlitFramebuffer, GLint, GLint, GLint, GLint, GLint, GLint, GLint, GLint, GLbitfield, GLenum) \
  X(const GLubyte*, GetStringi, GLenum, GLuint)                                                        \
  X(void, GetFloatv, GLenum, GLfloat*)                                                                 \
  X(void, Scissor, GLint, GLint, GLsizei, GLsizei)                                                     \
  X(void, BlendFunc, GLenum, GLenum)                                                                   \
  X(void, DepthFunc, GLenum)                                                                           \
  X(void, ActiveTexture, GLenum)                                                                       \
  X(void, TexSubImage2D, GLenum, GLint, GLint, GLint, GLsizei, GLsizei, GLenum, GLenum, const void*)   \
  X(void, CompressedTexImage2D, GLenum, GLint, GLenum, GLsizei, GLsizei, GLint, GLsizei, const void*)  \
  X(void, GenerateMipmap, GLenum)                                                                      \
  X(void, GenSamplers, GLsizei, GLuint*)                                                               \
  X(void, DeleteSamplers, GLsizei, const GLuint*)                                                      \
  X(void, BindSampler, GLuint, GLuint)                                                                 \
  X(void, SamplerParameteri, GLuint, GLenum, GLint)                                                    \
  X(void, SamplerParameterf, GLuint, GLenum, GLfloat)                                                  \
  X(GLuint, CreateShader, GLenum)                                                                      \
  X(void, DeleteShader, GLuint)                                                                        \
  X(void, ShaderSource, GLuint, GLsizei, const GLchar* const*, const GLint*)                           \
  X(void, CompileShader, GLuint)                                                                       \
  X(void, GetShaderiv, GLuint, GLenum, GLint*)                                                         \
  X(void, GetShaderInfoLog, GLuint, GLsizei, GLsizei*, GLchar*)                                        \
  X(GLuint, CreateProgram, void)                                                                       \
  X(void, DeleteProgram, GLuint)                                                                       \
  X(void, AttachShader, GLuint, GLuint)                                                                \
  X(void, DetachShader, GLuint, GLuint)                                                                \
  X(void, BindAttribLocation, GLuint, GLuint, const GLchar*)                                           \
  X(void, BindFragDataLocation, GLuint, GLuint, const GLchar*)                                         \
  X(void, LinkProgram, GLuint)                                                                         \
  X(void, GetProgramiv, GLuint, GLenum, GLint*)                                                        \
  X(void, GetProgramInfoLog, GLuint, GLsizei, GLsizei*, GLchar*)                                       \
  X(void, UseProgram, GLuint)                                                                          \
  X(GLint, GetUniformLocation, GLuint, const GLchar*)                                                  \
  X(void, Uniform1i, GLint, GLint)                                                                     \
  X(void, Uniform1f, GLint, GLfloat)                                                                   \
  X(void, UniformMatrix4fv, GLint, GLsizei, GLboolean, const GLfloat*)                                 \
  X(void, GenVertexArrays, GLsizei, GLuint*)                                                           \
  X(void, DeleteVertexArrays, GLsizei, const GLuint*)                                                  \
  X(void, BindVertexArray, GLuint)                                                                     \
  X(void, EnableVertexAttribArray, GLuint)                                                             \
  X(void, VertexAttribPointer, GLuint, GLint, GLenum, GLboolean, GLsizei, const void*)                 \
  X(void, GenBuffers, GLsizei, GLuint*)                                                                \
  X(void, DeleteBuffers, GLsizei, const GLuint*)                                                       \
  X(void, BindBuffer, GLenum, GLuint)                                                                  \
  X(void, BufferData, GLenum, GLsizeiptr, const void*, GLenum)                                         \
  X(void, BufferSubData, GLenum, GLintptr, GLsizeiptr, const void*)                                    \
  X(void*, MapBufferRange, GLenum, GLintptr, GLsizeiptr, GLbitfield)                                   \
  X(GLboolean, UnmapBuffer, GLenum)                                                                    \
  X(void, DrawArrays, GLenum, GLint, GLsizei)                                                          \
  X(void, DrawElements, GLenum, GLsizei, GLenum, const void*)                                          \
  X(void, DrawElementsBaseVertex, GLenum, GLsizei, GLenum, const void*, GLint)

// Plain data without a destructor: it owns no GL object, and a copy simply holds the same
// addresses. On some platforms, Windows among them, an address fetched this way is tied to the
// context that was current at the time, so a table belongs with the context it was loaded for. The
// members can be called through a const GlFunctions&, as the draw and shader code does, because
// const protects the pointer from being changed and not the function from being called.
struct GlFunctions {
// Turns X(void, Enable, GLenum) into void(APIENTRY* Enable)(GLenum) = nullptr; as a member.
// APIENTRY carries the platform's calling convention for GL; leaving it out would still work on
// many systems but break calls on 32-bit Windows, where GL uses stdcall. The nullptr gives a table
// that has not been loaded a defined value instead of an indeterminate address. The semicolon sits
// inside this macro because the list puts no separator between its entries.
#define MV_GL_POINTER(ret, name, ...) ret(APIENTRY* name)(__VA_ARGS__) = nullptr;
  // Expands to one member per list entry, in list order. Load takes each type back with
  // decltype(name), so a signature is written only once, in the list. The whole expansion counts
  // as this one source line, so a compiler error here usually means a bad entry in the list above.
  // The helper macro is undefined straight afterwards to keep it from leaking into files that
  // include this header, while MV_GL_FUNCTIONS has to stay defined for Load.
  MV_GL_FUNCTIONS(MV_GL_POINTER)
#undef MV_GL_POINTER

  // Needs a current context; false with the first missing name in *error.
  bool Load(std::string* error);
};

}  // namespace plat::gfx
