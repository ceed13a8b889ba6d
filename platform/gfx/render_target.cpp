// Render targets: a colour texture and an optional 16-bit depth buffer on a framebuffer object, made
// again (cleared) after every reset.
#include "platform/gfx/render_target.h"

#include "platform/gfx/device_gl.h"
#include "platform/platform_config.h"

namespace plat::gfx {
namespace {

// Smallest power of two not below v: 640 gives 1024, 512 stays 512, and 1 or less gives 1.
int NextPow2(int v) {
  int p = 1;
  while (p < v) p <<= 1;
  return p;
}

}  // namespace

RenderTarget::~RenderTarget() {
  if (device_) device_->Forget(this);
}

std::unique_ptr<RenderTarget> Device::CreateRenderTarget(int w, int h, bool depth16) {
  if (!gl_->MakeCurrent()) {
    gl_->lastError = "the window is gone";
    return nullptr;
  }
  GLint maxTex = 0, maxRb = 0;
  gl_->f.GetIntegerv(GL_MAX_TEXTURE_SIZE, &maxTex);
  gl_->f.GetIntegerv(GL_MAX_RENDERBUFFER_SIZE, &maxRb);
  const bool pow2 = Config().textureSurfacesPow2;
  const int sw = pow2 ? NextPow2(w) : w, sh = pow2 ? NextPow2(h) : h;
  // The surface size has to fit both limits, as the colour texture and the depth renderbuffer
  // share it; the check applies even without depth. With pow2 on, 600x400 is tested as 1024x512.
  if (w < 1 || h < 1 || sw > std::min(maxTex, maxRb) || sh > std::min(maxTex, maxRb)) {
    gl_->lastError = "render target size " + std::to_string(w) + "x" + std::to_string(h) + " is not possible";
    return nullptr;
  }
  std::unique_ptr<RenderTarget> t(new RenderTarget());
  t->texture_.reset(new Texture());
  Texture& tex = *t->texture_;
  tex.renderTarget_ = true;
  tex.imageW_ = w;
  tex.imageH_ = h;
  tex.surfaceW_ = sw;
  tex.surfaceH_ = sh;
  t->wantDepth_ = depth16;
  // device_ is still null here, so on failure the destructor does not call Forget;
  // MakeTargetObjects has already dropped what it made.
  if (!MakeTargetObjects(*t)) return nullptr;
  t->device_ = this;
  tex.device_ = this;
  t->registry_ = targets_.size();
  targets_.push_back(t.get());
  return t;
}

// Creates the GL objects from the surface size and wantDepth_ already stored in t. On failure it
// drops them all again, and on both paths the framebuffer of target_, or else the back buffer, is
// bound once more.
bool Device::MakeTargetObjects(RenderTarget& t) {
  Gl& gl = *gl_;
  const GlFunctions& f = gl.f;
  Texture& tex = *t.texture_;
  const int w = tex.surfaceW_, h = tex.surfaceH_;
  gl.ClearErrors();
  f.GenTextures(1, &tex.name_);
  gl.BindForUpload(tex.name_);
  // Only level 0 gets storage here; without this limit a mipmapping filter would treat the texture
  // as incomplete.
  f.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAX_LEVEL, 0);
  f.TexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, w, h, 0, GL_BGRA, GL_UNSIGNED_INT_8_8_8_8_REV, nullptr);
  f.GenFramebuffers(1, &t.fbo_);
  gl.BindFramebuffer(t.fbo_);
  f.FramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, tex.name_, 0);
  if (t.wantDepth_) {
    f.GenRenderbuffers(1, &t.depth_);
    f.BindRenderbuffer(GL_RENDERBUFFER, t.depth_);
    f.RenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH_COMPONENT16, w, h);
    f.BindRenderbuffer(GL_RENDERBUFFER, 0);
    f.FramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, t.depth_);
  }
  const bool ok =
      f.CheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE && f.GetError() == GL_NO_ERROR;
  if (ok) {
    // Start transparent black rather than whatever the memory held.
    f.ClearColor(0, 0, 0, 0);
    GLbitfield bits = GL_COLOR_BUFFER_BIT;
    // glClear obeys the depth mask, so the mask is opened for the clear and closed again if gl.now
    // has it closed; the record stays true without being touched.
    if (t.depth_) {
      f.DepthMask(GL_TRUE);
      f.ClearDepth(1.0);
      bits |= GL_DEPTH_BUFFER_BIT;
    }
    f.Clear(bits);
    if (t.depth_ && !gl.now.depthMask) f.DepthMask(GL_FALSE);
  }
  // Back to the target drawn into now.
  gl.BindFramebuffer(target_ ? target_->fbo_ : gl.BackBufferFbo());
  if (!ok) {
    DropTargetObjects(t);
    gl.lastError = "cannot make a render target framebuffer";
  }
  return ok;
}

void Device::DropTargetObjects(RenderTarget& t) {
  Gl& gl = *gl_;
  Texture& tex = *t.texture_;
  if (t.fbo_) {
    if (gl.now.fbo == t.fbo_) gl.now.fbo = 0;  // deleting the bound framebuffer binds 0
    gl.f.DeleteFramebuffers(1, &t.fbo_);
  }
  if (t.depth_) gl.f.DeleteRenderbuffers(1, &t.depth_);
  if (tex.name_) {
    gl.f.DeleteTextures(1, &tex.name_);
    // GL resets the units that hold a deleted texture to 0, and the records follow. The comparison
    // needs tex.name_ intact, so the names are zeroed last.
    for (GLuint& n : gl.now.tex)
      if (n == tex.name_) n = 0;
  }
  t.fbo_ = t.depth_ = tex.name_ = 0;
}

// References go before objects: bound_ and target_ are cleared and the back buffer is bound, and
// then the GL objects are deleted. Without a current context only the bookkeeping is done.
void Device::Forget(RenderTarget* t) {
  if (t->registry_ < targets_.size() && targets_[t->registry_] == t) {
    targets_[t->registry_] = targets_.back();
    targets_[t->registry_]->registry_ = t->registry_;
    targets_.pop_back();
  }
  for (Texture*& b : bound_)
    if (b == t->texture_.get()) b = nullptr;
  const bool current = gl_->MakeCurrent();
  if (target_ == t) {
    // Drawing goes on into the back buffer.
    target_ = nullptr;
    if (current) BindTarget(true);
  }
  if (current) DropTargetObjects(*t);
  t->device_ = nullptr;
  t->texture_->device_ = nullptr;
}

}  // namespace plat::gfx
