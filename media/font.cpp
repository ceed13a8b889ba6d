/*
 * Turns a fixed-size glyph table and a texture into bitmap text, one textured quad per visible
 * character. Load fills the glyphs and line height that the other methods share, so it has to
 * succeed before they give useful results. Measuring, wrapping and drawing all pass each byte
 * through ShownCode and skip carriage returns, and a code without a glyph takes the width of a
 * blank. WrapText turns blanks into line feeds in the caller's buffer, and Render starts a new
 * line at each.
 */
#include "media/font.h"

#include <cstring>

#include "engine/qor.h"
#include "media/texture_info.h"

namespace {

// Low byte first: the bytes 0x2C 0x01 give 300.
uint16_t U16At(const uint8_t* p) { return static_cast<uint16_t>(p[0] | (p[1] << 8)); }

}  // namespace

CFont::~CFont() { FreeTexture(); }

int CFont::ShownCode(unsigned char b) {
  // The two single codes must be tested before the general shift by two, which would turn 0xA0
  // into 0x9E; 0xC0 becomes 0xBE.
  if (b == 0xA0) return ' ';
  if (b == 0xA1) return 0xA0;
  if (b >= 0x80) return b - 2;
  return b;
}

const FontGlyph& CFont::Glyph(int code) const {
  static const FontGlyph kNone;
  const int k = code - kFirstCode;
  return k >= 0 && k < kGlyphCount ? glyphs_[k] : kNone;
}

bool CFont::Present(int code) const { return code > ' ' && (Glyph(code).flags & 1); }

double CFont::Advance(int code) const {
  if (code == '\r') return 0;
  return Present(code) ? Glyph(code).width : spaceWidth;
}

bool CFont::Load(const char* fontFile, const char* textureName) {
  if (!g_qor || !fontFile || !textureName) return false;
  uint32_t size = 0;
  void* data = g_qor->Resource_Load(fontFile, &size);
  if (!data) return false;
  uint8_t table[kFileSize];
  const bool sized = size == kFileSize;
  if (sized) std::memcpy(table, data, kFileSize);
  // The table is already copied, so the resource is released once here for both the good and the
  // wrong size.
  g_qor->Resource_Free(data);
  if (!sized) return false;

  const QorTexture tex = g_qor->Texture_Load(textureName, 0, false);
  if (!tex) return false;
  const int sw = g_qor->Texture_GetWidth(tex, false), sh = g_qor->Texture_GetHeight(tex, false);
  if (sw <= 0 || sh <= 0) {
    g_qor->Texture_Free(tex);
    return false;
  }
  // The old texture goes only after every check has passed, so a failed load leaves the previous
  // font usable.
  FreeTexture();
  texture = tex;
  lineHeight = 0;
  for (int k = 0; k < kGlyphCount; ++k) {
    const uint8_t* e = table + k * 8;
    const uint16_t x = U16At(e), y = U16At(e + 2), w = U16At(e + 4), h = U16At(e + 6);
    FontGlyph& g = glyphs_[k];
    g = FontGlyph{};
    // An empty record stays cleared, which makes Present false and the code a blank.
    if (w == 0 || h == 0) continue;
    g.flags = 1;
    g.width = w;
    g.height = h;
    g.tx0 = static_cast<float>(x) / static_cast<float>(sw);
    g.tx1 = static_cast<float>(x + w) / static_cast<float>(sw);
    g.ty0 = static_cast<float>(y) / static_cast<float>(sh);
    g.ty1 = static_cast<float>(y + h) / static_cast<float>(sh);
    if (h > lineHeight) lineHeight = h;
  }
  // Each load resets the blank's width, so another value must be set afterwards.
  spaceWidth = 12;
  return true;
}

void CFont::FreeTexture() {
  if (texture && g_qor) g_qor->Texture_Free(texture);
  texture = 0;
}

double CFont::GetHeight(double scale) const { return lineHeight * scaleY * scale; }

