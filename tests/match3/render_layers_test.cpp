// The board's drawing order: what each of the 38 layers draws, where the cell pictures go, and the
// opacities of the start fade, the pause banner, the scatter and a restart.
#include <algorithm>
#include <cmath>

#include "effects/particle_description.h"
#include "effects/particle_system.h"

#include "render_fixture.h"

namespace mvtest {
namespace {

class RenderLayersTest : public RenderBoardTest {
 protected:
  // Two cells with something in every layer that exists now: (0, 0) with a goal tile, a lit floor
  // button, the no-fire mark, the selection, a chained probe piece, ice, two walls and a lock; (1, 0)
  // with a standard piece. A probe and a probe bonus in the dying list, one fragment burst.
  void BuildShowcase() {
    NamePictures();
    NamedTypes(1);
    CM3Cell& a = AddCell(0, 0);
    a.tile.present = true;
    a.tile.colour = 2;
    a.matchFlash.opacity = 0.5;
    a.bombButton.present = true;
    a.bombButton.group = 1;
    board.bombBlink.litGroup = 1;
    board.bombBlink.glow = 1.0;
    a.attr.DisableFire = 1;
    board.selection.selected = true;
    board.selection.x = board.selection.y = 0;
    a.item = Probe("cellpiece", kM3ItemBox);
    a.item->x = CellX(0);
    a.item->y = CellY(0);
    a.item->chained = true;
    a.item->chainProgress = 0.5;
    a.ice.present = true;
    a.bottomWall = {true, kM3WallPlain, 0};
    a.rightWall = {true, kM3WallBoards, 0};
    a.lock.opacity = 0.5;
    a.lock.button = 2;
    Put(1, 0, 0);
    board.dying.push_back(Probe("dyingbox", kM3ItemBox));
    board.dying.push_back(Probe("dyingbonus", kM3ItemBonus));
    fragments.entries[0].picture = Picture("fragment", 20, 20);
    board.smallEffects.push_back(std::make_unique<FragmentBurst>(CellX(0), CellY(0), &fragments, 64, 64));
  }
  M3FragmentSet fragments;
};

TEST_F(RenderLayersTest, EveryLayerDrawsItsContentsInOrder) {
  BuildShowcase();
  board.RenderBoard();
  const std::vector<std::string> expected = {
      "overlay",
      "back",                                                           // 0
      "set1", "set2", "set1+", "button1", "button1+", "tile2",          // 1: tile sets, flash, button, goal tile
      "cellpiece@4",                                                    // 4
      "nofire",                                                         // 5
      "button1", "button1+",                                            // 7
      "selected1",                                                      // 8
      "straight", "corner",                                             // 9: the border
      "cellpiece@10", "cellpiece@12", "cellpiece@13",                   //
      "cellpiece_under@14", "cellpiece@14", "fig0",                     // 14: underlays, then pieces
      "cellpiece@15", "cellpiece@16", "cellpiece@17", "cellpiece@18",   //
      "chain", "chain+",                                                // 19
      "cellpiece@20", "cellpiece@21", "cellpiece@22",                   //
      "ice",                                                            // 23
      "cellpiece@24",                                                   //
      "wallShadow", "boardsShadow",                                     // 25
      "wall", "boards",                                                 // 26
      "dyingbox@27", "dyingbonus@27",                                   // 27
      "fragment",                                                       // 30
      "dyingbox@32", "dyingbonus@27",                                   // 32
      "cellpiece@33",                                                   //
      "dyingbonus@27",                                                  // 34: only the bonus
      "blocker2",                                                       // 35
      "cellpiece@37",                                                   // 37
  };
  EXPECT_EQ(Drawn(), expected);
}

TEST_F(RenderLayersTest, CellPicturesSitAtTheirOffsetsAndScales) {
  BuildShowcase();
  board.cells[M3Index(0, 0)]->Render(26);  // the walls alone first: their quads are turned
  const std::vector<QorQuad> wall = Quads("wall"), boards = Quads("boards");
  ASSERT_EQ(wall.size(), 1u);
  ASSERT_EQ(boards.size(), 1u);
  // The bottom wall is turned a quarter about its centre; the right wall stands upright.
  EXPECT_NEAR((wall[0].v[0].x + wall[0].v[2].x) / 2, CellX(0) + 8 + 26, 1e-3);
  EXPECT_NEAR((wall[0].v[0].y + wall[0].v[2].y) / 2, CellY(0) + 7 + 54, 1e-3);
  EXPECT_NEAR(std::abs(wall[0].v[1].y - wall[0].v[0].y), 52, 1e-3);  // the long side runs across
  EXPECT_NEAR(boards[0].v[0].x, CellX(0) + 40, 1e-3);
  EXPECT_NEAR(boards[0].v[0].y, CellY(0) - 24, 1e-3);
  EXPECT_NEAR(boards[0].v[2].y - boards[0].v[0].y, 112, 1e-3);

  engine.quads.clear();
  board.RenderBoard();
  struct Case {
    const char* name;
    double dx, dy, w, h;  // top-left from the cell's corner, drawn size
  } cases[] = {
      {"back", -1, -1, 66, 66},     {"set1", 1, 1, 62, 62},      {"tile2", -1, -1, 66, 66},
      {"button1", 0, 0, 64, 64},    {"nofire", -11, -10, 86, 84}, {"selected1", -2, -2, 68, 68},
      {"ice", -2, -2, 68, 68},      {"chain", 2, 2, 60, 60},     {"blocker2", -0.5, -0.5, 64, 64},
      {"wallShadow", 16, 14, 0, 0},  // turned: its corner is checked through the centre below
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::vector<QorQuad> q = Quads(c.name);
    ASSERT_FALSE(q.empty());
    if (c.w == 0) {
      EXPECT_NEAR((q[0].v[0].x + q[0].v[2].x) / 2, CellX(0) + c.dx + 26, 1e-3);
      EXPECT_NEAR((q[0].v[0].y + q[0].v[2].y) / 2, CellY(0) + c.dy + 54, 1e-3);
      continue;
    }
    EXPECT_NEAR(q[0].v[0].x, CellX(0) + c.dx, 1e-3);
    EXPECT_NEAR(q[0].v[0].y, CellY(0) + c.dy, 1e-3);
    EXPECT_NEAR(q[0].v[2].x - q[0].v[0].x, c.w, 1e-3);
    EXPECT_NEAR(q[0].v[2].y - q[0].v[0].y, c.h, 1e-3);
  }
  // The selection over a cell with its own floor button is faint; the flash and the lock scale.
  EXPECT_NEAR(Alpha(Quads("selected1")[0]), 0.2, 0.003);
  EXPECT_NEAR(Alpha(Quads("set1")[1]), 0.5, 0.003);
  EXPECT_NEAR(Alpha(Quads("blocker2")[0]), 0.5, 0.003);
}

TEST_F(RenderLayersTest, ChainGlowsInAndFadesWithTheScatter) {
  BuildShowcase();
  CM3Item& piece = *board.cells[M3Index(0, 0)]->item;
  struct Case {
    double progress;
    bool scatter;
    double scatterProgress;
    double plain, additive;
  } cases[] = {
      {0.5, false, 0, 0.5, 0.5},
      {1.5, false, 0, 1.0, 0.5},
      {2.0, false, 0, 1.0, 0.0},
      {1.0, true, 0.35, 0.5, 0.5},  // k = (1 - 0.35 - 0.3) / 0.7
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.progress);
    engine.quads.clear();
    piece.chainProgress = c.progress;
    board.scatter.active = c.scatter;
    board.scatter.progress = c.scatterProgress;
    board.cells[M3Index(0, 0)]->Render(19);
    std::vector<QorQuad> q = Quads("chain");
    ASSERT_GE(q.size(), 1u);
    EXPECT_NEAR(Alpha(q[0]), c.plain, 0.003);
    if (c.additive > 0) {
      ASSERT_EQ(q.size(), 2u);
      EXPECT_NEAR(Alpha(q[1]), c.additive, 0.003);
    } else {
      EXPECT_EQ(q.size(), 1u);
    }
  }
  // A piece that is not chained (the chain broke) draws none.
  engine.quads.clear();
  piece.chained = false;
  board.cells[M3Index(0, 0)]->Render(19);
  EXPECT_TRUE(Quads("chain").empty());
}

TEST_F(RenderLayersTest, OpacitiesFollowTheStartFadeBannerAndScatter) {
  struct Case {
    const char* name;
    bool running;
    double progress;
    bool restarted;
    int banner;
    double bannerFade;
    bool scatter, restartAfter;
    double scatterProgress;
    double board, border, background;
  } cases[] = {
      {"playing", false, 1, false, 0, 1, false, false, 0, 1, 1, 1},
      {"start fade", true, 0.25, false, 0, 1, false, false, 0, 0.25, 0.25, 0.25},
      {"restart fade", true, 0.25, true, 0, 1, false, false, 0, 0.25, 1, 1},
      {"banner", false, 1, false, 1, 0.5, false, false, 0, 0.5, 0.5, 0.5},
      {"restart fade under a banner", true, 0.25, true, 3, 0.5, false, false, 0, 0.125, 0.5, 1},
      {"leaving scatter", false, 1, false, 0, 1, true, false, 0.3, 0.7, 0.7, 0.7},
      {"scatter before a restart", false, 1, false, 0, 1, true, true, 0.3, 1, 1, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    board.levelStart.running = c.running;
    board.levelStart.progress = c.progress;
    board.levelStart.restarted = c.restarted;
    board.bannerState = c.banner;
    board.bannerFade = c.bannerFade;
    board.scatter.active = c.scatter;
    board.scatter.restartAfter = c.restartAfter;
    board.scatter.progress = c.scatterProgress;
    EXPECT_DOUBLE_EQ(board.BoardAlpha(), c.board);
    EXPECT_DOUBLE_EQ(board.BorderAlpha(), c.border);
    EXPECT_DOUBLE_EQ(board.BackgroundAlpha(), c.background);
  }
}

TEST_F(RenderLayersTest, RestartedLevelShowsItsBackgroundAtOnceWhilePiecesFadeIn) {
  BuildShowcase();
  board.levelStart.running = true;
  board.levelStart.progress = 0.25;
  for (bool restarted : {false, true}) {
    SCOPED_TRACE(restarted);
    engine.quads.clear();
    board.levelStart.restarted = restarted;
    board.RenderBoard();
    const double full = restarted ? 1.0 : 0.25;
    ASSERT_FALSE(engine.quads.empty());
    EXPECT_EQ(engine.quads[0].tex, 0u);  // the dark overlay: 40 % at full strength
    EXPECT_EQ(engine.quads[0].v[0].col >> 24, restarted ? 102u : 26u);
    for (const char* name : {"back", "set1", "tile2", "wall", "wallShadow", "straight"}) {
      SCOPED_TRACE(name);
      EXPECT_NEAR(Alpha(Quads(name)[0]), full, 0.003);
    }
    EXPECT_NEAR(Alpha(Quads("ice")[0]), 0.25, 0.003);
    EXPECT_NEAR(Alpha(Quads("nofire")[0]), 0.25, 0.003);
  }
}

TEST_F(RenderLayersTest, FogDrawsAtLayer28AndBlackFogHidesTheRestOfLayer35) {
  NamePictures();
  ParticleDescription smoke;
  smoke.Lifetime = -1;
  smoke.nEmission = 100;
  smoke.ParticleLifeMin = smoke.ParticleLifeMax = 1.0f;
  smoke.ColorStartA = smoke.ColorEndA = 1.0f;
  smoke.BlendMode = QOR_BLEND_DEFAULT;
  smoke.texture = Picture("smoke", 64, 64);
  board.graphics.fog.fog[0] = board.graphics.fog.blackFog = &smoke;
  CM3Cell& fog = AddCell(0, 0);
  CM3Cell& black = AddCell(1, 0);
  black.attr.BlackFog = 1;
  black.lock = {true, 2, 1.0};  // its blocker is left out while the black fog plays
  board.StartFog(0, 0);
  board.StartBlackFogEffect(1, 0);
  fog.fog.effect->Update(0.5f);
  black.blackFog.effect->Update(0.5f);
  black.blackFog.opacity = 0.5f;
  board.RenderBoard();
  const std::vector<std::string> drawn = Drawn();
  EXPECT_EQ(std::count(drawn.begin(), drawn.end(), "blocker2"), 0);
  const std::vector<QorQuad> quads = Quads("smoke");
  ASSERT_EQ(quads.size(), 100u);  // the particles of both
  EXPECT_NEAR(Alpha(quads.front()), 1.0, 0.01);
  EXPECT_NEAR(Alpha(quads.back()), 0.5, 0.01);  // the black fog's opacity
  // Once the black fog has gone the blocker shows again.
  black.blackFog.effect.reset();
  engine.quads.clear();
  board.RenderBoard();
  const std::vector<std::string> after = Drawn();
  EXPECT_EQ(std::count(after.begin(), after.end(), "blocker2"), 1);
}

TEST_F(RenderLayersTest, WithoutALevelOnlyTheOverlayIsDrawn) {
  BuildShowcase();
  board.levelLoaded = false;
  board.RenderBoard();
  EXPECT_EQ(Drawn(), std::vector<std::string>{"overlay"});
}

}  // namespace
}  // namespace mvtest
