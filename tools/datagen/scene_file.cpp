/*
 * Turns an in-memory scene into the bytes of a scene file. EncodeScene first runs Check, which
 * tests counts and the indices between tables, then sends the header, textures, meshes and tracks
 * through Writer, which appends to the caller's vector. Tracks refer to meshes and meshes to
 * textures by position, so the order of the tables is part of the data.
 */
#include "tools/datagen/scene_file.h"

#include <bit>

#include "media/scene_format.h"

namespace datagen {
namespace {

using namespace scene_format;

// Writes numbers low byte first whatever the host's byte order: U32(0x01020304) appends 04 03 02
// 01. The vector is borrowed and must outlive the writer.
class Writer {
 public:
  explicit Writer(std::vector<uint8_t>* out) : out_(out) {}
  void U32(uint32_t v) {
    for (int i = 0; i < 4; ++i) out_->push_back(static_cast<uint8_t>(v >> (8 * i)));
  }
  void U16(uint16_t v) {
    out_->push_back(static_cast<uint8_t>(v));
    out_->push_back(static_cast<uint8_t>(v >> 8));
  }
  void Float(float f) { U32(std::bit_cast<uint32_t>(f)); }
  void Double(double d) {
    const uint64_t v = std::bit_cast<uint64_t>(d);
    U32(static_cast<uint32_t>(v));
    U32(static_cast<uint32_t>(v >> 32));
  }
  void Matrix(const SceneFile::Matrix& m) {
    for (float f : m.m) Float(f);
  }

 private:
  std::vector<uint8_t>* out_;
};

bool CountOk(size_t n) { return n >= 1 && n <= kMaxCount; }

bool Check(const SceneFile& s, std::string* error) {
  auto fail = [&](const std::string& why) {
    *error = why;
    return false;
  };
  if (s.mode >= kModes) return fail("mode must be 0, 1 or 2");
  if (!CountOk(s.textures.size()) || !CountOk(s.meshes.size()) || !CountOk(s.tracks.size()))
    return fail("a scene needs 1 to 24000 textures, meshes and tracks");
  for (const auto& t : s.textures) {
    if (!CountOk(t.opacity.size())) return fail("a texture needs 1 to 24000 opacities");
    if (t.name.size() > kMaxName) return fail("texture name longer than 512 bytes: " + t.name);
  }
  for (const auto& m : s.meshes) {
    if (!CountOk(m.vertices.size()) || !CountOk(m.indices.size()))
      return fail("a mesh needs 1 to 24000 vertices and indices");
    for (uint16_t i : m.indices)
      if (i >= m.vertices.size()) return fail("a mesh index is past its vertices");
    if (m.texture >= s.textures.size()) return fail("a mesh names a texture past the table");
  }
  for (const auto& t : s.tracks) {
    if (!CountOk(t.matrices.size())) return fail("a track needs 1 to 24000 matrices");
    if (t.mesh >= s.meshes.size()) return fail("a track names a mesh past the table");
  }
  if (s.mode == 1 && s.frameCount > s.tracks.size()) return fail("mode 1 needs a track per frame");
  // The frame count is tested before the division, so zero frames falls through to the check
  // below. Integer division drops leftover meshes: 7 meshes over 3 frames give 2 per frame, so 6
  // tracks are required.
  if (s.mode == 2 && s.frameCount && s.meshes.size() / s.frameCount * s.frameCount > s.tracks.size())
    return fail("mode 2 needs meshes / frames tracks per frame");
  if (s.frameCount == 0) return fail("a scene needs at least one frame");
  return true;
}

}  // namespace

bool EncodeScene(const SceneFile& s, std::vector<uint8_t>* out, std::string* error) {
  // A refused scene returns before the clear, so *out keeps its old content. Passing also bounds
  // the sizes that are narrowed to 32 bits below.
  if (!Check(s, error)) return false;
  out->clear();
  Writer w(out);
  w.U32(s.frameCount);
  w.U32(s.mode);
  SceneFile::Matrix identity{{1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1}};
  // SceneFile has no fields for the two header matrices, so both go out as identity.
  w.Matrix(identity);
  w.Matrix(identity);
  w.U32(static_cast<uint32_t>(s.textures.size()));
  for (const auto& t : s.textures) {
    w.U32(static_cast<uint32_t>(t.opacity.size()));
    for (double o : t.opacity) w.Double(o);
    // The name is length-prefixed and has no terminating zero.
    w.U32(static_cast<uint32_t>(t.name.size()));
    out->insert(out->end(), t.name.begin(), t.name.end());
  }
  w.U32(static_cast<uint32_t>(s.meshes.size()));
  for (const auto& m : s.meshes) {
    w.U32(static_cast<uint32_t>(m.vertices.size()));
    // Fields go out one by one, 24 bytes a vertex, so struct layout has no say in the file.
    for (const auto& v : m.vertices) {
      w.Float(v.x);
      w.Float(v.y);
      w.Float(v.z);
      w.U32(v.colour);
      w.Float(v.u);
      w.Float(v.v);
    }
    w.U32(static_cast<uint32_t>(m.indices.size()));
    for (uint16_t i : m.indices) w.U16(i);
    w.U32(m.texture);
  }
  w.U32(static_cast<uint32_t>(s.tracks.size()));
  for (const auto& t : s.tracks) {
    w.U32(static_cast<uint32_t>(t.matrices.size()));
    for (const auto& m : t.matrices) w.Matrix(m);
    w.U32(t.mesh);
  }
  return true;
}

}  // namespace datagen
