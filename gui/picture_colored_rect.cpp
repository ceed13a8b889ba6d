/*
 * Converts the rectangle to float edges and submits four corners, from the top left by way of the
 * top right, with one colour and texture 0. Without g_qor nothing is drawn.
 */
#include "gui/picture_colored_rect.h"

#include "engine/qor.h"

void DrawColoredRect(double x, double y, double w, double h, uint32_t argb) {
  if (!g_qor) return;
  const float l = static_cast<float>(x), t = static_cast<float>(y);
  const float r = static_cast<float>(x + w), b = static_cast<float>(y + h);
  QorQuad q{};
  q.v[0] = QorVertex{l, t, 0, argb, 0, 0};
  q.v[1] = QorVertex{r, t, 0, argb, 1, 0};
  q.v[2] = QorVertex{r, b, 0, argb, 1, 1};
  q.v[3] = QorVertex{l, b, 0, argb, 0, 1};
  q.tex = 0;
  q.blend = QOR_BLEND_ALPHABLEND;
  g_qor->Gfx_RenderQuad(&q);
}
