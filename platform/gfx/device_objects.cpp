// The device's own GL objects and the state they start with.
#include <algorithm>
#include <cstring>
#include <vector>

#include "platform/gfx/device_gl.h"

namespace plat::gfx {
namespace {

// Core profiles have no single extension string, so the list is asked for entry by entry. Whole
// names are compared, so a name that merely begins another does not match.
bool HasExtension(const GlFunctions& f, const char* name) {
  GLint n = 0;
  f.GetIntegerv(GL_NUM_EXTENSIONS, &n);
  for (GLint i = 0; i < n; ++i) {
    const GLubyte* e = f.GetStringi(GL_EXTENSIONS, static_cast<GLuint>(i));
    if (e && std::strcmp(reinterpret_cast<const char*>(e), name) == 0) return true;
  }
  return false;
}

// Position, colour (bytes B, G, R, A of the ARGB word, read as RGBA) and coordinates of the streamed
// buffer, which must be bound.
void DescribeVertices(const GlFunctions& f, GLsizei stride, bool second) {
  // Each pointer call records the buffer bound to GL_ARRAY_BUFFER and stores it in the bound
  // vertex array. The offsets add up from the sizes: three floats end at 12, four colour bytes at
  // 16, the first coordinate pair at 24.
  f.EnableVertexAttribArray(kAttrPos);
  f.VertexAttribPointer(kAttrPos, 3, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<const void*>(0));
  f.EnableVertexAttribArray(kAttrColor);
  f.VertexAttribPointer(kAttrColor, GL_BGRA, GL_UNSIGNED_BYTE, GL_TRUE, stride,
                        reinterpret_cast<const void*>(12));
  f.EnableVertexAttribArray(kAttrUv);
  f.VertexAttribPointer(kAttrUv, 2, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<const void*>(16));
  if (second) {
    f.EnableVertexAttribArray(kAttrUv2);
    f.VertexAttribPointer(kAttrUv2, 2, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<const void*>(24));
  }
}

}  // namespace

void DescribeSceneVertices(const GlFunctions& f) { DescribeVertices(f, sizeof(Vertex), false); }

// Needs the context current and the entry points loaded. Old errors are drained first, so that the
// single check at the end speaks for the calls made here.
bool Device::Gl::CreateObjects(std::string* error) {
  ClearErrors();
  if (!shaders.Create(f, error)) return false;
  // From here on the record and GL must agree: the Bind helpers skip a call when the record
  // already shows the wanted value.
  now = State{};
  now.program = &shaders.Get(Combiner::Modulate, false);
  f.UseProgram(now.program->name);
  mvpDirty = true;
  glMvpVersion = 0;

  s3tc = HasExtension(f, "GL_EXT_texture_compression_s3tc");
  maxAnisotropy = 1;
  // The limit is queried only where an extension defines it; elsewhere the unknown enum would
  // raise an error and fail the check at the end.
  if (HasExtension(f, "GL_EXT_texture_filter_anisotropic") ||
      HasExtension(f, "GL_ARB_texture_filter_anisotropic")) {
    GLfloat m = 1;
    f.GetFloatv(GL_MAX_TEXTURE_MAX_ANISOTROPY_EXT, &m);
    maxAnisotropy = m >= 1 ? m : 1;
  }

  f.GenBuffers(1, &stream);
  f.BindBuffer(GL_ARRAY_BUFFER, stream);
  now.arrayBuffer = stream;
  f.BufferData(GL_ARRAY_BUFFER, kStreamBytes, nullptr, GL_STREAM_DRAW);
  streamUsed = 0;

  std::vector<uint16_t> idx(kQuadIndices);
  // Quad 1, for example, gets 4, 5, 6, 6, 7, 4. Indices are 16 bits wide, so the last quad's n + 3
  // must not pass 65535.
  for (int q = 0; q < kQuadIndices / 6; ++q) {
    const uint16_t n = static_cast<uint16_t>(q * 4);
    const uint16_t pattern[6] = {n,
                                 static_cast<uint16_t>(n + 1),
                                 static_cast<uint16_t>(n + 2),
                                 static_cast<uint16_t>(n + 2),
                                 static_cast<uint16_t>(n + 3),
                                 n};
    std::memcpy(&idx[static_cast<size_t>(q) * 6], pattern, sizeof pattern);
  }
  GLuint vaos[2] = {0, 0};
  f.GenVertexArrays(2, vaos);
  vao24 = vaos[0];
  vao32 = vaos[1];
  f.GenBuffers(1, &quadIndices);
  f.BindVertexArray(vao24);
  // The element buffer binding belongs to the vertex array, so it is made once inside each of the
  // two.
  f.BindBuffer(GL_ELEMENT_ARRAY_BUFFER, quadIndices);
  f.BufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(idx.size() * sizeof(uint16_t)), idx.data(),
               GL_STATIC_DRAW);
  DescribeVertices(f, sizeof(Vertex), false);
  f.BindVertexArray(vao32);
  f.BindBuffer(GL_ELEMENT_ARRAY_BUFFER, quadIndices);
  DescribeVertices(f, sizeof(Vertex2), true);
  now.vao = vao32;

