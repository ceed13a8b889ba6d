#pragma once
// A horizontal slider: a knob dragged along a bar, value 0 .. 1; sends command 1 whenever the value is
// set.
#include <memory>

#include "gui/widget.h"
#include "gui/widget_classes_util.h"

class TiXmlElement;

class CSliderWidget : public CWidget {
 public:
  static constexpr double kDragSlackX = 100;  // dragging goes on this far left and right of the bar
  static constexpr double kDragSlackY = 50;   // and this far above and below

  // "slider": "btntex", "btnw", "btnh" required; "bartex" (optional), "sidemarginw" (0). Negative sizes
  // and margins count as 0.
  static std::unique_ptr<CWidget> Make(const TiXmlElement& el, const WidgetCommon& common);

  void OnLButtonDown(double x, double y) override;
  void OnLButtonUp(double x, double y) override;
  void OnMouseMove(double x, double y) override;
  void Render() override;
  void Relayout() override;

  // The knob's centre x and its rectangle (hit area).
  double KnobCentre() const;
  bool OnKnob(double x, double y) const;
  // The value the position x stands for, clamped to 0 .. 1.
  double ValueAt(double x) const;

  bool dragging = false;
  int sideMarginRead = 0, knobWidthRead = 0, knobHeightRead = 0;  // as read
  double sideMargin = 0, knobWidth = 0, knobHeight = 0;           // scaled, whole pixels
  double value = 0.5;
  WidgetTexture knob;  // "btntex"
  WidgetTexture bar;   // "bartex", may be none

 private:
  void SetValue(double v);
};
