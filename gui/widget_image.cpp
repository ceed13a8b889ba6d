/*
 * Make reads the picture and colour, Relayout turns the widget's rectangle and the picture's
 * texture coordinates into a stored quad, and Render draws a copy of it. Relayout must therefore
 * run again after the rectangle, texture or blend changes.
 */
#include "gui/widget_image.h"

#include <tinyxml.h>

#include <algorithm>

#include "engine/qor.h"
#include "media/texture_info.h"

std::unique_ptr<CWidget> CImageWidget::Make(const TiXmlElement& el, const WidgetCommon& common) {
  auto img = std::make_unique<CImageWidget>();
  img->SetCommon(common);
  // Stays false when no "tex" is given, which is what lets Render draw a flat rectangle in that
  // case.
  if (const char* name = el.Attribute("tex")) img->missingPicture = !img->texture.Load(name);
  int channel[4] = {255, 255, 255, 255};  // a, r, g, b
  static const char* const kNames[4] = {"a", "r", "g", "b"};
  for (int i = 0; i < 4; ++i) {
    ReadOptionalInt(el, kNames[i], &channel[i]);
    // Clamped before packing, so 300 becomes 255 instead of spilling into the neighbouring
    // channel.
    channel[i] = std::clamp(channel[i], 0, 255);
  }
  img->colour = static_cast<uint32_t>(channel[0]) << 24 | static_cast<uint32_t>(channel[1]) << 16 |
                static_cast<uint32_t>(channel[2]) << 8 | static_cast<uint32_t>(channel[3]);
  ParseWholeHexColour(el.Attribute("color"), &img->colour);
  if ((img->w == 0 || img->h == 0) && img->texture) {
    img->w = static_cast<int32_t>(img->texture->width);
    img->h = static_cast<int32_t>(img->texture->height);
  }
  return img;
}

void CImageWidget::Relayout() {
  const float l = static_cast<float>(x1), t = static_cast<float>(y1);
  const float r = static_cast<float>(x2), b = static_cast<float>(y2);
  float u0 = 0, v0 = 0, u1 = 1, v1 = 1;
  if (texture) {
    u0 = texture->tx0;
    v0 = texture->ty0;
    u1 = texture->tx1;
    v1 = texture->ty1;
  }
  quad = QorQuad{};
  quad.v[0] = QorVertex{l, t, 0, colour, u0, v0};
  quad.v[1] = QorVertex{r, t, 0, colour, u1, v0};
  quad.v[2] = QorVertex{r, b, 0, colour, u1, v1};
  quad.v[3] = QorVertex{l, b, 0, colour, u0, v1};
  quad.tex = texture ? texture->texture : 0;
  quad.blend = blend;
}

void CImageWidget::Render() {
  if (!g_qor || missingPicture) return;
  QorQuad q = quad;
  // The colour is applied at each draw, so changing it needs no Relayout.
  for (QorVertex& v : q.v) v.col = colour;
  g_qor->Gfx_RenderQuad(&q);
}
