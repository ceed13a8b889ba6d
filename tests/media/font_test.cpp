/*
 * Checks fonts on the engine double, with glyph tables and font lists built in memory. CFont or
 * CResourceManager loads them, and the results are read from glyph fields, measured widths,
 * wrapped text and the recorded quads. Most expected positions use the same sum: each glyph or
 * blank advances by its width plus the tracking of -1, times the scale, where a blank is 12 wide.
 */
#include "media/font.h"

#include <gtest/gtest.h>

#include <map>
#include <string>

#include "fake_qor.h"
#include "media/resource_manager.h"

namespace mvtest {
namespace {

struct Rect {
  int x, y, w, h;
};

// A glyph table file: entry k describes code k + 33; `bytes` changes the size.
std::string FontFile(const std::map<int, Rect>& glyphs, size_t bytes = CFont::kFileSize) {
  // Codes without an entry stay zero, which the font treats as an absent glyph.
  std::string f(bytes, '\0');
  for (auto [code, r] : glyphs) {
    // Eight bytes per entry: 'A' is 65, so its entry is number 32 and starts at byte 256.
    const size_t at = static_cast<size_t>(code - 33) * 8;
    const int v[4] = {r.x, r.y, r.w, r.h};
    // The size check drops whatever falls outside a table that was asked to be shorter.
    for (int i = 0; i < 4 && at + 2 * i + 1 < f.size(); ++i) {
      // Each value takes two bytes, low byte first: 300 would be 0x2C, 0x01.
      f[at + 2 * i] = static_cast<char>(v[i] & 0xFF);
      f[at + 2 * i + 1] = static_cast<char>(v[i] >> 8);
    }
  }
  return f;
}

// Letters a..z and A 10 wide, 'W' 30 wide, 20 high except 'g' (24); three high codes for the mapping.
std::map<int, Rect> Glyphs() {
  std::map<int, Rect> g;
  for (int c = 'a'; c <= 'z'; ++c) g[c] = {(c - 'a') * 10, 0, 10, 20};
  // Same cell as the loop gave it, but 24 high: the tallest glyph, from which the tests expect a
  // lineHeight of 24.
  g['g'] = {60, 0, 10, 24};
  g['A'] = {4, 8, 10, 20};
  g['W'] = {0, 40, 30, 20};
  // Different widths and left edges, so a measured width or a texture coordinate tells which glyph
  // a high byte was mapped to.
  g[0xA0] = {0, 64, 7, 20};
  g[0xDE] = {10, 64, 8, 20};
  g[0x7E] = {20, 64, 9, 20};
  return g;
}

class FontTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The surface is larger than the image, so coordinates divided by the wrong size would show: 4
    // / 256 is not 4 / 200.
    engine.AddPicture("fonts\\f.png", 200, 100, 256, 128);
    engine.files["fonts\\f.fnt"] = FontFile(Glyphs());
    ASSERT_TRUE(font.Load("fonts\\f.fnt", "fonts\\f.png"));
    // Pins the scale, so the expected numbers below do not depend on the screen size.
    font.scaleX = font.scaleY = 1;
  }
  // Declared before the font: members are destroyed in reverse order, so g_qor is still this
  // double when the font goes.
  FakeQor engine;
  CFont font;
};

TEST_F(FontTest, LoadReadsTheGlyphTableAgainstTheSurfaceSize) {
  const FontGlyph& a = font.Glyph('A');
  EXPECT_EQ(a.flags & 1, 1);
  EXPECT_EQ(a.width, 10);
  EXPECT_EQ(a.height, 20);
  EXPECT_FLOAT_EQ(a.tx0, 4.0f / 256);
  // Right edge 4 + 10 = 14 and bottom edge 8 + 20 = 28, each over the surface side.
  EXPECT_FLOAT_EQ(a.tx1, 14.0f / 256);
  EXPECT_FLOAT_EQ(a.ty0, 8.0f / 128);
  EXPECT_FLOAT_EQ(a.ty1, 28.0f / 128);
  EXPECT_EQ(font.Glyph('B').flags & 1, 0);
  EXPECT_EQ(font.lineHeight, 24u);
  EXPECT_EQ(font.spaceWidth, 12u);
  EXPECT_EQ(font.tracking, -1);
  EXPECT_EQ(font.GetHeight(2), 48);
  // Load has to give the table's buffer back once the glyphs are read.
  EXPECT_EQ(engine.outstandingBuffers, 0);
}

