#pragma once
// A list of text rows under an empty top strip, one row selectable (marker picture behind it), scrolled
// a row at a time by the wheel with a quarter-second slide, and a thumb picture showing the scroll
// position. Sends command 1 for a selection by click or by scrolling, 2 for one by double click.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "gui/widget.h"
#include "gui/widget_classes_util.h"

class CFont;
class TiXmlElement;

class CSelectionListWidget : public CWidget {
 public:
  static constexpr double kScrollTime = 0.25;

  // "list": "font", "btntex", "markertex", "btn_y1", "btn_y2", "btn_x", "btn_w", "btn_h" required;
  // "halign" (center), "marker_x1", "marker_x2", "marker_y1", "marker_y2" (0), "step" (the font's
  // height; a step of 0 or less takes it too, and at least 1), "fontcolor".
  static std::unique_ptr<CWidget> Make(const TiXmlElement& el, const WidgetCommon& common);

  void OnLButtonDown(double x, double y) override;
  void OnLButtonDblClk(double x, double y) override;
  void OnMouseWheel(int steps) override;
  void Update(float dt, bool active) override;
  void Render() override;
  void Relayout() override;

  bool Scrolling() const { return scrollDirection != 0; }
  // The thumb's place between its top and bottom y (0 .. 1) for a first visible index.
  double ThumbFraction(int firstIndex) const;

  int halign = 1;
  // As read ("btn_w", "btn_h", "btn_x", "btn_y1", "btn_y2", "marker_x1", "marker_x2", "marker_y1",
  // "marker_y2"), in window pixels.
  int thumbWRead = 0, thumbHRead = 0, thumbXRead = 0, thumbY1Read = 0, thumbY2Read = 0;
  int markerLeftRead = 0, markerRightRead = 0, markerTopRead = 0, markerBottomRead = 0;
  // Scaled by Relayout; the thumb's x and y carry the window's corner, as the rectangle does.
  double thumbW = 0, thumbH = 0, thumbX = 0, thumbY1 = 0, thumbY2 = 0;
  double markerLeft = 0, markerRight = 0, markerTop = 0, markerBottom = 0;
  int selected = -1;
  int first = 0;
  int visible = 1;
  int step = 1;             // row height in pixels
  int scrollDirection = 0;  // 0 none, -1 towards the first item, +1 away from it
  double scrollProgress = 0;
  std::vector<std::string> items;
  uint32_t fontColour = 0xFFFFFFFFu;
  CFont* font = nullptr;
  WidgetTexture thumb;   // "btntex"
  WidgetTexture marker;  // "markertex"

 private:
  void Pick(double x, double y, int command);
  void DrawRow(int item, double top, double alpha) const;
};
