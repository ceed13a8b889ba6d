#pragma once
// The device's GL side: the context, the entry points, the objects it owns and a record of the GL
// state set last, so that nothing is set twice.
#include <SDL.h>

#include <string>

#include "platform/gfx/back_buffer.h"
#include "platform/gfx/device.h"
#include "platform/gfx/gl_functions.h"
#include "platform/gfx/shader.h"

namespace plat::gfx {

// Room in the streamed vertex buffer before it is orphaned: several full batches, so that small
// flushes do not each replace the buffer.
constexpr GLsizeiptr kStreamBytes = GLsizeiptr{kBatchVertices} * sizeof(Vertex2) * 4;

struct Device::Gl {
  SDL_GLContext context = nullptr;
  SDL_Window* window = nullptr;
  uint32_t windowId = 0;  // to tell whether the window still exists when the device goes
  GlFunctions f;
  BackBuffer backBuffer;
  int refreshHz = 60;
  std::string lastError;
  DeviceStats* stats = nullptr;  // the device's counters

  // What the driver offers.
  float maxAnisotropy = 1;
  bool s3tc = false;

  // Device objects.
  Shaders shaders;
  GLuint vao24 = 0, vao32 = 0;  // the streamed buffer as Vertex and as Vertex2
  GLuint stream = 0;            // dynamic vertex buffer, filled front to back, orphaned when full
  GLsizeiptr streamUsed = 0;
  GLuint quadIndices = 0;
  GLuint white = 0;  // 1 x 1 opaque white for a null texture
  GLuint samplers[2] = {0, 0};
  bool linearOnly = true;
  int anisotropy = 1;

  // The GL state as last set.
  struct State {
    GLuint tex[2] = {0, 0};
    int activeUnit = 0;
    GLuint vao = 0, arrayBuffer = 0, fbo = 0;
    GLenum dstBlend = GL_ONE_MINUS_SRC_ALPHA;
    bool depthMask = false, depthTest = false, depthClamp = false;
    Program* program = nullptr;
  } now;
  // World x view x projection as the device was given it, and what the programs get: that with GL's
  // depth range and the render-target flip folded in. A new version whenever the latter changes.
  float mvp[16] = {};
  bool mvpDirty = true;
  float glMvp[16] = {};
  float glMvpFlip = 1;
  uint64_t glMvpVersion = 0;

  // Whether the window's own framebuffer stands in for the back buffer (same size, no depth buffer
  // wanted): drawing straight into it spares the copy at present.
  bool direct = false;
  bool windowHasAlpha = false;  // the window's framebuffer keeps alpha bits

  // Makes the context current on the window; false when the window is gone.
  bool MakeCurrent();
  // The programs, buffers, samplers and the white texel; initial GL state.
  bool CreateObjects(std::string* error);
  void DestroyObjects();
  void ApplySamplers();

  void BindUnit(int unit, GLuint name);
  // Binds `name` to unit 0 for an upload (the draw state is re-established at the next draw).
  void BindForUpload(GLuint name) { BindUnit(0, name); }
  void BindVao(GLuint vao);
  void BindArrayBuffer(GLuint buffer);
  void BindFramebuffer(GLuint fbo);
  // The back buffer's framebuffer: the window's (0) when direct.
  GLuint BackBufferFbo() const { return direct ? 0 : backBuffer.Framebuffer(); }
  // Makes `program` current.
  void UseProgram(Program& program);
  // Copies `bytes` into the streamed buffer at a multiple of `stride`; returns the first vertex's
  // index there.
  GLint Stream(const void* data, GLsizeiptr bytes, GLsizeiptr stride);
  void ClearErrors() const {
    while (f.GetError() != GL_NO_ERROR) {
    }
  }
};

// Attribute layout of a mesh's Vertex buffer, which must be bound with the mesh's array object.
void DescribeSceneVertices(const GlFunctions& f);

}  // namespace plat::gfx