TEST_F(FontTest, FilesOfAnyOtherSizeOrWithoutTextureAreRefused) {
  engine.files["fonts\\short.fnt"] = FontFile(Glyphs(), 2047);
  engine.files["fonts\\long.fnt"] = FontFile(Glyphs(), 2049);
  // The fixture's own font already holds a texture, so the count is compared with this one and not
  // with zero.
  const int live = engine.LiveTextures();
  for (auto [fnt, tex] : {std::pair{"fonts\\short.fnt", "fonts\\f.png"},
                          {"fonts\\long.fnt", "fonts\\f.png"},
                          {"fonts\\none.fnt", "fonts\\f.png"},
                          {"fonts\\f.fnt", "fonts\\none.png"}}) {
    CFont f;
    EXPECT_FALSE(f.Load(fnt, tex)) << fnt << " " << tex;
    EXPECT_EQ(f.texture, 0u);
  }
  // A refusal must also free a texture that was loaded before the table turned out to be bad.
  EXPECT_EQ(engine.LiveTextures(), live);
  EXPECT_EQ(engine.outstandingBuffers, 0);
}

// Tracking counts between characters but not after the last: "A A" is 10 - 1 + 12 - 1 + 10 = 30.
TEST_F(FontTest, WidthsOfKnownTexts) {
  struct Case {
    const char* text;
    double scale;
    double width;
  };
  const Case cases[] = {
      {"A A", 1, 10 - 1 + 12 - 1 + 10},
      {"", 1, 0},
      {"\r\r\r", 1, 0},
      {"A\rA\r", 1, 10 - 1 + 10},   // carriage returns are not there
      {"A\n", 1, 10 - 1 + 12},      // a line feed is a blank
      {"B", 1, 12},                 // absent glyph: a blank
      {"\xA0\xA1", 1, 12 - 1 + 7},  // 0xA0 a blank, 0xA1 the glyph of 0xA0
      {"W\xE0", 1, 30 - 1 + 8},     // 0xE0 shows 0xDE
      {"A A", 2, 60},
  };
  for (const Case& c : cases) EXPECT_DOUBLE_EQ(font.GetStringWidth(c.text, c.scale), c.width) << c.text;
  // The font's own scale multiplies the one passed in: 30 * 0.5 * 1 = 15.
  font.scaleX = 0.5;
  EXPECT_DOUBLE_EQ(font.GetStringWidth("A A", 1), 15);
}

TEST_F(FontTest, RenderDrawsOneQuadPerGlyphAlignedAtTheTop) {
  // The final -1 comes out as blend 2, while the 0 given to RenderAlpha further down stays 0.
  const double end = font.Render(100, 50, "ag", 0xFF112233, 2, -1);
  ASSERT_EQ(engine.quads.size(), 2u);
  const QorQuad& a = engine.quads[0];
  const QorQuad& g = engine.quads[1];
  EXPECT_EQ(a.v[0].x, 100);
  EXPECT_EQ(a.v[0].y, 50);
  // Vertex 2 is the corner opposite vertex 0: 100 + 10 * 2 and 50 + 20 * 2.
  EXPECT_EQ(a.v[2].x, 120);
  EXPECT_EQ(a.v[2].y, 90);
  EXPECT_EQ(g.v[0].x, 118);  // 20 plus a tracking of -2 at scale 2
  EXPECT_EQ(g.v[0].y, 50);
  EXPECT_EQ(g.v[2].y, 98);
  // Unlike GetStringWidth, the returned position includes the tracking after the last glyph, so
  // that a following text can continue there.
  EXPECT_EQ(end, 118 + 20 - 2);
  EXPECT_EQ(a.blend, 2);
  EXPECT_EQ(a.tex, font.texture);
  for (const QorVertex& v : a.v) EXPECT_EQ(v.col, 0xFF112233u);
  EXPECT_EQ(g.v[1].tx, font.Glyph('g').tx1);
  EXPECT_EQ(g.v[3].ty, font.Glyph('g').ty1);

  engine.quads.clear();
  font.RenderAlpha(0, 0, "a", 0.5, 1, 0);
  ASSERT_EQ(engine.quads.size(), 1u);
  // An alpha of 0.5 becomes the top byte 0x80 over white.
  EXPECT_EQ(engine.quads[0].v[0].col, 0x80FFFFFFu);
  EXPECT_EQ(engine.quads[0].blend, 0);
}

