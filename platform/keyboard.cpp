/*
 * Reports key and mouse-button state by asking SDL at the moment of the call, so nothing is cached
 * here. IsHeld tries the mouse buttons first, then the sided modifiers, then a search over the
 * keys now down. Modifiers feeds SDL's current state through ModifierFlags, which also serves
 * states carried by events.
 */
#include "platform/keyboard.h"

#include <SDL.h>

#include "platform/key_codes.h"

namespace plat::kbd {

bool IsHeld(int vk) {
  switch (vk) {
    case 1:
      return (SDL_GetMouseState(nullptr, nullptr) & SDL_BUTTON_LMASK) != 0;
    case 2:
      return (SDL_GetMouseState(nullptr, nullptr) & SDL_BUTTON_RMASK) != 0;
    case 4:
      return (SDL_GetMouseState(nullptr, nullptr) & SDL_BUTTON_MMASK) != 0;
    default:
      break;
  }
  int count = 0;
  const Uint8* state = SDL_GetKeyboardState(&count);
  if (!state) return false;
  auto held = [&](SDL_Scancode sc) { return sc < count && state[sc] != 0; };
  // Each of these codes names one physical key, so its scancode is looked up directly.
  switch (vk) {
    case 160:
      return held(SDL_SCANCODE_LSHIFT);
    case 161:
      return held(SDL_SCANCODE_RSHIFT);
    case 162:
      return held(SDL_SCANCODE_LCTRL);
    case 163:
      return held(SDL_SCANCODE_RCTRL);
    case 164:
      return held(SDL_SCANCODE_LALT);
    case 165:
      return held(SDL_SCANCODE_RALT);
    default:
      break;
  }
  if (vk <= 0 || vk > 255) return false;
  const uint16_t mod = static_cast<uint16_t>(SDL_GetModState());
  // Works backwards from each held key to its code under the present layout and Num Lock, so
  // several keys can answer for one code.
  for (int i = 0; i < count && i < SDL_NUM_SCANCODES; ++i) {
    if (!state[i]) continue;
    const auto sc = static_cast<SDL_Scancode>(i);
    if (keys::VirtualKey(sc, SDL_GetKeyFromScancode(sc), mod) == vk) return true;
  }
  return false;
}

int Modifiers() { return ModifierFlags(static_cast<uint16_t>(SDL_GetModState())); }

// The SDL masks for Shift, Ctrl and Alt cover both sides; left Shift with Num Lock on gives 1 + 32
// = 33.
int ModifierFlags(uint16_t mod) {
  int f = 0;
  if (mod & KMOD_SHIFT) f |= kShift;
  if (mod & KMOD_CTRL) f |= kCtrl;
  if (mod & KMOD_ALT) f |= kAlt;
  if (mod & KMOD_CAPS) f |= kCapsLock;
  if (mod & KMOD_SCROLL) f |= kScrollLock;
  if (mod & KMOD_NUM) f |= kNumLock;
  return f;
}

}  // namespace plat::kbd