double CFont::GetStringWidth(const char* text, double scale) const {
  if (!text) return 0;
  const double k = scaleX * scale;
  double w = 0;
  size_t counted = 0;
  for (const char* p = text; *p; ++p) {
    const int code = ShownCode(static_cast<unsigned char>(*p));
    if (code == '\r') continue;
    w += Advance(code);
    ++counted;
  }
  // Tracking lies between characters only: three glyphs 10 wide with tracking 2 measure 34 at
  // scale 1, while Render's returned pen stands at x + 36.
  if (counted > 1) w += static_cast<double>(tracking) * static_cast<double>(counted - 1);
  return w * k;
}

double CFont::Render(double x, double y, const char* text, uint32_t colour, double scale, int blend) const {
  if (!text || !g_qor) return x;
  const double k = scaleX * scale, ky = scaleY * scale;
  const double step = tracking * k;
  double pen = x, top = y;
  QorQuad q{};
  q.tex = texture;
  q.blend = blend == -1 ? QOR_BLEND_DEFAULT : blend;
  for (const char* p = text; *p; ++p) {
    const int code = ShownCode(static_cast<unsigned char>(*p));
    if (code == '\r') continue;
    if (code == '\n') {
      top += static_cast<double>(lineHeight) + lineGap;
      pen = x + spaceWidth * k + step;
      continue;
    }
    if (!Present(code)) {
      pen += spaceWidth * k + step;
      continue;
    }
    const FontGlyph& g = Glyph(code);
    const float l = static_cast<float>(pen), r = static_cast<float>(pen + g.width * k);
    const float t = static_cast<float>(top), b = static_cast<float>(top + g.height * ky);
    q.v[0] = QorVertex{l, t, 0, colour, g.tx0, g.ty0};
    q.v[1] = QorVertex{r, t, 0, colour, g.tx1, g.ty0};
    q.v[2] = QorVertex{r, b, 0, colour, g.tx1, g.ty1};
    q.v[3] = QorVertex{l, b, 0, colour, g.tx0, g.ty1};
    g_qor->Gfx_RenderQuad(&q);
    pen += g.width * k + step;
  }
  return pen;
}

double CFont::RenderAlpha(double x, double y, const char* text, double alpha, double scale, int blend) const {
  return Render(x, y, text, WhiteWithAlpha(alpha), scale, blend);
}

void CFont::WrapText(char* text, double scale, double maxWidth) const {
  if (!text) return;
  const size_t n = std::strlen(text);
  // Carriage returns are ignored, so a character has a successor when a byte other than CR follows.
  size_t last = n;
  for (size_t i = n; i-- > 0;)
    if (text[i] != '\r') {
      last = i;
      break;
    }
  const double k = scaleX * scale;
  double w = 0;
  size_t lineStart = 0;
  for (size_t i = 0; i < n; ++i) {
    const int code = ShownCode(static_cast<unsigned char>(text[i]));
    if (code == '\r') continue;
    if (code == '\n') {
      w = 0;
      lineStart = i + 1;
      continue;
    }
    w += Advance(code) * k;
    // The last character has no gap after it, as in GetStringWidth.
    if (i < last) w += tracking * k;
    if (w <= maxWidth) continue;
    // Break at the last blank of this line; a word wider than maxWidth keeps its own line.
    for (size_t j = i + 1; j-- > lineStart;) {
      // Only a plain space breaks; byte 0xA0 is shown as a blank but holds its words together.
      if (text[j] != ' ') continue;
      text[j] = '\n';
      w = 0;
      lineStart = j + 1;
      // Measuring resumes just after the break, so the word carried over counts towards the new
      // line. With letters 10 wide, blanks 12, no tracking and a limit of 50, "aa bb cc" reaches
      // 52 at the second b and breaks before "bb", then likewise before "cc".
      i = j;
      break;
    }
  }
}

void CFont::WrapText(std::string* text, double scale, double maxWidth) const {
  // Wrapping in place works because a break replaces one character and the length never changes.
  if (text) WrapText(text->data(), scale, maxWidth);
}
