#pragma once
// The display side of the engine as plain functions: the desktop mode, the full-screen format search,
// and the widescreen mapping of the logical screen onto a display mode (the search, the side offset
// and the inverse mapping of positions). Nothing here touches a device.
#include <vector>

#include "platform/display.h"

namespace qor {

// The desktop mode read at device creation.
struct Desktop {
  plat::DisplayMode mode;
  double aspect = 0;  // width / height
  bool known = false;
};

// A desktop mode that was read (ok = the read worked); known only when the size is not zero.
Desktop MakeDesktop(const plat::DisplayMode& mode, bool ok);

// The display mode carrying the logical screen and the logical screen's offset inside it.
struct WideScreen {
  int wsW = 0, wsH = 0;
  int translateX = 0, translateY = 0;  // logical pixels
  bool modeFound = false;
};

// The search for a logical screen of w x h; screenW and screenH are states 17 and 18. Fields the
// search does not set keep their values from prev. skipDesktopPath is the retry flag of device
// creation.
WideScreen WideScreenSearch(const WideScreen& prev, int w, int h, int screenW, int screenH, const Desktop& desktop,
                            const std::vector<plat::DisplayMode>& modes, bool skipDesktopPath);

// The mapping is in force: widescreen state on, full screen, a mode found and the desktop known.
bool WideScreenActive(bool widescreenState, bool windowed, const WideScreen& ws, const Desktop& desktop);

// The side offset the cursor draws its patterns with; 0 when not active.
int WideScreenOffset(bool active, const WideScreen& ws);

// Client-area pixels into the logical screen; unchanged when not active.
void ScreenToGame(bool active, const WideScreen& ws, int screenW, int screenH, float* x, float* y);

// Format ranks of the full-screen search (higher is preferred; unknown formats 0).
int FormatRank(plat::PixelFormat format);
const char* FormatName(plat::PixelFormat format);
// 32 for the 32-bit formats, else 16.
int FormatBpp(plat::PixelFormat format);

// The best format among the modes of exactly w x h; with bpp 16 the 32-bit formats are not taken.
// Unknown when no mode fits.
plat::PixelFormat ChooseFullscreenFormat(const std::vector<plat::DisplayMode>& modes, int w, int h, int bpp);

}  // namespace qor
