// Textures and render targets. Handles are the device's texture objects; the engine owns every texture
// it made and lists those Texture_Load made with the size of their image.
#include "engine/qor_impl.h"
#include "platform/image/decode.h"

namespace {

// The device reports no result codes; render target failures carry the generic one.
constexpr unsigned kGenericFailure = 0x80004005u;

// The handle is the object's address, so it is unique only while the texture lives.
QorTexture HandleOf(const plat::gfx::Texture* t) { return reinterpret_cast<QorTexture>(t); }

// Texture_Lock hands out texels as uint32_t, so only the formats with four bytes per texel
// qualify.
bool Lockable(plat::gfx::TexFormat f) {
  return f == plat::gfx::TexFormat::A8R8G8B8 || f == plat::gfx::TexFormat::X8R8G8B8;
}

}  // namespace

// Loaded and created textures are found in the map, those of render targets by a walk over the
// targets, so both kinds of handle can be drawn. The result stays owned by the engine.
plat::gfx::Texture* Qor_Impl::TextureOf(QorTexture tex) {
  if (!tex) return nullptr;
  if (auto it = textures_.find(tex); it != textures_.end()) return it->second.tex.get();
  for (const auto& rec : targets_)
    if (rec->pub.tex == tex) return rec->rt->GetTexture();
  return nullptr;  // freed or never made: drawn untextured
}

// A size of 0 means the first argument is a resource name; otherwise it is image data of that many
// bytes, read in place.
QorTexture Qor_Impl::Texture_Load(const char* filenameOrData, uint32_t size, bool mipmap) {
  if (!filenameOrData) return 0;
  void* owned = nullptr;
  const uint8_t* data = reinterpret_cast<const uint8_t*>(filenameOrData);
  size_t bytes = size;
  if (size == 0) {
    uint32_t n = 0;
    owned = Resource_Load(filenameOrData, &n);
    if (!owned) return 0;
    data = static_cast<const uint8_t*>(owned);
    bytes = n;
  }

  std::unique_ptr<plat::gfx::Texture> tex;
  int imageW = 0, imageH = 0;
  // One try at decoding and creating. The image's size is noted apart from the texture, as the two
  // may differ.
  auto attempt = [&](bool argb) {
    plat::image::DecodedImage img;
    if (!(argb ? plat::image::DecodeToArgb(data, bytes, &img) : plat::image::Decode(data, bytes, &img))) return false;
    tex = device_->CreateTexture(img, mipmap ? 0 : 1);
    imageW = img.w;
    imageH = img.h;
    return tex != nullptr;
  };
  // Stored DDS formats are kept when the device takes them; everything else is ARGB first.
  bool ok = false;
  if (device_) {
    if (plat::image::IsDds(data, bytes))
      ok = attempt(false) || attempt(true);
    else
      ok = attempt(true) || attempt(false);
  }
  // Freed only now, because both attempts read from this buffer through `data`.
  if (owned) Resource_Free(owned);
  if (!ok) {
    PostError("Can't create texture");
    return 0;
  }
  // Taken before the move, which keeps the object's address but leaves tex null.
  const QorTexture handle = HandleOf(tex.get());
  textures_[handle] = TextureEntry{std::move(tex), imageW, imageH, true};
  return handle;
}

QorTexture Qor_Impl::Texture_Create(int width, int height) {
  std::unique_ptr<plat::gfx::Texture> tex =
      device_ ? device_->CreateTexture(width, height, plat::gfx::TexFormat::A8R8G8B8, 1, nullptr, 0) : nullptr;
  if (!tex) {
    PostError("Can't create texture");
    return 0;
  }
  const QorTexture handle = HandleOf(tex.get());
  // Not listed and with no image size, so asking for the image's width or height gives 0.
  textures_[handle] = TextureEntry{std::move(tex), 0, 0, false};
  return handle;
}

// Only textures in the map are freed here. A render target's texture belongs to its target and is
// left alone; it goes with Target_Free.
void Qor_Impl::Texture_Free(QorTexture tex) {
  auto it = tex ? textures_.find(tex) : textures_.end();
  if (it == textures_.end()) return;
  if (curTex_ == tex) {
    // Batched primitives still use it; a later texture may be made at the same address.
    BatchFlush(false);
    if (device_) device_->BindTexture(0, nullptr);
    curTex_ = 0;
  }
  textures_.erase(it);
}

