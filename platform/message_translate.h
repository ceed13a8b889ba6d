#pragma once
// SDL events as window messages.
#include <SDL.h>

#include <vector>

#include "platform/window.h"

namespace plat {

// Appends the messages one SDL event becomes for the window (none for events it has no message for).
// A key press takes the text event that immediately follows it from SDL's queue as its character.
void TranslateEvent(const SDL_Event& ev, Window* window, std::vector<WindowMessage>* out);

// Remembers the client position a mouse message carries, as the pointer position where the video
// driver keeps none.
void NotePointer(Window* window, const WindowMessage& m);

}  // namespace plat
