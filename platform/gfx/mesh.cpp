// Static meshes: a vertex and a 16-bit index buffer each, checked at creation so a draw never reads
// past the vertices.
#include "platform/gfx/mesh.h"

#include "platform/gfx/device_gl.h"

namespace plat::gfx {

StaticMesh::~StaticMesh() {
  if (device_) device_->Forget(this);
}

std::unique_ptr<StaticMesh> Device::CreateMesh(const Vertex* v, int nv, const uint16_t* indices, int ni) {
  Gl& gl = *gl_;
  const GlFunctions& f = gl.f;
  // A 16-bit index reaches 65535 at most, so vertices past 65536 could never be addressed.
  if (!v || !indices || nv < 1 || ni < 1 || nv > 65536) {
    gl.lastError = "mesh needs vertices and indices";
    return nullptr;
  }
  for (int i = 0; i < ni; ++i)
    if (indices[i] >= nv) {
      gl.lastError = "mesh index " + std::to_string(indices[i]) + " is past its vertices";
      return nullptr;
    }
  if (!gl.MakeCurrent()) {
    gl.lastError = "the window is gone";
    return nullptr;
  }
  std::unique_ptr<StaticMesh> m(new StaticMesh());
  gl.ClearErrors();
  f.GenVertexArrays(1, &m->vao_);
  f.GenBuffers(1, &m->vbo_);
  f.GenBuffers(1, &m->ibo_);
  gl.BindVao(m->vao_);
  gl.BindArrayBuffer(m->vbo_);
  f.BufferData(GL_ARRAY_BUFFER, GLsizeiptr{nv} * GLsizeiptr{sizeof(Vertex)}, v, GL_STATIC_DRAW);
  // The element buffer binding is stored in the bound vertex array, so the BindVao above has to
  // come first; DrawMesh then needs to bind only the array.
  f.BindBuffer(GL_ELEMENT_ARRAY_BUFFER, m->ibo_);
  f.BufferData(GL_ELEMENT_ARRAY_BUFFER, GLsizeiptr{ni} * GLsizeiptr{sizeof(uint16_t)}, indices,
               GL_STATIC_DRAW);
  DescribeSceneVertices(f);
  m->vertices_ = nv;
  m->indices_ = ni;
  // Set and registered before the error check, because the destructor calls Forget only when
  // device_ is set.
  m->device_ = this;
  m->registry_ = meshes_.size();
  meshes_.push_back(m.get());
  if (f.GetError() != GL_NO_ERROR) {
    gl.lastError = "cannot make the mesh's buffers";
    return nullptr;  // the destructor releases what was made
  }
  return m;
}

void Device::DrawMesh(const StaticMesh& mesh) {
  if (mesh.device_ != this || !mesh.vao_ || !PrepareDraw()) return;
  gl_->BindVao(mesh.vao_);
  gl_->f.DrawElements(GL_TRIANGLES, mesh.indices_, GL_UNSIGNED_SHORT, nullptr);
  ++stats_.drawCalls;
}

// Leaves the registry by moving the last entry into the freed slot: forgetting A in [A, B, C]
// leaves [C, B] with C's registry_ at 0. Clearing device_ keeps the destructor from calling in
// here again.
void Device::Forget(StaticMesh* m) {
  if (m->registry_ < meshes_.size() && meshes_[m->registry_] == m) {
    meshes_[m->registry_] = meshes_.back();
    meshes_[m->registry_]->registry_ = m->registry_;
    meshes_.pop_back();
  }
  if (gl_->MakeCurrent()) {
    Gl& gl = *gl_;
    // Deleting a bound object unbinds it in GL, and its name may be handed out again, so the
    // records have to follow.
    if (gl.now.vao == m->vao_) gl.now.vao = 0;
    if (gl.now.arrayBuffer == m->vbo_) gl.now.arrayBuffer = 0;
    gl.f.DeleteVertexArrays(1, &m->vao_);
    gl.f.DeleteBuffers(1, &m->vbo_);
    gl.f.DeleteBuffers(1, &m->ibo_);
  }
  m->vao_ = m->vbo_ = m->ibo_ = 0;
  m->device_ = nullptr;
}

}  // namespace plat::gfx
