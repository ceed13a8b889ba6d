#include "platform/platform_config.h"

#include <SDL.h>

#include <string>

#include "platform/message_queue.h"

namespace plat {
namespace {

PlatformConfig g_config;
bool g_initialised = false;

// Drivers that open no visible window; a player without a display must see a failure instead.
bool IsInvisibleDriver(const std::string& name) {
  return name == "offscreen" || name == "dummy" || name == "evdev";
}

void SetHints() {
  SDL_SetHint(SDL_HINT_QUIT_ON_LAST_WINDOW_CLOSE, "0");
  SDL_SetHint(SDL_HINT_MOUSE_DOUBLE_CLICK_TIME, "500");
  SDL_SetHint(SDL_HINT_MOUSE_DOUBLE_CLICK_RADIUS, "2");
  SDL_SetHint(SDL_HINT_MOUSE_AUTO_CAPTURE, "0");
  SDL_SetHint(SDL_HINT_MOUSE_FOCUS_CLICKTHROUGH, "1");
  SDL_SetHint(SDL_HINT_APP_NAME, "Mirrowvale");
  SDL_SetHint(SDL_HINT_VIDEO_MINIMIZE_ON_FOCUS_LOSS, "1");
}

}  // namespace

bool Initialise(const PlatformConfig& config) {
  if (g_initialised) Shutdown();
  // Kept even when the start fails, so that the failure's message box still reaches the caller's sink.
  if (&config != &g_config) g_config = config;
  SetHints();
  if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_TIMER | SDL_INIT_EVENTS) != 0) return false;
  const char* driver = SDL_GetCurrentVideoDriver();
  const std::string name = driver ? driver : "";
  if (!config.headless && (name.empty() || IsInvisibleDriver(name))) {
    SDL_Quit();
    SDL_SetError("no display: the '%s' video driver shows no window", name.c_str());
    return false;
  }
  g_initialised = true;
  return true;
}

void Shutdown() {
  // The configuration points at objects the caller owns; forget them with SDL.
  g_config = PlatformConfig{};
  g_initialised = false;
  ClearMessageQueues();
  SDL_Quit();
}

bool Initialised() { return g_initialised; }

const PlatformConfig& Config() { return g_config; }

std::string LastError() {
  const char* e = SDL_GetError();
  return e ? e : "";
}

}  // namespace plat
