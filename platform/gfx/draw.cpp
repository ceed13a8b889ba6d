// Render state and the streamed draws.
#include <algorithm>
#include <cstring>

#include "platform/gfx/device_gl.h"
#include "platform/platform_config.h"

namespace plat::gfx {

// The product is in row-vector order, world first and projection last. All three matrices are
// stored on each call, but mvpDirty is raised only when the product's bits differ, so setting
// equal transforms again costs no upload.
void Device::SetTransforms(const math::Mat4& proj, const math::Mat4& view, const math::Mat4& world) {
  proj_ = proj;
  view_ = view;
  world_ = world;
  const math::Mat4 all = math::Multiply(math::Multiply(world, view), proj);
  if (std::memcmp(all.m, gl_->mvp, sizeof all.m) == 0) return;
  std::memcpy(gl_->mvp, all.m, sizeof all.m);
  gl_->mvpDirty = true;
}

// Chooses the combiner too and so overrides an earlier SetCombiner; a caller wanting both must
// call SetCombiner second. With both flags set, kBlendNoTexColor wins over kBlendColorAdd.
void Device::SetBlendFlags(int flags) {
  blendFlags_ = flags;
  combiner_ = (flags & kBlendNoTexColor) ? Combiner::DiffuseOnly
              : (flags & kBlendColorAdd) ? Combiner::Add
                                         : Combiner::Modulate;
}

void Device::SetCombiner(Combiner combiner, uint8_t factorAlpha) {
  combiner_ = combiner;
  factorAlpha_ = factorAlpha;
}

void Device::SetDepthTest(bool on) { depthTest_ = on; }
void Device::SetClipping(bool on) { clipping_ = on; }

void Device::SetSamplerFilter(bool linearOnly, int maxAnisotropy) {
  if (gl_->linearOnly == linearOnly && gl_->anisotropy == maxAnisotropy) return;
  gl_->linearOnly = linearOnly;
  gl_->anisotropy = maxAnisotropy;
  if (gl_->MakeCurrent()) gl_->ApplySamplers();
  ++stats_.stateChanges;
}

void Device::BindTexture(int stage, Texture* texture) {
  if (stage == 0 || stage == 1) bound_[stage] = texture;
}

Texture* Device::BoundTexture(int stage) const { return stage == 0 || stage == 1 ? bound_[stage] : nullptr; }

// Brings GL into line with the recorded state just before a draw, comparing against gl.now so that
// unchanged state costs no call. On false the caller must not draw.
bool Device::PrepareDraw() {
  if (!inScene_ || coop_ != CoopLevel::Ok || !gl_->MakeCurrent()) return false;
  Gl& gl = *gl_;
  const GlFunctions& f = gl.f;
  // A null texture, one of another device and one without a GL name all fall back to gl.white.
  auto nameOf = [&](const Texture* t) { return t && t->device_ == this && t->name_ ? t->name_ : gl.white; };
  gl.BindUnit(0, nameOf(bound_[0]));
  if (combiner_ == Combiner::Blend2ByDiffuseAlpha) gl.BindUnit(1, nameOf(bound_[1]));

  // An alpha-0 fragment adds nothing to colour or alpha under either blend (source factor alpha,
  // destination 1 - alpha or 1); only a depth write would show it, so the test is needed only then.
  const bool depthWrites = depthTest_ && (blendFlags_ & kBlendZWrite) != 0;
  Program& program = gl.shaders.Get(combiner_, depthWrites);
  gl.UseProgram(program);
  if (combiner_ == Combiner::SceneTextureTimesFactor) {
    const float factor = factorAlpha_ / 255.0f;
    // factorNow starts at -1, outside the 0..1 range of factor, so a program's first use uploads.
    // A factorAlpha_ of 51 gives 0.2.
    if (program.factorNow != factor) {
      f.Uniform1f(program.factor, factor);
      program.factorNow = factor;
      ++stats_.stateChanges;
    }
  }
  // Direct3D's depth 0..1 becomes GL's -1..1 (z' = 2z - w) and render targets are drawn upside down
  // so that their first row is the top: both folded into the matrix, which has rows for x, y, z, w.
  const float flip = target_ ? -1.0f : 1.0f;
  if (gl.mvpDirty || gl.glMvpFlip != flip || gl.glMvpVersion == 0) {
    if (gl.mvpDirty) ++stats_.stateChanges;
    for (int r = 0; r < 4; ++r) {
      const float* in = &gl.mvp[r * 4];
      float* out = &gl.glMvp[r * 4];
      out[0] = in[0];
      out[1] = in[1] * flip;
      // With w = 1, a depth of 0.25 becomes 2 * 0.25 - 1 = -0.5.
      out[2] = 2.0f * in[2] - in[3];
      out[3] = in[3];
    }
    gl.glMvpFlip = flip;
    gl.mvpDirty = false;
    ++gl.glMvpVersion;
  }
  // Uniforms belong to a program, so each one remembers the version it last received: a program
  // left at 3 while the matrix moved on to 5 gets a single upload at its next use.
  if (program.mvpVersion != gl.glMvpVersion) {
    f.UniformMatrix4fv(program.mvp, 1, GL_FALSE, gl.glMvp);
    program.mvpVersion = gl.glMvpVersion;
  }

  const GLenum dst = (blendFlags_ & kBlendAlphaBlend) ? GL_ONE_MINUS_SRC_ALPHA : GL_ONE;
  if (gl.now.dstBlend != dst) {
    f.BlendFunc(GL_SRC_ALPHA, dst);
    gl.now.dstBlend = dst;
    ++stats_.stateChanges;
  }
  const bool mask = (blendFlags_ & kBlendZWrite) != 0;
  if (gl.now.depthMask != mask) {
    f.DepthMask(mask ? GL_TRUE : GL_FALSE);
    gl.now.depthMask = mask;
    ++stats_.stateChanges;
  }
  if (gl.now.depthTest != depthTest_) {
    if (depthTest_)
      f.Enable(GL_DEPTH_TEST);
    else
      f.Disable(GL_DEPTH_TEST);
    gl.now.depthTest = depthTest_;
    ++stats_.stateChanges;
  }
  // Depth clamp is the inverse of clipping, so equal values mean that GL is out of step. Clamping
  // keeps geometry beyond the near and far planes; the side planes still clip.
  if (gl.now.depthClamp == clipping_) {
    if (clipping_)
      f.Disable(GL_DEPTH_CLAMP);
    else
      f.Enable(GL_DEPTH_CLAMP);
    gl.now.depthClamp = !clipping_;
    ++stats_.stateChanges;
  }
  return true;
}

void Device::DrawStreamed(unsigned mode, const void* v, int vertices, int stride, int perPrimitive,
                          bool indexed) {
  if (!v || vertices <= 0) return;
  const PlatformConfig& cfg = Config();
  // The frame filter holds back draws into the back buffer only; draws into a render target go
  // ahead.
  if (!target_ && cfg.drawFrame && !cfg.drawFrame(presents_ + 1)) return;
  if (!PrepareDraw()) return;
  Gl& gl = *gl_;
  // Rounds down to whole primitives so that no chunk splits one: 1000 vertices at 3 each would
  // give 999. kBatchVertices must be at least perPrimitive, or chunk is 0 and the loop never
  // advances.
  const int chunk = kBatchVertices / perPrimitive * perPrimitive;
  const auto* p = static_cast<const uint8_t*>(v);
  for (int left = vertices; left > 0;) {
    const int n = std::min(left, chunk);
    const GLint first = gl.Stream(p, GLsizeiptr{n} * stride, stride);
    gl.BindVao(stride == sizeof(Vertex) ? gl.vao24 : gl.vao32);
    // Each chunk reads the index buffer from offset 0, and the base vertex moves the indices to
    // where Stream put the data. Four vertices take six indices, so 8 give 12.
    if (indexed)
      gl.f.DrawElementsBaseVertex(GL_TRIANGLES, n / 4 * 6, GL_UNSIGNED_SHORT, nullptr, first);
    else
      gl.f.DrawArrays(mode, first, n);
    ++stats_.drawCalls;
    stats_.vertices += static_cast<uint64_t>(n);
    p += static_cast<size_t>(n) * stride;
    left -= n;
  }
}

void Device::DrawIndexedQuads(const Vertex* v, int quads) {
  // The cap keeps the multiplication inside an int: 2^28 quads make 2^30 vertices.
  if (quads > 0 && quads <= (1 << 28)) DrawStreamed(GL_TRIANGLES, v, quads * 4, sizeof(Vertex), 4, true);
}

void Device::DrawTriangles(const Vertex* v, int triangles) {
  if (triangles > 0 && triangles <= (1 << 28))
    DrawStreamed(GL_TRIANGLES, v, triangles * 3, sizeof(Vertex), 3, false);
}

void Device::DrawLines(const Vertex* v, int lines) {
  if (lines > 0 && lines <= (1 << 28)) DrawStreamed(GL_LINES, v, lines * 2, sizeof(Vertex), 2, false);
}

void Device::DrawQuad2(const Vertex2* v4) { DrawStreamed(GL_TRIANGLES, v4, 4, sizeof(Vertex2), 4, true); }

}  // namespace plat::gfx
