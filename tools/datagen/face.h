#pragma once
// One FreeType face at one pixel size, for labels and bitmap fonts.
#include <memory>
#include <string>
#include <vector>

#include "tools/datagen/image.h"

namespace datagen {

struct GlyphBitmap {
  bool present = false;  // the face has a glyph for the character
  int advance = 0;       // pixels
  int left = 0;          // bitmap's left edge relative to the pen
  int top = 0;           // bitmap's top edge above the baseline
  int width = 0, height = 0;
  std::vector<uint8_t> coverage;  // width * height, 0..255
};

class Face {
 public:
  ~Face();
  Face(const Face&) = delete;
  Face& operator=(const Face&) = delete;

  // Opens a font file; null and *error on failure.
  static std::unique_ptr<Face> Open(const std::string& path, std::string* error);

  // Pixel size (em height) and an optional horizontal shear (0 = upright; 0.2 leans right).
  bool SetSize(int pixels, double slant, std::string* error);
  int Ascender() const;   // pixels above the baseline, rounded up
  int Descender() const;  // pixels below the baseline, rounded up (positive)
  bool Render(char32_t cp, GlyphBitmap* out);

  int MeasureLine(const std::u32string& text);
  // Draws one line with its baseline at baselineY, starting at pen x; returns the pen's end.
  int DrawLine(Image* img, int x, int baselineY, const std::u32string& text, const Rgba& colour);

 private:
  Face() = default;
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

std::u32string DecodeUtf8(const std::string& s);  // invalid bytes become U+FFFD

}  // namespace datagen
