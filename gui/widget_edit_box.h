#pragma once
// A one-line text field of at most 12 characters typed from the keyboard, with a blinking caret of four
// corner colours; sends command 1 after every change of its text.
#include <cstdint>
#include <memory>
#include <string>

#include "gui/widget.h"

class CFont;
class TiXmlElement;

class CEditBoxWidget : public CWidget {
 public:
  static constexpr size_t kMaxLength = 12;
  static constexpr int kKeyBackspace = 8;
  static constexpr int kKeyDelete = 46;
  static constexpr int kKeyShift = 16;

  // "edit": "font" required; "halign", "valign" (center), "cursorrgb1" .. "cursorrgb4", "fontcolor".
  static std::unique_ptr<CWidget> Make(const TiXmlElement& el, const WidgetCommon& common);

  // The characters typed: ASCII letters and digits and - ! $ space @ & * + . (the C locale's
  // classification of the 8-bit character).
  static bool Acceptable(int c);
  // The character a key gives: chr when acceptable, else the letter or sign of the key code (upper
  // case with Shift held), else chr.
  static int KeyCharacter(int key, int chr);

  void OnKey(int key, int chr) override;
  void Update(float dt, bool active) override;
  void Render() override;

  int halign = 1, valign = 1;
  uint32_t caret[4] = {0xFF0000, 0xFF0000, 0xFF00FF, 0xFF00FF};  // RGB of the corners, no alpha
  double blink = 0;                                               // caret timer, 0 .. 1 s
  uint32_t fontColour = 0xFFFFFFFFu;
  CFont* font = nullptr;
  std::string text;
};
