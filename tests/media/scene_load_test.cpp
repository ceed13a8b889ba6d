// Reading scene files: the cache's rules, version-1 files, and every malformed file refused without a
// read past its end.
#include "engine/qor.h"
#include "media/scene_format.h"
#include "media/texture_info.h"
#include "scene_fixture.h"

namespace mvtest {
namespace {

// Two textures, two meshes, three tracks of 1, 4 and 2 matrices.
SceneRecipe Small() {
  SceneRecipe s;
  s.frameCount = 3;
  s.textures = {{{1.0, 0.5}, "white.png"}, {{1.0}, "white.png"}};
  s.meshes = {Square(10, 0), Square(5, 1)};
  s.tracks = {At(0, 0, 0), At(20, 0, 1), At(40, 0, 1)};
  s.tracks[1].matrices.resize(4, plat::math::Identity());
  s.tracks[2].matrices.resize(2, plat::math::Identity());
  return s;
}

using SceneLoadTest = SceneEngineTest;

TEST_F(SceneLoadTest, TheCacheKeepsLoadedScenesAndCountsTheirTexturesPerRecord) {
  StartWithManager();
  SceneRecipe s = Small();
  s.frameCount = 7;
  Write("graph/a.scn", WriteScene(s).bytes + "trailing bytes are ignored");
  CScene2D* a = rm->GetScene("graph\\a.scn");
  ASSERT_NE(a, nullptr);
  EXPECT_EQ(rm->GetScene("GRAPH\\A.SCN"), a);
  EXPECT_EQ(a->frameCount, 7u);
  EXPECT_EQ(a->mode, 0u);
  ASSERT_EQ(a->textures.size(), 2u);
  ASSERT_EQ(a->meshes.size(), 2u);
  ASSERT_EQ(a->tracks.size(), 3u);
  EXPECT_EQ(a->tracks[1]->mesh, a->meshes[1].get());
  EXPECT_EQ(a->meshes[1]->texture, a->textures[1].get());
  EXPECT_EQ(a->textures[0]->opacity, (std::vector<double>{1.0, 0.5}));
  CTextureInfo* white = a->textures[0]->info;
  ASSERT_NE(white, nullptr);
  EXPECT_EQ(a->textures[1]->info, white);  // one record, two references
  ASSERT_NE(a->meshes[0]->buffers, nullptr);
  EXPECT_EQ(a->meshes[0]->buffers->IndexCount(), 6);

  // The texture outlives the first release of the scene and a user of its own.
  CTextureInfo* own = rm->GetTexture("graph\\scene_tex\\white.png");
  EXPECT_EQ(own, white);
  rm->UnloadScene(a);
  rm->UnloadScene(a);
  EXPECT_EQ(rm->GetTexture("graph\\scene_tex\\white.png"), own);
  rm->UnloadTexture(own);
  rm->UnloadTexture(own);
  // A scene without frames and one whose texture is missing are not kept.
  s.frameCount = 0;
  Write("graph/none.scn", WriteScene(s).bytes);
  EXPECT_EQ(rm->GetScene("graph\\none.scn"), nullptr);
  s.frameCount = 2;
  s.textures[1].name = "missing.png";
  Write("graph/missing.scn", WriteScene(s).bytes);
  EXPECT_EQ(rm->GetScene("graph\\missing.scn"), nullptr);
  EXPECT_EQ(rm->GetScene("graph\\absent.scn"), nullptr);
}

TEST_F(SceneLoadTest, VersionOneFilesTakeTheModeFromTheCallerAndCountTheirFrames) {
  StartWithManager();
  SceneRecipe s = Small();  // tracks of 1, 4 and 2 matrices
  s.mode.reset();
  s.frameCount = 99;  // ignored below version 2
  const struct {
    int mode;
    uint32_t frames;
  } cases[] = {{0, 4}, {1, 3}, {2, 4}};
  for (const auto& c : cases) {
    CScene2D scene(*rm);
    EXPECT_EQ(LoadRecipe(&scene, s, 1, c.mode), 0) << c.mode;
    EXPECT_EQ(scene.mode, static_cast<uint32_t>(c.mode));
    EXPECT_EQ(scene.frameCount, c.frames) << c.mode;
    scene.ReleaseTextures();
  }
  // Mode 1 with five tracks: five frames, one track each.
  s.tracks = {At(0, 0), At(1, 0), At(2, 0), At(3, 0), At(4, 0)};
  s.tracks[2].matrices.resize(8, plat::math::Identity());
  CScene2D five(*rm);
  ASSERT_EQ(LoadRecipe(&five, s, 1, 1), 0);
  EXPECT_EQ(five.frameCount, 5u);
  for (uint32_t f = 0; f < 5; ++f) {
    const CScene2D::TrackSpan span = five.TracksOf(f);
    EXPECT_EQ(span.first, f);
    EXPECT_EQ(span.count, 1u);
  }
  EXPECT_EQ(five.TracksOf(5).count, 0u);
  five.ReleaseTextures();
  // The caller's mode must be one of the three.
  CScene2D bad(*rm);
  EXPECT_EQ(LoadRecipe(&bad, s, 1, 3), -1);
  bad.ReleaseTextures();
}

TEST_F(SceneLoadTest, MalformedFilesFailAndLeaveNothingCached) {
  StartWithManager();
  const SceneBytes good = WriteScene(Small());
  struct Case {
    const char* field;
    uint32_t value;
  };
  const Case cases[] = {
      {"mode", 3},
      {"textureCount", 0},        {"textureCount", scene_format::kMaxCount + 1},
      {"opacityCount", 0},        {"opacityCount", scene_format::kMaxCount + 1},
      {"nameLength", 513},        {"nameLength", 0xFFFFFFFF},
      {"meshCount", 0},           {"meshCount", scene_format::kMaxCount + 1},
      {"vertexCount", 0},         {"vertexCount", scene_format::kMaxCount + 1},
      {"indexCount", 0},          {"indexCount", scene_format::kMaxCount + 1},
      {"textureIndex", 2},        {"textureIndex", 0xFFFFFFFF},
      {"trackCount", 0},          {"trackCount", scene_format::kMaxCount + 1},
      {"matrixCount", 0},         {"matrixCount", scene_format::kMaxCount + 1},
      {"meshIndex", 2},           {"meshIndex", 0xFFFFFFFF},
      // Counts the bytes cannot hold.
      {"opacityCount", 3000},     {"vertexCount", 24000},     {"indexCount", 24000},
      {"matrixCount", 24000},     {"trackCount", 4},          {"meshCount", 3},
  };
  int n = 0;
  for (const Case& c : cases) {
    std::string bytes = good.bytes;
    PatchU32(&bytes, good.at.at(c.field), c.value);
    const std::string name = "bad/" + std::to_string(n++) + ".scn";
    Write(name, bytes);
    std::string res = name;
    res[3] = '\\';
    EXPECT_EQ(rm->GetScene(res.c_str()), nullptr) << c.field << " = " << c.value;
  }
  // An index at the vertex count.
  std::string bytes = good.bytes;
  PatchU16(&bytes, good.at.at("indices") + 2, 4);
  Write("bad/index.scn", bytes);
  EXPECT_EQ(rm->GetScene("bad\\index.scn"), nullptr);
  // Every truncation, to the last byte of the last track.
  for (size_t len = 0; len < good.bytes.size(); ++len) {
    Write("bad/cut.scn", good.bytes.substr(0, len));
    CScene2D scene(*rm);
    ASSERT_EQ(scene.Load("bad\\cut.scn", 2, 0), -1) << len;
  }
  // And the intact file loads.
  Write("bad/good.scn", good.bytes);
  EXPECT_NE(rm->GetScene("bad\\good.scn"), nullptr);
}

TEST_F(SceneLoadTest, ATextureNameOfFiveHundredAndThirteenBytesFailsAndFiveHundredAndTwelveIsRead) {
  StartWithManager();
  // 512 bytes in folders, each part short enough for the file system.
  const std::string folders = std::string(200, 'a') + "\\" + std::string(200, 'b') + "\\";
  const std::string name = folders + std::string(512 - folders.size() - 4, 'c') + ".png";
  ASSERT_EQ(name.size(), 512u);
  Picture(name, 4, 4, kSceneWhite, kSceneWhite);
  SceneRecipe s = Small();
  s.textures[0].name = name;
  CScene2D ok(*rm);
  EXPECT_EQ(LoadRecipe(&ok, s), 0);
  ok.ReleaseTextures();
  s.textures[0].name += "x";
  CScene2D tooLong(*rm);
  EXPECT_EQ(LoadRecipe(&tooLong, s), -1);
  tooLong.ReleaseTextures();
}

TEST_F(SceneLoadTest, TracksThatAFrameWouldNeedMustExist) {
  StartWithManager();
  const struct {
    uint32_t mode, frames, meshes, tracks;
    int result;
  } cases[] = {
      {1, 3, 1, 3, 0},  {1, 4, 1, 3, -1},  // mode 1: one track per frame
      {2, 4, 8, 8, 0},  {2, 4, 8, 7, -1},  // mode 2: meshes / frames tracks per frame
      {2, 4, 9, 8, 0},  {2, 3, 8, 5, -1},  {2, 3, 8, 6, 0},
      {0, 50, 1, 1, 0},  // mode 0 draws every track whatever the frame
  };
  for (const auto& c : cases) {
    SceneRecipe s;
    s.frameCount = c.frames;
    s.mode = c.mode;
    s.textures = {{}};
    for (uint32_t i = 0; i < c.meshes; ++i) s.meshes.push_back(Square(4));
    for (uint32_t i = 0; i < c.tracks; ++i) s.tracks.push_back(At(static_cast<float>(i), 0, i % c.meshes));
    CScene2D scene(*rm);
    EXPECT_EQ(LoadRecipe(&scene, s), c.result) << c.mode << " " << c.frames << " " << c.meshes << " " << c.tracks;
    scene.ReleaseTextures();
  }
}

}  // namespace
}  // namespace mvtest
