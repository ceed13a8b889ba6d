#include "platform/gfx/device.h"

#include <algorithm>
#include <cstring>

#include "platform/clock.h"
#include "platform/gfx/device_gl.h"
#include "platform/image/decode.h"
#include "platform/keep_modules.h"
#include "platform/platform_config.h"
#include "platform/viewport.h"
#include "platform/window.h"
#include "platform/window_native.h"

namespace plat::gfx {
namespace {

bool ValidParams(const PresentParams& p) { return p.backBufferW > 0 && p.backBufferH > 0; }

// Sleeping to pace frames would only slow tests down.
bool MayPace() { return !Config().headless && dynamic_cast<ManualClock*>(Config().clock) == nullptr; }

// Clears the parts of the window around the picture.
void ClearBars(const GlFunctions& f, const ViewRect& v, int dw, int dh) {
  const int right = v.x + v.w, bottom = v.y + v.h;
  const Rect bars[4] = {{0, 0, dw, v.y},
                        {0, bottom, dw, dh - bottom},
                        {0, v.y, v.x, v.h},
                        {right, v.y, dw - right, v.h}};
  bool any = false;
  for (const Rect& r : bars) {
    if (r.w <= 0 || r.h <= 0) continue;
    if (!any) {
      f.Enable(GL_SCISSOR_TEST);
      f.ClearColor(0, 0, 0, 1);
      any = true;
    }
    f.Scissor(r.x, dh - (r.y + r.h), r.w, r.h);  // GL counts rows from the bottom
    f.Clear(GL_COLOR_BUFFER_BIT);
  }
  if (any) f.Disable(GL_SCISSOR_TEST);
}

// Copies the back buffer scaled and centred into the window's own framebuffer, black around it.
void ShowBackBuffer(const Device::Gl& gl) {
  const GlFunctions& f = gl.f;
  const BackBuffer& bb = gl.backBuffer;
  int dw = 0, dh = 0;
  SDL_GL_GetDrawableSize(gl.window, &dw, &dh);
  f.BindFramebuffer(GL_DRAW_FRAMEBUFFER, 0);
  f.Viewport(0, 0, dw, dh);
  f.ColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
  const ViewRect v = FitBackBuffer(bb.Width(), bb.Height(), dw, dh);
  ClearBars(f, v, dw, dh);
  const int y0 = dh - (v.y + v.h);
  const bool sameSize = v.w == bb.Width() && v.h == bb.Height();
  f.BindFramebuffer(GL_READ_FRAMEBUFFER, bb.Framebuffer());
  f.BlitFramebuffer(0, 0, bb.Width(), bb.Height(), v.x, y0, v.x + v.w, y0 + v.h, GL_COLOR_BUFFER_BIT,
                    sameSize ? GL_NEAREST : GL_LINEAR);
}

}  // namespace

bool Device::Gl::MakeCurrent() {
  if (!context || !windowId || SDL_GetWindowFromID(windowId) != window) return false;
  if (SDL_GL_GetCurrentContext() == context && SDL_GL_GetCurrentWindow() == window) return true;
  return SDL_GL_MakeCurrent(window, context) == 0;
}

Device::Device(Window& window) : window_(window), gl_(std::make_unique<Gl>()) {
  gl_->stats = &stats_;
  proj_ = view_ = world_ = math::Identity();
}

Device::~Device() {
  const bool current = gl_->MakeCurrent();
  // What outlives the device becomes inert; its GL names go with the context.
  for (Texture* t : textures_) {
    if (current && t->name_) gl_->f.DeleteTextures(1, &t->name_);
    t->name_ = 0;
    t->device_ = nullptr;
  }
  for (RenderTarget* t : targets_) {
    if (current) DropTargetObjects(*t);
    t->device_ = nullptr;
    t->texture_->device_ = nullptr;
  }
  for (StaticMesh* m : meshes_) {
    if (current) {
      gl_->f.DeleteVertexArrays(1, &m->vao_);
      gl_->f.DeleteBuffers(1, &m->vbo_);
      gl_->f.DeleteBuffers(1, &m->ibo_);
    }
    m->vao_ = m->vbo_ = m->ibo_ = 0;
    m->device_ = nullptr;
  }
  if (current) {
    gl_->DestroyObjects();
    gl_->backBuffer.Destroy(gl_->f);
  }
  if (gl_->context) SDL_GL_DeleteContext(gl_->context);
  image::SetMaxImageSide(image::kMaxImageSide);
}

std::unique_ptr<Device> Device::Create(Window& window, const PresentParams& params, std::string* error) {
  auto fail = [&](const std::string& why) {
    if (error) *error = why;
    return nullptr;
  };
  if (!ValidParams(params)) return fail("back buffer size must be positive");
  std::unique_ptr<Device> d(new Device(window));
  Gl& gl = *d->gl_;
  gl.window = window.native().sdl;
  gl.windowId = SDL_GetWindowID(gl.window);
  gl.context = SDL_GL_CreateContext(gl.window);
  if (!gl.context) return fail(std::string("cannot create an OpenGL 3.3 context: ") + SDL_GetError());
  if (!gl.MakeCurrent()) return fail(std::string("cannot use the OpenGL context: ") + SDL_GetError());
  if (!gl.f.Load(error)) return nullptr;
  if (Config().headless) KeepLoadedModules();  // the context brings in the driver proper
  GLint major = 0, minor = 0;
  gl.f.GetIntegerv(GL_MAJOR_VERSION, &major);
  gl.f.GetIntegerv(GL_MINOR_VERSION, &minor);
  if (major * 10 + minor < 33) return fail("OpenGL 3.3 is needed");
  if (!gl.CreateObjects(error)) return nullptr;
  // The picture readers refuse what this device could not hold as a texture.
  GLint maxTex = 0;
  gl.f.GetIntegerv(GL_MAX_TEXTURE_SIZE, &maxTex);
  image::SetMaxImageSide(maxTex > 0 ? maxTex : image::kMaxImageSide);
  // A window framebuffer with alpha would take the blends' alpha into the window; it only ever gets
  // the opaque copy.
  GLint alphaBits = -1;
  gl.f.BindFramebuffer(GL_FRAMEBUFFER, 0);
  gl.f.GetFramebufferAttachmentParameteriv(GL_FRAMEBUFFER, GL_BACK_LEFT, GL_FRAMEBUFFER_ATTACHMENT_ALPHA_SIZE,
                                           &alphaBits);
  gl.windowHasAlpha = gl.f.GetError() != GL_NO_ERROR || alphaBits != 0;
  gl.now.fbo = 0;

  SDL_DisplayMode mode;
  if (SDL_GetWindowDisplayMode(gl.window, &mode) == 0 && mode.refresh_rate >= 30)
    gl.refreshHz = mode.refresh_rate;
  if (!d->Reset(params)) return fail(gl.lastError);
  return d;
}

const std::string& Device::LastError() const { return gl_->lastError; }

bool Device::Reset(const PresentParams& params) {
  if (coop_ == CoopLevel::Lost) {
    gl_->lastError = "the device is lost and cannot be reset yet";
    return false;
  }
  if (!ValidParams(params)) {
    gl_->lastError = "back buffer size must be positive";
    return false;
  }
  if (!gl_->MakeCurrent()) {
    gl_->lastError = "the window is gone";
    return false;
  }
  inScene_ = false;
  target_ = nullptr;
  BackBuffer fresh;
  const bool made =
      fresh.Create(gl_->f, params.backBufferW, params.backBufferH, params.depthBuffer, &gl_->lastError);
  gl_->now.tex[gl_->now.activeUnit] = ~0u;  // the back buffer's creation bound its texture there
  if (!made) {
    // The old back buffer stays in use.
    gl_->now.fbo = ~0u;
    BindTarget(false);
    return false;
  }
  gl_->backBuffer.Destroy(gl_->f);
  gl_->backBuffer = fresh;
  gl_->now.fbo = ~0u;  // the new framebuffer was left bound by its creation
  // Drivers without vertical sync refuse the interval; Present paces by sleeping then.
  SDL_GL_SetSwapInterval(params.vsync ? 1 : 0);
  params_ = params;
  window_.SetBackBufferSize(params.backBufferW, params.backBufferH);

  // Render targets lose their content, as default-pool surfaces do.
  bool targetsOk = true;
  for (RenderTarget* t : targets_) {
    DropTargetObjects(*t);
    if (!MakeTargetObjects(*t)) targetsOk = false;
  }
  gl_->streamUsed = kStreamBytes;  // start the next batch in fresh storage
  gl_->direct = false;              // the fresh framebuffer holds the picture from now on
  ChoosePresentPath();
  BindTarget(true);
  if (!targetsOk) {
    gl_->lastError = "cannot re-create a render target";
    return false;
  }
  coop_ = CoopLevel::Ok;
  return true;
}

int Device::TargetW() const { return target_ ? target_->Width() : gl_->backBuffer.Width(); }
int Device::TargetH() const { return target_ ? target_->Height() : gl_->backBuffer.Height(); }
bool Device::TargetHasDepth() const { return target_ ? target_->depth_ != 0 : gl_->backBuffer.HasDepth(); }

void Device::BindTarget(bool wholeViewport) {
  Gl& gl = *gl_;
  gl.BindFramebuffer(target_ ? target_->fbo_ : gl.BackBufferFbo());
  if (wholeViewport) viewport_ = Rect{0, 0, TargetW(), TargetH()};
  ApplyViewport();
}

void Device::ApplyViewport() {
  // Targets are drawn upside down (first row at the top), the back buffer the GL way up.
  const int y = target_ ? viewport_.y : TargetH() - (viewport_.y + viewport_.h);
  gl_->f.Viewport(viewport_.x, y, viewport_.w, viewport_.h);
}

void Device::SetViewport(int x, int y, int w, int h) {
  if (!gl_->MakeCurrent()) return;
  const int tw = TargetW(), th = TargetH();
  const int x0 = std::clamp(x, 0, tw), y0 = std::clamp(y, 0, th);
  const int x1 = std::clamp(w > 0 ? x + w : x, x0, tw), y1 = std::clamp(h > 0 ? y + h : y, y0, th);
  viewport_ = Rect{x0, y0, x1 - x0, y1 - y0};
  ApplyViewport();
}

void Device::ChoosePresentPath() {
  Gl& gl = *gl_;
  const BackBuffer& bb = gl.backBuffer;
  int dw = 0, dh = 0;
  SDL_GL_GetDrawableSize(gl.window, &dw, &dh);
  const bool direct =
      bb.Valid() && !bb.HasDepth() && !gl.windowHasAlpha && dw == bb.Width() && dh == bb.Height();
  if (direct == gl.direct) return;
  if (direct) {
    // What the back buffer holds (a clear before the first scene) stays.
    gl.f.BindFramebuffer(GL_READ_FRAMEBUFFER, bb.Framebuffer());
    gl.f.BindFramebuffer(GL_DRAW_FRAMEBUFFER, 0);
    gl.f.BlitFramebuffer(0, 0, dw, dh, 0, 0, dw, dh, GL_COLOR_BUFFER_BIT, GL_NEAREST);
  }
  // A window that changed size keeps nothing worth copying. The caller binds the target again.
  gl.direct = direct;
  gl.now.fbo = ~0u;
}

bool Device::BeginScene(RenderTarget* target) {
  if (coop_ != CoopLevel::Ok || inScene_ || !gl_->MakeCurrent() || !gl_->backBuffer.Valid()) return false;
  if (target && (target->device_ != this || !target->Valid())) return false;
  target_ = target;
  if (!target) ChoosePresentPath();
  BindTarget(true);
  inScene_ = true;
  return true;
}

void Device::EndScene() {
  if (!inScene_) return;
  inScene_ = false;
  if (target_ && gl_->MakeCurrent()) {
    target_ = nullptr;
    BindTarget(true);
  }
  target_ = nullptr;
}

void Device::Clear(uint32_t argb, bool depth) {
  if (!gl_->MakeCurrent() || !gl_->backBuffer.Valid()) return;
  Gl& gl = *gl_;
  const GlFunctions& f = gl.f;
  const bool partial =
      viewport_.x != 0 || viewport_.y != 0 || viewport_.w != TargetW() || viewport_.h != TargetH();
  if (partial) {
    const int y = target_ ? viewport_.y : TargetH() - (viewport_.y + viewport_.h);
    f.Enable(GL_SCISSOR_TEST);
    f.Scissor(viewport_.x, y, viewport_.w, viewport_.h);
  }
  f.ClearColor(((argb >> 16) & 0xFF) / 255.0f, ((argb >> 8) & 0xFF) / 255.0f, (argb & 0xFF) / 255.0f,
               ((argb >> 24) & 0xFF) / 255.0f);
  GLbitfield bits = GL_COLOR_BUFFER_BIT;
  if (depth && TargetHasDepth()) {
    if (!gl.now.depthMask) f.DepthMask(GL_TRUE);
    f.ClearDepth(1.0);
    bits |= GL_DEPTH_BUFFER_BIT;
  }
  f.Clear(bits);
  if ((bits & GL_DEPTH_BUFFER_BIT) && !gl.now.depthMask) f.DepthMask(GL_FALSE);
  if (partial) f.Disable(GL_SCISSOR_TEST);
}

bool Device::Present() {
  if (coop_ != CoopLevel::Ok || !gl_->MakeCurrent() || !gl_->backBuffer.Valid()) return false;
  Gl& gl = *gl_;
  // The capture is taken before the swap: afterwards the window's back buffer may hold anything.
  const PlatformConfig& cfg = Config();
  const uint64_t frame = presents_ + 1;
  if (cfg.wantFrame && cfg.onPresent && cfg.wantFrame(frame)) {
    Image img;
    if (ReadBackBuffer(&img)) cfg.onPresent(img, frame);
  }
  if (!gl.direct) ShowBackBuffer(gl);
  Clock& clock = CurrentClock();
  const bool pace = params_.vsync && MayPace();
  const uint32_t beforeSwap = pace ? clock.NowMs() : 0;
  SDL_GL_SwapWindow(gl.window);
  ++presents_;
  gl.now.fbo = ~0u;
  ChoosePresentPath();
  BindTarget(false);

  if (pace) {
    // A swap that returns at once did not wait for the display: sleep out the rest of the interval.
    const uint32_t interval = 1000u / static_cast<uint32_t>(gl.refreshHz);
    const uint32_t now = clock.NowMs();
    const uint32_t swapMs = now - beforeSwap;
    const uint32_t sinceLast = now - lastPresentMs_;
    if (presents_ > 1 && swapMs * 4 < interval && sinceLast < interval) clock.SleepMs(interval - sinceLast);
    lastPresentMs_ = clock.NowMs();
  }
  if (cfg.afterPresent) cfg.afterPresent(presents_);
  return true;
}

bool Device::ReadBackBuffer(Image* out) {
  if (!gl_->MakeCurrent() || !gl_->backBuffer.Valid()) return false;
  Gl& gl = *gl_;
  const GlFunctions& f = gl.f;
  const int w = gl.backBuffer.Width(), h = gl.backBuffer.Height();
  std::vector<uint32_t> rows(static_cast<size_t>(w) * h);
  gl.ClearErrors();
  f.BindFramebuffer(GL_READ_FRAMEBUFFER, gl.BackBufferFbo());
  f.ReadBuffer(gl.direct ? GL_BACK : GL_COLOR_ATTACHMENT0);
  f.PixelStorei(GL_PACK_ALIGNMENT, 4);
  f.ReadPixels(0, 0, w, h, GL_BGRA, GL_UNSIGNED_INT_8_8_8_8_REV, rows.data());
  // Reading bound GL_READ_FRAMEBUFFER only; the draw binding is what the record says.
  const GLuint drawn = gl.now.fbo;
  gl.now.fbo = ~0u;
  gl.BindFramebuffer(drawn);
  if (f.GetError() != GL_NO_ERROR) return false;
  out->w = w;
  out->h = h;
  out->argb.resize(rows.size());
  // GL's first row is the bottom one. The back buffer has no alpha of its own: pixels are opaque,
  // as the screen shows them.
  for (int y = 0; y < h; ++y) {
    const uint32_t* src = &rows[static_cast<size_t>(h - 1 - y) * w];
    uint32_t* dst = &out->argb[static_cast<size_t>(y) * w];
    for (int x = 0; x < w; ++x) dst[x] = src[x] | 0xFF000000u;
  }
  return true;
}

int Device::MaxAnisotropy() const { return static_cast<int>(gl_->maxAnisotropy); }
bool Device::HasS3tc() const { return gl_->s3tc; }

}  // namespace plat::gfx
