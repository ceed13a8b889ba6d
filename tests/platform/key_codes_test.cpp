/*
 * Checks how plat::keys turns SDL key events into Windows virtual keys, set-1 scan codes and
 * characters. VirtualKey and UsCharacter are driven from tables whose rows join a physical key,
 * the layout's symbol for it and the modifier state with the expected number; Set1ScanCode takes
 * the physical key alone. The cases are independent of each other and need no SDL window or event
 * loop. In both tables 0 stands for a key that yields nothing.
 */
#include "platform/key_codes.h"

#include <gtest/gtest.h>

namespace {

// sc is the key's position on the keyboard, sym what the active layout puts there, and mod a set
// of SDL's KMOD bits. The two key fields differ on purpose in some rows, to show which one
// decides.
struct VkCase {
  SDL_Scancode sc;
  SDL_Keycode sym;
  uint16_t mod;
  int vk;
};

TEST(KeyCodes, VirtualKeysFollowTheWindowsTable) {
  // A Latin letter in sym wins over the position: the semicolon key gives 'M' when the layout has
  // m there, and 186 otherwise. Digits go by position, so the 1 key stays '1' though the layout
  // gives an ampersand. Keypad digits count from 96 with Num Lock, 7 giving 96 + 7 = 103, and turn
  // into navigation keys without it. Function keys count from 112, so F12 is 112 + 11 = 123. Left
  // and right Shift share 16, and both Enter keys share 13.
  const VkCase cases[] = {
      {SDL_SCANCODE_A, SDLK_a, 0, 'A'},
      {SDL_SCANCODE_Q, SDLK_a, 0, 'A'},  // letters follow the layout (AZERTY's A sits on Q)
      {SDL_SCANCODE_SEMICOLON, SDLK_m, 0, 'M'},
      {SDL_SCANCODE_Z, 0x444, 0, 'Z'},  // a non-Latin keysym falls back to the position
      {SDL_SCANCODE_0, SDLK_0, 0, '0'},
      {SDL_SCANCODE_1, SDLK_AMPERSAND, 0, '1'},
      {SDL_SCANCODE_KP_7, SDLK_KP_7, KMOD_NUM, 103},
      {SDL_SCANCODE_KP_0, SDLK_KP_0, KMOD_NUM, 96},
      {SDL_SCANCODE_KP_7, SDLK_KP_7, 0, 36},  // Home without Num Lock
      {SDL_SCANCODE_KP_PERIOD, SDLK_KP_PERIOD, KMOD_NUM, 110},
      {SDL_SCANCODE_KP_PERIOD, SDLK_KP_PERIOD, 0, 46},
      {SDL_SCANCODE_KP_MULTIPLY, SDLK_KP_MULTIPLY, 0, 106},
      {SDL_SCANCODE_KP_PLUS, SDLK_KP_PLUS, 0, 107},
      {SDL_SCANCODE_KP_MINUS, SDLK_KP_MINUS, 0, 109},
      {SDL_SCANCODE_KP_DIVIDE, SDLK_KP_DIVIDE, 0, 111},
      {SDL_SCANCODE_KP_ENTER, SDLK_KP_ENTER, 0, 13},
      {SDL_SCANCODE_RETURN, SDLK_RETURN, 0, 13},
      {SDL_SCANCODE_F1, SDLK_F1, 0, 112},
      {SDL_SCANCODE_F4, SDLK_F4, 0, 115},
      {SDL_SCANCODE_F12, SDLK_F12, 0, 123},
      {SDL_SCANCODE_LSHIFT, SDLK_LSHIFT, 0, 16},
      {SDL_SCANCODE_RSHIFT, SDLK_RSHIFT, 0, 16},
      {SDL_SCANCODE_RCTRL, SDLK_RCTRL, 0, 17},
      {SDL_SCANCODE_RALT, SDLK_RALT, 0, 18},
      {SDL_SCANCODE_BACKSPACE, SDLK_BACKSPACE, 0, 8},
      {SDL_SCANCODE_TAB, SDLK_TAB, 0, 9},
      {SDL_SCANCODE_PAUSE, SDLK_PAUSE, 0, 19},
      {SDL_SCANCODE_CAPSLOCK, SDLK_CAPSLOCK, 0, 20},
      {SDL_SCANCODE_ESCAPE, SDLK_ESCAPE, 0, 27},
      {SDL_SCANCODE_SPACE, SDLK_SPACE, 0, 32},
      {SDL_SCANCODE_PAGEUP, SDLK_PAGEUP, 0, 33},
      {SDL_SCANCODE_PAGEDOWN, SDLK_PAGEDOWN, 0, 34},
      {SDL_SCANCODE_END, SDLK_END, 0, 35},
      {SDL_SCANCODE_HOME, SDLK_HOME, 0, 36},
      {SDL_SCANCODE_LEFT, SDLK_LEFT, 0, 37},
      {SDL_SCANCODE_UP, SDLK_UP, 0, 38},
      {SDL_SCANCODE_RIGHT, SDLK_RIGHT, 0, 39},
      {SDL_SCANCODE_DOWN, SDLK_DOWN, 0, 40},
      {SDL_SCANCODE_INSERT, SDLK_INSERT, 0, 45},
      {SDL_SCANCODE_DELETE, SDLK_DELETE, 0, 46},
      {SDL_SCANCODE_LGUI, SDLK_LGUI, 0, 91},
      {SDL_SCANCODE_RGUI, SDLK_RGUI, 0, 92},
      {SDL_SCANCODE_APPLICATION, SDLK_APPLICATION, 0, 93},
      {SDL_SCANCODE_NUMLOCKCLEAR, SDLK_NUMLOCKCLEAR, 0, 144},
      {SDL_SCANCODE_SCROLLLOCK, SDLK_SCROLLLOCK, 0, 145},
      // OEM keys by US position, whatever the layout prints on them.
      {SDL_SCANCODE_SEMICOLON, SDLK_SEMICOLON, 0, 186},
      {SDL_SCANCODE_EQUALS, SDLK_EQUALS, 0, 187},
      {SDL_SCANCODE_COMMA, SDLK_COMMA, 0, 188},
      {SDL_SCANCODE_MINUS, SDLK_MINUS, 0, 189},
      {SDL_SCANCODE_PERIOD, SDLK_PERIOD, 0, 190},
      {SDL_SCANCODE_SLASH, SDLK_SLASH, 0, 191},
      {SDL_SCANCODE_GRAVE, SDLK_CARET, 0, 192},
      {SDL_SCANCODE_LEFTBRACKET, SDLK_LEFTBRACKET, 0, 219},
      {SDL_SCANCODE_BACKSLASH, SDLK_BACKSLASH, 0, 220},
      {SDL_SCANCODE_RIGHTBRACKET, SDLK_RIGHTBRACKET, 0, 221},
      {SDL_SCANCODE_APOSTROPHE, SDLK_QUOTE, 0, 222},
      // Keys Windows has no code for here are dropped.
      {SDL_SCANCODE_AUDIONEXT, SDLK_AUDIONEXT, 0, 0},
      {SDL_SCANCODE_UNKNOWN, SDLK_UNKNOWN, 0, 0},
  };
  // EXPECT_EQ lets the loop go on after a mismatch, and the message names the key and modifiers,
  // as the table rows have no names.
  for (const VkCase& c : cases)
    EXPECT_EQ(plat::keys::VirtualKey(c.sc, c.sym, c.mod), c.vk)
        << SDL_GetScancodeName(c.sc) << " mod " << c.mod;
}

TEST(KeyCodes, ScanCodesAreSetOneMakeCodes) {
  EXPECT_EQ(plat::keys::Set1ScanCode(SDL_SCANCODE_ESCAPE), 0x01);
  // The digit row runs from 0x02 for 1 to 0x0B for 0, so 0 comes after 9 and not before 1.
  EXPECT_EQ(plat::keys::Set1ScanCode(SDL_SCANCODE_1), 0x02);
  EXPECT_EQ(plat::keys::Set1ScanCode(SDL_SCANCODE_0), 0x0B);
  EXPECT_EQ(plat::keys::Set1ScanCode(SDL_SCANCODE_Q), 0x10);
  EXPECT_EQ(plat::keys::Set1ScanCode(SDL_SCANCODE_A), 0x1E);
  EXPECT_EQ(plat::keys::Set1ScanCode(SDL_SCANCODE_M), 0x32);
  EXPECT_EQ(plat::keys::Set1ScanCode(SDL_SCANCODE_RETURN), 0x1C);
  EXPECT_EQ(plat::keys::Set1ScanCode(SDL_SCANCODE_LALT), 0x38);
  EXPECT_EQ(plat::keys::Set1ScanCode(SDL_SCANCODE_F4), 0x3E);
  // F12 is not in sequence with F4: counting on eight from 0x3E would give 0x46, but set 1 has it
  // at 0x58.
  EXPECT_EQ(plat::keys::Set1ScanCode(SDL_SCANCODE_F12), 0x58);
  EXPECT_EQ(plat::keys::Set1ScanCode(SDL_SCANCODE_KP_7), 0x47);
  // This is also the code of keypad 8. Set 1 tells the arrow apart by an E0 prefix, which is not
  // part of the value expected here.
  EXPECT_EQ(plat::keys::Set1ScanCode(SDL_SCANCODE_UP), 0x48);
  // Keys without a set-1 code keep SDL's low byte.
  EXPECT_EQ(plat::keys::Set1ScanCode(SDL_SCANCODE_AUDIONEXT),
            static_cast<int>(SDL_SCANCODE_AUDIONEXT) & 0xFF);
}

// Has the same inputs as VkCase, but chr is a character code, with 0 for keys that type nothing.
struct CharCase {
  SDL_Scancode sc;
  SDL_Keycode sym;
  uint16_t mod;
  int chr;
};

TEST(KeyCodes, UsCharactersWithShiftCapsAndCtrl) {
  // Shift and Caps Lock cancel each other out on letters, while Caps Lock alone does not turn 2
  // into '@'. Ctrl gives a letter's place in the alphabet, 1 for A and 26 for Z, and Shift held
  // with it makes no difference. Letters follow the layout, as the Q row with symbol a shows.
  // Keypad 5 types '5' with Num Lock and nothing without it, but keypad plus does not need Num
  // Lock. Enter, Backspace, Tab and Escape give their control codes; F1, arrows and Shift itself
  // give 0.
  const CharCase cases[] = {
      {SDL_SCANCODE_A, SDLK_a, 0, 'a'},
      {SDL_SCANCODE_A, SDLK_a, KMOD_LSHIFT, 'A'},
      {SDL_SCANCODE_A, SDLK_a, KMOD_CAPS, 'A'},
      {SDL_SCANCODE_A, SDLK_a, KMOD_CAPS | KMOD_RSHIFT, 'a'},
      {SDL_SCANCODE_Q, SDLK_a, 0, 'a'},  // the layout's letter
      {SDL_SCANCODE_A, SDLK_a, KMOD_LCTRL, 1},
      {SDL_SCANCODE_Z, SDLK_z, KMOD_RCTRL | KMOD_SHIFT, 26},
      {SDL_SCANCODE_2, SDLK_2, 0, '2'},
      {SDL_SCANCODE_2, SDLK_2, KMOD_SHIFT, '@'},
      {SDL_SCANCODE_0, SDLK_0, KMOD_SHIFT, ')'},
      {SDL_SCANCODE_2, SDLK_2, KMOD_CAPS, '2'},  // Caps Lock leaves digits alone
      {SDL_SCANCODE_SLASH, SDLK_SLASH, KMOD_SHIFT, '?'},
      {SDL_SCANCODE_APOSTROPHE, SDLK_QUOTE, 0, '\''},
      {SDL_SCANCODE_GRAVE, SDLK_BACKQUOTE, KMOD_SHIFT, '~'},
      {SDL_SCANCODE_RETURN, SDLK_RETURN, 0, 13},
      {SDL_SCANCODE_BACKSPACE, SDLK_BACKSPACE, 0, 8},
      {SDL_SCANCODE_TAB, SDLK_TAB, 0, 9},
      {SDL_SCANCODE_ESCAPE, SDLK_ESCAPE, 0, 27},
      {SDL_SCANCODE_SPACE, SDLK_SPACE, KMOD_SHIFT, 32},
      {SDL_SCANCODE_KP_5, SDLK_KP_5, KMOD_NUM, '5'},
      {SDL_SCANCODE_KP_5, SDLK_KP_5, 0, 0},
      {SDL_SCANCODE_KP_PLUS, SDLK_KP_PLUS, 0, '+'},
      {SDL_SCANCODE_F1, SDLK_F1, 0, 0},
      {SDL_SCANCODE_LEFT, SDLK_LEFT, 0, 0},
      {SDL_SCANCODE_LSHIFT, SDLK_LSHIFT, KMOD_LSHIFT, 0},
  };
  // mod is printed in decimal, so KMOD_LSHIFT shows up as 1 in a failure message.
  for (const CharCase& c : cases)
    EXPECT_EQ(plat::keys::UsCharacter(c.sc, c.sym, c.mod), c.chr)
        << SDL_GetScancodeName(c.sc) << " mod " << c.mod;
}

}  // namespace
