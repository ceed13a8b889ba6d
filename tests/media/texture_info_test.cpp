/*
 * Draws a fake 100 x 50 picture through the texture record and compares the quads that reach the
 * engine: corners, texture coordinates, colour and blend. The fake collects quads in a list, so a
 * test that draws again clears the list first. The last tests go the other way and write to the
 * texels, checking which ones ClearRect sets to zero. Image size and surface size differ on
 * purpose in the numbers, since positions follow the first and texture coordinates and row steps
 * depend on the second.
 */
#include "media/texture_info.h"

#include <gtest/gtest.h>

#include <cmath>

#include "fake_qor.h"

namespace mvtest {
namespace {

class TextureInfoTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // A 100 x 50 picture on a 128 x 64 surface.
    engine.AddPicture("pic", 100, 50, 128, 64);
    tex = engine.Texture_Load("pic", 0, false);
    ASSERT_NE(tex, 0u);
  }
  // Expects exactly one quad since the last clear. The returned reference points into the engine's
  // list, so it must not be used after the list is cleared or grows.
  const QorQuad& Only() {
    EXPECT_EQ(engine.quads.size(), 1u);
    return engine.quads.back();
  }
  FakeQor engine;
  QorTexture tex = 0;
};

// Corners are listed in the quad's vertex order: top-left, top-right, bottom-right, bottom-left of
// the unturned picture.
void ExpectCorners(const QorQuad& q, std::initializer_list<std::pair<double, double>> pts,
                   double tol = 1e-4) {
  int i = 0;
  for (auto [x, y] : pts) {
    EXPECT_NEAR(q.v[i].x, x, tol) << "corner " << i;
    EXPECT_NEAR(q.v[i].y, y, tol) << "corner " << i;
    ++i;
  }
}

TEST_F(TextureInfoTest, WholeTextureRecordTakesImageSizeAndSurfaceRatio) {
  CTextureInfo info(tex);
  EXPECT_FALSE(info.isRegion);
  // A record for the whole texture has no position on it and holds -1 in both, unlike one made by
  // MakeRegion.
  EXPECT_EQ(info.x, -1);
  EXPECT_EQ(info.y, -1);
  EXPECT_EQ(info.width, 100);
  EXPECT_EQ(info.height, 50);
  EXPECT_FLOAT_EQ(info.tx1, 100.0f / 128.0f);
  EXPECT_FLOAT_EQ(info.ty1, 50.0f / 64.0f);
}

TEST_F(TextureInfoTest, RenderAtAngleZeroDrawsOneQuadWithAlphaAndBlend) {
  CTextureInfo info(tex);
  info.Render(10, 20, 0.5, 2.0);
  const QorQuad& q = Only();
  // Scale 2 turns 100 x 50 into 200 x 100, with the top-left corner staying at (10, 20).
  ExpectCorners(q, {{10, 20}, {210, 20}, {210, 120}, {10, 120}});
  EXPECT_EQ(q.tex, tex);
  EXPECT_EQ(q.blend, 2);
  for (const QorVertex& v : q.v) {
    EXPECT_EQ(v.col, 0x80FFFFFFu);  // 0.5 * 255 + 0.5 = 128
    EXPECT_EQ(v.z, 0);
  }
  EXPECT_EQ(q.v[0].tx, info.tx0);
  EXPECT_EQ(q.v[2].tx, info.tx1);
  EXPECT_EQ(q.v[2].ty, info.ty1);

  engine.quads.clear();
  // The last argument switches the blend from 2 to 0; the angle has to be spelled out to reach it.
  info.Render(10, 20, 1.0, 1.0, 0.0, true);
  EXPECT_EQ(Only().blend, 0);
  EXPECT_EQ(Only().v[0].col, 0xFFFFFFFFu);

  // Alpha 0 draws nothing; alpha outside 0..1 is clamped instead of wrapping the byte.
  engine.quads.clear();
  info.Render(10, 20, 0.0);
  info.RenderPart(10, 20, 0.0, 0, 1, 0, 1);
  info.RenderTransformed(Matrix3x3::Identity(), 0.0);
  EXPECT_TRUE(engine.quads.empty());
  info.Render(10, 20, 2.0);
  // Only an alpha of exactly 0 is skipped. A value of -1 is clamped to 0 and still queues a fully
  // transparent quad, hence two quads below.
  info.Render(10, 20, -1.0);
  ASSERT_EQ(engine.quads.size(), 2u);
  EXPECT_EQ(engine.quads[0].v[0].col, 0xFFFFFFFFu);
  EXPECT_EQ(engine.quads[1].v[0].col, 0x00FFFFFFu);
}