TEST_F(FontTest, HighBytesAreShownTwoCodesLower) {
  // 0xE0, 0xA2 and 0x80 go down by two to 0xDE, 0xA0 and 0x7E, but 0xA1 shows 0xA0 as well.
  font.Render(0, 0, "\xE0\xA1\xA2\xA0\x80", 0xFFFFFFFF);
  ASSERT_EQ(engine.quads.size(), 4u);  // 0xA0 is a blank
  EXPECT_EQ(engine.quads[0].v[0].tx, font.Glyph(0xDE).tx0);
  EXPECT_EQ(engine.quads[1].v[0].tx, font.Glyph(0xA0).tx0);
  EXPECT_EQ(engine.quads[2].v[0].tx, font.Glyph(0xA0).tx0);
  EXPECT_EQ(engine.quads[3].v[0].tx, font.Glyph(0x7E).tx0);
  // The blank between the second 0xA0 glyph and '~': 7 - 1 + 12 - 1.
  EXPECT_EQ(engine.quads[3].v[0].x - engine.quads[2].v[0].x, 17);
}

TEST_F(FontTest, LineFeedMovesDownUnscaledAndIndentsByOneBlank) {
  font.lineGap = 3;
  const double end = font.Render(10, 20, "ab\ncd", 0xFFFFFFFF);
  ASSERT_EQ(engine.quads.size(), 4u);
  EXPECT_EQ(engine.quads[1].v[0].x, 19);
  EXPECT_EQ(engine.quads[2].v[0].y, 20 + 24 + 3);
  // The feed returns to the starting x of 10 and then advances like a blank, so 'c' stands at 21
  // and not at 10.
  EXPECT_EQ(engine.quads[2].v[0].x, 10 + 12 - 1);
  EXPECT_EQ(engine.quads[3].v[0].x, 21 + 9);
  EXPECT_EQ(end, 30 + 9);

  engine.quads.clear();
  // Carriage returns neither draw nor advance, so the end is the start.
  EXPECT_EQ(font.Render(10, 20, "\r\r", 0xFFFFFFFF), 10);
  EXPECT_TRUE(engine.quads.empty());
}

TEST_F(FontTest, WrapTextBreaksAtBlanksAndKeepsLongWordsOnTheirOwnLine) {
  // Letters advance 9 (10 - 1), a blank 11; "aa bb " reaches 58.
  struct Case {
    const char* text;
    double scale, maxWidth;
    const char* wrapped;
  };
  // A break replaces a blank, so the length of the text stays the same. At scale 0.5 "aa bb" takes
  // 23.5 and fits into 25, but the third word does not.
  const Case cases[] = {
      {"aa bb cc", 1, 65, "aa bb\ncc"},  // the width ends inside the third word
      {"aa bb cc", 1, 50, "aa bb\ncc"},  // ends at the second blank
      {"aa bb cc", 1, 100, "aa bb cc"},
      {"aa bb cc dd ee", 1, 30, "aa\nbb\ncc\ndd\nee"},
      {"aa\nbb cc", 1, 30, "aa\nbb\ncc"},                   // a line feed starts a new line
      {"aa bb cc", 0.5, 25, "aa bb\ncc"},                   // measured at the scale
      {"aa bb cccccccc dd", 1, 50, "aa bb\ncccccccc\ndd"},  // the lines before a long word keep their breaks
      {"cccccccc dd", 1, 50, "cccccccc\ndd"},
      {"cccccccccc", 1, 50, "cccccccccc"},
      {"aa\r\r bb", 1, 25, "aa\r\r\nbb"},
      {"", 1, 10, ""},
  };
  for (const Case& c : cases) {
    // WrapText edits the string in place, so each case works on its own copy.
    std::string text = c.text;
    font.WrapText(&text, c.scale, c.maxWidth);
    EXPECT_EQ(text, c.wrapped) << c.text << " in " << c.maxWidth;
  }
}

