#pragma once
// The engine started headless for a benchmark that drives it by hand, and what such benchmarks measure
// with: this thread's CPU time and the graphics device behind the engine.
#include <time.h>

#include <cstdio>
#include <string>

#include "engine/qor.h"
#include "platform/gfx/device.h"
#include "platform/platform_config.h"

// This thread's CPU time in seconds: the driver's own threads are left out.
inline double ThreadSeconds() {
  timespec t;
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
  return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9;
}

// The engine's graphics device, for its statistics; null when the engine lends none.
inline plat::gfx::Device* EngineDevice() {
  plat::gfx::Device* d = nullptr;
  QorVertex* v = nullptr;
  const bool lent = g_qor->Gfx_BeginExternal(&d, &v);
  if (lent) g_qor->Gfx_EndExternal();
  return lent ? d : nullptr;
}

// Starts the platform headless on a 1920 x 1080 desktop over programFolder (empty: the executable's
// folder) and g_qor windowed at width x height, without sound, splash or frame cap. On a failure says
// why on stderr, leaves nothing started (g_qor null) and returns false.
inline bool StartHeadlessEngine(const std::string& programFolder, int width, int height) {
  plat::PlatformConfig c;
  c.headless = true;
  c.programFolder = programFolder;
  c.desktopOverride = plat::DisplayMode{1920, 1080, 60, plat::PixelFormat::X8R8G8B8};
  if (!plat::Initialise(c)) {
    std::fprintf(stderr, "platform: %s\n", plat::LastError().c_str());
    return false;
  }
  g_qor = QorCreate(QOR_VERSION);
  if (!g_qor) {
    std::fprintf(stderr, "engine: not created\n");
    plat::Shutdown();
    return false;
  }
  g_qor->System_SetStateBool(QOR_WINDOWED, true);
  g_qor->System_SetStateBool(QOR_USESOUND, false);
  g_qor->System_SetStateBool(QOR_SHOWSPLASH, false);
  g_qor->System_SetStateInt(QOR_SCREENWIDTH, width);
  g_qor->System_SetStateInt(QOR_SCREENHEIGHT, height);
  g_qor->System_SetStateInt(QOR_FRAMERATE, 0);
  if (g_qor->System_Initiate()) return true;
  std::fprintf(stderr, "engine: %s\n", g_qor->System_GetErrorMessage());
  g_qor->Release();
  g_qor = nullptr;
  plat::Shutdown();
  return false;
}
