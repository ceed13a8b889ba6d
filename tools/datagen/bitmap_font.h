#pragma once
// Bitmap fonts for the game: a glyph texture of full-height cells and the 2048-byte glyph table
// (256 entries of u16 x, y, w, h; entry k is character code k + 33), plus their "fonts\fonts.xml" line.
#include <cstdint>
#include <string>
#include <vector>

#include "tools/datagen/faces.h"
#include "tools/datagen/image.h"
#include "tools/datagen/manifest.h"

namespace datagen {

struct FontDesc {
  std::string name;  // the name the game asks for, exact case
  std::string face = "DejaVuSans.ttf";
  int size = 22;       // pixel size of the em
  double slant = 0;    // horizontal shear for an oblique face made from an upright one
  std::string tex;     // texture and table names, relative to "fonts\"
  std::string fnt;
  int marginw = 0;     // tracking written to fonts.xml; the cells already carry the face's advances
  int marginh = 0;
  int spacew = -1;     // -1: the face's own blank advance
  std::string scalew;  // written only when given
  std::string where;
};

struct BuiltFont {
  Image texture;
  std::vector<uint8_t> table;  // 2048 bytes
  int cellHeight = 0;
  int spaceWidth = 0;
  int glyphs = 0;
};

bool ParseFont(const Entry& e, FontDesc* out, std::string* error);
bool BuildFont(const FontDesc& desc, Faces* faces, BuiltFont* out, std::string* error);
// One `font` element for "fonts\fonts.xml".
std::string FontsXmlLine(const FontDesc& desc, const BuiltFont& font);

// The character whose glyph the table holds for code c (33..253), or 0 when no byte is ever shown
// as c. Codes 33-126 are ASCII; above, byte b is shown as code b - 2 (0xA1 as 0xA0).
char32_t GlyphSourceForCode(int c);

}  // namespace datagen
