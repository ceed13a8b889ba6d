#pragma once
// Scene files written by the tests, and the engine started headless with a resource manager over a
// scratch program folder.
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/gfx_fixture.h"
#include "media/resource_manager.h"
#include "media/scene.h"
#include "platform/fs.h"
#include "platform/pixels.h"

namespace mvtest {

struct SceneRecipe {
  struct Texture {
    std::vector<double> opacity{1.0};
    std::string name = "white.png";
  };
  struct Mesh {
    std::vector<SceneVertex> vertices;
    std::vector<uint16_t> indices;
    uint32_t texture = 0;
  };
  struct Track {
    std::vector<plat::math::Mat4> matrices;
    uint32_t mesh = 0;
  };
  uint32_t frameCount = 1;
  std::optional<uint32_t> mode = 0;  // none: a version-1 file, which has no mode field
  std::vector<Texture> textures;
  std::vector<Mesh> meshes;
  std::vector<Track> tracks;
};

// A square of side 2 x half in the model's x-z plane, centred on the origin, the picture upright.
inline SceneRecipe::Mesh Square(float half, uint32_t texture = 0) {
  SceneRecipe::Mesh m;
  m.vertices = {{-half, 0, half, 0xFFFFFFFF, 0, 0},
                {half, 0, half, 0xFFFFFFFF, 1, 0},
                {half, 0, -half, 0xFFFFFFFF, 1, 1},
                {-half, 0, -half, 0xFFFFFFFF, 0, 1}};
  m.indices = {0, 1, 2, 2, 3, 0};
  m.texture = texture;
  return m;
}

inline SceneRecipe::Track At(float x, float z, uint32_t mesh = 0) {
  return {{plat::math::Translation(x, 0, z)}, mesh};
}

// The file's bytes, and where the first field of each name begins.
struct SceneBytes {
  std::string bytes;
  std::map<std::string, size_t> at;
};

inline SceneBytes WriteScene(const SceneRecipe& s) {
  SceneBytes out;
  auto mark = [&](const char* field) { out.at.emplace(field, out.bytes.size()); };
  auto raw = [&](const void* p, size_t n) { out.bytes.append(static_cast<const char*>(p), n); };
  auto u32 = [&](const char* field, uint32_t v) {
    mark(field);
    raw(&v, 4);
  };
  auto matrix = [&](const plat::math::Mat4& m) { raw(m.m, 64); };
  u32("frameCount", s.frameCount);
  if (s.mode) u32("mode", *s.mode);
  mark("matrices");
  matrix(plat::math::Identity());
  matrix(plat::math::Identity());
  u32("textureCount", static_cast<uint32_t>(s.textures.size()));
  for (const auto& t : s.textures) {
    u32("opacityCount", static_cast<uint32_t>(t.opacity.size()));
    raw(t.opacity.data(), t.opacity.size() * 8);
    u32("nameLength", static_cast<uint32_t>(t.name.size()));
    raw(t.name.data(), t.name.size());
  }
  u32("meshCount", static_cast<uint32_t>(s.meshes.size()));
  for (const auto& m : s.meshes) {
    u32("vertexCount", static_cast<uint32_t>(m.vertices.size()));
    mark("vertices");
    raw(m.vertices.data(), m.vertices.size() * sizeof(SceneVertex));
    u32("indexCount", static_cast<uint32_t>(m.indices.size()));
    mark("indices");
    raw(m.indices.data(), m.indices.size() * 2);
    u32("textureIndex", m.texture);
  }
  u32("trackCount", static_cast<uint32_t>(s.tracks.size()));
  for (const auto& t : s.tracks) {
    u32("matrixCount", static_cast<uint32_t>(t.matrices.size()));
    mark("trackMatrices");
    for (const auto& m : t.matrices) matrix(m);
    u32("meshIndex", t.mesh);
  }
  return out;
}

inline void PatchU32(std::string* bytes, size_t at, uint32_t v) { std::memcpy(bytes->data() + at, &v, 4); }
inline void PatchU16(std::string* bytes, size_t at, uint16_t v) { std::memcpy(bytes->data() + at, &v, 2); }

constexpr uint32_t kSceneRed = 0xFFE02020, kSceneGreen = 0xFF20C040, kSceneWhite = 0xFFFFFFFF,
                   kSceneBlack = 0xFF000000;

class SceneEngineTest : public GfxTest {
 protected:
  void TearDown() override {
    rm.reset();
    GfxTest::TearDown();
  }
  void Write(const std::string& rel, const std::string& bytes) {
    const std::filesystem::path p = folder / rel;
    std::filesystem::create_directories(p.parent_path());
    std::ofstream(p, std::ios::binary).write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    plat::fs::ClearNoCaseCache();
  }
  // A picture below graph/scene_tex/ ("\\" separates folders): its left half `left`, its right half `right`.
  void Picture(const std::string& name, int w, int h, uint32_t left, uint32_t right) {
    plat::Image img;
    img.w = w;
    img.h = h;
    for (int y = 0; y < h; ++y)
      for (int x = 0; x < w; ++x) img.argb.push_back(x < w / 2 ? left : right);
    std::string rel = name;
    for (char& ch : rel)
      if (ch == '\\') ch = '/';
    const std::filesystem::path p = folder / "graph" / "scene_tex" / rel;
    std::filesystem::create_directories(p.parent_path());
    ASSERT_TRUE(plat::SavePng(img, p.string()));
    plat::fs::ClearNoCaseCache();
  }
  // The engine on the logical 1366 x 768 screen, a white scene texture and a manager.
  void StartWithManager() {
    Picture("white.png", 8, 8, kSceneWhite, kSceneWhite);
    ASSERT_TRUE(Start(true, 1366, 768)) << g_qor->System_GetErrorMessage();
    rm = std::make_unique<CResourceManager>();
  }
  // Writes the recipe as "scenes\t.scn" and loads it with this format version and mode.
  int LoadRecipe(CScene2D* scene, const SceneRecipe& recipe, int version = 2, int mode = 0) {
    Write("scenes/t.scn", WriteScene(recipe).bytes);
    return scene->Load("scenes\\t.scn", version, mode);
  }
  // Draws `draw` on black and reads the frame back.
  template <class F>
  plat::Image Frame(F draw) {
    EXPECT_TRUE(g_qor->Gfx_BeginScene());
    g_qor->Gfx_Clear(kSceneBlack);
    draw();
    g_qor->Gfx_EndScene();
    return BackBuffer();
  }

  std::unique_ptr<CResourceManager> rm;
};

}  // namespace mvtest