// Here the manager loads the fonts from fonts\fonts.xml, whose tex and fnt names are looked up
// inside the fonts folder.
class FontListTest : public ::testing::Test {
 protected:
  void SetUp() override {
    engine.AddPicture("fonts\\a.png", 64, 64);
    engine.AddPicture("fonts\\b.png", 64, 64);
    engine.files["fonts\\a.fnt"] = FontFile({{'a', {0, 0, 10, 20}}});
    engine.files["fonts\\bad.fnt"] = FontFile({}, 2047);
  }
  FakeQor engine;
};

TEST_F(FontListTest, FontsAreRegisteredUntilTheFirstThatFails) {
  // Twice the width of 1366 gives scaleX 2 to a font without scalew, while scalew="0.5" is taken
  // as it stands.
  engine.screenW = 1366 * 2;
  engine.files["fonts\\fonts.xml"] =
      "<font name=\"FONT_text\" tex=\"a.png\" fnt=\"a.fnt\" marginw=\"2\" marginh=\"5\" spacew=\"7\" "
      "scalew=\"0.5\"/>\n"
      "<other name=\"x\"/>\n"
      "<font name=\"FONT_plain\" tex=\"b.png\" fnt=\"a.fnt\"/>\n"
      "<font name=\"FONT_bad\" tex=\"a.png\" fnt=\"bad.fnt\"/>\n"
      "<font name=\"FONT_after\" tex=\"a.png\" fnt=\"a.fnt\"/>\n";
  CResourceManager rm;
  // FONT_bad ends the loading: the two fonts before it stay registered, and FONT_after is not
  // reached although its files are good.
  EXPECT_FALSE(rm.LoadFonts());
  CFont* text = rm.GetFont("FONT_text");
  ASSERT_NE(text, nullptr);
  EXPECT_EQ(text->tracking, 2);
  EXPECT_EQ(text->lineGap, 5);
  EXPECT_EQ(text->spaceWidth, 7u);
  EXPECT_EQ(text->scaleX, 0.5);
  EXPECT_EQ(text->scaleY, 1);
  CFont* plain = rm.GetFont("FONT_plain");
  ASSERT_NE(plain, nullptr);
  EXPECT_EQ(plain->tracking, -1);
  EXPECT_EQ(plain->spaceWidth, 12u);
  EXPECT_EQ(plain->scaleX, 2);
  EXPECT_EQ(rm.GetFont("FONT_bad"), nullptr);
  EXPECT_EQ(rm.GetFont("FONT_after"), nullptr);
  EXPECT_EQ(rm.GetFont("font_text"), nullptr);  // font names match exactly
  // One texture each for the two good fonts; the refused one keeps none.
  EXPECT_EQ(engine.LiveTextures(), 2);

  engine.screenW = 1366;
  engine.screenH = 768 * 3;
  // Both scales are taken from the new screen size, which also replaces the 0.5 that came from the
  // list.
  EXPECT_TRUE(rm.RescaleFonts());
  EXPECT_EQ(text->scaleX, 1);
  EXPECT_EQ(text->scaleY, 3);
}

TEST_F(FontListTest, ListsThatStopOrFail) {
  const std::pair<const char*, bool> cases[] = {
      {nullptr, false},
      {"<font name=\"A\" tex=\"a.png\" fnt=\"a.fnt\">", false},                 // does not parse
      {"<font tex=\"a.png\" fnt=\"a.fnt\"/>", false},                           // no name
      {"<font name=\"A\" fnt=\"a.fnt\"/>", false},                              // no tex
      {"<font name=\"A\" tex=\"missing.png\" fnt=\"a.fnt\"/>", false},          // texture missing
      {"<fonts><font name=\"A\" tex=\"a.png\" fnt=\"a.fnt\"/></fonts>", true},  // only top-level fonts count
  };
  for (auto [xml, result] : cases) {
    // Removes the list of the previous case, so that the null case really finds no file.
    engine.files.erase("fonts\\fonts.xml");
    if (xml) engine.files["fonts\\fonts.xml"] = xml;
    // A new manager for each case, so no font carries over to the next.
    CResourceManager rm;
    EXPECT_EQ(rm.LoadFonts(), result) << (xml ? xml : "missing");
    EXPECT_EQ(rm.GetFont("A"), nullptr);
  }
  EXPECT_EQ(engine.LiveTextures(), 0);
  EXPECT_EQ(engine.outstandingBuffers, 0);
}

}  // namespace
}  // namespace mvtest
