/*
 * Draws pictures as single textured quads. The constructor and MakeRegion fix a picture's size and
 * texture span; Render, RenderTransformed and RenderPart turn these into four corners and pass
 * them to Quad, which hands them to the engine. With a hot spot Render builds a matrix and goes
 * through RenderTransformed, otherwise it works out the corners itself. Positions and texture
 * coordinates must list the corners in the same order. ClearRect changes texels instead of
 * drawing.
 */
#include "media/texture_info.h"

#include <algorithm>
#include <cmath>

#include "engine/qor.h"

uint32_t WhiteWithAlpha(double alpha) {
  if (!(alpha > 0)) alpha = 0;  // also NaN
  if (alpha > 1) alpha = 1;
  // Adding 0.5 rounds to the nearest step: alpha 0.5 gives 128, so the colour is 0x80FFFFFF.
  const uint32_t a = static_cast<uint32_t>(alpha * 255.0 + 0.5);
  return (a << 24) | 0x00FFFFFFu;
}

CTextureInfo::CTextureInfo(QorTexture tex) : texture(tex) {
  // Without an engine or a texture the defaults stay: size 0 and texture coordinates 0..1.
  if (!g_qor || !tex) return;
  const int iw = g_qor->Texture_GetWidth(tex, true), ih = g_qor->Texture_GetHeight(tex, true);
  const int sw = g_qor->Texture_GetWidth(tex, false), sh = g_qor->Texture_GetHeight(tex, false);
  width = iw;
  height = ih;
  // The surface may be larger than the image: an image 100 wide on a surface 128 wide ends at
  // 0.78125, which keeps the padding out of the picture.
  tx1 = sw > 0 ? static_cast<float>(iw) / static_cast<float>(sw) : 1.0f;
  ty1 = sh > 0 ? static_cast<float>(ih) / static_cast<float>(sh) : 1.0f;
}

std::unique_ptr<CTextureInfo> CTextureInfo::MakeRegion(QorTexture atlas, int x, int y, int w, int h,
                                                       int surfaceW, int surfaceH) {
  // Texture 0 makes the constructor return early, so the atlas's own size is not queried and the
  // region's values are filled in below.
  auto r = std::make_unique<CTextureInfo>(0);
  r->texture = atlas;
  r->isRegion = true;
  r->x = x;
  r->y = y;
  r->width = w;
  r->height = h;
  const float sw = surfaceW > 0 ? static_cast<float>(surfaceW) : 1.0f;
  const float sh = surfaceH > 0 ? static_cast<float>(surfaceH) : 1.0f;
  // Texels become fractions of the surface: x = 64 and w = 32 on a surface 256 wide give 0.25 to
  // 0.375.
  r->tx0 = static_cast<float>(x) / sw;
  r->tx1 = static_cast<float>(x + w) / sw;
  r->ty0 = static_cast<float>(y) / sh;
  r->ty1 = static_cast<float>(y + h) / sh;
  return r;
}

void CTextureInfo::GetSize(double* w, double* h) const {
  if (w) *w = width;
  if (h) *h = height;
}

void CTextureInfo::SetHotSpot(double fx, double fy) {
  hotX = static_cast<float>(fx);
  hotY = static_cast<float>(fy);
  hasHotSpot = true;
}

void CTextureInfo::Quad(const double (&px)[4], const double (&py)[4], const float (&u)[4],
                        const float (&v)[4], double alpha, int blend) const {
  if (!g_qor) return;
  QorQuad q{};
  const uint32_t col = WhiteWithAlpha(alpha);
  for (int i = 0; i < 4; ++i)
    q.v[i] = QorVertex{static_cast<float>(px[i]), static_cast<float>(py[i]), 0.0f, col, u[i], v[i]};
  q.tex = texture;
  q.blend = blend;
  g_qor->Gfx_RenderQuad(&q);
}

