// One frame of quads in every blend mode the program uses, read back from the back buffer.
#include "gfx_fixture.h"

namespace mvtest {
namespace {

constexpr uint32_t kBackground = 0xFF204080;
constexpr uint32_t kTexel = 0x80C86432;   // half alpha
constexpr uint32_t kVertex = 0xFF406080;  // makes the colour add differ from the multiply

// One quad and the colour expected at its centre. The first six cases share a texel and a vertex
// colour, so only the blend value tells them apart.
struct BlendCase {
  const char* what;
  int blend;
  bool textured;
  uint32_t texel, vertex;
  uint32_t want;  // worked out by hand from the blend flags
};

TEST_F(GfxTest, BlendModesInOneFrame) {
  ASSERT_TRUE(Start()) << g_qor->System_GetErrorMessage();
  // Red in the first case: texel 200 times vertex 64 over 255 is 50, half alpha makes it 25, and
  // the background's 32 on top gives 57, 0x39. With alpha blend the background is halved too: 25 +
  // 16 = 41, 0x29. In the add cases 200 + 64 stops at 255 before the alpha applies.
  const BlendCase cases[] = {
      {"multiply, additive", 0, true, kTexel, kVertex, 0xFF39538D},
      {"add, additive", 1, true, kTexel, kVertex, 0xFFA0A2D9},
      {"multiply, alpha blend", 2, true, kTexel, kVertex, 0xFF29334C},
      {"add, alpha blend", 3, true, kTexel, kVertex, 0xFF908299},
      {"vertex colour, additive", 8, true, kTexel, kVertex, 0xFF4070C0},
      {"vertex colour, alpha blend", 10, true, kTexel, kVertex, 0xFF305080},
      {"untextured", 2, false, 0, 0xFF00FF00, 0xFF00FF00},
      {"transparent texels, blended", 2, true, 0x00FFFFFF, 0xFFFFFFFF, kBackground},
      {"transparent texels, additive", 0, true, 0x00FFFFFF, 0xFFFFFFFF, kBackground},
  };
  ASSERT_TRUE(g_qor->Gfx_BeginScene());
  g_qor->Gfx_Clear(kBackground);
  int i = 0;
  for (const BlendCase& c : cases) {
    const QorTexture tex = c.textured ? Solid(c.texel) : 0;
    // Six quads to a row, 52 apart and 32 wide: the last column ends at 296 of 320, and gaps of 20
    // keep neighbours from touching.
    const QorQuad q = MakeQuad(static_cast<float>(4 + (i % 6) * 52), static_cast<float>(4 + (i / 6) * 52), 32, 32,
                               tex, c.blend, c.vertex);
    g_qor->Gfx_RenderQuad(&q);
    ++i;
  }
  g_qor->Gfx_EndScene();
  i = 0;
  for (const BlendCase& c : cases) {
    EXPECT_TRUE(NearRgb(Pixel(20 + (i % 6) * 52, 20 + (i / 6) * 52), c.want)) << c.what;
    ++i;
  }
  EXPECT_TRUE(NearRgb(Pixel(318, 238), kBackground));
}

TEST_F(GfxTest, TwoTextureQuadMixesByVertexAlpha) {
  ASSERT_TRUE(Start()) << g_qor->System_GetErrorMessage();
  const QorTexture red = Solid(0xFFFF0000), blue = Solid(0xFF0000FF);
  ASSERT_TRUE(g_qor->Gfx_BeginScene());
  g_qor->Gfx_Clear(0xFF000000);
  for (int k = 0; k < 3; ++k) {
    const uint32_t alpha = k == 0 ? 0 : k == 1 ? 0x80 : 0xFF;
    QorQuad2 q{};
    const QorQuad one = MakeQuad(static_cast<float>(10 + k * 50), 10, 32, 32, 0, 2);
    // Vertex alpha weighs the textures: 0 shows tex1 alone, 0xFF tex2 alone, 0x80 about half of
    // each. The colour bits are 0, yet the textures are expected at full strength, so the vertex
    // colour must not darken the mix.
    for (int v = 0; v < 4; ++v)
      q.v[v] = {one.v[v].x, one.v[v].y, 0.5f, alpha << 24, one.v[v].tx, one.v[v].ty, one.v[v].tx, one.v[v].ty};
    q.tex1 = red;
    q.tex2 = blue;
    q.blend = 2;
    g_qor->Gfx_RenderQuadBlend2(&q);
  }
  // The batch goes on untextured after the cross-fade.
  const QorQuad after = MakeQuad(200, 10, 32, 32, 0, 2, 0xFF00FF00);
  g_qor->Gfx_RenderQuad(&after);
  g_qor->Gfx_EndScene();
  EXPECT_TRUE(NearRgb(Pixel(26, 26), 0xFFFF0000));
  EXPECT_TRUE(NearRgb(Pixel(76, 26), 0xFF80007F));
  EXPECT_TRUE(NearRgb(Pixel(126, 26), 0xFF0000FF));
  EXPECT_TRUE(NearRgb(Pixel(216, 26), 0xFF00FF00));
}

}  // namespace
}  // namespace mvtest
