// The display device: creation, the display modes and the widescreen mapping, reset and restore.
#include "engine/engine_hooks.h"
#include "engine/process_flags.h"
#include "engine/projection.h"
#include "engine/qor_impl.h"
#include "platform/clock.h"

namespace {

constexpr uint32_t kRestoreWaitMs = 25;
constexpr int kWaitsPerReset = 21;
// One round of waits per restore; a device still not back is retried by a later frame, so the
// message loop keeps running meanwhile.
constexpr int kMaxRestoreWaits = kWaitsPerReset;

}  // namespace

plat::gfx::PresentParams Qor_Impl::PresentParamsNow() const {
  plat::gfx::PresentParams p;
  const bool mapped = !windowed_ && wsActive_;
  p.backBufferW = mapped ? ws_.wsW : screenWidth_;
  p.backBufferH = mapped ? ws_.wsH : screenHeight_;
  p.vsync = frameRateMode_ == QOR_FRAMERATE_VSYNC;
  p.depthBuffer = zbuffer_;
  return p;
}

void Qor_Impl::UpdateWideScreen(const qor::WideScreen& ws) {
  ws_ = ws;
  wsActive_ = qor::WideScreenActive(widescreen_, windowed_, ws_, desktop_);
  wsW_ = ws_.wsW;
  wsH_ = ws_.wsH;
}

bool Qor_Impl::ChooseDisplayFormats() {
  const plat::gfx::PresentParams p = PresentParamsNow();
  fullscreenFormat_ = qor::ChooseFullscreenFormat(plat::AdapterModes(), p.backBufferW, p.backBufferH, screenBpp_);
  if (fullscreenFormat_ == plat::PixelFormat::Unknown) {
    PostError("Can't find appropriate full screen video mode");
    if (!windowed_) return false;
  }
  const plat::PixelFormat current = windowed_ ? desktop_.mode.format : fullscreenFormat_;
  screenBpp_ = qor::FormatBpp(current);
  System_Log("Mode: %d x %d x %s", p.backBufferW, p.backBufferH, qor::FormatName(current));
  return true;
}

bool Qor_Impl::PlaceWindowForMode() {
  if (!window_) return false;
  if (windowed_) {
    window_->PlaceWindowed(screenWidth_, screenHeight_);
    return true;
  }
  return window_->PlaceFullscreen();
}

bool Qor_Impl::GfxInit() {
  gfxRetry_ = false;
  System_Log("D3D Driver: OpenGL 3.3");
  for (int attempt = 0; attempt < 2; ++attempt) {
    if (GfxInitAttempt()) return true;
    if (!deviceCreateFailed_) return false;  // only a failed device creation is tried again
    gfxRetry_ = true;
  }
  return false;
}

bool Qor_Impl::GfxInitAttempt() {
  deviceCreateFailed_ = false;
  // The desktop and, on it, the mode that carries the logical screen.
  plat::DisplayMode m;
  const bool read = plat::DesktopMode(&m);
  desktop_ = qor::MakeDesktop(m, read);
  if (desktop_.known) {
    UpdateWideScreen(qor::WideScreenSearch(ws_, screenWidth_, screenHeight_, screenWidth_, screenHeight_, desktop_,
                                           plat::AdapterModes(), gfxRetry_));
  } else {
    UpdateWideScreen(ws_);
  }
  if (!desktop_.known || desktop_.mode.format == plat::PixelFormat::Unknown) {
    PostError("Can't determine desktop video mode");
    if (windowed_) return false;
  }
  if (!ChooseDisplayFormats()) return false;

  // Full screen is desktop full screen on screen 0; the "mode" is the back buffer's size.
  if (!windowed_ && !window_->PlaceFullscreen()) {
    PostError("Can't create D3D device");
    deviceCreateFailed_ = true;
    return false;
  }
  std::string why;
  device_ = plat::gfx::Device::Create(*window_, PresentParamsNow(), &why);
  if (!device_) {
    PostError("Can't create D3D device");
    System_Log("%s", why.c_str());
    deviceCreateFailed_ = true;
    return false;
  }

  PlaceWindowForMode();
  textures_.clear();
  view_ = plat::math::Identity();
  if (!CreateDeviceObjects()) {
    device_.reset();
    return false;
  }
  device_->Clear(0xFF000000u);
  restorePending_ = false;
  return true;
}

bool Qor_Impl::CreateDeviceObjects() {
  if (!device_) return false;
  batch_.assign(plat::gfx::kBatchVertices, QorVertex{});
  batchPtr_ = nullptr;
  nPrim_ = 0;
  primKind_ = QOR_PRIM_QUADS;
  curTex_ = 0;
  curBlend_ = QOR_BLEND_DEFAULT;
  device_->BindTexture(0, nullptr);
  device_->BindTexture(1, nullptr);
  device_->SetBlendFlags(curBlend_);
  device_->SetClipping(true);
  ApplyTextureFilter();
  // A reset draws to the back buffer again, on the whole of it.
  curTarget_ = nullptr;
  targetSet_ = true;
  clipped_ = false;
  ApplyDepthTest();
  view_ = plat::math::Identity();
  SetBackBufferProjection();
  deviceObjects_ = true;
  return true;
}

