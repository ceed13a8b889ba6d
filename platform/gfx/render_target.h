#pragma once
// A render target: a framebuffer with a colour texture (sampled through GetTexture) and an optional
// 16-bit depth buffer. Its content is lost, and it is made again, when the device is reset.
#include <cstdint>
#include <memory>

#include "platform/gfx/texture.h"

namespace plat::gfx {

class RenderTarget {
 public:
  ~RenderTarget();
  RenderTarget(const RenderTarget&) = delete;
  RenderTarget& operator=(const RenderTarget&) = delete;

  int Width() const { return texture_->Width(); }  // surface size
  int Height() const { return texture_->Height(); }
  bool HasDepth() const { return wantDepth_; }
  // False while its GL objects are missing (a failed re-creation after a reset).
  bool Valid() const { return fbo_ != 0; }
  // The same texture object for the target's whole life, re-created content and all after a reset.
  Texture* GetTexture() { return texture_.get(); }

 private:
  friend class Device;
  RenderTarget() = default;

  Device* device_ = nullptr;
  size_t registry_ = 0;
  uint32_t fbo_ = 0, depth_ = 0;
  bool wantDepth_ = false;
  std::unique_ptr<Texture> texture_;
};

}  // namespace plat::gfx
