/*
 * Draws one line of text at a position worked out afresh on each draw from its measured size, the
 * rectangle and the alignments, so changes of text or scale show without a relayout.
 */
#include "gui/widget_label.h"

#include <tinyxml.h>

#include <cmath>

#include "gui/widget_classes_util.h"
#include "media/font.h"

std::unique_ptr<CWidget> CLabelWidget::Make(const TiXmlElement& el, const WidgetCommon& common) {
  auto l = std::make_unique<CLabelWidget>();
  l->SetCommon(common);
  l->font = FontAttribute(el, "font");
  const char* text = el.Attribute("text");
  if (!l->font || !text) return nullptr;
  l->text = text;
  ReadColourAttribute(el, "fontcolor", &l->fontColour);
  ReadAlignAttribute(el, "halign", false, &l->halign);
  ReadAlignAttribute(el, "valign", true, &l->valign);
  return l;
}

void CLabelWidget::TextPosition(double* x, double* y) const {
  const double w = font ? font->GetStringWidth(text.c_str(), scale) : 0;
  const double h = font ? font->GetHeight(scale) : 0;
  *x = AlignIn(x1, x2, w, halign);
  *y = AlignIn(y1, y2, h, valign);
  // Unscaled text is kept on whole pixels, 10.5 becoming 10; scaled text keeps its fraction.
  if (scale == 1.0) {
    *x = std::floor(*x);
    *y = std::floor(*y);
  }
}

void CLabelWidget::Render() {
  if (!font) return;
  double x = 0, y = 0;
  TextPosition(&x, &y);
  font->Render(x, y, text.c_str(), fontColour, scale);
}