  f.GenSamplers(2, samplers);
  for (int i = 0; i < 2; ++i) {
    f.SamplerParameteri(samplers[i], GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    f.SamplerParameteri(samplers[i], GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    f.SamplerParameteri(samplers[i], GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    // Mip filter point: the nearest level, filtered linearly within it.
    f.SamplerParameteri(samplers[i], GL_TEXTURE_MIN_FILTER, GL_LINEAR_MIPMAP_NEAREST);
    // A bound sampler object overrides the filter and wrap settings of whatever texture sits on
    // its unit.
    f.BindSampler(static_cast<GLuint>(i), samplers[i]);
  }
  ApplySamplers();

  const uint32_t texel = 0xFFFFFFFFu;
  f.GenTextures(1, &white);
  f.ActiveTexture(GL_TEXTURE0);
  f.BindTexture(GL_TEXTURE_2D, white);
  // With level 0 declared the last, the texture is complete under the samplers' mipmap filter
  // without further levels.
  f.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAX_LEVEL, 0);
  f.TexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, 1, 1, 0, GL_BGRA, GL_UNSIGNED_INT_8_8_8_8_REV, &texel);
  f.ActiveTexture(GL_TEXTURE1);
  f.BindTexture(GL_TEXTURE_2D, white);
  f.ActiveTexture(GL_TEXTURE0);
  now.tex[0] = now.tex[1] = white;
  now.activeUnit = 0;

  // Rows are read without padding: a row of three 16-bit texels is 6 bytes, which GL's default
  // alignment of 4 would step over as 8.
  f.PixelStorei(GL_UNPACK_ALIGNMENT, 1);
  f.Disable(GL_DITHER);
  f.Disable(GL_CULL_FACE);
  f.Enable(GL_BLEND);
  f.BlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
  f.DepthFunc(GL_LEQUAL);
  // Depth test, depth writes and depth clamp start off, matching the defaults in State.
  f.Disable(GL_DEPTH_TEST);
  f.DepthMask(GL_FALSE);
  f.Disable(GL_DEPTH_CLAMP);

  const GLenum err = f.GetError();
  if (err != GL_NO_ERROR) {
    if (error) *error = "cannot make the device's objects (GL error " + std::to_string(err) + ")";
    DestroyObjects();
    return false;
  }
  return true;
}

// Zero names are skipped and the rest are zeroed afterwards, so a partly built set can be taken
// down too. Needs the context current.
void Device::Gl::DestroyObjects() {
  shaders.Destroy(f);
  if (vao24 || vao32) {
    GLuint vaos[2] = {vao24, vao32};
    f.DeleteVertexArrays(2, vaos);
  }
  if (stream) f.DeleteBuffers(1, &stream);
  if (quadIndices) f.DeleteBuffers(1, &quadIndices);
  if (samplers[0]) f.DeleteSamplers(2, samplers);
  if (white) f.DeleteTextures(1, &white);
  vao24 = vao32 = stream = quadIndices = white = 0;
  samplers[0] = samplers[1] = 0;
  now = State{};
}

// Call again after changing linearOnly or anisotropy. A request of 16 where the driver offers 8
// gives 8; linearOnly gives 1, which turns anisotropy off.
void Device::Gl::ApplySamplers() {
  if (maxAnisotropy <= 1) return;
  const float a =
      linearOnly || anisotropy < 1 ? 1.0f : std::min(static_cast<float>(anisotropy), maxAnisotropy);
  for (GLuint s : samplers) f.SamplerParameterf(s, GL_TEXTURE_MAX_ANISOTROPY_EXT, a);
}

void Device::Gl::BindUnit(int unit, GLuint name) {
  if (now.tex[unit] == name) return;
  if (now.activeUnit != unit) {
    f.ActiveTexture(static_cast<GLenum>(GL_TEXTURE0 + unit));
    now.activeUnit = unit;
  }
  f.BindTexture(GL_TEXTURE_2D, name);
  now.tex[unit] = name;
  ++stats->textureBinds;
  ++stats->stateChanges;
}

void Device::Gl::UseProgram(Program& program) {
  if (now.program == &program) return;
  f.UseProgram(program.name);
  now.program = &program;
  ++stats->stateChanges;
}

void Device::Gl::BindVao(GLuint vao) {
  if (now.vao == vao) return;
  f.BindVertexArray(vao);
  now.vao = vao;
}

void Device::Gl::BindArrayBuffer(GLuint buffer) {
  if (now.arrayBuffer == buffer) return;
  f.BindBuffer(GL_ARRAY_BUFFER, buffer);
  now.arrayBuffer = buffer;
}

// GL_FRAMEBUFFER sets the read and draw bindings together. Code that binds only one of them
// directly puts ~0u in the record, so that the next call here is not skipped.
void Device::Gl::BindFramebuffer(GLuint fbo) {
  if (now.fbo == fbo) return;
  f.BindFramebuffer(GL_FRAMEBUFFER, fbo);
  now.fbo = fbo;
  ++stats->stateChanges;
}

// The start is rounded up to a whole vertex because the arrays describe the buffer from offset 0.
// With 72 bytes used and a stride of 32, the data goes to 96 and the result is 3. `bytes` must not
// exceed kStreamBytes.
GLint Device::Gl::Stream(const void* data, GLsizeiptr bytes, GLsizeiptr stride) {
  BindArrayBuffer(stream);
  GLsizeiptr at = (streamUsed + stride - 1) / stride * stride;
  // Device::Reset sets streamUsed to kStreamBytes to force this branch on the next batch.
  if (at + bytes > kStreamBytes) {
    // Orphan: the driver hands out fresh storage while earlier draws still read the old one.
    f.BufferData(GL_ARRAY_BUFFER, kStreamBytes, nullptr, GL_STREAM_DRAW);
    at = 0;
  }
  f.BufferSubData(GL_ARRAY_BUFFER, at, bytes, data);
  streamUsed = at + bytes;
  return static_cast<GLint>(at / stride);
}

}  // namespace plat::gfx
