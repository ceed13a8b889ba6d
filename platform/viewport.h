#pragma once
// Where the back buffer lands in the window: scaled uniformly, centred, black bars around it. The
// present blit and the mouse mapping share these functions so a click lands on the pixel drawn there.

namespace plat {

struct ViewRect {
  int x = 0, y = 0;  // top-left in window pixels (y down)
  int w = 0, h = 0;
};

// The largest uniformly scaled copy of a bbW x bbH picture that fits winW x winH, centred.
// Degenerate sizes give the whole window.
ViewRect FitBackBuffer(int bbW, int bbH, int winW, int winH);

// A window pixel to the back-buffer pixel shown there (outside the picture the result runs past its
// edges, negative on the left and top).
void WindowToBackBuffer(const ViewRect& view, int bbW, int bbH, int wx, int wy, int* bx, int* by);
// A back-buffer pixel to the window pixel at the centre of its scaled copy.
void BackBufferToWindow(const ViewRect& view, int bbW, int bbH, int bx, int by, int* wx, int* wy);

}  // namespace plat
