#pragma once
// Where a widget window reports what the user did.
class CWidgetWnd;

// Commands a window sends by itself, with param 0, on key down (before the widgets see the key).
constexpr int kGuiCommandEnter = 1000;   // key 13
constexpr int kGuiCommandEscape = 1001;  // key 27

class CGUICommandSink {
 public:
  virtual ~CGUICommandSink() = default;
  virtual void OnCommand(int windowId, int widgetId, int param, CWidgetWnd* wnd) = 0;
};