void CTextureInfo::Render(double x0, double y0, double alpha, double scale, double angle,
                          bool additive) const {
  // A negative alpha passes this test and is clamped to 0 when the colour is made.
  if (alpha == 0 || std::isnan(alpha)) return;
  const int blend = additive ? 0 : QOR_BLEND_DEFAULT;
  if (hasHotSpot) {
    // T(-h) * S(scale) * R(angle) * T(h * scale) * T(x, y), composed here in double precision.
    const double hx = hotX * width, hy = hotY * height;
    const double c = std::cos(angle), s = std::sin(angle);
    const double a = scale * c, b = scale * s, cc = -scale * s, d = scale * c;
    Matrix3x3 m;
    m.m[0][0] = static_cast<float>(a);
    m.m[0][1] = static_cast<float>(b);
    m.m[1][0] = static_cast<float>(cc);
    m.m[1][1] = static_cast<float>(d);
    // The last row holds the translation. It is chosen so that the hot spot lands on x0 + hx *
    // scale, y0 + hy * scale at every angle: with width 100, hotX 0.5 and scale 2 it stays at x0 +
    // 100 while the picture turns about it.
    m.m[2][0] = static_cast<float>((-hx * a - hy * cc) + hx * scale + x0);
    m.m[2][1] = static_cast<float>((-hx * b - hy * d) + hy * scale + y0);
    RenderTransformed(m, alpha, additive);
    return;
  }
  const double w = width * scale, h = height * scale;
  const float u[4] = {tx0, tx1, tx1, tx0}, v[4] = {ty0, ty0, ty1, ty1};
  // Only an unrotated quad can be clipped by moving its left and right edges, so the clipping is
  // confined to this branch.
  if (angle == 0) {
    double left = x0, right = x0 + w;
    float uLeft = tx0, uRight = tx1;
    // The width is a divisor below. A zero or negative width, as from a negative scale, is drawn
    // unclipped.
    if (w > 0) {
      if (x0 < 0) {
        left = 0;
        // The texture edge moves by the same share as the screen edge, so the visible part is not
        // squeezed: x0 = -20 with w = 100 starts a fifth of the way into the span.
        uLeft = static_cast<float>(tx0 + (-x0 / w) * (tx1 - tx0));
      }
      if (x0 + w > kLogicalScreenWidth) {
        right = kLogicalScreenWidth;
        // Likewise on the right: a picture 100 wide that overshoots by 30 ends at 0.7 of its span.
        uRight = static_cast<float>(tx0 + (1.0 - (x0 + w - kLogicalScreenWidth) / w) * (tx1 - tx0));
      }
      if (left >= right) return;  // wholly outside the logical screen
    }
    const double px[4] = {left, right, right, left}, py[4] = {y0, y0, y0 + h, y0 + h};
    const float uc[4] = {uLeft, uRight, uRight, uLeft};
    Quad(px, py, uc, v, alpha, blend);
    return;
  }
  const double c = std::cos(angle), s = std::sin(angle);
  if (rotateAboutCentre) {
    // The corners are turned as offsets from the centre, so the centre stays where the unrotated
    // picture would have it.
    const double cx = x0 + w / 2, cy = y0 + h / 2;
    const double ux[4] = {x0, x0 + w, x0 + w, x0}, uy[4] = {y0, y0, y0 + h, y0 + h};
    double px[4], py[4];
    for (int i = 0; i < 4; ++i) {
      px[i] = cx + (ux[i] - cx) * c - (uy[i] - cy) * s;
      py[i] = cy + (ux[i] - cx) * s + (uy[i] - cy) * c;
    }
    Quad(px, py, u, v, alpha, blend);
    return;
  }
  // Here the top-left corner is the pivot and stays at x0, y0. The others are reached by adding
  // the turned width edge (w * c, w * s) and height edge (-h * s, h * c).
  const double px[4] = {x0, x0 + w * c, x0 + w * c - h * s, x0 - h * s};
  const double py[4] = {y0, y0 + w * s, y0 + w * s + h * c, y0 + h * c};
  Quad(px, py, u, v, alpha, blend);
}

void CTextureInfo::RenderTransformed(Matrix3x3 m, double alpha, bool additive) const {
  if (alpha == 0 || std::isnan(alpha)) return;
  // The corners are in unscaled picture pixels; any scale must already be in the matrix.
  const double cx[4] = {0, width, width, 0}, cy[4] = {0, 0, height, height};
  double px[4], py[4];
  for (int i = 0; i < 4; ++i) m.Apply(cx[i], cy[i], &px[i], &py[i]);
  const float u[4] = {tx0, tx1, tx1, tx0}, v[4] = {ty0, ty0, ty1, ty1};
  Quad(px, py, u, v, alpha, additive ? 0 : QOR_BLEND_DEFAULT);
}

void CTextureInfo::RenderPart(double x0, double y0, double alpha, double fx0, double fx1, double fy0,
                              double fy1) const {
  if (alpha == 0 || std::isnan(alpha)) return;
  // The same fractions cut the position and the texture span, so the part keeps its scale: on a
  // picture 200 wide, 0 to 0.25 draws the left 50 pixels with the first quarter of the span.
  const double l = x0 + width * fx0, r = x0 + width * fx1, t = y0 + height * fy0, b = y0 + height * fy1;
  const float ul = static_cast<float>(tx0 + (tx1 - tx0) * fx0),
              ur = static_cast<float>(tx0 + (tx1 - tx0) * fx1);
  const float vt = static_cast<float>(ty0 + (ty1 - ty0) * fy0),
              vb = static_cast<float>(ty0 + (ty1 - ty0) * fy1);
  const double px[4] = {l, r, r, l}, py[4] = {t, t, b, b};
  const float u[4] = {ul, ur, ur, ul}, v[4] = {vt, vt, vb, vb};
  Quad(px, py, u, v, alpha, QOR_BLEND_DEFAULT);
}

void CTextureInfo::ClearRect(int x1, int y1, int x2, int y2) {
  if (!g_qor || !texture) return;
  uint32_t* texels = g_qor->Texture_Lock(texture, false, 0, 0, 0, 0);
  if (!texels) return;
  // Rows are as long as the surface is wide, not the image, so the surface width is the step from
  // one row to the next.
  const long long pitch = g_qor->Texture_GetWidth(texture, false);
  const long long rows = g_qor->Texture_GetHeight(texture, false);
  // The picture's own rectangle in the texture, cut to the surface.
  long long ox = 0, oy = 0, limX = pitch, limY = rows;
  if (isRegion) {
    ox = static_cast<long long>(x);
    oy = static_cast<long long>(y);
    limX = std::min(limX, ox + static_cast<long long>(width));
    limY = std::min(limY, oy + static_cast<long long>(height));
  }
  const long long loX = std::max(ox, 0LL), loY = std::max(oy, 0LL);
  // The clamps below need a lower bound that does not exceed the upper one, so an empty rectangle
  // is ruled out first.
  if (limX > loX && limY > loY) {
    // Coordinates are shifted to the surface, then cut: for a region at 64 that is 32 wide, -5 to
    // 10 becomes 64 to 74.
    const long long cx1 = std::clamp(ox + x1, loX, limX), cx2 = std::clamp(ox + x2, loX, limX);
    const long long cy1 = std::clamp(oy + y1, loY, limY), cy2 = std::clamp(oy + y2, loY, limY);
    for (long long row = cy1; row < cy2; ++row)
      for (long long col = cx1; col < cx2; ++col) texels[row * pitch + col] = 0;
  }
  // Reached with an empty rectangle too, so each successful lock is undone.
  g_qor->Texture_Unlock(texture);
}
