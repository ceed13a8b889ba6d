/*
 * Flips a flag on a left press in one rectangle and draws a picture centred in another while the
 * flag is set. Make reads both rectangles in unscaled window pixels. Relayout turns them into the
 * screen positions that OnLButtonDown and Render work with, so it has to run whenever x1 .. y2
 * change.
 */
#include "gui/widget_check_box.h"

#include <tinyxml.h>

#include <cmath>

#include "gui/widget_wnd.h"
#include "media/resource_manager.h"
#include "media/texture_info.h"

std::unique_ptr<CWidget> CCheckBoxWidget::Make(const TiXmlElement& el, const WidgetCommon& common) {
  auto c = std::make_unique<CCheckBoxWidget>();
  c->SetCommon(common);
  // The widget's own rectangle is the default, so it is copied before the optional attributes can
  // replace single values.
  c->pressX = c->x;
  c->pressY = c->y;
  c->pressW = c->w;
  c->pressH = c->h;
  ReadOptionalInt(el, "pressx", &c->pressX);
  ReadOptionalInt(el, "pressy", &c->pressY);
  ReadOptionalInt(el, "pressw", &c->pressW);
  ReadOptionalInt(el, "pressh", &c->pressH);
  if (!TextureAttribute(el, "tex", &c->picture)) return nullptr;
  if (c->w == 0 || c->h == 0) {
    c->w = static_cast<int>(c->picture->width);
    c->h = static_cast<int>(c->picture->height);
    // A press size given in full survives: with w 0 and a press size of 40 by 20, only w and h
    // come from the picture.
    if (c->pressW == 0 || c->pressH == 0) {
      c->pressW = c->w;
      c->pressH = c->h;
    }
  }
  c->checked = true;
  return c;
}

// The press rectangle is in window pixels like x and y, so it takes the same corner as the rectangle.
void CCheckBoxWidget::Relayout() {
  double sx = 1, sy = 1;
  CResourceManager::ScreenScale(&sx, &sy);
  // The window's corner is what remains of x1 after the scaled x is taken off: x 10 at scale 1.5
  // and x1 115 give 100. A pressX of 20 then lands at 130.
  const double cornerX = x1 - std::floor(x * sx), cornerY = y1 - std::floor(y * sy);
  const double left = std::floor(pressX * sx), top = std::floor(pressY * sy);
  px1 = left + cornerX;
  py1 = top + cornerY;
  px2 = std::floor(pressW * sx + left) + cornerX;
  py2 = std::floor(pressH * sy + top) + cornerY;
  const double pw = picture ? picture->width * sx : 0, ph = picture ? picture->height * sy : 0;
  // Adding 0.5 before floor rounds to whole pixels: a box from 100 to 121 and a picture 16 wide
  // give 103 to 119.
  checkL = std::floor((x1 + x2) / 2 - pw / 2 + 0.5);
  checkT = std::floor((y1 + y2) / 2 - ph / 2 + 0.5);
  checkR = std::floor(checkL + pw + 0.5);
  checkB = std::floor(checkT + ph + 0.5);
}

void CCheckBoxWidget::OnLButtonDown(double x, double y) {
  // The right and bottom edges are outside, so press rectangles that touch never share a point.
  if (!(px1 <= x && x < px2 && py1 <= y && y < py2)) return;
  // Flipped before the command is sent, so its receiver reads the new value.
  checked = !checked;
  PlayWidgetClick();
  if (window) window->SendCommand(id, 1);
}

void CCheckBoxWidget::Render() {
  if (checked && picture) DrawTextureRect(*picture.get(), checkL, checkT, checkR, checkB);
}
