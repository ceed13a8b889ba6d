#pragma once
// The drawing device over OpenGL 3.3 core: a virtual back buffer of the size the engine chooses,
// scaled and centred into the window at present.
#include <cstdint>
#include <memory>
#include <string>

#include "platform/pixels.h"

namespace plat {
class Window;
}

namespace plat::gfx {

struct PresentParams {
  int backBufferW = 800;
  int backBufferH = 600;
  bool vsync = true;
  bool depthBuffer = false;  // a 16-bit depth buffer with the back buffer
};

class Device {
 public:
  static std::unique_ptr<Device> Create(Window& window, const PresentParams& params, std::string* error);
  ~Device();
  Device(const Device&) = delete;
  Device& operator=(const Device&) = delete;

  // Rebuilds the back buffer for new parameters.
  bool Reset(const PresentParams& params);
  const PresentParams& Params() const { return params_; }

  void Clear(uint32_t argb);
  // Shows the back buffer in the window; paces by sleeping where the swap interval is not honoured.
  bool Present();
  bool ReadBackBuffer(Image* out);
  uint64_t PresentCount() const { return presents_; }

  struct Gl;

 private:
  Device(Window& window);
  Window& window_;
  PresentParams params_;
  std::unique_ptr<Gl> gl_;
  uint64_t presents_ = 0;
  uint32_t lastPresentMs_ = 0;
};

}  // namespace plat::gfx