TEST_F(TextureInfoTest, RenderClipsToTheLogicalScreensLeftAndRightEdges) {
  CTextureInfo info(tex);  // 100 wide
  info.Render(-50, 0, 1);
  {
    const QorQuad& q = Only();
    EXPECT_FLOAT_EQ(q.v[0].x, 0);
    EXPECT_FLOAT_EQ(q.v[1].x, 50);
    // Half of the picture lies left of x = 0, so the left texture coordinate moves to the middle.
    // Without that shift the whole picture would be squeezed into 50 pixels.
    EXPECT_FLOAT_EQ(q.v[0].tx, (info.tx0 + info.tx1) / 2);
    EXPECT_FLOAT_EQ(q.v[3].tx, (info.tx0 + info.tx1) / 2);
    EXPECT_FLOAT_EQ(q.v[1].tx, info.tx1);
  }
  engine.quads.clear();
  info.Render(1316, 0, 1, 1);  // right edge at 1416: the last 50 pixels are cut
  {
    const QorQuad& q = Only();
    EXPECT_FLOAT_EQ(q.v[0].x, 1316);
    EXPECT_FLOAT_EQ(q.v[1].x, 1366);
    EXPECT_FLOAT_EQ(q.v[1].tx, info.tx1 / 2);
  }
  // Wholly outside: nothing (a clipped quad would be turned inside out).
  engine.quads.clear();
  // The first ends at -150 + 100 = -50, left of the screen; the second starts at 1400, beyond the
  // right edge at 1366.
  info.Render(-150, 0, 1);
  info.Render(1400, 0, 1);
  EXPECT_TRUE(engine.quads.empty());
  // Turned pictures are not clipped.
  info.Render(-50, 0, 1, 1, 0.1);
  EXPECT_LT(Only().v[0].x, 0);
}

TEST_F(TextureInfoTest, RotationAboutTheCentreOrTheTopLeftCorner) {
  CTextureInfo info(tex);  // 100 x 50
  const double quarter = M_PI / 2;
  // With y pointing down, a quarter turn maps an offset (x, y) to (-y, x). The top-left corner is
  // (-50, -25) from the centre, becomes (25, -50) and lands at (75, -25).
  info.Render(0, 0, 1, 1, quarter);
  // Turned clockwise on screen about (50, 25): the top-left corner goes to the top-right of the turned box.
  ExpectCorners(Only(), {{75, -25}, {75, 75}, {25, 75}, {25, -25}});
  engine.quads.clear();
  info.rotateAboutCentre = false;
  // The pivot is now the corner (10, 10), which stays put. The scaled top-right offset (200, 0)
  // becomes (0, 200), giving (10, 210).
  info.Render(10, 10, 1, 2, quarter);
  ExpectCorners(Only(), {{10, 10}, {10, 210}, {-90, 210}, {-90, 10}});
}

TEST_F(TextureInfoTest, HotSpotPlacesTopLeftAtThePointAndTurnsAboutTheScaledHotSpot) {
  CTextureInfo plain(tex), hot(tex);
  hot.SetHotSpot(0.5, 0.5);
  // At angle zero the hot spot must not move the picture, so both records have to produce
  // identical quads.
  plain.Render(100, 200, 1, 1);
  hot.Render(100, 200, 1, 1);
  ASSERT_EQ(engine.quads.size(), 2u);
  for (int i = 0; i < 4; ++i) {
    EXPECT_EQ(engine.quads[0].v[i].x, engine.quads[1].v[i].x);
    EXPECT_EQ(engine.quads[0].v[i].y, engine.quads[1].v[i].y);
    EXPECT_EQ(engine.quads[0].v[i].tx, engine.quads[1].v[i].tx);
  }
  engine.quads.clear();
  // The hot spot is given as fractions of the picture's size: 0 is left or top, 1 is right or
  // bottom.
  hot.SetHotSpot(0.0, 1.0);  // bottom-left corner
  hot.Render(100, 200, 1, 2, M_PI / 2);
  // Scaled to 200 x 100 about the top-left; then turned about the scaled hot spot (100, 300).
  ExpectCorners(Only(), {{200, 300}, {200, 500}, {100, 500}, {100, 300}});
}

