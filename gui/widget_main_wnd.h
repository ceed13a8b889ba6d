#pragma once
// The one window on screen: a widget window whose render entries draw its widgets while it is the
// widget manager's current main window and no window-change transition runs.
#include "gui/widget_wnd.h"
#include "media/render_list.h"

class CWidgetManager;

class CWidgetMainWnd : public CRenderable, public CWidgetWnd {
 public:
  CWidgetMainWnd();
  ~CWidgetMainWnd() override;

  // The render-list operation: param names the widget.
  void Render(unsigned layer, unsigned param) override;

  // Set by the manager that adopts the window; without one the window draws nothing.
  void SetManager(CWidgetManager* manager) { manager_ = manager; }

 private:
  CWidgetManager* manager_ = nullptr;
};
