// Scenes drawn headless through the lent device and read back as pixels: placement, turn, scale and
// mirror; opacities; the tracks of each mode; atlas regions; device states kept.
#include <cmath>
#include <set>

#include "engine/qor.h"
#include "media/scene_animation.h"
#include "scene_fixture.h"

namespace mvtest {
namespace {

// Pi as a float, used for the quarter turns. The rounding is far below one pixel on a square of
// this size.
constexpr float kPi = 3.14159265f;

// Adds to the engine fixture a store of loaded scenes that lives as long as the test, and a way to
// read which squares of a row were drawn.
class SceneRenderTest : public SceneEngineTest {
 protected:
  // Loads the recipe; the scene and its textures go at the end of the test.
  CScene2D* Load(const SceneRecipe& recipe, int version = 2, int mode = 0) {
    // Each scene has its own heap object, so the pointers handed out stay valid when the vector
    // grows during later loads.
    scenes_.push_back(std::make_unique<CScene2D>(*rm));
    // An ASSERT cannot be used in a function that returns a value, so a failed load is recorded
    // here and the scene is still returned.
    EXPECT_EQ(LoadRecipe(scenes_.back().get(), recipe, version, mode), 0);
    return scenes_.back().get();
  }
  void TearDown() override {
    // The scenes refer to the manager, which the base TearDown destroys. They must give back their
    // textures and be gone before that.
    for (auto& s : scenes_) s->ReleaseTextures();
    scenes_.clear();
    SceneEngineTest::TearDown();
  }
  // Slots 50 px apart on the row y = 200 from x = 100, lit or black.
  std::set<int> LitSlots(const plat::Image& img, int slots) {
    // One pixel is sampled per slot: slot 3 is x = 100 + 50 * 3 = 250. The squares used are 20 px
    // wide, so neighbours 50 px apart cannot light each other's sample.
    std::set<int> lit;
    for (int i = 0; i < slots; ++i)
      if (!NearRgb(img.At(100 + 50 * i, 200), kSceneBlack)) lit.insert(i);
    return lit;
  }

