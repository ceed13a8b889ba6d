#pragma once
// A picture (or, without one, a flat rectangle) stretched over the widget's rectangle in one colour.
// Ids of images may repeat within a window.
#include <cstdint>
#include <memory>

#include "engine/qor_types.h"
#include "gui/widget.h"
#include "gui/widget_classes_util.h"

class TiXmlElement;

class CImageWidget : public CWidget {
 public:
  // "image": "tex" (optional), "r", "g", "b", "a" (each 0 .. 255, default 255) or "color" (ARGB hex,
  // when the whole text is the number). A w or h of 0 takes both from the picture.
  static std::unique_ptr<CWidget> Make(const TiXmlElement& el, const WidgetCommon& common);

  void Render() override;
  void Relayout() override;

  QorQuad quad{};
  int32_t blend = QOR_BLEND_DEFAULT;
  WidgetTexture texture;  // may be none
  uint32_t colour = 0xFFFFFFFFu;
  // A picture was named but did not resolve: the image draws nothing rather than a flat rectangle.
  bool missingPicture = false;
};
