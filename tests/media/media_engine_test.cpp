// The media services over the real engine: files from a scratch program folder through the resource
// road, textures on the device (power-of-two surfaces) and pixels read back.
#include <fstream>
#include <string>

#include "engine/gfx_fixture.h"
#include "media/font.h"
#include "media/resource_manager.h"
#include "media/string_table.h"
#include "media/texture_info.h"
#include "platform/fs.h"
#include "platform/pixels.h"

namespace mvtest {
namespace {

constexpr uint32_t kRed = 0xFFFF0000, kGreen = 0xFF00FF00, kWhite = 0xFFFFFFFF, kBlack = 0xFF000000;

// Runs on a real device: a test writes its files into the scratch folder, starts the engine and
// then loads through a manager of its own.
class MediaEngineTest : public GfxTest {
 protected:
  void SetUp() override {
    GfxTest::SetUp();
    // Has to be set before Start. Surface sides are then rounded up to powers of two, so a 300 x
    // 200 picture lies on 512 x 256.
    config.textureSurfacesPow2 = true;
  }
  void Write(const std::string& rel, const std::string& bytes) {
    const std::filesystem::path p = folder / rel;
    // An output stream does not create folders, so they have to exist first.
    std::filesystem::create_directories(p.parent_path());
    // The temporary stream closes at the end of this statement, so the bytes are in the file
    // before the next line runs.
    std::ofstream(p, std::ios::binary).write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    // Drops remembered name lookups, so that a file written after an earlier search can still be
    // found.
    plat::fs::ClearNoCaseCache();
  }
  // A picture whose left half is `left` and right half `right`.
  void Picture(const std::string& rel, int w, int h, uint32_t left, uint32_t right) {
    plat::Image img;
    img.w = w;
    img.h = h;
    // Column w / 2 already belongs to the right half: with a width of 16, columns 0 to 7 are
    // `left` and 8 to 15 are `right`.
    for (int y = 0; y < h; ++y)
      for (int x = 0; x < w; ++x) img.argb.push_back(x < w / 2 ? left : right);
    std::filesystem::create_directories((folder / rel).parent_path());
    // A failure here leaves only this helper; the calling test goes on.
    ASSERT_TRUE(plat::SavePng(img, (folder / rel).string()));
    plat::fs::ClearNoCaseCache();
  }
  // At this size the fonts get scale 1, and drawing coordinates can be read back as pixels.
  bool StartLogical() { return Start(true, 1366, 768); }
};

TEST_F(MediaEngineTest, StringsAreReadThroughTheRoadBeforeTheEngineStartsOrAManagerExists) {
  Write("strings.xml", "<S><String en=\"Player\" tr=\"Spieler\"/></S>");
  // The engine object is created but not started, which is the state the strings have to be
  // readable in.
  ASSERT_TRUE(plat::Initialise(config));
  g_qor = QorCreate(QOR_VERSION);
  ASSERT_NE(g_qor, nullptr);
  // Makes sure of the premise: without a manager, the table can rely on g_qor alone.
  ASSERT_EQ(g_resourceManager, nullptr);
  CStringTable table;
  table.Load();
  EXPECT_STREQ(table.Translate("Player"), "Spieler");
  // Loose names use backslashes and any case.
  Write("Fonts/Fonts.xml", "<font/>");
  const std::optional<std::string> text = CResourceManager::LoadTextFile("fonts\\fonts.xml");
  ASSERT_TRUE(text.has_value());
  EXPECT_EQ(*text, "<font/>");
}

TEST_F(MediaEngineTest, TexturesAndPackRegionsTakeTheirSizesFromImageAndSurface) {
  Picture("graph/pic.png", 300, 200, kRed, kGreen);
  Picture("graph/atlas.png", 200, 100, kRed, kGreen);
  Write("graph/pack.xml",
        "<texpack file=\"graph\\atlas.png\"><texture name=\"graph\\r.png\" x=\"30\" y=\"40\" w=\"10\" "
        "h=\"20\"/>"
        "</texpack>");
  ASSERT_TRUE(StartLogical()) << g_qor->System_GetErrorMessage();
  CResourceManager rm;
  CTextureInfo* pic = rm.GetTexture("graph\\pic.png");
  ASSERT_NE(pic, nullptr);
  EXPECT_EQ(pic->width, 300);
  EXPECT_EQ(pic->height, 200);
  EXPECT_FLOAT_EQ(pic->tx1, 300.0f / 512);
  EXPECT_FLOAT_EQ(pic->ty1, 200.0f / 256);
  // Texture names ignore case, and the second request returns the same object instead of another
  // load.
  EXPECT_EQ(rm.GetTexture("GRAPH\\Pic.png"), pic);
  EXPECT_EQ(rm.GetTexture("graph\\none.png"), nullptr);

  ASSERT_TRUE(rm.LoadTexPack("graph\\pack.xml"));
  // No file of this name was written: the region exists only through the pack.
  CTextureInfo* r = rm.GetTexture("graph\\r.png");
  ASSERT_NE(r, nullptr);
  // Region edges are divided by the atlas surface of 256 x 128, not by its image of 200 x 100: x
  // runs from 30 to 40 and y from 40 to 60.
  EXPECT_FLOAT_EQ(r->tx0, 30.0f / 256);
  EXPECT_FLOAT_EQ(r->tx1, 40.0f / 256);
  EXPECT_FLOAT_EQ(r->ty0, 40.0f / 128);
  EXPECT_FLOAT_EQ(r->ty1, 60.0f / 128);
}

TEST_F(MediaEngineTest, RenderShowsTheVisiblePartOfAPictureCutAtTheScreenEdge) {
  Picture("pic.png", 16, 16, kRed, kGreen);
  ASSERT_TRUE(StartLogical()) << g_qor->System_GetErrorMessage();
  CResourceManager rm;
  CTextureInfo* pic = rm.GetTexture("pic.png");
  ASSERT_NE(pic, nullptr);
  ASSERT_TRUE(g_qor->Gfx_BeginScene());
  g_qor->Gfx_Clear(kBlack);
  pic->Render(100, 100, 1);
  // Columns 8 to 15 land on x 0 to 7.
  pic->Render(-8, 200, 1);  // only the green right half is on the screen
  // Drawn with 0 as the last argument, this one must leave the background black.
  pic->Render(100, 300, 0);
  g_qor->Gfx_EndScene();
  const plat::Image img = BackBuffer();
  ASSERT_EQ(img.w, 1366);
  EXPECT_TRUE(NearRgb(img.At(103, 108), kRed));
  EXPECT_TRUE(NearRgb(img.At(112, 108), kGreen));
  // Squeezing the whole picture into the visible 8 pixels would put red here.
  EXPECT_TRUE(NearRgb(img.At(1, 208), kGreen));
  EXPECT_TRUE(NearRgb(img.At(6, 208), kGreen));
  // Just past the right edge at x 8; a picture pushed back onto the screen would still cover this
  // pixel.
  EXPECT_TRUE(NearRgb(img.At(10, 208), kBlack));
  EXPECT_TRUE(NearRgb(img.At(108, 308), kBlack));
}

TEST_F(MediaEngineTest, ClearRectOnAWiderSurfaceClearsTheRectangleNotAShearedBand) {
  Picture("pic.png", 100, 50, kRed, kRed);  // surface 128 x 64
  ASSERT_TRUE(StartLogical()) << g_qor->System_GetErrorMessage();
  CResourceManager rm;
  CTextureInfo* pic = rm.GetTexture("pic.png");
  ASSERT_NE(pic, nullptr);
  // The last two arguments are the right and bottom edges, both exclusive, so this clears columns
  // 10 to 19 of rows 5 to 7.
  pic->ClearRect(10, 5, 20, 8);
  const uint32_t* texels = g_qor->Texture_Lock(pic->texture, true, 0, 0, 0, 0);
  ASSERT_NE(texels, nullptr);
  // Rows are a surface width apart. Stepping by the image width of 100 would put the start of row
  // 5 at texel 500, which is column 116 of row 3.
  const int pitch = g_qor->Texture_GetWidth(pic->texture, false);
  ASSERT_EQ(pitch, 128);
  int cleared = 0;
  for (int y = 0; y < 50; ++y)
    for (int x = 0; x < 100; ++x) {
      const bool inside = x >= 10 && x < 20 && y >= 5 && y < 8;
      // A cleared texel is 0 in all four channels, alpha included, while the untouched ones are
      // opaque red.
      if (texels[y * pitch + x] == 0) ++cleared;
      EXPECT_EQ(texels[y * pitch + x] == 0, inside) << x << "," << y;
      // Leaves the current row only, so a wrong rectangle reports at most one texel per row
      // instead of thousands.
      if (::testing::Test::HasFailure()) break;
    }
  // 10 columns by 3 rows.
  EXPECT_EQ(cleared, 30);
  g_qor->Texture_Unlock(pic->texture);
}

// A font file whose glyph 'A' is the 10 x 20 cell at (4, 8).
std::string OneGlyphFont() {
  std::string f(CFont::kFileSize, '\0');
  // Entry 32 of the table, eight bytes each, so byte 256.
  const size_t at = ('A' - 33) * 8;
  const uint16_t v[4] = {4, 8, 10, 20};
  for (int i = 0; i < 4; ++i) {
    f[at + 2 * i] = static_cast<char>(v[i] & 0xFF);
    f[at + 2 * i + 1] = static_cast<char>(v[i] >> 8);
  }
  return f;
}

TEST_F(MediaEngineTest, FontsFromTheListDrawTheirGlyphs) {
  // White all over, so the drawn glyphs take on exactly the colour passed to Render.
  Picture("fonts/f.png", 200, 100, kWhite, kWhite);  // surface 256 x 128
  Write("fonts/f.fnt", OneGlyphFont());
  // One byte short, which is enough for the font to be refused.
  Write("fonts/short.fnt", OneGlyphFont().substr(1));
  Write("fonts/fonts.xml",
        "<font name=\"FONT_text\" tex=\"f.png\" fnt=\"f.fnt\"/>\n"
        "<font name=\"FONT_short\" tex=\"f.png\" fnt=\"short.fnt\"/>\n");
  ASSERT_TRUE(StartLogical()) << g_qor->System_GetErrorMessage();
  CResourceManager rm;
  // The second entry fails the list, but the font registered before it stays usable.
  EXPECT_FALSE(rm.LoadFonts());
  EXPECT_EQ(rm.GetFont("FONT_short"), nullptr);
  CFont* font = rm.GetFont("FONT_text");
  ASSERT_NE(font, nullptr);
  EXPECT_EQ(font->scaleX, 1);
  EXPECT_FLOAT_EQ(font->Glyph('A').tx0, 4.0f / 256);
  EXPECT_FLOAT_EQ(font->Glyph('A').ty1, 28.0f / 128);
  EXPECT_EQ(font->GetStringWidth("A A"), 30);

  ASSERT_TRUE(g_qor->Gfx_BeginScene());
  g_qor->Gfx_Clear(kBlack);
  EXPECT_EQ(font->Render(100, 100, "A A", 0xFF00FF00), 129);  // 30 wide, plus the last tracking
  g_qor->Gfx_EndScene();
  const plat::Image img = BackBuffer();
  // The first glyph covers x 100 to 109. The second starts at 100 + 9 + 11 = 120, so 115 lies in
  // the gap and 125 inside it.
  EXPECT_TRUE(NearRgb(img.At(105, 110), kGreen));
  EXPECT_TRUE(NearRgb(img.At(115, 110), kBlack));  // the blank
  EXPECT_TRUE(NearRgb(img.At(125, 110), kGreen));
  EXPECT_TRUE(NearRgb(img.At(105, 125), kBlack));  // below the glyph's 20 rows
}

}  // namespace
}  // namespace mvtest
