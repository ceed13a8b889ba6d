/*
 * Looks names up in a 256-entry table that is built once and then only read. BuildTable puts "?"
 * in each slot first, then writes the runs of consecutive codes and last the scattered ones, so a
 * code without a name needs no special case.
 */
#include "engine/key_names.h"

#include <array>

namespace {

using Table = std::array<const char*, 256>;

Table BuildTable() {
  Table t;
  t.fill("?");
  static const char* const kDigits[] = {"0", "1", "2", "3", "4", "5", "6", "7", "8", "9"};
  static const char* const kLetters[] = {"A", "B", "C", "D", "E", "F", "G", "H", "I", "J", "K", "L", "M",
                                         "N", "O", "P", "Q", "R", "S", "T", "U", "V", "W", "X", "Y", "Z"};
  static const char* const kPad[] = {"NumPad 0", "NumPad 1", "NumPad 2", "NumPad 3", "NumPad 4",
                                     "NumPad 5", "NumPad 6", "NumPad 7", "NumPad 8", "NumPad 9"};
  static const char* const kF[] = {"F1", "F2", "F3", "F4", "F5", "F6", "F7", "F8", "F9", "F10", "F11", "F12"};
  // Digit and letter codes equal their ASCII codes: 65 + 2 is 67, "C".
  for (int i = 0; i < 10; ++i) t[48 + i] = kDigits[i];
  for (int i = 0; i < 26; ++i) t[65 + i] = kLetters[i];
  for (int i = 0; i < 10; ++i) t[96 + i] = kPad[i];
  for (int i = 0; i < 12; ++i) t[112 + i] = kF[i];
  struct Named {
    int vk;
    const char* name;
  };
  static const Named kNamed[] = {
      {1, "Left Mouse Button"},
      {2, "Right Mouse Button"},
      {4, "Middle Mouse Button"},
      {8, "Backspace"},
      {9, "Tab"},
      {13, "Enter"},
      {16, "Shift"},
      {17, "Ctrl"},
      {18, "Alt"},
      {19, "Pause"},
      {20, "Caps Lock"},
      {27, "Escape"},
      {32, "Space"},
      {33, "Page Up"},
      {34, "Page Down"},
      {35, "End"},
      {36, "Home"},
      {37, "Left Arrow"},
      {38, "Up Arrow"},
      {39, "Right Arrow"},
      {40, "Down Arrow"},
      {45, "Insert"},
      {46, "Delete"},
      {91, "Left Win"},
      {92, "Right Win"},
      {93, "Application"},
      {106, "Multiply"},
      {107, "Add"},
      {109, "Subtract"},
      {110, "Decimal"},
      {111, "Divide"},
      {144, "Num Lock"},
      {145, "Scroll Lock"},
      {186, "Semicolon"},
      {187, "Equals"},
      {188, "Comma"},
      {189, "Minus"},
      {190, "Period"},
      {191, "Slash"},
      {192, "Grave"},
      {219, "Left bracket"},
      {220, "Backslash"},
      {221, "Right bracket"},
      {222, "Apostrophe"},
  };
  // The index is not checked here, so codes in kNamed must stay within 0..255; a code listed twice
  // would keep the later name.
  for (const Named& n : kNamed) t[n.vk] = n.name;
  return t;
}

}  // namespace

const char* KeyName(int vk) {
  // Built on the first call; concurrent first callers wait until it is finished. The names are
  // string literals, so returned pointers stay valid for the whole run and must not be freed.
  static const Table table = BuildTable();
  if (vk < 0 || vk >= 256) return "?";
  return table[vk];
}
