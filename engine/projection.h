#pragma once
// The drawing matrices of the engine, in the row-vector convention of plat::math and with Direct3D's
// depth range 0..1. GL samples pixel centres at +0.5 already, so none has the half-pixel shift.
#include "engine/widescreen.h"
#include "platform/math/matrix.h"

namespace qor {

// Logical pixels (y down) of a width x height screen onto the whole viewport. With the mapping
// active the logical screen of screenW x screenH is scaled uniformly into the mode ws carries and
// offset by its translation (the inverse of ScreenToGame).
plat::math::Mat4 ScreenProjection(int width, int height, bool active, const WideScreen& ws, int screenW,
                                  int screenH);

// The rectangle x, y, w, h of the screen onto a viewport of that rectangle.
plat::math::Mat4 ClipProjection(int x, int y, int w, int h);

// A clipping rectangle cut to a screen of screenW x screenH; w = 0 means the whole screen.
struct ClipRect {
  int x = 0, y = 0, w = 0, h = 0;
};
ClipRect CutClipRect(int x, int y, int w, int h, int screenW, int screenH);

// The view of Gfx_SetTransform: scaled by hscale, vscale and turned by rot about x, y, then moved by
// dx, dy; vscale 0 gives the identity.
plat::math::Mat4 TransformView(float x, float y, float dx, float dy, float rot, float hscale, float vscale);

}  // namespace qor
