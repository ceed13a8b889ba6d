/*
 * OnKey turns a key and its character into one accepted character, edits the text at its end and
 * reports each change to the window as command 1. Update runs the caret's one-second timer while
 * the widget is active, and Render draws the text and sets the caret where it ends. Make builds
 * the widget from its XML element and gives null without a font.
 */
#include "gui/widget_edit_box.h"

#include <tinyxml.h>

#include "engine/qor.h"
#include "gui/widget_classes_util.h"
#include "gui/widget_wnd.h"
#include "media/font.h"

namespace {

bool IsAsciiLetter(int c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }

// Caret alpha: up over the first half second, down over the second.
uint32_t CaretAlpha(double t) {
  if (t <= 0.5) return FadeAlpha(2 * t, 1.0);
  return 255u - FadeAlpha(2 * (t - 0.5), 1.0);
}

}  // namespace

std::unique_ptr<CWidget> CEditBoxWidget::Make(const TiXmlElement& el, const WidgetCommon& common) {
  auto e = std::make_unique<CEditBoxWidget>();
  e->SetCommon(common);
  e->font = FontAttribute(el, "font");
  if (!e->font) return nullptr;
  ReadAlignAttribute(el, "halign", false, &e->halign);
  ReadAlignAttribute(el, "valign", true, &e->valign);
  static const char* const kCorners[4] = {"cursorrgb1", "cursorrgb2", "cursorrgb3", "cursorrgb4"};
  for (int i = 0; i < 4; ++i) {
    uint32_t c = 0;
    if (!ParseHexColour(el.Attribute(kCorners[i]), &c)) continue;
    // A colour also fills the corners after it, so cursorrgb1 alone colours all four and a later
    // attribute overrides from its own corner on. The top byte is cleared because Render puts the
    // blinking alpha there.
    for (int k = i; k < 4; ++k) e->caret[k] = c & 0x00FFFFFFu;
  }
  ReadColourAttribute(el, "fontcolor", &e->fontColour);
  return e;
}

// Classified as unsigned 8-bit characters in the C locale: nothing above 127 is a letter.
bool CEditBoxWidget::Acceptable(int c) {
  if (c <= 0 || c > 255) return false;
  if (IsAsciiLetter(c) || (c >= '0' && c <= '9')) return true;
  switch (c) {
    case '-': case '!': case '$': case ' ': case '@': case '&': case '*': case '+': case '.':
      return true;
    default:
      return false;
  }
}

int CEditBoxWidget::KeyCharacter(int key, int chr) {
  if (chr < 0 && chr >= -128) chr += 256;  // a signed char handed on
  if (Acceptable(chr)) return chr;
  int c = chr;
  if (key >= 'A' && key <= 'Z') c = 'a' + (key - 'A');
  else if (key == 189) c = '-';
  else if (key == 190) c = '.';
  else return c;
  // Reached when chr itself was not acceptable: key 65 with chr 0 gives 'a', or 'A' while Shift is
  // held.
  if (c >= 'a' && c <= 'z' && g_qor && g_qor->Input_GetKeyState(kKeyShift)) c -= 'a' - 'A';
  return c;
}

void CEditBoxWidget::OnKey(int key, int chr) {
  const int c = KeyCharacter(key, chr);
  // The key code is tested and not the character, since a typed '.' has the value 46 too.
  if (key == kKeyBackspace || key == kKeyDelete) {
    if (text.empty()) return;
    text.pop_back();
    if (window) window->SendCommand(id, 1);
    return;
  }
  if (!Acceptable(c)) return;
  // Deletion takes from the end, so refusing a space in an empty text keeps typing from ever
  // producing a leading one.
  if (text.size() >= kMaxLength || (text.empty() && c == ' ')) return;
  text.push_back(static_cast<char>(c));
  if (window) window->SendCommand(id, 1);
}

void CEditBoxWidget::Update(float dt, bool active) {
  if (!active) return;
  blink += dt;
  // The negated test also catches NaN, which would otherwise stay in the timer for good.
  if (blink >= 1.0 || !(blink >= 0)) blink = 0;
}

void CEditBoxWidget::Render() {
  if (!font || !g_qor) return;
  const double tw = font->GetStringWidth(text.c_str(), 1.0), th = font->GetHeight(1.0);
  const double tx = AlignIn(x1, x2, tw, halign), ty = AlignIn(y1, y2, th, valign);
  const double end = font->Render(tx, ty, text.c_str(), fontColour, 1.0);
  const uint32_t a = CaretAlpha(blink) << 24;
  const uint32_t colours[4] = {caret[0] | a, caret[1] | a, caret[2] | a, caret[3] | a};
  DrawFlatRect(end, y1, end + 3, y1 + th, colours);
}
