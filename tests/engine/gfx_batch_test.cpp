// The batch: what joins it, what flushes it, and what happens outside a scene.
#include <algorithm>
#include <functional>

#include "gfx_fixture.h"

namespace mvtest {
namespace {

// Runs each test on a started engine with two textures of different colours. Draws are collected
// and reach the device only on a flush, so the tests judge batching by the device's draw call
// count and by pixels read back after the scene.
class BatchTest : public GfxTest {
 protected:
  void SetUp() override {
    GfxTest::SetUp();
    ASSERT_TRUE(Start()) << g_qor->System_GetErrorMessage();
    a = Solid(0xFFFF0000);
    b = Solid(0xFF0000FF);
  }
  // Draw calls of one scene in which `draw` runs.
  template <typename F>
  uint64_t CallsOf(F draw) {
    // The counters are cleared after the scene has begun and read after it has ended, because the
    // end of the scene flushes the last batch and that draw has to count.
    EXPECT_TRUE(g_qor->Gfx_BeginScene());
    device().ResetStats();
    draw();
    g_qor->Gfx_EndScene();
    return device().Stats().drawCalls;
  }
  QorTexture a = 0, b = 0;
};

// A batch holds 1000 quads, 1333 triangles or 2000 lines, so one more of each makes a second call.
// A change of texture, blend mode, primitive kind or transform also starts a new one.
TEST_F(BatchTest, FlushRules) {
  const QorQuad qa = MakeQuad(0, 0, 8, 8, a, 2), qb = MakeQuad(0, 0, 8, 8, b, 2);
  // Differs from qa in the blend mode alone.
  const QorQuad qaAdd = MakeQuad(0, 0, 8, 8, a, 0);
  // Shares texture and blend with qa, so only the kind of primitive separates the two.
  QorTriple t{};
  t.tex = a;
  t.blend = 2;
  struct Case {
    const char* what;
    std::function<void()> draw;
    uint64_t calls;
  };
  const Case cases[] = {
      {"1001 quads of one texture and blend", [&] { for (int i = 0; i < 1001; ++i) g_qor->Gfx_RenderQuad(&qa); }, 2},
      {"alternating textures", [&] { for (int i = 0; i < 10; ++i) g_qor->Gfx_RenderQuad(i % 2 ? &qb : &qa); }, 10},
      {"alternating blend modes", [&] { for (int i = 0; i < 6; ++i) g_qor->Gfx_RenderQuad(i % 2 ? &qaAdd : &qa); }, 6},
      {"kinds: quad, triangle, line, quad",
       [&] {
         g_qor->Gfx_RenderQuad(&qa);
         g_qor->Gfx_RenderTriple(&t);
         g_qor->Gfx_RenderLine(0, 0, 5, 5, 0xFFFFFFFF, 0.5f);
         g_qor->Gfx_RenderQuad(&qa);
       },
       4},
      {"1334 triangles", [&] { for (int i = 0; i < 1334; ++i) g_qor->Gfx_RenderTriple(&t); }, 2},
      {"2001 lines", [&] { for (int i = 0; i < 2001; ++i) g_qor->Gfx_RenderLine(0, 0, 1, 1, 0xFFFFFFFF, 0); }, 2},
      {"a transform flushes", [&] {
         g_qor->Gfx_RenderQuad(&qa);
         g_qor->Gfx_SetTransform(0, 0, 1, 1, 0, 1, 1);
         g_qor->Gfx_RenderQuad(&qa);
         // Flushes the second quad and puts the identity back; the end of the scene then finds
         // nothing left to draw, which keeps the count at 2.
         g_qor->Gfx_SetTransform(0, 0, 0, 0, 0, 0, 0);
       }, 2},
  };
  for (const Case& c : cases) EXPECT_EQ(CallsOf(c.draw), c.calls) << c.what;
}

TEST_F(BatchTest, DirectFilling) {
  // Starts at -1 so that the 0 written on failure can be told from an untouched value.
  int max = -1;
  EXPECT_EQ(g_qor->Gfx_StartBatch(QOR_PRIM_QUADS, a, 2, &max), nullptr);  // no scene
  EXPECT_EQ(max, 0);
  const uint64_t calls = CallsOf([&] {
    EXPECT_EQ(g_qor->Gfx_StartBatch(5, a, 2, &max), nullptr);
    QorVertex* v = g_qor->Gfx_StartBatch(QOR_PRIM_TRIPLES, a, 2, &max);
    // A failed ASSERT leaves only the lambda, so CallsOf still ends the scene.
    ASSERT_NE(v, nullptr);
    EXPECT_EQ(max, 1333);
    v = g_qor->Gfx_StartBatch(QOR_PRIM_LINES, a, 2, &max);
    EXPECT_EQ(max, 2000);
    v = g_qor->Gfx_StartBatch(QOR_PRIM_QUADS, a, 2, &max);
    EXPECT_EQ(max, 1000);
    const QorQuad q = MakeQuad(0, 0, 8, 8, a, 2);
    // Four vertices per quad: the second quad starts at v + 4.
    for (int i = 0; i < 2; ++i) std::copy(q.v, q.v + 4, v + 4 * i);
    // Counts primitives, not vertices. With the quad rendered next the batch holds three quads, 12
    // vertices in one call; the batches started above and never finished add nothing.
    g_qor->Gfx_FinishBatch(2);
    g_qor->Gfx_RenderQuad(&q);  // joins what was filled
  });
  EXPECT_EQ(calls, 1u);
  EXPECT_EQ(device().Stats().vertices, 12u);
}

TEST_F(BatchTest, NothingHappensOutsideAScene) {
  // White over the whole screen, so a quad that leaked into a scene would show at the centre.
  const QorQuad q = MakeQuad(0, 0, 320, 240, 0, 2, 0xFFFFFFFF);
  QorTriple t{};
  QorQuad2 q2{};
  auto everything = [&] {
    g_qor->Gfx_RenderQuad(&q);
    g_qor->Gfx_RenderTriple(&t);
    g_qor->Gfx_RenderLine(0, 0, 100, 100, 0xFFFFFFFF, 0);
    g_qor->Gfx_RenderQuadBlend2(&q2);
    g_qor->Gfx_FinishBatch(10);
  };
  ASSERT_TRUE(g_qor->Gfx_BeginScene());
  g_qor->Gfx_Clear(0xFF000000);
  g_qor->Gfx_EndScene();
  device().ResetStats();
  everything();  // after the scene
  // The next scene does not draw what was given between scenes.
  EXPECT_EQ(CallsOf([] {}), 0u);
  // The counters still hold the empty scene's zero, and that scene did not clear, so the black of
  // the first one must remain.
  everything();
  EXPECT_EQ(device().Stats().drawCalls, 0u);
  EXPECT_TRUE(NearRgb(Pixel(160, 120), 0xFF000000));
}

TEST_F(BatchTest, TransformWithZeroVscaleIsTheIdentity) {
  ASSERT_TRUE(g_qor->Gfx_BeginScene());
  g_qor->Gfx_Clear(0xFF000000);
  g_qor->Gfx_SetTransform(10, 10, 50, 20, 0.7f, 2, 3);
  // Shows that the transform took effect, so the identity below cannot be a leftover from before.
  EXPECT_NE(device().View().m[12], 0.0f);
  g_qor->Gfx_SetTransform(10, 10, 50, 20, 0.7f, 2, 0);
  const plat::math::Mat4 id = plat::math::Identity();
  for (int i = 0; i < 16; ++i) EXPECT_EQ(device().View().m[i], id.m[i]) << i;
  const QorQuad q = MakeQuad(100, 100, 10, 10, 0, 2, 0xFFFFFFFF);
  g_qor->Gfx_RenderQuad(&q);
  g_qor->Gfx_EndScene();
  EXPECT_TRUE(NearRgb(Pixel(105, 105), 0xFFFFFFFF));
  EXPECT_TRUE(NearRgb(Pixel(125, 125), 0xFF000000));
}

TEST_F(BatchTest, ClippingKeepsDrawsInsideTheRectangle) {
  ASSERT_TRUE(g_qor->Gfx_BeginScene());
  g_qor->Gfx_Clear(0xFF000000);
  // Position and size: the rectangle runs from 50 to 150 on both axes, so x = 160 stays black.
  g_qor->Gfx_SetClipping(50, 50, 100, 100);
  const QorQuad q = MakeQuad(0, 0, 320, 240, 0, 2, 0xFFFFFFFF);
  g_qor->Gfx_RenderQuad(&q);
  // The white quad has to be drawn under the old rectangle before this takes effect, or it would
  // also cover (40, 40).
  g_qor->Gfx_SetClipping(0, 0, 0, 0);  // the whole screen again
  const QorQuad dot = MakeQuad(300, 220, 10, 10, 0, 2, 0xFF00FF00);
  g_qor->Gfx_RenderQuad(&dot);
  g_qor->Gfx_EndScene();
  EXPECT_TRUE(NearRgb(Pixel(100, 100), 0xFFFFFFFF));
  EXPECT_TRUE(NearRgb(Pixel(40, 40), 0xFF000000));
  EXPECT_TRUE(NearRgb(Pixel(160, 100), 0xFF000000));
  EXPECT_TRUE(NearRgb(Pixel(305, 225), 0xFF00FF00));
}

TEST_F(BatchTest, ASecondBeginSceneFails) {
  ASSERT_TRUE(g_qor->Gfx_BeginScene());
  EXPECT_FALSE(g_qor->Gfx_BeginScene());
  EXPECT_STREQ(g_qor->System_GetErrorMessage(), "Gfx_BeginScene: Scene is already being rendered");
  // The refused call leaves the first scene open. It must end here, or the next call would fail
  // for that reason and not for its target.
  g_qor->Gfx_EndScene();
  QorTarget bogus{};
  EXPECT_FALSE(g_qor->Gfx_BeginScene(&bogus));
  EXPECT_STREQ(g_qor->System_GetErrorMessage(), "Gfx_BeginScene: Can't set render target");
}

}  // namespace
}  // namespace mvtest
