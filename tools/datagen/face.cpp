/*
 * Wraps a FreeType face to render glyphs, measure and draw lines, and decode their text from
 * UTF-8. SetSize must come before metrics or rendering, and its size and slant stay in the face
 * until the next call. MeasureLine and DrawLine both go through Render, which reuses the face's
 * single glyph slot, so one Face must not be used by two threads at once.
 */
#include "tools/datagen/face.h"

#include <ft2build.h>
#include FT_FREETYPE_H

#include <cmath>

namespace datagen {

struct Face::Impl {
  FT_Library lib = nullptr;
  FT_Face face = nullptr;
  // The face goes first: FT_Done_FreeType also destroys the library's faces, so the other order
  // would release it twice. The null checks serve an Open that failed halfway.
  ~Impl() {
    if (face) FT_Done_Face(face);
    if (lib) FT_Done_FreeType(lib);
  }
};

// Defined here because unique_ptr needs the complete Impl to delete it.
Face::~Face() = default;

std::unique_ptr<Face> Face::Open(const std::string& path, std::string* error) {
  std::unique_ptr<Face> f(new Face());
  f->impl_ = std::make_unique<Impl>();
  if (FT_Init_FreeType(&f->impl_->lib) != 0) {
    *error = "FreeType did not start";
    return nullptr;
  }
  if (FT_New_Face(f->impl_->lib, path.c_str(), 0, &f->impl_->face) != 0) {
    *error = "cannot open font " + path;
    return nullptr;
  }
  return f;
}

bool Face::SetSize(int pixels, double slant, std::string* error) {
  if (FT_Set_Pixel_Sizes(impl_->face, 0, static_cast<FT_UInt>(pixels)) != 0) {
    *error = "font size " + std::to_string(pixels) + " refused";
    return false;
  }
  FT_Matrix m;
  m.xx = 0x10000;
  // 16.16 fixed point: slant 0.2 becomes 13107, moving a point right by a fifth of its height
  // above the baseline.
  m.xy = static_cast<FT_Fixed>(std::lround(slant * 0x10000));
  m.yx = 0;
  m.yy = 0x10000;
  FT_Set_Transform(impl_->face, &m, nullptr);
  return true;
}

// Metrics are in 1/64 pixel: 1217 (19.02 pixels) plus 63, shifted by 6, gives 20. FreeType's
// descender is negative below the baseline, hence the sign change in Descender.
int Face::Ascender() const { return static_cast<int>((impl_->face->size->metrics.ascender + 63) >> 6); }
int Face::Descender() const { return static_cast<int>((-impl_->face->size->metrics.descender + 63) >> 6); }

bool Face::Render(char32_t cp, GlyphBitmap* out) {
  *out = GlyphBitmap{};
  const FT_UInt index = FT_Get_Char_Index(impl_->face, cp);
  // Index 0 is the font's missing-glyph box, which is not drawn.
  if (index == 0) return false;
  if (FT_Load_Glyph(impl_->face, index, FT_LOAD_DEFAULT) != 0) return false;
  FT_GlyphSlot slot = impl_->face->glyph;
  if (FT_Render_Glyph(slot, FT_RENDER_MODE_NORMAL) != 0) return false;
  out->present = true;
  out->advance = static_cast<int>((slot->advance.x + 32) >> 6);
  out->left = slot->bitmap_left;
  out->top = slot->bitmap_top;
  out->width = static_cast<int>(slot->bitmap.width);
  out->height = static_cast<int>(slot->bitmap.rows);
  out->coverage.resize(static_cast<size_t>(out->width) * out->height);
  for (int y = 0; y < out->height; ++y) {
    // Pitch is the byte step between rows and can exceed the width; coverage is stored without
    // that padding.
    const unsigned char* row = slot->bitmap.buffer + static_cast<ptrdiff_t>(y) * slot->bitmap.pitch;
    for (int x = 0; x < out->width; ++x) out->coverage[static_cast<size_t>(y) * out->width + x] = row[x];
  }
  return true;
}

int Face::MeasureLine(const std::u32string& text) {
  int w = 0;
  GlyphBitmap g;
  for (char32_t c : text)
    if (Render(c, &g)) w += g.advance;
  return w;
}

int Face::DrawLine(Image* img, int x, int baselineY, const std::u32string& text, const Rgba& colour) {
  GlyphBitmap g;
  for (char32_t c : text) {
    if (!Render(c, &g)) continue;
    for (int gy = 0; gy < g.height; ++gy)
      for (int gx = 0; gx < g.width; ++gx)
        img->Blend(x + g.left + gx, baselineY - g.top + gy, colour,
                   g.coverage[static_cast<size_t>(gy) * g.width + gx] / 255.0);
    x += g.advance;
  }
  return x;
}

std::u32string DecodeUtf8(const std::string& s) {
  std::u32string out;
  size_t i = 0;
  while (i < s.size()) {
    const unsigned char c = static_cast<unsigned char>(s[i]);
    // The lead byte's top bits give the length; 0 marks a byte that cannot start a character. E2
    // 82 AC has length 3 and builds 2, 130, then 0x20AC.
    int len = c < 0x80 ? 1 : (c >> 5) == 6 ? 2 : (c >> 4) == 14 ? 3 : (c >> 3) == 30 ? 4 : 0;
    char32_t cp = len == 1 ? c : len == 2 ? (c & 0x1F) : len == 3 ? (c & 0x0F) : (c & 0x07);
    bool ok = len > 0 && i + len <= s.size();
    for (int k = 1; ok && k < len; ++k) {
      const unsigned char d = static_cast<unsigned char>(s[i + k]);
      ok = (d >> 6) == 2;
      cp = (cp << 6) | (d & 0x3F);
    }
    if (!ok) {
      out.push_back(0xFFFD);
      // Skipping one byte keeps what follows: E2 41 gives U+FFFD, then 'A'.
      ++i;
      continue;
    }
    out.push_back(cp);
    i += static_cast<size_t>(len);
  }
  return out;
}

}  // namespace datagen
