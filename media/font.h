#pragma once
// A bitmap font: one texture and a table of 256 glyph rectangles (a 2048-byte file), measured and drawn
// one quad per glyph, aligned at the glyphs' top edges.
#include <cstddef>
#include <cstdint>
#include <string>

#include "engine/qor_types.h"

struct FontGlyph {
  float tx0 = 0, ty0 = 0, tx1 = 0, ty1 = 0;
  uint8_t flags = 0;  // bit 0: present
  uint16_t width = 0, height = 0;
};

class CFont {
 public:
  static constexpr size_t kFileSize = 2048;  // 256 entries of u16 x, y, w, h; entry k is code k + 33
  static constexpr int kFirstCode = 33;
  static constexpr int kGlyphCount = 256;

  CFont() = default;
  ~CFont();  // frees the texture
  CFont(const CFont&) = delete;
  CFont& operator=(const CFont&) = delete;

  // The glyph table from fontFile and the texture textureName (both through the resource road). False,
  // with the font unchanged, when the file is missing or not exactly 2048 bytes or the texture fails.
  bool Load(const char* fontFile, const char* textureName);
  void FreeTexture();

  double GetHeight(double scale = 1.0) const;
  // Width of one line; a line feed counts as a blank, carriage returns are ignored.
  double GetStringWidth(const char* text, double scale = 1.0) const;
  // Returns the pen's x after the last character. Blend -1 means the default mode (2).
  double Render(double x, double y, const char* text, uint32_t colour, double scale = 1.0,
                int blend = -1) const;
  double RenderAlpha(double x, double y, const char* text, double alpha, double scale = 1.0,
                     int blend = -1) const;
  // Breaks lines in place, turning blanks into line feeds so that lines fit maxWidth where they can.
  void WrapText(char* text, double scale, double maxWidth) const;
  void WrapText(std::string* text, double scale, double maxWidth) const;

  // The record of a shown code (33..288); an empty record for codes outside the table.
  const FontGlyph& Glyph(int code) const;
  // The code a byte is shown as: 32 for 0xA0, 0xA0 for 0xA1, b - 2 for other bytes from 0x80.
  static int ShownCode(unsigned char b);

  double scaleX = 1.0;
  double scaleY = 1.0;
  QorTexture texture = 0;
  uint32_t spaceWidth = 32;  // 12 once loaded
  int32_t tracking = -1;     // pixels between two characters of a line
  int32_t lineGap = 0;       // pixels added to the line height at a line feed
  uint32_t lineHeight = 0;   // the tallest glyph

 private:
  // Advance of one shown code in unscaled pixels; 0 for a carriage return.
  double Advance(int code) const;
  bool Present(int code) const;

  FontGlyph glyphs_[kGlyphCount];
};
