/*
 * Supplies the do-nothing defaults for input and updates, so that a widget class overrides just
 * what it reacts to, and the link back to the window.
 */
#include "gui/widget.h"

#include "gui/widget_wnd.h"

void CWidget::OnMouseWheel(int) {}
void CWidget::OnKey(int, int) {}
void CWidget::OnLButtonDblClk(double, double) {}
void CWidget::OnLButtonDown(double, double) {}
void CWidget::OnRButtonDown(double, double) {}
void CWidget::OnLButtonUp(double, double) {}
void CWidget::OnMouseMove(double, double) {}
void CWidget::Update(float, bool) {}
void CWidget::Relayout() {}

// The derived part is already destroyed here, so virtual calls on this widget no longer reach its
// overrides.
CWidget::~CWidget() { DetachFromWindow(); }

// Sets the unscaled place only; x1 .. y2 stay as they were.
void CWidget::SetCommon(const WidgetCommon& c) {
  id = c.id;
  x = c.x;
  y = c.y;
  w = c.w;
  h = c.h;
  layer = c.layer;
}

// Clearing window makes a second call do nothing, so detaching by hand before deletion is fine.
void CWidget::DetachFromWindow() {
  if (window) window->RemoveWidget(this);
  window = nullptr;
}
