#pragma once
// The base of everything a widget window holds: its place in the window, its render layer and the
// virtual operations the window calls with input, updates and drawing.
#include <cstdint>

class CWidgetWnd;

// The attributes every widget element of a window file carries, as read.
struct WidgetCommon {
  int32_t id = 0;
  int32_t x = 0, y = 0;
  int32_t w = 0, h = 0;
  int32_t layer = 100;
};

class CWidget {
 public:
  CWidget() = default;
  CWidget(const CWidget&) = delete;
  CWidget& operator=(const CWidget&) = delete;

  // Mouse positions are doubles in the space of the widget's rectangle x1 .. y2 (see CWidgetWnd::OnInput).
  virtual void OnMouseWheel(int steps);
  virtual void OnKey(int key, int chr);              // key down: engine key code and character
  virtual void OnLButtonDblClk(double x, double y);  // left press with the repeat / double-click flag
  virtual void OnLButtonDown(double x, double y);
  virtual void OnRButtonDown(double x, double y);
  virtual void OnLButtonUp(double x, double y);
  virtual void OnMouseMove(double x, double y);
  // dt in seconds; active is false while a modal window above the widget's window has the input.
  virtual void Update(float dt, bool active);
  virtual void Render() = 0;
  // Recomputes derived drawing data after the rectangle changed.
  virtual void Relayout();
  // Leaves its window first, so a deleted widget is never walked or drawn.
  virtual ~CWidget();

  // Takes the common attributes of a window-file element.
  void SetCommon(const WidgetCommon& c);
  // Leaves the window it was added to (list and render entry) at once; safe inside the window's walks.
  void DetachFromWindow();

  CWidgetWnd* window = nullptr;  // the window it was added to; null when none
  int32_t id = 0;
  int32_t layer = 100;   // render-list layer ("z")
  int32_t x = 0, y = 0;  // unscaled window pixels, as read
  int32_t w = 0, h = 0;
  double x1 = 0, y1 = 0, x2 = 0, y2 = 0;  // the rectangle in logical-screen pixels after scaling
  // False: owned and deleted by its window; true: belongs to someone else (picture sets).
  bool external = false;
};
