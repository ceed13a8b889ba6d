/*
 * Builds each matrix by multiplying simple steps in the order a point passes through them, as row
 * vectors require. Both projections flip y first, because the orthographic step puts larger y
 * higher.
 */
#include "engine/projection.h"

#include <algorithm>

#include "engine/logical_screen.h"

namespace qor {

using plat::math::Mat4;
using plat::math::Multiply;
using plat::math::Scaling;
using plat::math::Translation;

Mat4 ScreenProjection(int width, int height, bool active, const WideScreen& ws, int screenW, int screenH) {
  Mat4 m = Scaling(1, -1, 1);
  float right = static_cast<float>(width), top = static_cast<float>(height);
  if (active && ws.wsW > 0 && ws.wsH > 0 && screenW > 0 && screenH > 0) {
    // Applied before the scale, so the offset counts in logical pixels.
    m = Multiply(m, Translation(static_cast<float>(ws.translateX), static_cast<float>(-ws.translateY), 0));
    const double ky = static_cast<double>(screenH) / ws.wsH;
    const double kx = static_cast<double>(screenW) / ws.wsW;
    // Shrinks one axis to keep the scale uniform: 1366 x 768 in a 1366 x 1024 mode gives kx 1 and
    // ky 0.75, so y shrinks to 0.75 and 768 rows cover 768 pixels.
    if (ky > kx)
      m = Multiply(m, Scaling(static_cast<float>(kx / ky), 1, static_cast<float>(kx / ky)));
    else
      m = Multiply(m, Scaling(1, static_cast<float>(ky / kx), 1));
    // The logical screen's own size, whatever the states say.
    right = kLogicalScreenW;
    top = kLogicalScreenH;
  }
  // The flip made y negative; adding height puts row 0 at the top when the mapping is off.
  m = Multiply(m, Translation(0, static_cast<float>(height), 0));
  return Multiply(m, plat::math::OrthoOffCenterLH(0, right, 0, top, 0, 1));
}

// Negates the y bounds instead of shifting: y 20, h 50 gives b -70, t -20. Neither w nor h may be
// 0, since the orthographic scale divides by them.
Mat4 ClipProjection(int x, int y, int w, int h) {
  const float l = static_cast<float>(x), r = static_cast<float>(x + w);
  const float b = static_cast<float>(-(y + h)), t = static_cast<float>(-y);
  return Multiply(Scaling(1, -1, 1), plat::math::OrthoOffCenterLH(l, r, b, t, 0, 1));
}

ClipRect CutClipRect(int x, int y, int w, int h, int screenW, int screenH) {
  ClipRect c;
  // Here x, y and h are ignored.
  if (w == 0) {
    c.w = screenW;
    c.h = screenH;
    return c;
  }
  // Wide arithmetic: the far edges of any int rectangle stay representable.
  long long l = x, t = y, r = static_cast<long long>(x) + w, b = static_cast<long long>(y) + h;
  l = std::max(l, 0LL);
  t = std::max(t, 0LL);
  r = std::min(r, static_cast<long long>(screenW));
  b = std::min(b, static_cast<long long>(screenH));
  // Beyond the right edge the corner stops at the edge: x 900, w 50 on width 800 gives x 800, w 0.
  c.x = static_cast<int>(std::min(l, static_cast<long long>(screenW)));
  c.y = static_cast<int>(std::min(t, static_cast<long long>(screenH)));
  c.w = static_cast<int>(std::max(r - l, 0LL));
  c.h = static_cast<int>(std::max(b - t, 0LL));
  return c;
}

Mat4 TransformView(float x, float y, float dx, float dy, float rot, float hscale, float vscale) {
  if (vscale == 0) return plat::math::Identity();
  // With x, y at the origin, scaling and turning leave that point fixed: for x 100, hscale 2, rot
  // 0 and dx 5, 110 becomes 10, 20, then 125.
  Mat4 m = Translation(-x, -y, 0);
  m = Multiply(m, Scaling(hscale, vscale, 1));
  m = Multiply(m, plat::math::RotationZ(-rot));
  return Multiply(m, Translation(x + dx, y + dy, 0));
}

}  // namespace qor
