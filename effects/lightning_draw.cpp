// Drawing a branch: a small textured square stamped with additive blending along each segment.
#include <algorithm>
#include <cmath>

#include "effects/lightning.h"
#include "engine/qor.h"
#include "media/texture_info.h"

namespace {

// The alpha byte of a value in the colour's top eight bits.
uint32_t WithAlpha(uint32_t colour, double v) {
  // Adding 0.5 before the conversion rounds to the nearest step, so v = 0.5 gives 127.5 + 0.5 =
  // 128, or 0x80. The colour's own top byte is discarded on the next line.
  const uint32_t a = static_cast<uint32_t>(LightningToInt(v * 255 + 0.5)) & 0xFFu;
  return a << 24 | (colour & 0x00FFFFFFu);
}

// Stamps a fading segment draws at most: its spacing is at least 0.3, so only a broken displacement
// would reach it.
constexpr int kMaxFadingStamps = 10000;

}  // namespace

// Starting at 1 pairs every point with the one before it, so a branch with fewer than two points
// draws nothing of its own. The children follow with the same m, after this branch's own segments.
void CLightningBranch::Render(double m) const {
  if (!lightning->params.texture) return;
  for (int i = 1; i < pointCount; ++i) {
    const LightningPoint& p = points[i - 1];
    const LightningPoint& q = points[i];
    // Only a segment with both fades exactly 1 at both ends can use one colour and one width
    // throughout; all others are interpolated.
    if (p.alphaFade == 1 && p.thicknessFade == 1 && q.alphaFade == p.alphaFade && q.thicknessFade == p.thicknessFade)
      DrawSegment(p, q, m);
    else
      DrawFadingSegment(p, q, p.alphaFade, q.alphaFade, p.thicknessFade, q.thicknessFade, m);
  }
  for (const auto& c : children) c->Render(m);
  for (const auto& c : detachedChildren) c->Render(m);
}

void CLightningBranch::DrawSegment(const LightningPoint& p, const LightningPoint& q, double m) const {
  const LightningParams& lp = lightning->params;
  if (!lp.texture) return;
  const double step = lp.brushPointStep;
  const double dx = q.px - p.px, dy = q.py - p.py, len = std::sqrt(dx * dx + dy * dy);
  // The negated tests also turn away NaN, and a zero length would break the division for the unit
  // vector.
  if (!(step > 0) || !(len > 0)) return;
  // A length of 10 with step 3 gives n = 3 and stamps at 0, 3 and 6. The end point is left out
  // because the next segment begins there.
  const int n = LightningToInt(len / step);
  if (n < 2 || n > kLightningMaxSegmentStamps) return;
  const double ux = dx / len, uy = dy / len;
  const uint32_t colour = WithAlpha(lp.colour, totalVisibility * baseAlpha * m);
  for (int k = 0; k < n; ++k) DrawStamp(p.px + k * step * ux, p.py + k * step * uy, colour, thickness);
}

void CLightningBranch::DrawFadingSegment(const LightningPoint& p, const LightningPoint& q, double a0, double a1,
                                         double t0, double t1, double m) const {
  const LightningParams& lp = lightning->params;
  if (!lp.texture) return;
  const double step = lp.brushPointStep;
  const double c = totalVisibility * baseAlpha * m;
  // The start is stamped before the length test, so a segment shorter than one step still leaves a
  // mark.
  DrawStamp(p.px, p.py, WithAlpha(lp.colour, c * a0), t0 * thickness);
  const double dx = q.px - p.px, dy = q.py - p.py, len = std::sqrt(dx * dx + dy * dy);
  if (!(len >= step) || !(len > 0)) return;
  // Thinner starts are stamped closer together, but never wider than step. With step 2, t0 = 0.5
  // gives a gap of 1, and t0 = 0.1 gives 0.2, which is raised to 0.3; NaN becomes 0.3 too.
  double g = std::min(step * t0, step);
  if (!(g >= 0.3)) g = 0.3;
  const double ux = dx / len, uy = dy / len;
  double s = 0;
  for (int k = 0; k < kMaxFadingStamps; ++k) {
    // The start is already stamped, so s advances first. With len 10, step 2 and a gap of 2 the
    // stamps fall at 2, 4, 6, 8 and 10, and the last one has f = 1, the full end fade.
    s += g;
    const double f = s / len;
    DrawStamp(p.px + s * ux, p.py + s * uy, WithAlpha(lp.colour, c * (a0 + f * (a1 - a0))),
              (t0 + f * (t1 - t0)) * thickness);
    if (s > len - step) break;
  }
}

void CLightningBranch::DrawStamp(double x, double y, uint32_t colour, double w) const {
  const CTextureInfo* tex = lightning->params.texture;
  if (!tex) return;
  QorQuad quad;
  const float h = static_cast<float>(w / 2), fx = static_cast<float>(x) + 0.5f, fy = static_cast<float>(y) + 0.5f;
  // Positions here and texture coordinates below go round the square in the same order, so index i
  // is the same corner in all four arrays.
  const float xs[4] = {fx - h, fx + h, fx + h, fx - h}, ys[4] = {fy - h, fy - h, fy + h, fy + h};
  const float us[4] = {tex->tx0, tex->tx1, tex->tx1, tex->tx0}, vs[4] = {tex->ty0, tex->ty0, tex->ty1, tex->ty1};
  for (int i = 0; i < 4; ++i) quad.v[i] = QorVertex{xs[i], ys[i], 0, colour, us[i], vs[i]};
  quad.tex = tex->texture;
  quad.blend = 0;
  g_qor->Gfx_RenderQuad(&quad);
}
