#include "platform/display.h"

#include <SDL.h>

#include "platform/platform_config.h"

namespace plat {
namespace {

// The screen size is asked for before the platform layer starts (to decide whether windowed mode is
// allowed), so video comes up on demand.
bool EnsureVideo() { return SDL_WasInit(SDL_INIT_VIDEO) != 0 || SDL_InitSubSystem(SDL_INIT_VIDEO) == 0; }

PixelFormat FromSdl(Uint32 f) {
  switch (f) {
    case SDL_PIXELFORMAT_RGB565:
      return PixelFormat::R5G6B5;
    case SDL_PIXELFORMAT_RGB555:
      return PixelFormat::X1R5G5B5;
    case SDL_PIXELFORMAT_ARGB1555:
      return PixelFormat::A1R5G5B5;
    case SDL_PIXELFORMAT_ARGB8888:
      return PixelFormat::A8R8G8B8;
    default:
      break;
  }
  const int bits = SDL_BITSPERPIXEL(f);
  if (bits == 24 || bits == 32) return PixelFormat::X8R8G8B8;
  if (bits == 16) return PixelFormat::R5G6B5;
  if (bits == 15) return PixelFormat::X1R5G5B5;
  return PixelFormat::Unknown;
}

DisplayMode FromSdl(const SDL_DisplayMode& m) {
  DisplayMode d;
  d.w = m.w;
  d.h = m.h;
  d.refresh = m.refresh_rate;
  d.format = FromSdl(m.format);
  return d;
}

}  // namespace

bool DesktopMode(DisplayMode* out) {
  const PlatformConfig& cfg = Config();
  if (cfg.desktopOverride) {
    *out = *cfg.desktopOverride;
    return true;
  }
  if (!EnsureVideo()) return false;
  SDL_DisplayMode m;
  if (SDL_GetDesktopDisplayMode(0, &m) != 0) return false;
  *out = FromSdl(m);
  return true;
}

std::vector<DisplayMode> AdapterModes() {
  const PlatformConfig& cfg = Config();
  if (!cfg.modesOverride.empty()) return cfg.modesOverride;
  DisplayMode desktop;
  const bool haveDesktop = DesktopMode(&desktop);
  // An overridden desktop is a test's whole screen: the real one's modes would not fit it.
  if (cfg.desktopOverride) return {desktop};
  std::vector<DisplayMode> modes;
  if (EnsureVideo()) {
    const int n = SDL_GetNumDisplayModes(0);
    for (int i = 0; i < n; ++i) {
      SDL_DisplayMode m;
      if (SDL_GetDisplayMode(0, i, &m) != 0 || m.w <= 0 || m.h <= 0) continue;
      modes.push_back(FromSdl(m));
    }
  }
  if (modes.empty() && haveDesktop) modes.push_back(desktop);
  return modes;
}

void PrimaryScreenSize(int* w, int* h) {
  DisplayMode m;
  const bool ok = DesktopMode(&m);
  *w = ok ? m.w : 0;
  *h = ok ? m.h : 0;
}

}  // namespace plat
