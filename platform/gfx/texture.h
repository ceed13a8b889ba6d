#pragma once
// A texture made by the device. Lockable formats (A8R8G8B8, X8R8G8B8) keep a CPU shadow of level 0 in
// Direct3D byte order (B, G, R, A per texel) with the surface width as row pitch; Unlock uploads what
// was locked. The surface may be larger than the image (power-of-two surfaces), padded with
// transparent black. Use on the device's thread only.
#include <cstdint>
#include <vector>

#include "platform/gfx/types.h"

namespace plat::gfx {

class Device;

class Texture {
 public:
  ~Texture();
  Texture(const Texture&) = delete;
  Texture& operator=(const Texture&) = delete;

  int Width() const { return surfaceW_; }  // level-0 surface
  int Height() const { return surfaceH_; }
  int ImageWidth() const { return imageW_; }  // the picture it was made from
  int ImageHeight() const { return imageH_; }
  TexFormat Format() const { return format_; }
  int Levels() const { return levels_; }
  bool Lockable() const;
  bool IsRenderTarget() const { return renderTarget_; }

  // Level 0 texels, rows of Width() texels; `rect` null (or of zero width or height) locks the whole
  // surface, else the returned pointer is at its top-left texel. Null for unlockable formats, render
  // targets, a rectangle outside the surface, a second lock, or once the device is gone.
  uint32_t* Lock(bool readOnly, const Rect* rect);
  // Uploads the locked rows unless the lock was read-only.
  void Unlock();
  bool IsLocked() const { return locked_; }

 private:
  friend class Device;
  friend class RenderTarget;
  Texture() = default;

  Device* device_ = nullptr;  // null once the device is gone
  size_t registry_ = 0;       // place in the device's list
  uint32_t name_ = 0;         // GL texture
  int imageW_ = 0, imageH_ = 0, surfaceW_ = 0, surfaceH_ = 0, levels_ = 1;
  TexFormat format_ = TexFormat::A8R8G8B8;
  bool renderTarget_ = false;
  std::vector<uint32_t> shadow_;  // lockable formats: surfaceW_ x surfaceH_
  bool locked_ = false, lockReadOnly_ = false;
  Rect lockRect_;
};

}  // namespace plat::gfx
