// Start-up, shutdown and the device of the engine.
#include <cstdarg>
#include <cstdio>
#include <ctime>

#include "engine/engine_hooks.h"
#include "engine/logical_screen.h"
#include "engine/qor_impl.h"
#include "platform/clock.h"
#include "platform/log.h"
#include "platform/shell.h"

namespace {
constexpr char kFullscreenFailureCaption[] = "Problem launching";
constexpr char kFullscreenFailureText[] =
    "Game cannot be opened in fullscreen mode because some problems with driver of videoadapter. "
    "Game launched in windowed mode.";
}  // namespace

bool Qor_Impl::System_Initiate() {
  // 1. Start-up lines.
  System_Log("QOR Started..\n");
  System_Log("QOR version: %X.%X", 1, 0x80);
  std::time_t now = std::time(nullptr);
  char date[64] = "";
  if (std::tm* t = std::localtime(&now)) std::strftime(date, sizeof date, "%Y-%m-%d %H:%M:%S", t);
  System_Log("Date: %s", date);
  System_Log("Application: %s", title_.c_str());
  System_Log("OS: Linux");

  // 2. The caller's wish, for the full-screen fallback below.
  const bool askedWindowed = windowed_;

  // 3-4. There is no window class to register here; a child window is always windowed.
  if (parentWindow_) windowed_ = true;

  // 5-6. Create and show the window; its client area is states 17 x 18, centred.
  plat::WindowDesc desc;
  desc.titleUtf8 = title_;
  desc.clientW = screenWidth_;
  desc.clientH = screenHeight_;
  desc.fullscreen = !windowed_;
  std::string why;
  window_ = plat::Window::Create(
      desc, [this](plat::Window& w, const plat::WindowMessage& m) { return WindowProc(w, m); }, &why);
  if (!window_) {
    PostError("Can't create window");
    System_Log("%s", why.c_str());
    return false;
  }
  ApplyIcon();

  // 7. Sleeps are already fine-grained here; there is no timer period to set.
  System_Log("Timer period: 1 ms (nothing to set)");

  // 8-9.
  Random_Seed(0);
  powerStatus_ = plat::shell::ReadPowerStatus();
  int px = 0, py = 0;
  window_->PointerPos(&px, &py);
  mouseX_ = static_cast<float>(px);
  mouseY_ = static_cast<float>(py);
  for (uint8_t& k : keyTable_) k = 0;

  // 10. The device; a full-screen failure retries in a window.
  if (!GfxInit()) {
    if (windowed_) {
      System_Shutdown();
      return false;
    }
    windowed_ = true;
    window_->PlaceWindowed(screenWidth_, screenHeight_);
    ApplyIcon();
    if (!GfxInit()) {
      System_Shutdown();
      return false;
    }
  }

  // 11. Full screen was asked for and a window is what we got.
  if (windowed_ && !askedWindowed) {
    const EngineHooks& hooks = GetEngineHooks();
    if (hooks.SettingsFullscreen() || !hooks.ProfilesFileExists()) {
      hooks.SettingsSetVideoMode(kLogicalScreenW, kLogicalScreenH, false, true);
      hooks.SettingsWrite();
      System_ShowFullscreenFailure();
    }
  }

  // 12.
  if (!SoundStart()) {
    System_Shutdown();
    return false;
  }

  // 13-15.
  ResetTimer();
  if (showSplash_) RunSplash();
  System_Log("Init done.\n");
  return true;
}

void Qor_Impl::ResetTimer() {
  time_ = 0;
  delta_ = 0;
  fps_ = 0;
  frameCount_ = 0;
  frameStart_ = fpsStart_ = plat::CurrentClock().NowMs();
}

void Qor_Impl::System_Shutdown() {
  System_Log("\nFinishing..");
  inShutdown_ = true;
  ResourceCloseSearch();
  ClearFrameInput();
  SoundStop();
  GfxRelease();
  if (window_) {
    if (!window_->Destroyed()) window_->Destroy();
    window_.reset();
  }
  captured_ = false;
  mouseOver_ = false;
  inShutdown_ = false;
}

