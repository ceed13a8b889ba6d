// Texture locks over the CPU shadow, and a texture's release.
#include "platform/gfx/texture.h"

#include "platform/gfx/device_gl.h"

namespace plat::gfx {

// Lends callers a pointer into a texture's CPU shadow and, on unlock, sends the locked rectangle
// to GL. Lock records the rectangle and mode that Unlock and UploadLocked read, so one texture
// holds one lock at a time. Forget cuts a texture off from its device: the list entry, the bound
// slots, then the GL name. It leaves device_ null, after which Lock refuses and destruction has
// nothing to release.
Texture::~Texture() {
  if (device_ && !renderTarget_) device_->Forget(this);
}

bool Texture::Lockable() const {
  return !renderTarget_ && (format_ == TexFormat::A8R8G8B8 || format_ == TexFormat::X8R8G8B8);
}

uint32_t* Texture::Lock(bool readOnly, const Rect* rect) {
  if (!device_ || !Lockable() || locked_ || shadow_.empty()) return nullptr;
  Rect r{0, 0, surfaceW_, surfaceH_};
  if (rect && rect->w != 0 && rect->h != 0) {
    r = *rect;
    // Summed in 64 bits, since x + w can overflow an int.
    const int64_t right = int64_t{r.x} + r.w, bottom = int64_t{r.y} + r.h;
    if (r.x < 0 || r.y < 0 || r.w < 0 || r.h < 0 || right > surfaceW_ || bottom > surfaceH_) return nullptr;
  }
  locked_ = true;
  lockReadOnly_ = readOnly;
  lockRect_ = r;
  return shadow_.data() + static_cast<size_t>(r.y) * surfaceW_ + r.x;
}

void Texture::Unlock() {
  if (!locked_) return;
  locked_ = false;
  if (!lockReadOnly_ && device_) device_->UploadLocked(*this);
}

void Device::UploadLocked(Texture& t) {
  if (!gl_->MakeCurrent() || !t.name_) return;
  const GlFunctions& f = gl_->f;
  const Rect& r = t.lockRect_;
  gl_->BindForUpload(t.name_);
  // Rows lie a full surface apart in the shadow, however narrow the rectangle is.
  f.PixelStorei(GL_UNPACK_ROW_LENGTH, t.surfaceW_);
  f.TexSubImage2D(GL_TEXTURE_2D, 0, r.x, r.y, r.w, r.h, GL_BGRA, GL_UNSIGNED_INT_8_8_8_8_REV,
                  t.shadow_.data() + static_cast<size_t>(r.y) * t.surfaceW_ + r.x);
  f.PixelStorei(GL_UNPACK_ROW_LENGTH, 0);
  if (t.levels_ > 1) f.GenerateMipmap(GL_TEXTURE_2D);
}

void Device::Forget(Texture* t) {
  // A texture whose creation failed is not listed and still has registry_ 0, which may be
  // another's place.
  if (t->registry_ < textures_.size() && textures_[t->registry_] == t) {
    textures_[t->registry_] = textures_.back();
    textures_[t->registry_]->registry_ = t->registry_;
    textures_.pop_back();
  }
  for (Texture*& b : bound_)
    if (b == t) b = nullptr;
  if (t->name_ && gl_->MakeCurrent()) {
    gl_->f.DeleteTextures(1, &t->name_);
    // GL unbinds a deleted texture from the current context's units.
    for (GLuint& n : gl_->now.tex)
      if (n == t->name_) n = 0;
  }
  t->name_ = 0;
  t->device_ = nullptr;
}

}  // namespace plat::gfx
