// What the device draws: blend flags, combiners, the two-texture mix, depth and the batch counters.
#include <gtest/gtest.h>

#include <vector>

#include "device_fixture.h"
#include "platform/math/matrix.h"

namespace {

using plat::gfx::Combiner;
using plat::gfx::TexFormat;
using plat::gfx::Vertex;

class DeviceDrawTest : public DeviceFixture {};

constexpr uint32_t kBackground = 0xFF000040;  // blue 64

TEST_F(DeviceDrawTest, BlendFlagsGiveTheExpectedColoursInOneFrame) {
  struct Case {
    const char* what;
    int blend;
    bool textured;
    uint32_t texel;
    TexFormat format;
    uint32_t vertex;
    uint32_t want;  // RGB over blue 64
  };
  // In the first case the texel alpha 0x80 is about half: red 255 becomes 0x80 and the blue
  // background 0x40 falls to 0x20. Additive cases keep the whole background, hence 0x40. Colour
  // add sums texel and vertex colour before the alpha is applied, so green 0x40 arrives as 0x20.
  // The vertex colour cases take their RGB from the vertex but still the alpha from the texel,
  // which is why full green comes out as 0x80.
  const Case cases[] = {
      {"2 modulate, alpha blend", 2, true, 0x80FF0000, TexFormat::A8R8G8B8, 0xFFFFFFFF, 0x800020},
      {"0 modulate, additive", 0, true, 0x80FF0000, TexFormat::A8R8G8B8, 0xFFFFFFFF, 0x800040},
      {"1 colour add, additive", 1, true, 0x80FF0000, TexFormat::A8R8G8B8, 0xFF004000, 0x802040},
      {"3 colour add, alpha blend", 3, true, 0x80FF0000, TexFormat::A8R8G8B8, 0xFF004000, 0x802020},
      {"8 vertex colour, additive", 8, true, 0x80FF0000, TexFormat::A8R8G8B8, 0xFF00FF00, 0x008040},
      {"10 vertex colour, alpha blend", 10, true, 0x80FF0000, TexFormat::A8R8G8B8, 0xFF00FF00, 0x008020},
      {"null texture shows the vertex colour", 2, false, 0, TexFormat::A8R8G8B8, 0xFF804020, 0x804020},
      {"alpha-0 texels leave the background", 2, true, 0x00FFFFFF, TexFormat::A8R8G8B8, 0xFFFFFFFF, 0x000040},
      {"alpha-0 texels, additive", 1, true, 0x00FFFFFF, TexFormat::A8R8G8B8, 0xFFFFFFFF, 0x000040},
      {"X8R8G8B8 is sampled opaque", 2, true, 0x00FF0000, TexFormat::X8R8G8B8, 0xFFFFFFFF, 0xFF0000},
  };
  // The lower row is drawn with depth writes, which take the alpha-tested programs: the colours
  // must not differ.
  const int n = static_cast<int>(std::size(cases));
  ASSERT_NE(MakeDevice(12 * n, 24, true), nullptr);
  std::vector<std::unique_ptr<plat::gfx::Texture>> textures;
  // Untextured cases get a null entry, so that textures[i] keeps matching cases[i].
  for (const Case& c : cases) textures.push_back(c.textured ? Solid(c.texel, 2, 2, c.format) : nullptr);
  ASSERT_TRUE(device->BeginScene(nullptr));
  device->Clear(kBackground, true);
  for (int row = 0; row < 2; ++row) {
    // The flag and the depth test go together: the upper row has neither, the lower row both.
    device->SetDepthTest(row == 1);
    for (int i = 0; i < n; ++i)
      DrawQuad(static_cast<float>(i * 12), static_cast<float>(row * 12), 12, 12, cases[i].vertex,
               textures[i].get(), cases[i].blend | (row == 1 ? plat::gfx::kBlendZWrite : 0));
  }
  device->EndScene();
  const plat::Image img = Frame();
  for (int row = 0; row < 2; ++row)
    for (int i = 0; i < n; ++i)
      EXPECT_TRUE(RgbNear(img.At(i * 12 + 6, row * 12 + 6), cases[i].want))
          << cases[i].what << (row == 1 ? ", depth writes" : "");
}

TEST_F(DeviceDrawTest, EveryTextureFormatDrawsItsTexels) {
  // 4 x 4 red (half-transparent where the format has alpha) textures, drawn with blend 2 over blue 64.
  struct Case {
    TexFormat format;
    std::vector<uint8_t> block;  // one texel, or one 4 x 4 block for DXT
    uint32_t want;
  };
  const std::vector<uint8_t> dxtColour = {0x00, 0xF8, 0x00, 0x00, 0, 0, 0, 0};  // c0 red, every index 0
  std::vector<uint8_t> dxt3(8, 0x88);                                           // alpha 8 of 15 everywhere
  // The alpha half of a DXT3 or DXT5 block comes before its colour half, so the colour bytes are
  // appended. The order matters, as swapped halves would be read as different texels.
  dxt3.insert(dxt3.end(), dxtColour.begin(), dxtColour.end());
  std::vector<uint8_t> dxt5 = {0x80, 0x00, 0, 0, 0, 0, 0, 0};  // alpha0 128, every index 0
  dxt5.insert(dxt5.end(), dxtColour.begin(), dxtColour.end());
  // Alpha 8 of 15 over blue 64 gives red 255 * 8 / 15 = 136 (0x88) and blue 64 * 7 / 15, about 30
  // (0x1E). DXT5 stores alpha with 8 bits, so its 128 gives 0x80 and 0x20 instead.
  const Case cases[] = {
      {TexFormat::R5G6B5, {0x00, 0xF8}, 0xFF0000},
      {TexFormat::X1R5G5B5, {0x00, 0x7C}, 0xFF0000},  // alpha bit 0, still opaque
      {TexFormat::A1R5G5B5, {0x00, 0xFC}, 0xFF0000},  // alpha bit set
      {TexFormat::A4R4G4B4, {0x00, 0x8F}, 0x88001E},  // alpha 8 of 15
      {TexFormat::DXT1, dxtColour, 0xFF0000},
      {TexFormat::DXT3, dxt3, 0x88001E},
      {TexFormat::DXT5, dxt5, 0x800020},
  };
  const int n = static_cast<int>(std::size(cases));
  ASSERT_NE(MakeDevice(8 * n, 8), nullptr);
  std::printf("[ driver ] s3tc %s, max anisotropy %d\n", device->HasS3tc() ? "yes" : "no",
              device->MaxAnisotropy());
  std::vector<std::unique_ptr<plat::gfx::Texture>> textures;
  ASSERT_TRUE(device->BeginScene(nullptr));
  device->Clear(kBackground);
  for (int i = 0; i < n; ++i) {
    const Case& c = cases[i];
    const bool dxt =
        c.format == TexFormat::DXT1 || c.format == TexFormat::DXT3 || c.format == TexFormat::DXT5;
    std::vector<uint8_t> data;
    // One compressed block already covers the 4 x 4 texture; the other formats need their texel
    // repeated 16 times.
    for (int k = 0; k < (dxt ? 1 : 16); ++k) data.insert(data.end(), c.block.begin(), c.block.end());
    textures.push_back(device->CreateTexture(4, 4, c.format, 1, data.data(), 0));
    ASSERT_NE(textures.back(), nullptr) << i << ": " << device->LastError();
    EXPECT_EQ(textures.back()->Format(), c.format);
    DrawQuad(static_cast<float>(i * 8), 0, 8, 8, 0xFFFFFFFF, textures.back().get(), 2);
  }
  device->EndScene();
  const plat::Image img = Frame();
  for (int i = 0; i < n; ++i) EXPECT_TRUE(RgbNear(img.At(i * 8 + 4, 4), cases[i].want, 3)) << "case " << i;
}

TEST_F(DeviceDrawTest, TwoTextureQuadMixesByVertexAlpha) {
  ASSERT_NE(MakeDevice(48, 16), nullptr);
  auto red = Solid(0xFFFF0000), blue = Solid(0xFF0000FF);
  ASSERT_TRUE(device->BeginScene(nullptr));
  device->Clear(0xFF000000);
  device->BindTexture(0, red.get());
  device->BindTexture(1, blue.get());
  device->SetBlendFlags(plat::gfx::kBlendAlphaBlend);
  // This has to follow SetBlendFlags, because the blend flags select a combiner too and would
  // replace this one.
  device->SetCombiner(Combiner::Blend2ByDiffuseAlpha);
  const uint8_t alphas[] = {0, 255, 128};
  for (int i = 0; i < 3; ++i) {
    // The alpha goes in the top byte as the mixing weight and does not act as opacity: with weight
    // 0 the red texture still covers the background fully, though alpha blending is on.
    const uint32_t col = static_cast<uint32_t>(alphas[i]) << 24 | 0x00FFFFFF;
    const float x = static_cast<float>(i * 16);
    const plat::gfx::Vertex2 v[4] = {{x, 0, 0.5f, col, 0, 0, 0, 0},
                                     {x + 16, 0, 0.5f, col, 1, 0, 1, 0},
                                     {x + 16, 16, 0.5f, col, 1, 1, 1, 1},
                                     {x, 16, 0.5f, col, 0, 1, 0, 1}};
    device->DrawQuad2(v);
  }
  device->EndScene();
  const plat::Image img = Frame();
  EXPECT_TRUE(RgbNear(img.At(8, 8), 0xFF0000)) << "alpha 0 shows stage 0";
  EXPECT_TRUE(RgbNear(img.At(24, 8), 0x0000FF)) << "alpha 255 shows stage 1";
  // The weight 128 of 255 belongs to stage 1, so blue is 128 (0x80) and red keeps the other 127
  // (0x7F).
  EXPECT_TRUE(RgbNear(img.At(40, 8), 0x7F0080)) << "alpha 128 mixes";
}

TEST_F(DeviceDrawTest, BatchesSplitAtCapacityAndRepeatNoState) {
  ASSERT_NE(MakeDevice(64, 64), nullptr);
  auto other = Solid(0xFF0000FF);
  auto tex = Solid(0xFFFFFFFF);
  std::vector<Vertex> quads;
  for (int i = 0; i < 1001; ++i) {
    const auto q = Quad(static_cast<float>(i % 64), 0, 1, 1, 0xFF00FF00);
    quads.insert(quads.end(), q.begin(), q.end());
  }
  ASSERT_TRUE(device->BeginScene(nullptr));
  device->BindTexture(0, tex.get());
  device->SetBlendFlags(2);
  // This first draw is there to set the state. The counters are reset after it, so the same draw
  // again shows what a repeat costs.
  device->DrawIndexedQuads(quads.data(), 1001);
  device->ResetStats();
  device->DrawIndexedQuads(quads.data(), 1001);
  // 1001 quads are more than one draw call takes, so the rest goes into a second one; no vertex is
  // lost or sent twice, as 1001 * 4 = 4004.
  EXPECT_EQ(device->Stats().drawCalls, 2u);
  EXPECT_EQ(device->Stats().vertices, 4004u);
  EXPECT_EQ(device->Stats().stateChanges, 0u) << "same texture and blend: nothing set again";

  // Alternating textures bind once per draw; the blend flags change only GL state that differs.
  device->ResetStats();
  // The loop starts with other because tex is still bound from the batch. Every draw therefore
  // needs a bind, and tex is the bound texture again at the end, which the next two draws rely on.
  for (int i = 0; i < 4; ++i) DrawQuad(0, 0, 4, 4, 0xFFFFFFFF, i % 2 ? tex.get() : other.get(), 2);
  EXPECT_EQ(device->Stats().drawCalls, 4u);
  EXPECT_EQ(device->Stats().textureBinds, 4u);
  device->ResetStats();
  DrawQuad(0, 0, 4, 4, 0xFFFFFFFF, tex.get(), 3);  // combiner only
  DrawQuad(0, 0, 4, 4, 0xFFFFFFFF, tex.get(), 1);  // destination factor only
  // Going from 2 to 3 turns modulate into colour add and keeps alpha blending; going from 3 to 1
  // keeps colour add and makes the blend additive. Each step costs one change, and the texture
  // costs none.
  EXPECT_EQ(device->Stats().stateChanges, 2u);
  device->EndScene();

  // Nothing is drawn outside a scene.
  device->ResetStats();
  DrawQuad(0, 0, 4, 4, 0xFFFFFFFF, tex.get(), 2);
  EXPECT_EQ(device->Stats().drawCalls, 0u);
}

TEST_F(DeviceDrawTest, TrianglesAndLinesAreDrawn) {
  ASSERT_NE(MakeDevice(32, 32), nullptr);
  ASSERT_TRUE(device->BeginScene(nullptr));
  device->Clear(0xFF000000);
  device->BindTexture(0, nullptr);
  device->SetBlendFlags(2);
  // The right angle is at the origin with sides of 16, so the slanted edge is x + y = 16: pixel
  // (3, 3) lies inside and (14, 14) outside.
  const Vertex tri[3] = {
      {0, 0, 0.5f, 0xFFFF0000, 0, 0}, {16, 0, 0.5f, 0xFFFF0000, 0, 0}, {0, 16, 0.5f, 0xFFFF0000, 0, 0}};
  device->DrawTriangles(tri, 1);
  // At y = 24.5 the line runs through the pixel centres of row 24, so it does not fall on the
  // border between two rows.
  const Vertex line[2] = {{0, 24.5f, 0.5f, 0xFF00FF00, 0, 0}, {32, 24.5f, 0.5f, 0xFF00FF00, 0, 0}};
  device->DrawLines(line, 1);
  device->EndScene();
  const plat::Image img = Frame();
  EXPECT_TRUE(RgbNear(img.At(3, 3), 0xFF0000));
  EXPECT_TRUE(RgbNear(img.At(14, 14), 0x000000)) << "beyond the diagonal";
  EXPECT_TRUE(RgbNear(img.At(16, 24), 0x00FF00));
}

TEST_F(DeviceDrawTest, ZeroAlphaTexelsWriteNoDepth) {
  // A near quad of alpha-0 texels with depth writes, then a far one: the far one must show.
  ASSERT_NE(MakeDevice(32, 16, true), nullptr);
  // The texels are white with alpha 0, so they would be plainly visible if they were drawn as
  // opaque.
  auto clear = Solid(0x00FFFFFF);
  ASSERT_TRUE(device->BeginScene(nullptr));
  device->Clear(0xFF000000, true);
  device->SetDepthTest(true);
  const int writeDepth = plat::gfx::kBlendAlphaBlend | plat::gfx::kBlendZWrite;
  for (float x : {0.0f, 16.0f}) {
    device->BindTexture(0, x == 0 ? clear.get() : nullptr);  // right: an opaque near quad
    device->SetBlendFlags(writeDepth);
    // Depth 0.1 is nearer than the 0.9 of the far quad. The right one is opaque black like the
    // background, so what it shows there is the absence of green: the far quad was rejected by
    // depth.
    const auto near = Quad(x, 0, 16, 16, x == 0 ? 0xFFFFFFFF : 0xFF000000, 0.1f);
    device->DrawIndexedQuads(near.data(), 1);
  }
  device->BindTexture(0, nullptr);
  const auto far = Quad(0, 0, 32, 16, 0xFF00FF00, 0.9f);
  device->DrawIndexedQuads(far.data(), 1);
  device->EndScene();
  const plat::Image img = Frame();
  EXPECT_TRUE(RgbNear(img.At(8, 8), 0x00FF00)) << "alpha test kept the clear quad out of the depth buffer";
  EXPECT_TRUE(RgbNear(img.At(24, 8), 0x000000)) << "the opaque near quad hides the far one";

  // Without the depth test the far quad covers everything.
  ASSERT_TRUE(device->BeginScene(nullptr));
  // The scene is not cleared first, so the green at (24, 8) has to come from drawing over what the
  // first scene left there.
  device->SetDepthTest(false);
  device->DrawIndexedQuads(far.data(), 1);
  device->EndScene();
  EXPECT_TRUE(RgbNear(Frame().At(24, 8), 0x00FF00));
}

TEST_F(DeviceDrawTest, ViewportLimitsClearAndDrawing) {
  ASSERT_NE(MakeDevice(40, 30), nullptr);
  ASSERT_TRUE(device->BeginScene(nullptr));
  device->Clear(0xFF000000);
  // The area covers x 10 to 30 and y 5 to 15. The black clear before it filled the whole target,
  // so any black left later marks pixels that the blue clear did not reach.
  device->SetViewport(10, 5, 20, 10);
  EXPECT_EQ(device->Viewport().w, 20);
  device->Clear(0xFF0000FF);
  // The projection now maps the viewport: pixels 0..20 x 0..10 of it.
  PixelTransforms(20, 10);
  // Placed at the viewport's own origin, the quad lands on target pixels 10 to 15 by 5 to 10. That
  // makes (12, 7) red, while (25, 12) is in the viewport but beyond the quad and stays blue.
  DrawQuad(0, 0, 5, 5, 0xFFFF0000, nullptr, 2);
  device->EndScene();
  const plat::Image img = Frame();
  EXPECT_TRUE(RgbNear(img.At(5, 5), 0x000000));
  EXPECT_TRUE(RgbNear(img.At(12, 7), 0xFF0000)) << "top-left of the viewport";
  EXPECT_TRUE(RgbNear(img.At(25, 12), 0x0000FF));
  EXPECT_TRUE(RgbNear(img.At(35, 20), 0x000000));
  // A viewport past the edges is clamped.
  device->SetViewport(-5, 20, 100, 100);
  EXPECT_EQ(device->Viewport().x, 0);
  EXPECT_EQ(device->Viewport().w, 40);
  EXPECT_EQ(device->Viewport().h, 10);
}

TEST_F(DeviceDrawTest, MeshesAreCheckedAndDrawnWithTheSceneCombiner) {
  ASSERT_NE(MakeDevice(32, 16), nullptr);
  const auto q = Quad(0, 0, 8, 8, 0xFF000000);  // vertex colour is ignored by the scene combiners
  const uint16_t idx[6] = {0, 1, 2, 2, 3, 0};
  const uint16_t bad[6] = {0, 1, 2, 2, 3, 4};
  // With four vertices the valid indices are 0 to 3, so the single 4 makes the whole mesh refused.
  // A mesh without vertices is refused as well.
  EXPECT_EQ(device->CreateMesh(q.data(), 4, bad, 6), nullptr);
  EXPECT_EQ(device->CreateMesh(q.data(), 0, idx, 6), nullptr);
  auto mesh = device->CreateMesh(q.data(), 4, idx, 6);
  ASSERT_NE(mesh, nullptr) << device->LastError();
  auto red = Solid(0xFFFF0000);
  ASSERT_TRUE(device->BeginScene(nullptr));
  device->Clear(0xFF000000);
  device->SetClipping(false);
  device->BindTexture(0, red.get());
  device->SetBlendFlags(2);
  // Set after the blend flags, which would otherwise choose the combiner. The vertices are black,
  // so a combiner that multiplied by their colour would draw black instead of red.
  device->SetCombiner(Combiner::SceneTexture);
  device->DrawMesh(*mesh);
  const plat::math::Mat4 proj = device->Projection(), view = device->View();
  // SetTransforms takes all three matrices at once, so the current projection and view are read
  // back and passed in unchanged. Only the world matrix moves the second copy, from x 0 to 8 to x
  // 16 to 24.
  device->SetTransforms(proj, view, plat::math::Translation(16, 0, 0));
  // The factor is out of 255, so red becomes 255 * 128 / 255 = 128, which is 0x80.
  device->SetCombiner(Combiner::SceneTextureTimesFactor, 128);
  device->DrawMesh(*mesh);
  device->EndScene();
  const plat::Image img = Frame();
  EXPECT_TRUE(RgbNear(img.At(4, 4), 0xFF0000));
  EXPECT_TRUE(RgbNear(img.At(20, 4), 0x800000)) << "half by the factor, moved by the world matrix";
  // The gap between the two copies stays background, which shows that the mesh was moved and not
  // stretched.
  EXPECT_TRUE(RgbNear(img.At(12, 4), 0x000000));
}

TEST_F(DeviceDrawTest, MipmappedAndAnisotropicTexturesKeepTheirColour) {
  ASSERT_NE(MakeDevice(16, 16), nullptr);
  std::vector<uint32_t> px(64 * 64, 0xFF00FF00);
  // A level count of 0 asks for the full chain, though px holds only the 64 x 64 level; the
  // smaller ones have to be made from it. Halving 64 down to 1 gives seven levels.
  auto tex = device->CreateTexture(64, 64, TexFormat::A8R8G8B8, 0, px.data(), 0);
  ASSERT_NE(tex, nullptr);
  EXPECT_EQ(tex->Levels(), 7);
  device->SetSamplerFilter(false, 4);
  ASSERT_TRUE(device->BeginScene(nullptr));
  device->Clear(0xFF000000);
  // 64 texels over 4 pixels is 16 per pixel, four halvings, so the colour comes from a generated
  // level. A level left unfilled would not come out green.
  DrawQuad(0, 0, 4, 4, 0xFFFFFFFF, tex.get(), 2);  // minified to level 4
  device->EndScene();
  EXPECT_TRUE(RgbNear(Frame().At(2, 2), 0x00FF00));
}

}  // namespace