TEST_F(TextureInfoTest, RenderTransformedAndRenderPart) {
  CTextureInfo info(tex);
  // The left matrix applies first: corner (100, 50) is scaled to (200, 150) and then moved to
  // (205, 157). The other order would scale the offset as well.
  info.RenderTransformed(Matrix3x3::Scaling(2, 3) * Matrix3x3::Translation(5, 7), 1, true);
  ExpectCorners(Only(), {{5, 7}, {205, 7}, {205, 157}, {5, 157}});
  EXPECT_EQ(Only().blend, 0);

  engine.quads.clear();
  // The fractions come as left, right, top, bottom. They select 25..75 of the width and 25..50 of
  // the height, and the part is drawn where it would sit in the whole picture at (10, 20).
  info.RenderPart(10, 20, 1, 0.25, 0.75, 0.5, 1.0);
  const QorQuad& q = Only();
  ExpectCorners(q, {{35, 45}, {85, 45}, {85, 70}, {35, 70}});
  EXPECT_FLOAT_EQ(q.v[0].tx, info.tx1 * 0.25f);
  EXPECT_FLOAT_EQ(q.v[1].tx, info.tx1 * 0.75f);
  EXPECT_FLOAT_EQ(q.v[0].ty, info.ty1 * 0.5f);
  EXPECT_FLOAT_EQ(q.v[2].ty, info.ty1);
  EXPECT_EQ(q.blend, 2);
}

// Which texels of a surface are cleared.
std::vector<std::pair<int, int>> Cleared(const std::vector<uint32_t>& texels, int pitch) {
  // The list runs row by row from the top, so the expected lists must follow the same order.
  std::vector<std::pair<int, int>> out;
  for (size_t i = 0; i < texels.size(); ++i)
    if (texels[i] == 0) out.emplace_back(static_cast<int>(i) % pitch, static_cast<int>(i) / pitch);
  return out;
}

TEST_F(TextureInfoTest, ClearRectStepsRowsByTheSurfaceWidthAndClipsToIt) {
  CTextureInfo info(tex);  // surface 128 x 64, picture 100 x 50
  info.ClearRect(2, 3, 4, 5);
  using P = std::vector<std::pair<int, int>>;
  // Right and bottom are exclusive: columns 2 and 3, rows 3 and 4. Stepping by the picture's width
  // of 100 instead of 128 would put the second row in the wrong place.
  EXPECT_EQ(Cleared(*engine.Texels(tex), 128), (P{{2, 3}, {3, 3}, {2, 4}, {3, 4}}));

  // Far outside and reversed rectangles clear only what lies on the surface.
  engine.Texels(tex)->assign(128 * 64, 0xFFFFFFFFu);
  // The limit is the surface, not the picture: column 126 lies beyond the 100 wide image and is
  // still cleared.
  info.ClearRect(126, 62, 100000, 100000);
  info.ClearRect(-100000, -100000, 1, 1);
  info.ClearRect(50, 50, 10, 10);
  EXPECT_EQ(Cleared(*engine.Texels(tex), 128), (P{{0, 0}, {126, 62}, {127, 62}, {126, 63}, {127, 63}}));
}

TEST_F(TextureInfoTest, ClearRectOfARegionStaysInsideTheRegion) {
  auto region = CTextureInfo::MakeRegion(tex, 10, 20, 4, 3, 128, 64);
  // The rectangle is relative to the region at (10, 20) and cut to its 4 x 3 size, leaving columns
  // 11 to 13 and rows 21 to 22.
  region->ClearRect(1, 1, 100, 100);
  using P = std::vector<std::pair<int, int>>;
  EXPECT_EQ(Cleared(*engine.Texels(tex), 128),
            (P{{11, 21}, {12, 21}, {13, 21}, {11, 22}, {12, 22}, {13, 22}}));
}

}  // namespace
}  // namespace mvtest
