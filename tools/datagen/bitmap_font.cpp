#include "tools/datagen/bitmap_font.h"

#include <algorithm>

#include "tools/datagen/atlas.h"
#include "tools/datagen/cp1252.h"
#include "tools/datagen/xml_text.h"

namespace datagen {
namespace {

constexpr int kEntries = 256;
constexpr int kFirstCode = 33;
constexpr int kLastCode = 253;  // the highest code the byte mapping produces
constexpr int kGap = 1;

void PutU16(std::vector<uint8_t>* t, size_t at, int v) {
  (*t)[at] = static_cast<uint8_t>(v & 0xFF);
  (*t)[at + 1] = static_cast<uint8_t>((v >> 8) & 0xFF);
}

}  // namespace

char32_t GlyphSourceForCode(int c) {
  if (c >= kFirstCode && c <= 126) return static_cast<char32_t>(c);
  if (c >= 0x7F && c <= 0x9D) return Cp1252ToUnicode(static_cast<unsigned char>(c + 2));
  if (c == 0xA0) return 0xA1;  // bytes 0xA1 and 0xA2 both show code 0xA0; the inverted '!' wins
  if (c >= 0xA1 && c <= kLastCode) return static_cast<char32_t>(c + 2);
  return 0;  // 0x9E, 0x9F: no byte maps there
}

bool ParseFont(const Entry& e, FontDesc* out, std::string* error) {
  Attrs a(e);
  if (!a.OnlyKnown({"face", "size", "slant", "tex", "fnt", "marginw", "marginh", "spacew", "scalew"}, error))
    return false;
  FontDesc s;
  s.name = e.name;
  s.where = e.where;
  s.tex = e.name + ".png";
  s.fnt = e.name + ".fnt";
  double scale = 0;
  if (!a.Str("face", &s.face) || !a.Int("size", 4, 200, &s.size, error) ||
      !a.Double("slant", -1, 1, &s.slant, error) || !a.Str("tex", &s.tex) || !a.Str("fnt", &s.fnt) ||
      !a.Int("marginw", -100, 100, &s.marginw, error) || !a.Int("marginh", -100, 100, &s.marginh, error) ||
      !a.Int("spacew", 0, 400, &s.spacew, error) || !a.Double("scalew", 0.01, 100, &scale, error) ||
      !a.Str("scalew", &s.scalew))
    return false;
  *out = s;
  return true;
}

bool BuildFont(const FontDesc& desc, Faces* faces, BuiltFont* out, std::string* error) {
  Face* face = faces->Get(desc.face, error);
  if (!face || !face->SetSize(desc.size, desc.slant, error)) {
    *error = desc.where + ": " + *error;
    return false;
  }
  const int ascent = face->Ascender();
  const int cellH = ascent + face->Descender();

  // One full-height cell per glyph: as wide as the advance, widened where ink overhangs it, with
  // the glyph at its baseline. The game aligns glyphs at their top and advances by the cell width.
  struct Cell {
    int code;
    int inkX;  // where the bitmap's left edge goes inside the cell
    GlyphBitmap glyph;
  };
  std::vector<Cell> cells;
  std::vector<Rect> sizes;
  for (int c = kFirstCode; c <= kLastCode; ++c) {
    const char32_t src = GlyphSourceForCode(c);
    GlyphBitmap g;
    if (src == 0 || !face->Render(src, &g)) continue;
    const int left = std::min(0, g.left);
    const int right = std::max(g.advance, g.left + g.width);
    if (right - left <= 0) continue;
    cells.push_back(Cell{c, g.left - left, std::move(g)});
    sizes.push_back(Rect{0, 0, right - left, cellH});
  }
  std::vector<Rect> placed;
  int texW = 0, texH = 0;
  if (!PackRects(sizes, kGap, &placed, &texW, &texH)) {
    *error = desc.where + ": glyphs do not fit one texture";
    return false;
  }

  // White everywhere, alpha = coverage, so filtering never darkens an edge.
  out->texture = Image(texW, texH);
  for (size_t i = 0; i < out->texture.rgba.size(); i += 4) out->texture.rgba[i] = out->texture.rgba[i + 1] = out->texture.rgba[i + 2] = 255;
  out->table.assign(kEntries * 8, 0);
  for (size_t i = 0; i < cells.size(); ++i) {
    const Cell& cell = cells[i];
    const Rect& r = placed[i];
    const GlyphBitmap& g = cell.glyph;
    for (int gy = 0; gy < g.height; ++gy) {
      const int y = ascent - g.top + gy;
      if (y < 0 || y >= cellH) continue;  // ink beyond ascent or descent is cut, not spilt into a neighbour
      for (int gx = 0; gx < g.width; ++gx) {
        const uint8_t a = g.coverage[static_cast<size_t>(gy) * g.width + gx];
        uint8_t* p = &out->texture.rgba[(static_cast<size_t>(r.y + y) * texW + r.x + cell.inkX + gx) * 4];
        p[3] = std::max(p[3], a);
      }
    }
    const size_t at = static_cast<size_t>(cell.code - kFirstCode) * 8;
    PutU16(&out->table, at, r.x);
    PutU16(&out->table, at + 2, r.y);
    PutU16(&out->table, at + 4, r.w);
    PutU16(&out->table, at + 6, r.h);
  }
  GlyphBitmap space;
  out->spaceWidth = desc.spacew >= 0 ? desc.spacew : (face->Render(U' ', &space) ? space.advance : desc.size / 3);
  out->cellHeight = cellH;
  out->glyphs = static_cast<int>(cells.size());
  return true;
}

std::string FontsXmlLine(const FontDesc& desc, const BuiltFont& font) {
  std::string line = "<font name=\"" + XmlAttr(desc.name) + "\" tex=\"" + XmlAttr(desc.tex) + "\" fnt=\"" +
                     XmlAttr(desc.fnt) + "\" marginw=\"" + std::to_string(desc.marginw) + "\" marginh=\"" +
                     std::to_string(desc.marginh) + "\" spacew=\"" + std::to_string(font.spaceWidth) + "\"";
  if (!desc.scalew.empty()) line += " scalew=\"" + XmlAttr(desc.scalew) + "\"";
  return line + "/>\n";
}

}  // namespace datagen
