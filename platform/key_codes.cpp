/*
 * Translates SDL keys into three numberings: Windows virtual-key codes, set-1 scan codes and the
 * characters of a US keyboard. Each translation depends on its arguments alone, so there is no
 * state to keep and no order of calls. Letters, digits and the keypad are handled as ranges
 * through shared helpers, then the remaining keys by table or switch. The helpers answer -1 for no
 * match because 0 is a real result, the letter A or the digit 0. An unmapped key gives 0 as a
 * virtual key or character, but a byte of its SDL number as a scan code.
 */
#include "platform/key_codes.h"

namespace plat::keys {
namespace {

// Goes by what the active layout puts on the key: on a French layout the key in the US Q position
// has the symbol a and gives 0.
int LetterFromSym(SDL_Keycode sym) {
  return (sym >= SDLK_a && sym <= SDLK_z) ? static_cast<int>(sym - SDLK_a) : -1;
}

// Goes by position, whatever the layout. The subtraction relies on SDL numbering its letter
// scancodes in alphabetical order without gaps.
int LetterFromScancode(SDL_Scancode sc) {
  return (sc >= SDL_SCANCODE_A && sc <= SDL_SCANCODE_Z) ? static_cast<int>(sc - SDL_SCANCODE_A) : -1;
}

// Digit-row and keypad positions: 0..9 for the key's digit, -1 otherwise.
int RowDigit(SDL_Scancode sc) {
  // SDL numbers this row 1 to 9 and then 0, so zero cannot be part of the subtraction and has its
  // own test.
  if (sc >= SDL_SCANCODE_1 && sc <= SDL_SCANCODE_9) return static_cast<int>(sc - SDL_SCANCODE_1) + 1;
  if (sc == SDL_SCANCODE_0) return 0;
  return -1;
}

int KeypadDigit(SDL_Scancode sc) {
  if (sc >= SDL_SCANCODE_KP_1 && sc <= SDL_SCANCODE_KP_9) return static_cast<int>(sc - SDL_SCANCODE_KP_1) + 1;
  if (sc == SDL_SCANCODE_KP_0) return 0;
  return -1;
}

// The keypad without Num Lock: the navigation key printed below the digit (5 is Clear).
int KeypadNavigation(int digit) {
  // Indexed by digit, which must be 0..9: 7 gives 36 (Home) and 0 gives 45 (Insert). These match
  // the codes VirtualKey returns for the separate navigation keys.
  static constexpr int kNav[10] = {45, 35, 40, 34, 37, 12, 39, 36, 38, 33};
  return kNav[digit];
}

// One punctuation position with its US characters, without and with Shift.
struct Punct {
  SDL_Scancode sc;
  char plain, shifted;
};
// Used by UsCharacter alone. The two backslash entries give the same characters, just as both
// scancodes share one code in the other translations.
constexpr Punct kPunct[] = {
    {SDL_SCANCODE_MINUS, '-', '_'},       {SDL_SCANCODE_EQUALS, '=', '+'},
    {SDL_SCANCODE_LEFTBRACKET, '[', '{'}, {SDL_SCANCODE_RIGHTBRACKET, ']', '}'},
    {SDL_SCANCODE_BACKSLASH, '\\', '|'},  {SDL_SCANCODE_NONUSHASH, '\\', '|'},
    {SDL_SCANCODE_SEMICOLON, ';', ':'},   {SDL_SCANCODE_APOSTROPHE, '\'', '"'},
    {SDL_SCANCODE_GRAVE, '`', '~'},       {SDL_SCANCODE_COMMA, ',', '<'},
    {SDL_SCANCODE_PERIOD, '.', '>'},      {SDL_SCANCODE_SLASH, '/', '?'},
};

}  // namespace

// Tries letters, digits, keypad and function keys in turn, then single keys. Shift has no
// influence; Num Lock matters for keypad digits and the keypad period.
int VirtualKey(SDL_Scancode sc, SDL_Keycode sym, uint16_t mod) {
  int letter = LetterFromSym(sym);
  // The symbol comes first so that letters follow the user's layout. The position steps in when
  // the symbol is not a to z, as on a Cyrillic layout.
  if (letter < 0) letter = LetterFromScancode(sc);
  // Letter codes equal the capital's ASCII value, so A is 65 with or without Shift.
  if (letter >= 0) return 'A' + letter;
  if (int d = RowDigit(sc); d >= 0) return '0' + d;
  // Keypad 7 is 96 + 7 = 103 with Num Lock on and 36, the same as Home, with it off.
  if (int d = KeypadDigit(sc); d >= 0) return (mod & KMOD_NUM) ? 96 + d : KeypadNavigation(d);
  if (sc >= SDL_SCANCODE_F1 && sc <= SDL_SCANCODE_F12) return 112 + static_cast<int>(sc - SDL_SCANCODE_F1);
  // The codes run on from F12 (123), but SDL's scancodes jump between F12 and F13, so one range
  // test could not cover both groups.
  if (sc >= SDL_SCANCODE_F13 && sc <= SDL_SCANCODE_F24) return 124 + static_cast<int>(sc - SDL_SCANCODE_F13);
  switch (sc) {
    // Both Enter keys give one code; a caller that must tell them apart needs the scancode.
    case SDL_SCANCODE_RETURN:
    case SDL_SCANCODE_KP_ENTER:
      return 13;
    case SDL_SCANCODE_ESCAPE:
      return 27;
    case SDL_SCANCODE_BACKSPACE:
      return 8;
    case SDL_SCANCODE_TAB:
      return 9;
    case SDL_SCANCODE_SPACE:
      return 32;
    case SDL_SCANCODE_PAUSE:
      return 19;
    case SDL_SCANCODE_CAPSLOCK:
      return 20;
    case SDL_SCANCODE_PAGEUP:
      return 33;
    case SDL_SCANCODE_PAGEDOWN:
      return 34;
    case SDL_SCANCODE_END:
      return 35;
    case SDL_SCANCODE_HOME:
      return 36;
    case SDL_SCANCODE_LEFT:
      return 37;
    case SDL_SCANCODE_UP:
      return 38;
    case SDL_SCANCODE_RIGHT:
      return 39;
    case SDL_SCANCODE_DOWN:
      return 40;
    case SDL_SCANCODE_PRINTSCREEN:
      return 44;
    case SDL_SCANCODE_INSERT:
      return 45;
    case SDL_SCANCODE_DELETE:
      return 46;
    case SDL_SCANCODE_LGUI:
      return 91;
    case SDL_SCANCODE_RGUI:
      return 92;
    case SDL_SCANCODE_APPLICATION:
    case SDL_SCANCODE_MENU:
      return 93;
    case SDL_SCANCODE_KP_MULTIPLY:
      return 106;
    case SDL_SCANCODE_KP_PLUS:
      return 107;
    case SDL_SCANCODE_KP_MINUS:
      return 109;
    case SDL_SCANCODE_KP_PERIOD:
      // Without Num Lock this key acts as Delete and shares its code.
      return (mod & KMOD_NUM) ? 110 : 46;
    case SDL_SCANCODE_KP_DIVIDE:
      return 111;
    case SDL_SCANCODE_NUMLOCKCLEAR:
      return 144;
    case SDL_SCANCODE_SCROLLLOCK:
      return 145;
    // Left and right are merged for Shift, Ctrl and Alt, while the two GUI keys above keep
    // separate codes.
    case SDL_SCANCODE_LSHIFT:
    case SDL_SCANCODE_RSHIFT:
      return 16;
    case SDL_SCANCODE_LCTRL:
    case SDL_SCANCODE_RCTRL:
      return 17;
    case SDL_SCANCODE_LALT:
    case SDL_SCANCODE_RALT:
      return 18;
    // Punctuation goes by position on a US keyboard and ignores sym, unlike the letters.
    case SDL_SCANCODE_SEMICOLON:
      return 186;
    case SDL_SCANCODE_EQUALS:
      return 187;
    case SDL_SCANCODE_COMMA:
      return 188;
    case SDL_SCANCODE_MINUS:
      return 189;
    case SDL_SCANCODE_PERIOD:
      return 190;
    case SDL_SCANCODE_SLASH:
      return 191;
    case SDL_SCANCODE_GRAVE:
      return 192;
    case SDL_SCANCODE_LEFTBRACKET:
      return 219;
    case SDL_SCANCODE_BACKSLASH:
    case SDL_SCANCODE_NONUSHASH:
      return 220;
    case SDL_SCANCODE_RIGHTBRACKET:
      return 221;
    case SDL_SCANCODE_APOSTROPHE:
      return 222;
    // The additional key beside left Shift on ISO keyboards. UsCharacter has no entry for it and
    // gives 0.
    case SDL_SCANCODE_NONUSBACKSLASH:
      return 226;
    default:
      return 0;
  }
}

// Goes by position alone, so layout and modifiers have no effect. The result is a single byte
// without the extended-key prefix, so some pairs cannot be told apart, such as Up and keypad 8,
// both 0x48.
int Set1ScanCode(SDL_Scancode sc) {
  // Rows of the main block, in set-1 order.
  if (int l = LetterFromScancode(sc); l >= 0) {
    // Listed from A to Z, while the codes follow the physical rows: Q, W and E are 0x10, 0x11 and
    // 0x12.
    static constexpr unsigned char kLetters[26] = {0x1E, 0x30, 0x2E, 0x20, 0x12, 0x21, 0x22, 0x23, 0x17,
                                                   0x24, 0x25, 0x26, 0x32, 0x31, 0x18, 0x19, 0x10, 0x13,
                                                   0x1F, 0x14, 0x16, 0x2F, 0x11, 0x2D, 0x15, 0x2C};
    return kLetters[l];
  }
  // The row runs 1 to 9 and then 0: key 1 is 0x02, key 9 is 0x0A and key 0 is 0x0B.
  if (int d = RowDigit(sc); d >= 0) return d == 0 ? 0x0B : 0x01 + d;
  // The run stops at F10 (0x44), since 0x45 is Num Lock. F11 and F12 have their own cases below.
  if (sc >= SDL_SCANCODE_F1 && sc <= SDL_SCANCODE_F10) return 0x3B + static_cast<int>(sc - SDL_SCANCODE_F1);
  if (int d = KeypadDigit(sc); d >= 0) {
    // Indexed by digit: keypad 0 is 0x52 and keypad 7 is 0x47. Num Lock makes no difference here.
    static constexpr unsigned char kPad[10] = {0x52, 0x4F, 0x50, 0x51, 0x4B, 0x4C, 0x4D, 0x47, 0x48, 0x49};
    return kPad[d];
  }
  switch (sc) {
    case SDL_SCANCODE_ESCAPE:
      return 0x01;
    case SDL_SCANCODE_MINUS:
      return 0x0C;
    case SDL_SCANCODE_EQUALS:
      return 0x0D;
    case SDL_SCANCODE_BACKSPACE:
      return 0x0E;
    case SDL_SCANCODE_TAB:
      return 0x0F;
    case SDL_SCANCODE_LEFTBRACKET:
      return 0x1A;
    case SDL_SCANCODE_RIGHTBRACKET:
      return 0x1B;
    case SDL_SCANCODE_RETURN:
    case SDL_SCANCODE_KP_ENTER:
      return 0x1C;
    case SDL_SCANCODE_LCTRL:
    case SDL_SCANCODE_RCTRL:
      return 0x1D;
    case SDL_SCANCODE_SEMICOLON:
      return 0x27;
    case SDL_SCANCODE_APOSTROPHE:
      return 0x28;
    case SDL_SCANCODE_GRAVE:
      return 0x29;
    // The two Shift keys have different codes in this set, so they are not merged as Ctrl and Alt
    // are.
    case SDL_SCANCODE_LSHIFT:
      return 0x2A;
    case SDL_SCANCODE_BACKSLASH:
    case SDL_SCANCODE_NONUSHASH:
      return 0x2B;
    case SDL_SCANCODE_COMMA:
      return 0x33;
    case SDL_SCANCODE_PERIOD:
      return 0x34;
    case SDL_SCANCODE_SLASH:
    case SDL_SCANCODE_KP_DIVIDE:
      return 0x35;
    case SDL_SCANCODE_RSHIFT:
      return 0x36;
    case SDL_SCANCODE_KP_MULTIPLY:
    case SDL_SCANCODE_PRINTSCREEN:
      return 0x37;
    case SDL_SCANCODE_LALT:
    case SDL_SCANCODE_RALT:
      return 0x38;
    case SDL_SCANCODE_SPACE:
      return 0x39;
    case SDL_SCANCODE_CAPSLOCK:
      return 0x3A;
    case SDL_SCANCODE_NUMLOCKCLEAR:
    case SDL_SCANCODE_PAUSE:
      return 0x45;
    case SDL_SCANCODE_SCROLLLOCK:
      return 0x46;
    case SDL_SCANCODE_KP_MINUS:
      return 0x4A;
    case SDL_SCANCODE_KP_PLUS:
      return 0x4E;
    case SDL_SCANCODE_KP_PERIOD:
      return 0x53;
    case SDL_SCANCODE_NONUSBACKSLASH:
      return 0x56;
    case SDL_SCANCODE_F11:
      return 0x57;
    case SDL_SCANCODE_F12:
      return 0x58;
    // From here to Delete the codes repeat those of the keypad keys with the same function: Home
    // is 0x47, like keypad 7.
    case SDL_SCANCODE_HOME:
      return 0x47;
    case SDL_SCANCODE_UP:
      return 0x48;
    case SDL_SCANCODE_PAGEUP:
      return 0x49;
    case SDL_SCANCODE_LEFT:
      return 0x4B;
    case SDL_SCANCODE_RIGHT:
      return 0x4D;
    case SDL_SCANCODE_END:
      return 0x4F;
    case SDL_SCANCODE_DOWN:
      return 0x50;
    case SDL_SCANCODE_PAGEDOWN:
      return 0x51;
    case SDL_SCANCODE_INSERT:
      return 0x52;
    case SDL_SCANCODE_DELETE:
      return 0x53;
    case SDL_SCANCODE_LGUI:
      return 0x5B;
    case SDL_SCANCODE_RGUI:
      return 0x5C;
    case SDL_SCANCODE_APPLICATION:
      return 0x5D;
    default:
      // Other keys keep the low byte of SDL's own number: F13, scancode 104, gives 0x68.
      return static_cast<int>(sc) & 0xFF;
  }
}

// Returns the character code, or 0 when the key types nothing. Ctrl combinations are settled first
// and do not reach the ordinary cases below.
int UsCharacter(SDL_Scancode sc, SDL_Keycode sym, uint16_t mod) {
  const bool shift = (mod & KMOD_SHIFT) != 0;
  // Ctrl together with Alt is not treated as a control combination; the key then types its
  // ordinary character.
  const bool ctrl = (mod & KMOD_CTRL) != 0 && (mod & KMOD_ALT) == 0;
  const bool caps = (mod & KMOD_CAPS) != 0;

  if (ctrl) {
    int letter = LetterFromSym(sym);
    if (letter < 0) letter = LetterFromScancode(sc);
    // Ctrl+A is 1 and Ctrl+Z is 26; Shift and Caps Lock do not change them.
    if (letter >= 0) return letter + 1;
    switch (sc) {
      case SDL_SCANCODE_LEFTBRACKET:
      case SDL_SCANCODE_ESCAPE:
        return 27;
      case SDL_SCANCODE_BACKSLASH:
        return 28;
      case SDL_SCANCODE_RIGHTBRACKET:
        return 29;
      // With Ctrl, Enter gives line feed (10) instead of 13, and Backspace gives 127 instead of 8.
      case SDL_SCANCODE_RETURN:
      case SDL_SCANCODE_KP_ENTER:
        return 10;
      case SDL_SCANCODE_BACKSPACE:
        return 127;
      case SDL_SCANCODE_SPACE:
        return 32;
      // Digits, Tab and the remaining keys have no control character, so Ctrl silences them.
      default:
        return 0;
    }
  }
  // Shift and Caps Lock cancel each other, so both together give a small letter. There is no
  // fallback to the position here: a key whose symbol is outside a to z goes on to the tests
  // below.
  if (int letter = LetterFromSym(sym); letter >= 0) return ((shift != caps) ? 'A' : 'a') + letter;
  if (int d = RowDigit(sc); d >= 0) {
    // Indexed by digit, so it starts with the character above 0: Shift+2 gives '@'.
    static constexpr char kShifted[] = ")!@#$%^&*(";
    return shift ? kShifted[d] : '0' + d;
  }
  // Without Num Lock these keys navigate and type nothing.
  if (int d = KeypadDigit(sc); d >= 0) return (mod & KMOD_NUM) ? '0' + d : 0;
  for (const Punct& p : kPunct)
    if (p.sc == sc) return shift ? p.shifted : p.plain;
  switch (sc) {
    case SDL_SCANCODE_RETURN:
    case SDL_SCANCODE_KP_ENTER:
      return 13;
    case SDL_SCANCODE_BACKSPACE:
      return 8;
    case SDL_SCANCODE_TAB:
      return 9;
    case SDL_SCANCODE_ESCAPE:
      return 27;
    case SDL_SCANCODE_SPACE:
      return 32;
    case SDL_SCANCODE_KP_MULTIPLY:
      return '*';
    case SDL_SCANCODE_KP_PLUS:
      return '+';
    case SDL_SCANCODE_KP_MINUS:
      return '-';
    case SDL_SCANCODE_KP_DIVIDE:
      return '/';
    case SDL_SCANCODE_KP_PERIOD:
      return (mod & KMOD_NUM) ? '.' : 0;
    default:
      return 0;
  }
}

// Right Alt counts as well, so the AltGr key of many layouts answers true.
bool IsAltKey(SDL_Scancode sc) { return sc == SDL_SCANCODE_LALT || sc == SDL_SCANCODE_RALT; }

}  // namespace plat::keys
