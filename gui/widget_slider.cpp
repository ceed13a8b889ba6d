/*
 * Mouse positions become a value from 0 to 1, and that value sets the knob's place and the bar's
 * drawn length. Relayout turns the sizes Make read into screen pixels and has to run before hit
 * tests or drawing, since the scaled sizes start at 0. A press on the knob starts a drag and
 * leaves the value alone, while a press elsewhere in the rectangle jumps there without starting
 * one.
 */
#include "gui/widget_slider.h"

#include <tinyxml.h>

#include <algorithm>
#include <cmath>

#include "gui/widget_wnd.h"
#include "media/resource_manager.h"
#include "media/texture_info.h"

std::unique_ptr<CWidget> CSliderWidget::Make(const TiXmlElement& el, const WidgetCommon& common) {
  auto s = std::make_unique<CSliderWidget>();
  s->SetCommon(common);
  if (!TextureAttribute(el, "btntex", &s->knob)) return nullptr;
  if (!ReadIntAttribute(el, "btnw", &s->knobWidthRead) || !ReadIntAttribute(el, "btnh", &s->knobHeightRead))
    return nullptr;
  s->bar.Load(el.Attribute("bartex"));
  ReadOptionalInt(el, "sidemarginw", &s->sideMarginRead);
  s->sideMarginRead = std::max(s->sideMarginRead, 0);
  s->knobWidthRead = std::max(s->knobWidthRead, 0);
  s->knobHeightRead = std::max(s->knobHeightRead, 0);
  // Assigned directly, not through SetValue, so making a slider sends no command.
  s->value = 0.5;
  return s;
}

void CSliderWidget::Relayout() {
  double sx = 1, sy = 1;
  CResourceManager::ScreenScale(&sx, &sy);
  const double width = x2 - x1;
  sideMargin = std::trunc(sideMarginRead * sx);
  // Keeps at least half the width for the knob's travel: at width 100 a margin of 30 gives 60 >=
  // 50 and is cut to 25.
  if (2 * sideMargin >= width / 2) sideMargin = std::trunc(width / 4);
  knobWidth = std::trunc(std::min(std::trunc(knobWidthRead * sx), 0.2 * width));
  knobHeight = std::trunc(knobHeightRead * sy);
  sideMargin = std::max(sideMargin, 0.0);
  knobWidth = std::max(knobWidth, 0.0);
}

double CSliderWidget::KnobCentre() const {
  // With x1 = 100, x2 = 300, a margin of 20 and value 0.25 this is 120 + 0.25 * 160 = 160;
  // ValueAt(160) gives 0.25 back.
  return std::floor(x1 + sideMargin + value * (x2 - x1 - 2 * sideMargin));
}

bool CSliderWidget::OnKnob(double x, double y) const {
  const double left = KnobCentre() - std::floor(knobWidth / 2);
  const double top = (y1 + y2) / 2 - std::floor(knobHeight / 2);
  return left <= x && x < left + knobWidth && top <= y && y < top + knobHeight;
}

// A bar without length keeps the knob where it is.
double CSliderWidget::ValueAt(double x) const {
  const double span = x2 - x1 - 2 * sideMargin;
  if (!(span > 0)) return value;
  return std::clamp((x - x1 - sideMargin) / span, 0.0, 1.0);
}

void CSliderWidget::SetValue(double v) {
  value = v;
  if (window) window->SendCommand(id, 1);
}

void CSliderWidget::OnLButtonDown(double x, double y) {
  dragging = false;
  if (OnKnob(x, y)) {
    dragging = true;
  } else if (x1 <= x && x < x2 && y1 <= y && y < y2) {
    SetValue(ValueAt(x));
  }
}

void CSliderWidget::OnMouseMove(double x, double y) {
  if (!dragging) return;
  if (x1 - kDragSlackX <= x && x < x2 + kDragSlackX && y1 - kDragSlackY <= y && y < y2 + kDragSlackY) {
    SetValue(ValueAt(x));
  } else {
    // Leaving the slack area ends the drag for good: the last value stays, and coming back does
    // nothing until the knob is pressed again.
    dragging = false;
  }
}

void CSliderWidget::OnLButtonUp(double, double) { dragging = false; }

void CSliderWidget::Render() {
  if (bar) DrawTextureRect(*bar.get(), x1, y1, std::floor(x1 + (x2 - x1) * value), y2, 0xFFFFFFFFu, value);
  if (!knob) return;
  const double left = KnobCentre() - std::floor(knobWidth / 2);
  const double top = std::floor((y1 + y2) / 2) - std::floor(knobHeight / 2) + 2;
  DrawTextureRect(*knob.get(), left, top, left + knobWidth, top + knobHeight);
}
