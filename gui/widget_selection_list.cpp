/*
 * Shows a window of rows starting at item first, with one step of room above and below for rows
 * sliding in. The wheel starts a timed scroll of one item, Update finishes it by moving first, and
 * Render draws the stage between, rows and thumb alike, from scrollProgress. While a scroll runs,
 * clicks and further wheel turns are ignored. Relayout must have set visible and the scaled
 * positions before the rows are drawn or picked.
 */
#include "gui/widget_selection_list.h"

#include <tinyxml.h>

#include <algorithm>
#include <cmath>

#include "gui/widget_wnd.h"
#include "media/font.h"
#include "media/resource_manager.h"

std::unique_ptr<CWidget> CSelectionListWidget::Make(const TiXmlElement& el, const WidgetCommon& common) {
  auto l = std::make_unique<CSelectionListWidget>();
  l->SetCommon(common);
  l->font = FontAttribute(el, "font");
  if (!l->font) return nullptr;
  if (!TextureAttribute(el, "btntex", &l->thumb) || !TextureAttribute(el, "markertex", &l->marker))
    return nullptr;
  ReadAlignAttribute(el, "halign", false, &l->halign);
  if (!ReadIntAttribute(el, "btn_y1", &l->thumbY1Read) || !ReadIntAttribute(el, "btn_y2", &l->thumbY2Read) ||
      !ReadIntAttribute(el, "btn_x", &l->thumbXRead) || !ReadIntAttribute(el, "btn_w", &l->thumbWRead) ||
      !ReadIntAttribute(el, "btn_h", &l->thumbHRead))
    return nullptr;
  ReadOptionalInt(el, "marker_x1", &l->markerLeftRead);
  ReadOptionalInt(el, "marker_x2", &l->markerRightRead);
  ReadOptionalInt(el, "marker_y1", &l->markerTopRead);
  ReadOptionalInt(el, "marker_y2", &l->markerBottomRead);
  const double fontHeight = l->font->GetHeight(1.0);
  // The range test keeps the conversion to int defined and the result at least 1; a height of 17.8
  // gives 17.
  int fallback = fontHeight >= 1 && fontHeight < 1e6 ? static_cast<int>(fontHeight) : 1;
  l->step = fallback;
  ReadOptionalInt(el, "step", &l->step);
  if (l->step <= 0) l->step = fallback;  // the rows divide by it
  ReadColourAttribute(el, "fontcolor", &l->fontColour);
  return l;
}

void CSelectionListWidget::Relayout() {
  double sx = 1, sy = 1;
  CResourceManager::ScreenScale(&sx, &sy);
  // What x1 and y1 hold beyond the widget's own scaled position is the window's corner: with x =
  // 100, a scale of 1.5 and x1 = 170 it is 20. The thumb is given relative to the window, so this
  // is added to it, while the marker offsets are relative to a row and only scale.
  const double cornerX = x1 - std::floor(x * sx), cornerY = y1 - std::floor(y * sy);
  thumbW = thumbWRead * sx;
  thumbH = thumbHRead * sy;
  thumbX = thumbXRead * sx + cornerX;
  thumbY1 = thumbY1Read * sy + cornerY;
  thumbY2 = thumbY2Read * sy + cornerY;
  markerLeft = markerLeftRead * sx;
  markerRight = markerRightRead * sx;
  markerTop = markerTopRead * sy;
  markerBottom = markerBottomRead * sy;
  // Two steps are kept free for the rows entering at the top and bottom: a height of 200 with step
  // 20 shows 8 rows. The cap keeps the conversion to int in range.
  const double rows = std::trunc((y2 - y1) / step) - 2;
  visible = rows < 1 ? 1 : rows > 1e6 ? 1000000 : static_cast<int>(rows);
}

void CSelectionListWidget::Pick(double x, double y, int command) {
  if (Scrolling()) return;
  if (!(x1 <= x && x < x2 && y1 <= y && y < y2)) return;
  // Row 0 is the free step at the top. With y1 = 100, step 20 and first = 5, a click at y = 145 is
  // in row 2 and picks item 6.
  const int row = static_cast<int>(y - y1) / step;
  const int item = first - 1 + row;
  if (row < 1 || row > visible || item < 0 || item >= static_cast<int>(items.size())) return;
  selected = item;
  if (window) window->SendCommand(id, command);
}

void CSelectionListWidget::OnLButtonDown(double x, double y) { Pick(x, y, 1); }
void CSelectionListWidget::OnLButtonDblClk(double x, double y) { Pick(x, y, 2); }

