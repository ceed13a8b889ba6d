#pragma once
// A check box: a press rectangle that toggles the checked flag (and sends command 1), and a check
// picture centred in the widget's rectangle, drawn while checked.
#include <memory>

#include "gui/widget.h"
#include "gui/widget_classes_util.h"

class TiXmlElement;

class CCheckBoxWidget : public CWidget {
 public:
  // "checkbox": "tex" required; "pressx", "pressy", "pressw", "pressh" (the widget's x, y, w, h). A w or
  // h of 0 takes the picture's size, and so do the press width and height when either is 0.
  static std::unique_ptr<CWidget> Make(const TiXmlElement& el, const WidgetCommon& common);

  void OnLButtonDown(double x, double y) override;
  void Render() override;
  void Relayout() override;

  int pressX = 0, pressY = 0, pressW = 0, pressH = 0;    // as read (window pixels)
  double px1 = 0, py1 = 0, px2 = 0, py2 = 0;             // scaled, with the window's corner
  double checkL = 0, checkT = 0, checkR = 0, checkB = 0;  // the check picture's quad
  bool checked = true;
  WidgetTexture picture;  // "tex"
};