void Qor_Impl::ReleaseDeviceObjects() {
  if (device_ && device_->InScene()) device_->EndScene();
  sceneOpen_ = false;
  batchPtr_ = nullptr;
  nPrim_ = 0;
  remapAfterExternal_ = false;
  deviceObjects_ = false;
}

void Qor_Impl::GfxRelease() {
  ReleaseDeviceObjects();
  textures_.clear();
  targets_.clear();
  curTex_ = 0;
  curTarget_ = nullptr;
  device_.reset();
  restorePending_ = false;
}

void Qor_Impl::ApplyTextureFilter() {
  if (!device_) return;
  if (textureFilter_) {
    device_->SetSamplerFilter(true, 1);
    return;
  }
  const int max = device_->MaxAnisotropy();
  const int anisotropy = max > 3 ? 4 : max > 1 ? 2 : 0;
  if (anisotropy > 0)
    device_->SetSamplerFilter(false, anisotropy);
  else
    device_->SetSamplerFilter(true, 1);
}

void Qor_Impl::ApplyDepthTest() {
  if (!device_) return;
  const TargetRecord* t = curTarget_ ? FindTarget(curTarget_) : nullptr;
  const bool depthBuffer = t ? t->rt->HasDepth() : zbuffer_;
  device_->SetDepthTest(depthBuffer && depthTest_);
}

void Qor_Impl::SetBackBufferProjection() {
  proj_ = qor::ScreenProjection(screenWidth_, screenHeight_, wsActive_, ws_, screenWidth_, screenHeight_);
  if (device_) device_->SetTransforms(proj_, view_, plat::math::Identity());
}

bool Qor_Impl::GfxRestore() {
  if (!device_) return false;
  // Until the device is back, each frame's Gfx_BeginScene asks the settings store for another reset.
  restorePending_ = true;
  if (device_->TestCooperativeLevel() == plat::gfx::CoopLevel::Lost) return false;
  ReleaseDeviceObjects();
  const plat::gfx::PresentParams params = PresentParamsNow();
  bool reset = device_->Reset(params);
  plat::Clock& clock = plat::CurrentClock();
  for (int waits = 0; device_->TestCooperativeLevel() != plat::gfx::CoopLevel::Ok && waits < kMaxRestoreWaits;) {
    clock.SleepMs(kRestoreWaitMs);
    if (++waits % kWaitsPerReset == 0) reset = device_->Reset(params);
  }
  if (device_->TestCooperativeLevel() != plat::gfx::CoopLevel::Ok) return false;
  // A refused reset leaves the old back buffer, not the one the states ask for: try again later.
  if (!CreateDeviceObjects() || !reset) {
    if (!reset) System_Log("%s", device_->LastError().c_str());
    return false;
  }
  restorePending_ = false;
  return gfxRestoreFunc_ ? gfxRestoreFunc_() : true;
}

bool Qor_Impl::ResetDevice() {
  if (!CanWorkInWindowedMode) windowed_ = false;
  if (!window_ || !device_) return false;
  plat::DisplayMode m;
  if (!plat::DesktopMode(&m) || m.format == plat::PixelFormat::Unknown) {
    PostError("Can't determine desktop video mode");
    if (windowed_) return false;
  } else {
    desktop_.mode.format = m.format;  // the size stays the one read at creation
  }
  UpdateWideScreen(qor::WideScreenSearch(ws_, screenWidth_, screenHeight_, screenWidth_, screenHeight_, desktop_,
                                         plat::AdapterModes(), gfxRetry_));
  if (!ChooseDisplayFormats()) return false;
  if (!PlaceWindowForMode()) {
    PostError("Can't switch to full screen");
    return false;
  }
  SetBackBufferProjection();
  // A restore that fails is retried by a later frame; the mode itself was possible, so this is no
  // failure of full screen for the caller.
  if (!GfxRestore()) System_Log("Device restore failed: retried on the next frame");
  if (windowed_) PlaceWindowForMode();
  return true;
}

bool Qor_Impl::Gfx_TestWideScreenMode(int w, int h) {
  if (!desktop_.known) return false;
  return qor::WideScreenSearch(ws_, w, h, screenWidth_, screenHeight_, desktop_, plat::AdapterModes(), gfxRetry_)
      .modeFound;
}

int Qor_Impl::Gfx_GetWideScreenOffset() { return qor::WideScreenOffset(wsActive_, ws_); }

void Qor_Impl::Input_ScreenToGame(float* x, float* y) {
  qor::ScreenToGame(wsActive_, ws_, screenWidth_, screenHeight_, x, y);
}
