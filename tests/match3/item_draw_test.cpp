// What a standard piece draws: centred double-size pictures, the appear, removal and mark looks, the
// reshuffle cross-fade, and the transforms they are built from.
#include <cmath>

#include "item_fixture.h"

namespace mvtest {
namespace {

using ItemDrawTest = ItemBoardTest;

// Takes only the first corner's top colour byte, so it assumes that all four corners share one
// alpha. A byte moves in steps of 1/255, which is why fractional alphas are compared with a
// tolerance of 0.01.
double Alpha(const QorQuad& q) { return (q.v[0].col >> 24) / 255.0; }
// The midpoint of two opposite corners, which stays the centre when the quad is rotated.
double CentreX(const QorQuad& q) { return (q.v[0].x + q.v[2].x) / 2; }
double CentreY(const QorQuad& q) { return (q.v[0].y + q.v[2].y) / 2; }
// Length of the edge from corner 0 to corner 1, so a rotation does not change it.
double Width(const QorQuad& q) { return std::hypot(q.v[1].x - q.v[0].x, q.v[1].y - q.v[0].y); }

TEST(Matrix3x3Test, RotationAboutKeepsTheCentreAndProductAppliesTheRightFactorFirst) {
  const Matrix3x3 r = Matrix3x3::RotationAbout(static_cast<float>(M_PI / 2), 10, 20);
  double x, y;
  r.Apply(10, 20, &x, &y);
  EXPECT_NEAR(x, 10, 1e-5);
  EXPECT_NEAR(y, 20, 1e-5);
  r.Apply(11, 20, &x, &y);  // a quarter turn clockwise on screen
  EXPECT_NEAR(x, 10, 1e-5);
  EXPECT_NEAR(y, 21, 1e-5);
  // The order shows in x: (1, 1) scales to (2, 2) and moves to (7, 2), while moving first would
  // give (12, 2).
  const Matrix3x3 p = Matrix3x3::Product(Matrix3x3::Translation(5, 0), Matrix3x3::Scaling(2, 2));
  p.Apply(1, 1, &x, &y);  // scaled first, then moved
  EXPECT_NEAR(x, 7, 1e-6);
  EXPECT_NEAR(y, 2, 1e-6);
}

TEST_F(ItemDrawTest, DoubleSizePictureIsDrawnAtHalfSizeCentredOnItsCell) {
  SetTypes({1, 1});
  CM3StandartItem* p = Put(3, 2, 1);
  p->Render(kM3LayerPieces);
  EXPECT_TRUE(p->halfSize);
  ASSERT_EQ(engine.quads.size(), 1u);
  const QorQuad& q = engine.quads[0];
  // The 128-pixel picture is drawn 64 wide around the cell's middle: x = 100 + 3 * 64 + 32 = 324,
  // y = 50 + 2 * 64 + 32 = 210.
  EXPECT_NEAR(CentreX(q), CellX(3) + 32, 1e-3);
  EXPECT_NEAR(CentreY(q), CellY(2) + 32, 1e-3);
  EXPECT_NEAR(Width(q), 64, 1e-3);
  EXPECT_EQ(Alpha(q), 1.0);
  EXPECT_EQ(q.blend, QOR_BLEND_DEFAULT);
  // Other layers and dead pieces draw nothing.
  engine.quads.clear();
  p->Render(13);
  p->dead = true;
  p->Render(kM3LayerDying);
  EXPECT_TRUE(engine.quads.empty());
}

TEST_F(ItemDrawTest, AppearanceRemovalAndMarkChangeAlphaScaleAndGlow) {
  SetTypes({1});
  CM3StandartItem* p = Put(0, 0, 0);
  struct Case {
    const char* name;
    void (*set)(CM3StandartItem*);
    double alpha, scale, glow;
  } cases[] = {
      {"spawn beam at 0.3 s",
       [](CM3StandartItem* s) { s->spawnEffectActive = true, s->spawnEffectTime = 0.3; }, 0.3, 1.2, 0},
      {"entering from above",
       [](CM3StandartItem* s) { s->falling = s->fromAbove = true, s->fallProgress = 0.25; }, 0.25, 1.0, 0},
      {"removal just begun",
       [](CM3StandartItem* s) { s->dying = true, s->fadeDelay = 0.1, s->fadeDuration = 0.3; }, 1.0, 1.1, 0.5},
      {"removal half faded",
       [](CM3StandartItem* s) {
         // 0.25 s is 0.15 s past the delay of 0.1, half of the 0.3 s fade, so alpha is 0.5.
         s->dying = true, s->fadeDelay = 0.1, s->fadeDuration = 0.3, s->elapsed = 0.25;
       },
       0.5, 1.1, 0},
      {"marked halfway", [](CM3StandartItem* s) { s->done = true, s->markProgress = 0.5; }, 1.0, 1.05, 0.375},
  };
  for (const Case& c : cases) {
    // A new piece for each case, so that flags set by one do not leak into the next. It stands in
    // no cell; its from coordinates name cell (0, 0).
    auto fresh = std::make_unique<CM3StandartItem>(0);
    fresh->fromX = fresh->fromY = 0;
    c.set(fresh.get());
    // The look is read back from the fields RenderBody leaves in the piece, not from recorded
    // quads.
    fresh->RenderBody();
    EXPECT_NEAR(fresh->alpha, c.alpha, 1e-9) << c.name;
    EXPECT_NEAR(fresh->scale, c.scale, 1e-9) << c.name;
    EXPECT_NEAR(fresh->glow, c.glow, 1e-9) << c.name;
  }
  // A glowing piece is drawn a second time, additively.
  p->done = true;
  // A full mark gives glow 0.5 against 0.375 halfway, so the rise is not linear. The second quad
  // carries the glow as its alpha.
  p->markProgress = 1.0;
  p->Render(kM3LayerPieces);
  ASSERT_EQ(engine.quads.size(), 2u);
  EXPECT_EQ(engine.quads[1].blend, 0);
  EXPECT_NEAR(Alpha(engine.quads[1]), 0.5, 0.01);
}

TEST_F(ItemDrawTest, ReshuffleDrawsTheOldPieceFadingOutUnderTheNewOneFadingIn) {
  SetTypes({1, 1});
  // Made before Put, which reuses an existing cell; a later AddCell here would replace it and
  // leave this reference dangling.
  CM3Cell& cell = AddCell(2, 2);
  CM3StandartItem* steady = Put(3, 2, 0);  // not exchanged by the reshuffle
  Put(2, 2, 0);
  board.reshuffle.active = true;
  board.reshuffle.time = 0.25;
  // The old piece moves into Create, and the true flag makes the new one keep it for the
  // cross-fade.
  cell.item = CM3StandartItem::Create(1, std::move(cell.item), true);
  CM3Item* fresh = cell.item.get();
  // The underlay goes first, so quads[0] is the old piece at 1 - 0.25 and quads[1] the new one at
  // 0.25.
  fresh->RenderUnderlay(kM3LayerPieces);
  fresh->Render(kM3LayerPieces);
  steady->Render(kM3LayerPieces);
  ASSERT_EQ(engine.quads.size(), 3u);
  EXPECT_NEAR(Alpha(engine.quads[0]), 0.75, 0.01);  // the old one
  EXPECT_NEAR(Alpha(engine.quads[1]), 0.25, 0.01);  // the new one
  EXPECT_EQ(Alpha(engine.quads[2]), 1.0);           // a piece the reshuffle left alone does not blink out
  EXPECT_NEAR(CentreX(engine.quads[0]), CentreX(engine.quads[1]), 1e-3);

  engine.quads.clear();
  board.reshuffle.active = false;
  // No Update has run since the flag was cleared, so the old piece is still held and the drawing
  // itself must check the flag.
  fresh->RenderUnderlay(kM3LayerPieces);  // no reshuffle: no old piece
  EXPECT_TRUE(engine.quads.empty());
}

TEST_F(ItemDrawTest, ShakeMovesOnlyAPieceAtRestAndUntouchedBlackFogDimsIt) {
  SetTypes({1});
  CM3StandartItem* p = Put(1, 1, 0);
  p->StartShake();
  EXPECT_TRUE(p->shake.active);
  EXPECT_EQ(p->shake.remaining, 1.0);
  EXPECT_EQ(p->shake.freqX, 60);
  // The remaining time is both phase and strength: sin(30) * 2 * 0.5 is about -0.99 pixels.
  p->shake.remaining = 0.5;
  p->RenderBody();
  const double off = std::sin(60 * 0.5) * 2 * 0.5;
  // The 128-pixel picture overhangs the 64-pixel cell by 32 on each side, hence the - 32.
  EXPECT_NEAR(p->drawX, CellX(1) - 32 + off, 1e-9);
  // The shake stays active here; falling alone suppresses its offset.
  p->falling = true;
  p->RenderBody();
  EXPECT_NEAR(p->drawX, CellX(1) - 32, 1e-9);
  p->falling = false;
  // Longer than the 0.5 s left, so the shake runs out.
  Run(*p, 0.6);
  EXPECT_FALSE(p->shake.active);

  CM3Cell* cell = board.Cell(1, 1);
  cell->attr.BlackFog = 1;
  // The expected alpha of 0.7 equals 1 - 0.6 / 2.
  cell->blackFog.opacity = 0.6f;
  p->RenderBody();
  EXPECT_NEAR(p->alpha, 0.7, 1e-6);
  // The opacity is still 0.6, so the level alone ends the dimming.
  cell->blackFog.level = 3;  // thinned fog no longer dims
  p->RenderBody();
  EXPECT_EQ(p->alpha, 1.0);
}

}  // namespace
}  // namespace mvtest