int Qor_Impl::Texture_GetWidth(QorTexture tex, bool imageSize) {
  if (imageSize) {
    // imageSize asks for the loaded picture, not the texture. If the device made a texture 128
    // wide from an image 100 wide, true gives 100 and false 128.
    auto it = textures_.find(tex);
    return it != textures_.end() && it->second.listed ? it->second.imageW : 0;
  }
  const plat::gfx::Texture* t = TextureOf(tex);
  return t ? t->Width() : 0;
}

int Qor_Impl::Texture_GetHeight(QorTexture tex, bool imageSize) {
  if (imageSize) {
    auto it = textures_.find(tex);
    return it != textures_.end() && it->second.listed ? it->second.imageH : 0;
  }
  const plat::gfx::Texture* t = TextureOf(tex);
  return t ? t->Height() : 0;
}

// An unsuitable format returns null quietly, but an unknown handle falls through to the posted
// error, as does a lock the device refuses.
uint32_t* Qor_Impl::Texture_Lock(QorTexture tex, bool readOnly, int left, int top, int width, int height) {
  plat::gfx::Texture* t = TextureOf(tex);
  if (t && !Lockable(t->Format())) return nullptr;  // 16-bit and compressed formats: no error
  const plat::gfx::Rect rect{left, top, width, height};
  // A zero width or height means the whole texture, and left and top are then ignored.
  uint32_t* texels = t ? t->Lock(readOnly, width != 0 && height != 0 ? &rect : nullptr) : nullptr;
  if (!texels) PostError("Can't lock texture");
  return texels;
}

void Qor_Impl::Texture_Unlock(QorTexture tex) {
  plat::gfx::Texture* t = TextureOf(tex);
  if (t && t->IsLocked()) t->Unlock();
}

// Only addresses are compared, so a pointer to a freed target is not dereferenced and simply gives
// null.
Qor_Impl::TargetRecord* Qor_Impl::FindTarget(const QorTarget* target) {
  if (!target) return nullptr;
  for (const auto& rec : targets_)
    if (&rec->pub == target) return rec.get();
  return nullptr;
}

void Qor_Impl::LinkTargets() {
  // Rebuilds the public chain in list order, with null after the last. The records are separate
  // heap objects, so these links and the pointers given to callers survive growth of the vector.
  for (size_t i = 0; i < targets_.size(); ++i)
    targets_[i]->pub.next = i + 1 < targets_.size() ? &targets_[i + 1]->pub : nullptr;
}

QorTarget* Qor_Impl::Target_Create(int width, int height, bool zbuffer) {
  std::unique_ptr<plat::gfx::RenderTarget> rt = device_ ? device_->CreateRenderTarget(width, height, zbuffer) : nullptr;
  if (!rt) {
    PostError("Can't create render target texture: %08x", kGenericFailure);
    if (device_) System_Log("%s", device_->LastError().c_str());
    return nullptr;
  }
  auto rec = std::make_unique<TargetRecord>();
  rec->pub.width = rt->Width();
  rec->pub.height = rt->Height();
  rec->pub.tex = HandleOf(rt->GetTexture());
  // A nonzero mark that a depth buffer exists, made from the target's address. It has to be filled
  // in before rt is moved away below.
  rec->pub.depth = rt->HasDepth() ? reinterpret_cast<uintptr_t>(rt.get()) : 0;
  rec->rt = std::move(rt);
  targets_.push_back(std::move(rec));
  LinkTargets();
  return &targets_.back()->pub;
}

void Qor_Impl::Target_Free(QorTarget* target) {
  TargetRecord* rec = FindTarget(target);
  if (!rec) return;
  if (curTarget_ == target) {
    // Freed while drawn to: the scene ends, the next one starts on whatever it names.
    if (sceneOpen_) {
      // The pending batch and the scene still draw to this target, so both must end before its
      // record is erased.
      BatchFlush(true);
      device_->EndScene();
      sceneOpen_ = false;
    }
    curTarget_ = nullptr;
    targetSet_ = false;
  }
  // The target's texture may also be the current one for drawing; it is flushed and unbound while
  // it still exists.
  if (curTex_ == rec->pub.tex) {
    BatchFlush(false);
    if (device_) device_->BindTexture(0, nullptr);
    curTex_ = 0;
  }
  for (auto it = targets_.begin(); it != targets_.end(); ++it)
    if (it->get() == rec) {
      targets_.erase(it);
      break;
    }
  // Without this the record before the erased one would still point to it.
  LinkTargets();
}

QorTexture Qor_Impl::Target_GetTexture(QorTarget* target) {
  const TargetRecord* rec = FindTarget(target);
  return rec ? rec->pub.tex : 0;
}
