#include "platform/gfx/device.h"

#include <cstring>

#include "platform/clock.h"
#include "platform/gfx/device_gl.h"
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

// Draws the back buffer scaled and centred into the window's own framebuffer, black around it.
void ShowBackBuffer(const Device::Gl& gl) {
  const GlFunctions& f = gl.f;
  const BackBuffer& bb = gl.backBuffer;
  int dw = 0, dh = 0;
  SDL_GL_GetDrawableSize(gl.window, &dw, &dh);
  f.BindFramebuffer(GL_DRAW_FRAMEBUFFER, 0);
  f.Viewport(0, 0, dw, dh);
  f.Disable(GL_SCISSOR_TEST);
  f.ColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
  f.ClearColor(0, 0, 0, 1);
  f.Clear(GL_COLOR_BUFFER_BIT);
  const ViewRect v = FitBackBuffer(bb.Width(), bb.Height(), dw, dh);
  const int y0 = dh - (v.y + v.h);  // GL counts rows from the bottom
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

Device::Device(Window& window) : window_(window), gl_(std::make_unique<Gl>()) {}

Device::~Device() {
  if (gl_->MakeCurrent()) gl_->backBuffer.Destroy(gl_->f);
  if (gl_->context) SDL_GL_DeleteContext(gl_->context);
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

  SDL_DisplayMode mode;
  if (SDL_GetWindowDisplayMode(gl.window, &mode) == 0 && mode.refresh_rate >= 30)
    gl.refreshHz = mode.refresh_rate;
  if (!d->Reset(params)) {
    if (error) *error = gl.lastError;
    return nullptr;
  }
  return d;
}

bool Device::Reset(const PresentParams& params) {
  if (!ValidParams(params)) {
    gl_->lastError = "back buffer size must be positive";
    return false;
  }
  if (!gl_->MakeCurrent()) {
    gl_->lastError = "the window is gone";
    return false;
  }
  BackBuffer fresh;
  if (!fresh.Create(gl_->f, params.backBufferW, params.backBufferH, params.depthBuffer, &gl_->lastError)) {
    // The old back buffer stays in use.
    if (gl_->backBuffer.Valid()) gl_->f.BindFramebuffer(GL_FRAMEBUFFER, gl_->backBuffer.Framebuffer());
    return false;
  }
  gl_->backBuffer.Destroy(gl_->f);
  gl_->backBuffer = fresh;
  gl_->f.BindFramebuffer(GL_FRAMEBUFFER, fresh.Framebuffer());
  // Drivers without vertical sync refuse the interval; Present paces by sleeping then.
  SDL_GL_SetSwapInterval(params.vsync ? 1 : 0);
  params_ = params;
  window_.SetBackBufferSize(params.backBufferW, params.backBufferH);
  return true;
}

void Device::Clear(uint32_t argb) {
  if (!gl_->MakeCurrent() || !gl_->backBuffer.Valid()) return;
  const GlFunctions& f = gl_->f;
  f.BindFramebuffer(GL_FRAMEBUFFER, gl_->backBuffer.Framebuffer());
  f.Viewport(0, 0, gl_->backBuffer.Width(), gl_->backBuffer.Height());
  f.Disable(GL_SCISSOR_TEST);
  f.ColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
  f.ClearColor(((argb >> 16) & 0xFF) / 255.0f, ((argb >> 8) & 0xFF) / 255.0f, (argb & 0xFF) / 255.0f,
               ((argb >> 24) & 0xFF) / 255.0f);
  GLbitfield bits = GL_COLOR_BUFFER_BIT;
  if (gl_->backBuffer.HasDepth()) {
    f.DepthMask(GL_TRUE);
    f.ClearDepth(1.0);
    bits |= GL_DEPTH_BUFFER_BIT;
  }
  f.Clear(bits);
}

bool Device::Present() {
  if (!gl_->MakeCurrent() || !gl_->backBuffer.Valid()) return false;
  ShowBackBuffer(*gl_);
  Clock& clock = CurrentClock();
  const bool pace = params_.vsync && MayPace();
  const uint32_t beforeSwap = pace ? clock.NowMs() : 0;
  SDL_GL_SwapWindow(gl_->window);
  gl_->f.BindFramebuffer(GL_FRAMEBUFFER, gl_->backBuffer.Framebuffer());
  ++presents_;

  if (pace) {
    // A swap that returns at once did not wait for the display: sleep out the rest of the interval.
    const uint32_t interval = 1000u / static_cast<uint32_t>(gl_->refreshHz);
    const uint32_t now = clock.NowMs();
    const uint32_t swapMs = now - beforeSwap;
    const uint32_t sinceLast = now - lastPresentMs_;
    if (presents_ > 1 && swapMs * 4 < interval && sinceLast < interval) clock.SleepMs(interval - sinceLast);
    lastPresentMs_ = clock.NowMs();
  }

  const PlatformConfig& cfg = Config();
  if (cfg.wantFrame && cfg.onPresent && cfg.wantFrame(presents_)) {
    Image img;
    if (ReadBackBuffer(&img)) cfg.onPresent(img, presents_);
  }
  if (cfg.afterPresent) cfg.afterPresent(presents_);
  return true;
}

bool Device::ReadBackBuffer(Image* out) {
  if (!gl_->MakeCurrent() || !gl_->backBuffer.Valid()) return false;
  const GlFunctions& f = gl_->f;
  const int w = gl_->backBuffer.Width(), h = gl_->backBuffer.Height();
  std::vector<uint32_t> rows(static_cast<size_t>(w) * h);
  while (f.GetError() != GL_NO_ERROR) {
  }
  f.BindFramebuffer(GL_READ_FRAMEBUFFER, gl_->backBuffer.Framebuffer());
  f.ReadBuffer(GL_COLOR_ATTACHMENT0);
  f.PixelStorei(GL_PACK_ALIGNMENT, 4);
  f.ReadPixels(0, 0, w, h, GL_BGRA, GL_UNSIGNED_INT_8_8_8_8_REV, rows.data());
  if (f.GetError() != GL_NO_ERROR) return false;
  out->w = w;
  out->h = h;
  out->argb.resize(rows.size());
  // GL's first row is the bottom one.
  for (int y = 0; y < h; ++y)
    std::memcpy(&out->argb[static_cast<size_t>(y) * w], &rows[static_cast<size_t>(h - 1 - y) * w],
                static_cast<size_t>(w) * sizeof(uint32_t));
  return true;
}

}  // namespace plat::gfx
