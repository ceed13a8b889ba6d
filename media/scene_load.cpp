// Reading a scene file and making its device objects. Every byte is untrusted: each count and block is
// checked against the bytes that remain before it is read, every count against 1..24000, every index
// against its table.
#include <bit>
#include <cstring>

#include "engine/qor.h"
#include "media/scene.h"
#include "media/scene_format.h"
#include "media/texture_info.h"
#include "platform/gfx/device.h"

namespace {

using namespace scene_format;

// Reads a scene file into texture, mesh and track tables, then fetches the textures and puts the
// meshes on the device. ByteReader is a cursor over the file's bytes, and Parse asks it whether a
// whole block is there before reading the block. Load empties the scene, has Parse copy out what
// it needs, frees the file's bytes and only then calls MakeDeviceObjects. A failed load can leave
// a partly filled scene, which the next Load or the destructor clears.
class ByteReader {
 public:
  ByteReader(const uint8_t* p, size_t size) : p_(p), left_(size) {}
  bool Holds(uint64_t bytes) const { return bytes <= left_; }
  bool U32(uint32_t* v) {
    if (!Holds(4)) return false;
    *v = uint32_t{p_[0]} | uint32_t{p_[1]} << 8 | uint32_t{p_[2]} << 16 | uint32_t{p_[3]} << 24;
    Skip(4);
    return true;
  }
  // Callers check Holds for the whole block first.
  float Float() {
    uint32_t v = 0;
    U32(&v);
    return std::bit_cast<float>(v);
  }
  // The low word comes first in the file. Two separate statements fix the order of the reads,
  // which a single expression would leave open.
  double Double() {
    uint32_t lo = 0, hi = 0;
    U32(&lo);
    U32(&hi);
    return std::bit_cast<double>(uint64_t{hi} << 32 | lo);
  }
  // Makes no length check of its own, unlike U32, so Holds must already cover both bytes.
  uint16_t U16() {
    const uint16_t v = static_cast<uint16_t>(p_[0] | p_[1] << 8);
    Skip(2);
    return v;
  }
  void Bytes(void* out, size_t n) {
    // An empty texture name arrives here with n 0.
    if (n) std::memcpy(out, p_, n);
    Skip(n);
  }
  // A count in 1..kMaxCount.
  bool Count(uint32_t* v) { return U32(v) && *v >= 1 && *v <= kMaxCount; }
  plat::math::Mat4 Matrix() {
    plat::math::Mat4 m;
    for (float& f : m.m) f = Float();
    return m;
  }

 private:
  // n must not exceed left_: the unsigned subtraction would wrap to a huge value, and later Holds
  // checks would pass.
  void Skip(size_t n) {
    p_ += n;
    left_ -= n;
  }
  const uint8_t* p_;
  size_t left_;
};

}  // namespace