  std::vector<std::unique_ptr<CScene2D>> scenes_;
};

// One square of side 40 whose left half is red and right half green.
SceneRecipe RedGreenSquare() {
  // The recipe just names redgreen.png. A test has to write that picture, or put another name in,
  // before loading it.
  SceneRecipe s;
  s.textures = {{{1.0}, "redgreen.png"}};
  s.meshes = {Square(20)};
  s.tracks = {At(0, 0)};
  return s;
}

TEST_F(SceneRenderTest, ASceneLiesAtItsPlaceTurnedClockwiseScaledAndMirrored) {
  Picture("redgreen.png", 16, 16, kSceneRed, kSceneGreen);
  StartWithManager();
  CScene2D* scene = Load(RedGreenSquare());
  struct Probe {
    int dx, dy;  // from the scene's origin at (300, 300)
    uint32_t colour;
  };
  // The square reaches 20 px from its origin, so a probe at 25 is black. At scale 0.5 it reaches
  // 10 and the probe at 14 is black; at scale 2 it reaches 40, so 30 and 35 are inside. After the
  // quarter turn the green right half lies below the origin, and mirroring swaps red and green.
  const struct {
    double angle, scale;
    bool mirrored;
    std::vector<Probe> probes;
  } cases[] = {
      {0, 1, false, {{-10, 0, kSceneRed}, {10, 0, kSceneGreen}, {-10, -15, kSceneRed}, {25, 0, kSceneBlack}}},
      // A quarter turn clockwise: the model's x axis points down the screen.
      {kPi / 2, 1, false, {{0, 10, kSceneGreen}, {0, -10, kSceneRed}, {0, 25, kSceneBlack}}},
      {kPi / 2, 0.5, false, {{0, 5, kSceneGreen}, {0, -5, kSceneRed}, {0, 14, kSceneBlack}}},
      {0, 2, false, {{30, 0, kSceneGreen}, {-30, 0, kSceneRed}, {-10, 35, kSceneRed}}},
      {0, 1, true, {{-10, 0, kSceneGreen}, {10, 0, kSceneRed}}},
  };
  for (const auto& c : cases) {
    const plat::Image img = Frame([&] { scene->Render(0, 1, 300, 300, c.angle, c.mirrored, c.scale); });
    for (const Probe& p : c.probes)
      EXPECT_TRUE(NearRgb(img.At(300 + p.dx, 300 + p.dy), p.colour))
          << "angle " << c.angle << " scale " << c.scale << " mirrored " << c.mirrored << " at " << p.dx << ","
          << p.dy;
  }
}

TEST_F(SceneRenderTest, ATextureOpacityTableServesItsLastValueForLaterFramesTimesTheAlpha) {
  StartWithManager();
  SceneRecipe s;
  s.frameCount = 10;
  s.textures = {{{0.2, 0.5, 0.8}, "white.png"}};
  s.meshes = {Square(20)};
  s.tracks = {At(0, 0)};
  CScene2D* scene = Load(s);
  // White on black shows the final opacity as grey: frame 0 gives 0.2 * 255 = 51, and frame 7 is
  // past the three entries and takes 0.8, so 204, or 102 at alpha 0.5. The product 0.8 * 1.25 is
  // exactly full, and 0.5 * 4 = 2 is limited to 255.
  const struct {
    int frame;
    double alpha;
    int grey;
  } cases[] = {{0, 1, 51}, {1, 1, 128}, {7, 1, 204}, {7, 0.5, 102}, {2, 1.25, 255}, {1, 4, 255}};
  for (const auto& c : cases) {
    const plat::Image img = Frame([&] { scene->Render(c.frame, c.alpha, 300, 300, 0, false, 1); });
    // The multiplication copies the grey into red, green and blue: 51 is 0x33 and becomes
    // 0xFF333333.
    const uint32_t want = 0xFF000000u | static_cast<uint32_t>(c.grey) * 0x010101u;
    EXPECT_TRUE(NearRgb(img.At(300, 300), want)) << "frame " << c.frame << " alpha " << c.alpha;
    // The scene records the frame it was asked for, 7, and not the last index of the opacity
    // table.
    EXPECT_EQ(scene->currentFrame, static_cast<uint32_t>(c.frame));
  }
}

TEST_F(SceneRenderTest, EachModeDrawsTheTracksOfItsFrame) {
  StartWithManager();
  // Track i is a square in slot i and uses mesh i.
  auto recipe = [](uint32_t frames, uint32_t mode, int tracks) {
    SceneRecipe s;
    s.frameCount = frames;
    s.mode = mode;
    s.textures = {{}};
    for (int i = 0; i < tracks; ++i) {
      s.meshes.push_back(Square(10));
      // Model units are pixels at scale 1, so a shift of 50 * i puts track i on the sample point
      // of slot i.
      s.tracks.push_back(At(50.0f * i, 0, static_cast<uint32_t>(i)));
    }
    return s;
  };
  // The frame count of 0 does no harm: a version-1 file has its frames counted from its tracks,
  // here five.
  SceneRecipe versionOne = recipe(0, 1, 5);
  versionOne.mode.reset();
  // A track of several matrices moves its square along; past its last it keeps that one.
  SceneRecipe moving = recipe(3, 0, 2);
  moving.tracks[1].matrices = {plat::math::Translation(50, 0, 0), plat::math::Translation(150, 0, 0)};
  // In mode 2, eight meshes over four frames give two tracks a frame, four apart: frame 1 lights 1
  // and 5. Mode 1 draws the one track with the frame's number, so frame 5 of five tracks draws
  // nothing. Mode 0 draws every track. The recipes share one scene file, which each Load writes
  // and reads before the next overwrites it.
  const struct {
    CScene2D* scene;
    int slots;
    std::vector<std::pair<int, std::set<int>>> frames;  // frame, slots lit
  } cases[] = {
      {Load(recipe(4, 2, 8)), 8, {{0, {0, 4}}, {1, {1, 5}}, {3, {3, 7}}}},
      {Load(versionOne, 1, 1), 5, {{0, {0}}, {3, {3}}, {4, {4}}, {5, {}}}},
      {Load(recipe(1, 0, 3)), 4, {{0, {0, 1, 2}}, {9, {0, 1, 2}}}},
      {Load(moving), 5, {{0, {0, 1}}, {1, {0, 3}}, {2, {0, 3}}}},
  };
  for (const auto& c : cases) {
    for (const auto& [frame, lit] : c.frames) {
      // Before C++20 a lambda cannot capture a structured binding, so the frame is copied into a
      // capture of its own.
      const plat::Image img = Frame([&, frame = frame] { c.scene->Render(frame, 1, 100, 200, 0, false, 1); });
      EXPECT_EQ(LitSlots(img, c.slots), lit) << "mode " << c.scene->mode << " frame " << frame;
    }
  }
}

TEST_F(SceneRenderTest, TextureCoordinatesAreMappedIntoAnAtlasRegion) {
  // An ASSERT inside Picture leaves just Picture, so the test has to check for the failure itself.
  ASSERT_NO_FATAL_FAILURE(Picture("atlas.png", 32, 16, kSceneRed, kSceneGreen));
  Write("graph/scene_tex/pack.xml",
        "<texpack file=\"graph\\scene_tex\\atlas.png\">"
        "<texture name=\"graph\\scene_tex\\green.png\" x=\"16\" y=\"0\" w=\"16\" h=\"16\"/></texpack>");
  StartWithManager();
  // No loose green.png exists, so the pack must be known before the scene looks up its texture.
  ASSERT_TRUE(rm->LoadTexPack("graph\\scene_tex\\pack.xml"));
  SceneRecipe s = RedGreenSquare();
  s.textures[0].name = "green.png";
  CScene2D* scene = Load(s);
  const plat::Image img = Frame([&] { scene->Render(0, 1, 300, 300, 0, false, 1); });
  // The region is the green right half of the atlas. Coordinates left unmapped would span the
  // whole atlas and show red at -15 and -5.
  for (int dx : {-15, -5, 5, 15}) EXPECT_TRUE(NearRgb(img.At(300 + dx, 300), kSceneGreen)) << dx;
}

TEST_F(SceneRenderTest, DrawingKeepsTheDeviceStatesAndAPlayerAtAlphaZeroTouchesNothing) {
  StartWithManager();
  SceneRecipe s;
  s.frameCount = 4;
  s.textures = {{{0.5}, "white.png"}};
  s.meshes = {Square(20)};
  s.tracks = {At(0, 0)};
  CScene2D* scene = Load(s);
  CSceneAnimation player(scene);
  // Frame 3 differs from the scene's initial 0, so currentFrame tells whether a call reached the
  // scene.
  player.frame = 3;

  ASSERT_TRUE(g_qor->Gfx_BeginScene());
  // With a default view, a draw that merely reset the matrices would pass unnoticed.
  g_qor->Gfx_SetTransform(10, 20, 5, 5, 0.3f, 1.5f, 1.5f);  // a view of its own to keep
  plat::gfx::Device& dev = device();
  struct States {
    plat::math::Mat4 proj, view, world;
    int blend;
    plat::gfx::Combiner combiner;
    plat::gfx::Texture* bound;
  };
  auto states = [&] {
    return States{dev.Projection(), dev.View(), dev.World(), dev.BlendFlags(), dev.CurrentCombiner(),
                  dev.BoundTexture(0)};
  };
  // The bytes are compared, so a matrix that is recomputed with a slightly different rounding
  // counts as changed.
  auto same = [](const plat::math::Mat4& a, const plat::math::Mat4& b) {
    return std::memcmp(a.m, b.m, sizeof a.m) == 0;
  };
  const States before = states();
  const plat::gfx::DeviceStats statsBefore = dev.Stats();
  player.Render(0, 300, 300, 0.5, 1);
  const States untouched = states();
  EXPECT_TRUE(same(untouched.proj, before.proj) && same(untouched.view, before.view) &&
              same(untouched.world, before.world));
  EXPECT_EQ(untouched.blend, before.blend);
  EXPECT_EQ(untouched.combiner, before.combiner);
  EXPECT_EQ(untouched.bound, before.bound);
  // Equal states could also come from setting and restoring them. The unchanged counters show that
  // nothing was set at all.
  EXPECT_EQ(dev.Stats().drawCalls, statsBefore.drawCalls);
  EXPECT_EQ(dev.Stats().stateChanges, statsBefore.stateChanges);
  EXPECT_EQ(scene->currentFrame, 0u);

  player.Render(0.5, 300, 300, 0.5, 1);
  const States after = states();
  // One track with one mesh makes exactly one draw call.
  EXPECT_EQ(dev.Stats().drawCalls, statsBefore.drawCalls + 1);
  EXPECT_EQ(scene->currentFrame, 3u);
  EXPECT_TRUE(same(after.proj, before.proj) && same(after.view, before.view) && same(after.world, before.world));
  EXPECT_EQ(after.blend, before.blend);
  EXPECT_EQ(after.combiner, before.combiner);
  g_qor->Gfx_EndScene();
}

}  // namespace
}  // namespace mvtest