void CSelectionListWidget::OnMouseWheel(int steps) {
  if (Scrolling() || steps == 0) return;
  const int count = static_cast<int>(items.size());
  // Only the sign of steps counts, so one event scrolls by one item, towards the start when
  // positive.
  const int dir = steps > 0 ? -1 : 1;
  if (dir < 0 && first <= 0) return;
  if (dir > 0 && first + visible >= count) return;
  scrollDirection = dir;
  scrollProgress = 0;
  // Kept so that command 1 is sent only if the selection moved. With first 3 and 5 rows visible,
  // scrolling back takes a selection of 7 to 6, and scrolling on takes 3 to 4.
  const int before = selected;
  // The row leaving the view takes the selection one item along.
  if (dir < 0 && selected == first + visible - 1) --selected;
  if (dir > 0 && selected == first) ++selected;
  selected = std::clamp(selected, 0, count - 1);
  if (selected != before && window) window->SendCommand(id, 1);
}

void CSelectionListWidget::Update(float dt, bool active) {
  if (!active || !Scrolling()) return;
  scrollProgress += dt;
  if (scrollProgress >= kScrollTime) {
    // first changes only here; at full progress the shifted rows already stand where the new first
    // puts them, so nothing jumps.
    first += scrollDirection;
    scrollDirection = 0;
    scrollProgress = 0;
  }
}

double CSelectionListWidget::ThumbFraction(int firstIndex) const {
  // With 20 items and 8 visible, 12 are hidden, so first = 3 gives 0.25. When all fit, the thumb
  // rests in the middle.
  const int hidden = static_cast<int>(items.size()) - visible;
  if (hidden <= 0) return 0.5;
  return std::clamp(static_cast<double>(firstIndex) / hidden, 0.0, 1.0);
}

// A centred text wider than the list shrinks by 0.95 steps until it fits, and moves down by half the
// height it lost.
void CSelectionListWidget::DrawRow(int item, double top, double alpha) const {
  if (item < 0 || item >= static_cast<int>(items.size())) return;
  // Drawn before the text, so the text lies on top of the marker.
  if (item == selected && marker)
    DrawTextureRect(*marker.get(), x1 + markerLeft, top + markerTop, x2 + markerRight, top + step + markerBottom);
  const char* text = items[static_cast<size_t>(item)].c_str();
  double scale = 1.0, w = font->GetStringWidth(text, 1.0), tx = x1;
  if (halign == kAlignFar) {
    tx = x2 - w;
  } else if (halign == kAlignCenter) {
    const double mid = (x1 + x2) / 2;
    tx = mid - w / 2;
    // Testing the left edge is enough for centred text. If widths follow the scale, a text of 110
    // in a list of 100 needs two steps: 104.5, then about 99.3. The count bounds the loop for a
    // text that never fits.
    for (int i = 0; i < 200 && tx < x1; ++i) {
      scale *= 0.95;
      tx = mid - font->GetStringWidth(text, scale) / 2;
    }
  }
  const double ty = top + font->GetHeight(1.0) * (1 - scale) * 0.5;
  font->Render(tx, ty, text, ScaleAlpha(fontColour, alpha), scale);
}

void CSelectionListWidget::Render() {
  if (!font) return;
  const double frac = Scrolling() ? std::clamp(scrollProgress / kScrollTime, 0.0, 1.0) : 0.0;
  const double shift = scrollDirection * step * frac;  // rows move against the direction
  const int rows = std::min(visible, static_cast<int>(items.size()) - first);  // rows holding an item
  for (int r = 0; r < rows; ++r) {
    double alpha = 1;
    if (scrollDirection > 0 && r == 0) alpha = 1 - frac;
    // Compared with visible and not rows: in a list that does not fill the view, no row is leaving
    // at the bottom, so none fades.
    if (scrollDirection < 0 && r == visible - 1) alpha = 1 - frac;
    DrawRow(first + r, y1 + (r + 1) * static_cast<double>(step) - shift, alpha);
  }
  // The entering row is drawn outside the loop and fades in as the leaving one fades out; DrawRow
  // ignores an index without an item.
  if (scrollDirection > 0) DrawRow(first + visible, y1 + (visible + 1) * static_cast<double>(step) - shift, frac);
  if (scrollDirection < 0) DrawRow(first - 1, y1 - shift, frac);
  if (!thumb) return;
  double f = ThumbFraction(first);
  // The thumb glides towards its next place: halfway from first 3 to 4 with 12 hidden items, f is
  // about 0.29.
  if (Scrolling()) f += (ThumbFraction(first + scrollDirection) - f) * frac;
  const double top = thumbY1 + (thumbY2 - thumbY1) * f;
  DrawTextureRect(*thumb.get(), thumbX, top, thumbX + thumbW, top + thumbH);
}
