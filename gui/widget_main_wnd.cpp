#include "gui/widget_main_wnd.h"

#include "gui/widget.h"
#include "gui/widget_manager.h"

CWidgetMainWnd::CWidgetMainWnd() : CWidgetWnd(static_cast<CRenderable*>(this)) {}

// Closed here, while the window is whole, so widgets deleted by the closing may still use it.
CWidgetMainWnd::~CWidgetMainWnd() { Close(); }

void CWidgetMainWnd::Render(unsigned, unsigned param) {
  if (!manager_ || manager_->MainWindow() != this || manager_->TransitionRunning()) return;
  if (CWidget* w = RegisteredWidget(param)) w->Render();
}
