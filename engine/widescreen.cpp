#include "engine/widescreen.h"

#include <cmath>

namespace qor {
namespace {

// A mode carries the logical screen better when its shape is closer to the desktop's.
double AspectDistance(const plat::DisplayMode& m, double desktopAspect) {
  return std::fabs(static_cast<double>(m.w) / static_cast<double>(m.h) - desktopAspect);
}

// Offsets of the logical screen scaled uniformly into a mode: the direction with the smaller scale
// factor fills the mode, the other gets bars.
void CentreScaled(WideScreen* ws, int screenW, int screenH) {
  if (screenW <= 0 || screenH <= 0 || ws->wsW <= 0 || ws->wsH <= 0) {
    ws->translateX = ws->translateY = 0;  // no scale to centre with
    return;
  }
  const double ky = static_cast<double>(screenH) / ws->wsH;
  const double kx = static_cast<double>(screenW) / ws->wsW;
  if (ky > kx) {
    ws->translateY = 0;
    ws->translateX = static_cast<int>((ws->wsW - screenW / ky) * 0.5 * ky);
  } else {
    ws->translateX = 0;
    ws->translateY = static_cast<int>((ws->wsH - screenH / kx) * 0.5 * kx);
  }
}

// One pass of the closest-aspect search; index of the choice or -1.
int ClosestAspectPass(const std::vector<plat::DisplayMode>& modes, int h, double desktopAspect, int pass,
                      double* bestDistance) {
  int chosen = -1;
  int chosenExtra = 0;
  for (size_t i = 0; i < modes.size(); ++i) {
    const plat::DisplayMode& m = modes[i];
    if (m.h < h || m.h <= 0) continue;
    const int extra = m.h - h;
    const double distance = AspectDistance(m, desktopAspect);
    bool take = chosen < 0;
    if (!take) {
      take = extra == 0 && distance < *bestDistance;
      if (pass == 1 && !take) take = extra < chosenExtra && distance < 0.1;
    }
    if (take) {
      chosen = static_cast<int>(i);
      chosenExtra = extra;
      *bestDistance = distance;
    }
  }
  return chosen;
}

}  // namespace

Desktop MakeDesktop(const plat::DisplayMode& mode, bool ok) {
  Desktop d;
  if (!ok || mode.w <= 0 || mode.h <= 0) return d;
  d.mode = mode;
  d.aspect = static_cast<double>(mode.w) / static_cast<double>(mode.h);
  d.known = true;
  return d;
}

WideScreen WideScreenSearch(const WideScreen& prev, int w, int h, int screenW, int screenH, const Desktop& desktop,
                            const std::vector<plat::DisplayMode>& modes, bool skipDesktopPath) {
  WideScreen ws = prev;
  ws.wsW = w;
  ws.wsH = h;
  ws.modeFound = false;
  if (modes.empty()) return ws;

  // The desktop's own mode, scaled and centred.
  if (!skipDesktopPath && desktop.known) {
    for (const plat::DisplayMode& m : modes) {
      if (m.w != desktop.mode.w || m.h != desktop.mode.h || m.refresh != desktop.mode.refresh) continue;
      ws.wsW = m.w;
      ws.wsH = m.h;
      ws.modeFound = true;
      CentreScaled(&ws, screenW, screenH);
      return ws;
    }
  }

  // The mode at least h tall whose shape is closest to the desktop's; else, with no mode tall enough,
  // the tallest one (the last of equal height). The projection scales the logical screen into any mode,
  // so the offsets are those of the scaled screen, centred as on the desktop's mode (half the mode's
  // size difference would be in unscaled pixels and push the screen's far side off the display).
  double best = 10.0;
  int chosen = ClosestAspectPass(modes, h, desktop.aspect, 0, &best);
  if (chosen >= 0 && best >= 0.12) chosen = ClosestAspectPass(modes, h, desktop.aspect, 1, &best);
  if (chosen < 0) {
    chosen = 0;
    for (size_t i = 0; i < modes.size(); ++i)
      if (modes[i].h >= modes[static_cast<size_t>(chosen)].h) chosen = static_cast<int>(i);
  }
  const plat::DisplayMode& m = modes[static_cast<size_t>(chosen)];
  ws.wsW = m.w;
  ws.wsH = m.h;
  ws.modeFound = true;
  CentreScaled(&ws, screenW, screenH);
  return ws;
}

bool WideScreenActive(bool widescreenState, bool windowed, const WideScreen& ws, const Desktop& desktop) {
  return widescreenState && !windowed && ws.modeFound && desktop.known && ws.wsW > 0 && ws.wsH > 0;
}

int WideScreenOffset(bool active, const WideScreen& ws) {
  if (!active) return 0;
  return ws.translateX > 0 ? ws.translateX + 5 : -5 - ws.translateY;
}

void ScreenToGame(bool active, const WideScreen& ws, int screenW, int screenH, float* x, float* y) {
  if (!active || !x || !y) return;
  const double ky = static_cast<double>(screenH) / ws.wsH;
  const double kx = static_cast<double>(screenW) / ws.wsW;
  const double s = ky > kx ? ky : kx;
  *x = static_cast<float>(*x * s - ws.translateX);
  *y = static_cast<float>(*y * s - ws.translateY);
}

int FormatRank(plat::PixelFormat format) {
  switch (format) {
    case plat::PixelFormat::R5G6B5:
      return 1;
    case plat::PixelFormat::X1R5G5B5:
      return 2;
    case plat::PixelFormat::A1R5G5B5:
      return 3;
    case plat::PixelFormat::X8R8G8B8:
      return 4;
    case plat::PixelFormat::A8R8G8B8:
      return 5;
    default:
      return 0;
  }
}

const char* FormatName(plat::PixelFormat format) {
  switch (format) {
    case plat::PixelFormat::R5G6B5:
      return "R5G6B5";
    case plat::PixelFormat::X1R5G5B5:
      return "X1R5G5B5";
    case plat::PixelFormat::A1R5G5B5:
      return "A1R5G5B5";
    case plat::PixelFormat::X8R8G8B8:
      return "X8R8G8B8";
    case plat::PixelFormat::A8R8G8B8:
      return "A8R8G8B8";
    default:
      return "UNKNOWN";
  }
}

int FormatBpp(plat::PixelFormat format) {
  return format == plat::PixelFormat::X8R8G8B8 || format == plat::PixelFormat::A8R8G8B8 ? 32 : 16;
}

plat::PixelFormat ChooseFullscreenFormat(const std::vector<plat::DisplayMode>& modes, int w, int h, int bpp) {
  plat::PixelFormat best = plat::PixelFormat::Unknown;
  int bestRank = 0;
  for (const plat::DisplayMode& m : modes) {
    if (m.w != w || m.h != h) continue;
    const int rank = FormatRank(m.format);
    if (bpp == 16 && rank > 3) continue;
    if (rank > bestRank) {
      bestRank = rank;
      best = m.format;
    }
  }
  return best;
}

}  // namespace qor
