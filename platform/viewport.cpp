#include "platform/viewport.h"

#include <cstdint>

namespace plat {
namespace {

int64_t FloorDiv(int64_t a, int64_t b) {
  int64_t q = a / b;
  if ((a % b != 0) && ((a < 0) != (b < 0))) --q;
  return q;
}

// Maps pixel p of a span of `from` pixels starting at origin onto a span of `to` pixels, by pixel centres.
int MapSpan(int p, int origin, int from, int to, int toOrigin) {
  if (from <= 0 || to <= 0) return p - origin + toOrigin;
  return static_cast<int>(
             FloorDiv((2 * static_cast<int64_t>(p - origin) + 1) * to, 2 * static_cast<int64_t>(from))) +
         toOrigin;
}

}  // namespace

ViewRect FitBackBuffer(int bbW, int bbH, int winW, int winH) {
  ViewRect r;
  if (winW <= 0 || winH <= 0) return r;
  if (bbW <= 0 || bbH <= 0) {
    r.w = winW;
    r.h = winH;
    return r;
  }
  // Compare winW / bbW with winH / bbH without rounding.
  if (static_cast<int64_t>(winW) * bbH <= static_cast<int64_t>(winH) * bbW) {
    r.w = winW;
    r.h = static_cast<int>((static_cast<int64_t>(bbH) * winW + bbW / 2) / bbW);
  } else {
    r.h = winH;
    r.w = static_cast<int>((static_cast<int64_t>(bbW) * winH + bbH / 2) / bbH);
  }
  if (r.w < 1) r.w = 1;
  if (r.h < 1) r.h = 1;
  r.x = (winW - r.w) / 2;
  r.y = (winH - r.h) / 2;
  return r;
}

void WindowToBackBuffer(const ViewRect& view, int bbW, int bbH, int wx, int wy, int* bx, int* by) {
  *bx = MapSpan(wx, view.x, view.w, bbW, 0);
  *by = MapSpan(wy, view.y, view.h, bbH, 0);
}

void BackBufferToWindow(const ViewRect& view, int bbW, int bbH, int bx, int by, int* wx, int* wy) {
  *wx = MapSpan(bx, 0, bbW, view.w, view.x);
  *wy = MapSpan(by, 0, bbH, view.h, view.y);
}

}  // namespace plat