bool CScene2D::Parse(const uint8_t* bytes, size_t size, int version, int modeArg) {
  ByteReader r(bytes, size);
  uint32_t frames = 0;
  if (!r.U32(&frames)) return false;
  frameCount = frames;
  // From version 2 on the file's mode counts and modeArg is ignored.
  if (version >= 2) {
    if (!r.U32(&mode) || mode >= kModes) return false;
  }
  if (!r.Holds(2 * kMatrixBytes)) return false;
  matrix1 = r.Matrix();
  matrix2 = r.Matrix();

  uint32_t textureCount = 0;
  if (!r.Count(&textureCount)) return false;
  for (uint32_t i = 0; i < textureCount; ++i) {
    auto t = std::make_unique<SceneTexture>();
    t->scene = this;
    uint32_t n = 0, nameLength = 0;
    // Holds is asked before the resize, so a false count cannot allocate more than the file backs.
    if (!r.Count(&n) || !r.Holds(uint64_t{n} * kOpacityBytes)) return false;
    t->opacity.resize(n);
    for (double& o : t->opacity) o = r.Double();
    // Read with U32 rather than Count because a length of 0 is allowed.
    if (!r.U32(&nameLength) || nameLength > kMaxName || !r.Holds(nameLength)) return false;
    t->name.resize(nameLength);
    r.Bytes(t->name.data(), nameLength);
    textures.push_back(std::move(t));
  }

  uint32_t meshCount = 0;
  if (!r.Count(&meshCount)) return false;
  for (uint32_t i = 0; i < meshCount; ++i) {
    auto m = std::make_unique<SceneMesh>();
    m->scene = this;
    uint32_t vertexCount = 0, indexCount = 0, textureIndex = 0;
    if (!r.Count(&vertexCount) || !r.Holds(uint64_t{vertexCount} * kVertexBytes)) return false;
    m->vertices.resize(vertexCount);
    for (SceneVertex& v : m->vertices) {
      v.x = r.Float();
      v.y = r.Float();
      v.z = r.Float();
      r.U32(&v.colour);
      v.u = r.Float();
      v.v = r.Float();
    }
    if (!r.Count(&indexCount) || !r.Holds(uint64_t{indexCount} * kIndexBytes)) return false;
    m->indices.resize(indexCount);
    for (uint16_t& index : m->indices) {
      index = r.U16();
      if (index >= vertexCount) return false;  // a draw would read past the vertices
    }
    if (!r.U32(&textureIndex) || textureIndex >= textureCount) return false;
    // The unique_ptr keeps the texture at a fixed address, so this plain pointer holds until
    // Clear.
    m->texture = textures[textureIndex].get();
    meshes.push_back(std::move(m));
  }

  uint32_t trackCount = 0, longest = 0;
  if (!r.Count(&trackCount)) return false;
  for (uint32_t i = 0; i < trackCount; ++i) {
    auto t = std::make_unique<SceneTrack>();
    t->scene = this;
    uint32_t matrixCount = 0, meshIndex = 0;
    if (!r.Count(&matrixCount) || !r.Holds(uint64_t{matrixCount} * kMatrixBytes)) return false;
    t->matrices.resize(matrixCount);
    for (plat::math::Mat4& m : t->matrices) m = r.Matrix();
    if (!r.U32(&meshIndex) || meshIndex >= meshCount) return false;
    t->mesh = meshes[meshIndex].get();
    if (matrixCount > longest) longest = matrixCount;
    tracks.push_back(std::move(t));
  }

  if (version < 2) {
    if (modeArg < 0 || static_cast<uint32_t>(modeArg) >= kModes) return false;
    mode = static_cast<uint32_t>(modeArg);
    // Replaces the count read at the start. In mode 0, tracks of 10 and 25 matrices give 25
    // frames.
    frameCount = mode == 1 ? trackCount : longest;
  }
  // Every frame's tracks must exist: mode 1 draws track number frame, mode 2 k = meshCount / frameCount
  // tracks frameCount apart.
  if (mode == 1 && frameCount > trackCount) return false;
  // Rounds the mesh count down to whole groups: 7 meshes over 3 frames need 6 tracks. The test for
  // 0 guards the division.
  if (mode == 2 && frameCount != 0 && uint64_t{meshCount} / frameCount * frameCount > trackCount) return false;
  return true;
}

bool CScene2D::MakeDeviceObjects() {
  plat::gfx::Device* dev = nullptr;
  QorVertex* batch = nullptr;
  if (!g_qor->Gfx_BeginExternal(&dev, &batch)) return false;
  // The begin call succeeded, so it is paired with an end even when no device was lent.
  if (!dev) {
    g_qor->Gfx_EndExternal();
    return false;
  }
  device = dev;
  bool ok = true;
  // Textures come before meshes, because the vertices built below take in each texture's
  // rectangle.
  for (auto& t : textures) {
    t->info = textureManager ? textureManager->GetTexture(t->name.c_str(), 0) : nullptr;
    if (!t->info) ok = false;  // the other objects are still made
  }
  // One buffer is reused for each mesh; CreateMesh gets its current contents.
  std::vector<plat::gfx::Vertex> v;
  for (auto& m : meshes) {
    // Texture coordinates into the texture's rectangle, so that a scene texture may be an atlas region.
    float u0 = 0, v0 = 0, u1 = 1, v1 = 1;
    if (const CTextureInfo* info = m->texture->info) {
      u0 = info->tx0;
      v0 = info->ty0;
      u1 = info->tx1;
      v1 = info->ty1;
    }
    v.resize(m->vertices.size());
    for (size_t i = 0; i < v.size(); ++i) {
      const SceneVertex& s = m->vertices[i];
      // Maps 0..1 onto the rectangle: with u0 0.5 and u1 0.75, a file value of 0.5 becomes 0.625.
      // Without a texture record the values pass unchanged.
      v[i] = {s.x, s.y, s.z, s.colour, u0 + (u1 - u0) * s.u, v0 + (v1 - v0) * s.v};
    }
    m->buffers = dev->CreateMesh(v.data(), static_cast<int>(v.size()), m->indices.data(),
                                 static_cast<int>(m->indices.size()));
    if (!m->buffers) ok = false;
  }
  g_qor->Gfx_EndExternal();
  return ok;
}

int CScene2D::Load(const char* file, int version, int modeArg) {
  // Must precede Clear, which drops the list of textures to unload. On a new scene both find
  // nothing to do.
  ReleaseTextures();
  Clear();
  frameCount = currentFrame = 0;
  mode = 65535;
  if (!file || !g_qor) return -1;
  uint32_t size = 0;
  void* bytes = g_qor->Resource_Load(file, &size);
  if (!bytes) return -1;
  const bool parsed = Parse(static_cast<const uint8_t*>(bytes), size, version, modeArg);
  // Freed before the result is looked at, so both outcomes release it; the tables hold copies.
  g_qor->Resource_Free(bytes);
  if (!parsed) return -1;
  return MakeDeviceObjects() ? 0 : -1;
}
