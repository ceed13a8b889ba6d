#pragma once
// A line of text of one font and colour, placed in the widget's rectangle by its alignments.
#include <cstdint>
#include <memory>
#include <string>

#include "gui/widget.h"

class CFont;
class TiXmlElement;

class CLabelWidget : public CWidget {
 public:
  // "label": "font" and "text" required; "fontcolor", "halign" (left), "valign" (center).
  static std::unique_ptr<CWidget> Make(const TiXmlElement& el, const WidgetCommon& common);

  void Render() override;
  // Where the text's top-left corner goes (floored to whole pixels at scale 1).
  void TextPosition(double* x, double* y) const;

  int halign = 0, valign = 1;
  uint32_t fontColour = 0xFFFFFFFFu;
  double scale = 1.0;
  CFont* font = nullptr;
  std::string text;  // 8-bit (Windows-1252), as the file gives it
};
