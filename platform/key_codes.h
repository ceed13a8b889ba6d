#pragma once
// SDL keys as Windows sees them: virtual-key codes, PC set-1 scan codes and the characters of a US
// keyboard (used when no text event names the character).
#include <SDL.h>

#include <cstdint>

namespace plat::keys {

// The virtual-key code (1..255) for the key, 0 when it has none. Letters follow the layout (the
// keysym), everything else the key's US position; the keypad follows Num Lock in `mod`.
int VirtualKey(SDL_Scancode sc, SDL_Keycode sym, uint16_t mod);
// The key's set-1 make code (low byte, without the E0 prefix); else the low byte of the SDL scancode.
int Set1ScanCode(SDL_Scancode sc);
// The character the key types on a US keyboard in the state `mod`, 0 when none. Letters come from the
// keysym (Shift xor Caps Lock), Ctrl+letter gives 1..26.
int UsCharacter(SDL_Scancode sc, SDL_Keycode sym, uint16_t mod);
bool IsAltKey(SDL_Scancode sc);

}  // namespace plat::keys