bool Qor_Impl::System_Start() {
  if (!window_) {
    PostError("System_Start: System_Initiate wasn't called");
    return false;
  }
  if (!frameFunc_) {
    PostError("System_Start: No frame function defined");
    return false;
  }
  plat::Clock& clock = plat::CurrentClock();
  plat::MessagePump pump;
  ++loopDepth_;
  active_ = true;
  for (;;) {
    // 1. Empty the message queue before each frame.
    if (!parentWindow_) {
      plat::WindowMessage m;
      if (pump.Peek(&m)) {
        if (m.msg == plat::Msg::Quit) break;
        pump.Dispatch(m);
        continue;
      }
    }
    // 2-3.
    UpdateMouseOver();
    if (!active_ && !runInactive_) {
      clock.SleepMs(1);
      continue;
    }
    // 4. At least 1 ms since the previous frame.
    uint32_t now = clock.NowMs();
    while (now == frameStart_) now = clock.NowMs();
    const uint32_t dtMs = now - frameStart_;
    // 5. A fixed step waits for its time.
    if (fixedStep_ > 0 && dtMs < fixedStep_) {
      if (dtMs + 3 < fixedStep_) clock.SleepMs(1);
      continue;
    }
    // 6-7. A long stall counts as one short frame.
    delta_ = static_cast<float>(dtMs) / 1000.0f;
    if (delta_ > 0.2f) delta_ = fixedStep_ > 0 ? static_cast<float>(fixedStep_) / 1000.0f : 0.01f;
    time_ += delta_;
    frameStart_ = clock.NowMs();
    // 8.
    if (frameStart_ - fpsStart_ <= 1000) {
      ++frameCount_;
    } else {
      fps_ = frameCount_;
      frameCount_ = 0;
      fpsStart_ = frameStart_;
      powerStatus_ = plat::shell::ReadPowerStatus();
    }
    // 9-12. A frame function removed during the frame ends the loop.
    if (!frameFunc_ || frameFunc_()) break;
    if (renderFunc_) renderFunc_();
    if (parentWindow_) break;
    ClearFrameInput();
  }
  ClearFrameInput();
  active_ = false;
  --loopDepth_;
  return true;
}

void Qor_Impl::PostError(const char* format, ...) {
  // Texts may carry names from data files: cut to the buffer, never past it.
  char buf[256];
  va_list ap;
  va_start(ap, format);
  int n = std::vsnprintf(buf, sizeof buf, format, ap);
  va_end(ap);
  if (n < 0) buf[0] = '\0';
  errorText_ = buf;
  System_Log("%s", buf);
}

const char* Qor_Impl::System_GetErrorMessage() { return errorText_.c_str(); }

void Qor_Impl::System_Log(const char* format, ...) {
  if (!format) return;
  va_list ap;
  va_start(ap, format);
  va_list again;
  va_copy(again, ap);
  const int n = std::vsnprintf(nullptr, 0, format, ap);
  va_end(ap);
  std::string line;
  if (n > 0) {
    line.resize(static_cast<size_t>(n) + 1);
    std::vsnprintf(line.data(), line.size(), format, again);
    line.resize(static_cast<size_t>(n));
  }
  va_end(again);
  plat::WriteLogLine(line);
}

bool Qor_Impl::System_IsWindowed() { return windowed_; }

bool Qor_Impl::System_Launch(const char* url) { return url && plat::shell::OpenUrl(url); }

void Qor_Impl::System_ShowFullscreenFailure() {
  const EngineHooks& hooks = GetEngineHooks();
  plat::shell::ShowMessageBox(hooks.Translate(kFullscreenFailureCaption),
                              hooks.Translate(kFullscreenFailureText), plat::BoxIcon::Warning);
}
