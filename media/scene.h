#pragma once
// 2D scenes: short animations of textured triangle meshes, each moved by a track of one 4 x 4 matrix
// per frame, with a per-frame opacity per texture. Read from scene files (media/scene_format.h), cached
// by the resource manager and drawn through the device the engine lends out. Many players
// (CSceneAnimation) may share one cached scene.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/gfx/mesh.h"
#include "platform/math/matrix.h"

class CResourceManager;
class CTextureInfo;
class CScene;
template <class T>
struct CacheReader;

namespace plat::gfx {
class Device;
}

// One vertex as the file stores it.
struct SceneVertex {
  float x, y, z;
  uint32_t colour;  // ARGB
  float u, v;
};
static_assert(sizeof(SceneVertex) == 24);

struct SceneTexture {
  CScene* scene = nullptr;
  std::vector<double> opacity;     // per frame; the last entry serves later frames
  std::string name;                // below "graph\scene_tex\", at most 512 bytes
  CTextureInfo* info = nullptr;    // null until the device objects are made
};

struct SceneMesh {
  std::vector<SceneVertex> vertices;
  std::vector<uint16_t> indices;  // triangle list, every index below the vertex count
  SceneTexture* texture = nullptr;
  CScene* scene = nullptr;
  // The vertex and index buffers on the device (one static mesh holds both); they survive a reset.
  std::unique_ptr<plat::gfx::StaticMesh> buffers;
};

struct SceneTrack {
  std::vector<plat::math::Mat4> matrices;  // one per frame; the last serves later frames
  SceneMesh* mesh = nullptr;
  CScene* scene = nullptr;
};

class CScene {
 public:
  // Where a scene gets its textures.
  class CTextureManager {
   public:
    virtual ~CTextureManager() = default;
    virtual CTextureInfo* GetTexture(const char* name, int flags) = 0;
    virtual void ReleaseTexture(CTextureInfo* texture) = 0;
  };

  virtual ~CScene() = default;

  uint32_t frameCount = 0;
  uint32_t currentFrame = 0;  // the frame last drawn
  uint32_t mode = 65535;      // how tracks map to frames; set by a load
  plat::math::Mat4 matrix1{}, matrix2{};  // kept from the file, not used for drawing
  std::vector<std::unique_ptr<SceneMesh>> meshes;
  std::vector<std::unique_ptr<SceneTexture>> textures;
  std::vector<std::unique_ptr<SceneTrack>> tracks;
  plat::gfx::Device* device = nullptr;  // the device the buffers were made on
  std::unique_ptr<CTextureManager> textureManager;
};

class CScene2D : public CScene {
 public:
  // Textures "graph\scene_tex\" + name from the resource manager, with mipmaps.
  class CViewerTextureManager : public CTextureManager {
   public:
    explicit CViewerTextureManager(CResourceManager& resources) : resources_(resources) {}
    CTextureInfo* GetTexture(const char* name, int flags) override;
    void ReleaseTexture(CTextureInfo*) override {}

   private:
    CResourceManager& resources_;
  };

  // Tracks drawn for one frame: count tracks from first, stride apart, all below the track count.
  struct TrackSpan {
    uint32_t first = 0, stride = 1, count = 0;
  };

  explicit CScene2D(CResourceManager& resources);
  // Releases the buffers and hands each texture back to the texture manager (which keeps it loaded;
  // ReleaseTextures unloads them).
  ~CScene2D() override;
  CScene2D(const CScene2D&) = delete;
  CScene2D& operator=(const CScene2D&) = delete;

  // 0 on success, -1 on failure: a file that cannot be read or is malformed, no device to lend, a
  // texture that is not found, buffers that cannot be made. Below version 2 the file has no mode
  // field, `mode` is used, and frameCount becomes the longest track (the track count with mode 1).
  int Load(const char* file, int version, int mode);
  // Draws the tracks of `frame` at (x, y) on the logical screen: model x to the right, model z up,
  // turned clockwise by angle (radians), scaled (x by -scale when mirrored). Device states it changes
  // are restored, except that depth clipping stays off.
  void Render(int frame, double alpha, double x, double y, double angle, bool mirrored, double scale);
  // Unloads every texture record from the resource manager; before the scene is destroyed.
  void ReleaseTextures();

  TrackSpan TracksOf(uint32_t frame) const;

 private:
  void Clear();
  bool Parse(const uint8_t* bytes, size_t size, int version, int mode);
  bool MakeDeviceObjects();

  CResourceManager& resources_;
};

// How the resource manager loads (format version 2; kept only with at least one frame) and destroys
// scenes.
CacheReader<CScene2D> SceneCacheReader();
