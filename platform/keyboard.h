#pragma once
// Keyboard state with Windows virtual-key codes (all below 256).
#include <cstdint>

namespace plat::kbd {

// Modifier flags as the engine's input events carry them.
enum : int { kShift = 1, kCtrl = 2, kAlt = 4, kCapsLock = 8, kScrollLock = 16, kNumLock = 32 };

// Whether the key is held now (16 = either Shift, 17 either Ctrl, 18 either Alt; 1, 2, 4 the mouse buttons).
bool IsHeld(int vk);
// Current modifier flags (held Shift/Ctrl/Alt, toggled locks).
int Modifiers();
// The flags of an SDL modifier state (as a key event carries it).
int ModifierFlags(uint16_t sdlMod);

}  // namespace plat::kbd
