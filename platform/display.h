#pragma once
// The desktop's display mode and the adapter's mode list; both can be overridden by the platform
// configuration so that tests run on any desktop size.
#include <vector>

namespace plat {

enum class PixelFormat { Unknown, R5G6B5, X1R5G5B5, A1R5G5B5, X8R8G8B8, A8R8G8B8 };

struct DisplayMode {
  int w = 0;
  int h = 0;
  int refresh = 0;
  PixelFormat format = PixelFormat::X8R8G8B8;
};

bool DesktopMode(DisplayMode* out);
std::vector<DisplayMode> AdapterModes();
// The primary screen's size in pixels (0 x 0 when unknown).
void PrimaryScreenSize(int* w, int* h);

}  // namespace plat
