#pragma once
// The SDL side of a Window, shared by the window, the message pump and the drawing device.
#include <SDL.h>

#include <array>

#include "platform/window.h"

namespace plat {

struct Window::Native {
  SDL_Window* sdl = nullptr;
  bool captured = false;
  bool focused = false;
  bool minimised = false;
  // The character each key gave when it went down, for its key-up message.
  std::array<int, SDL_NUM_SCANCODES> keyChr{};
  // The last pointer position the messages carried (back-buffer pixels); stands in for the system
  // pointer where the video driver has none (headless runs).
  bool havePointer = false;
  int pointerX = 0, pointerY = 0;
};

// Window pixels (SDL mouse coordinates) to client positions in back-buffer pixels, and back.
void WindowToClient(const Window& w, int wx, int wy, int* cx, int* cy);
void ClientToWindow(const Window& w, int cx, int cy, int* wx, int* wy);

}  // namespace plat
