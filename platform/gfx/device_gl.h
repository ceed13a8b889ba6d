#pragma once
// The device's GL side: the context, the entry points and the objects it owns.
#include <SDL.h>

#include <string>

#include "platform/gfx/back_buffer.h"
#include "platform/gfx/device.h"
#include "platform/gfx/gl_functions.h"

namespace plat::gfx {

struct Device::Gl {
  SDL_GLContext context = nullptr;
  SDL_Window* window = nullptr;
  uint32_t windowId = 0;  // to tell whether the window still exists when the device goes
  GlFunctions f;
  BackBuffer backBuffer;
  int refreshHz = 60;
  std::string lastError;

  // Makes the context current on the window; false when the window is gone.
  bool MakeCurrent();
};

}  // namespace plat::gfx
