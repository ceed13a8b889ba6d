#pragma once
// A static indexed triangle list in GPU buffers (the 2D scenes' meshes), drawn with Device::DrawMesh.
#include <cstdint>

#include "platform/gfx/types.h"

namespace plat::gfx {

class Device;

class StaticMesh {
 public:
  ~StaticMesh();
  StaticMesh(const StaticMesh&) = delete;
  StaticMesh& operator=(const StaticMesh&) = delete;

  int VertexCount() const { return vertices_; }
  int IndexCount() const { return indices_; }

 private:
  friend class Device;
  StaticMesh() = default;

  Device* device_ = nullptr;
  size_t registry_ = 0;
  uint32_t vao_ = 0, vbo_ = 0, ibo_ = 0;
  int vertices_ = 0, indices_ = 0;
};

}  // namespace plat::gfx
