#pragma once
// The window part shared by main and modal windows: the widgets in order, their render-list entries, the
// window rectangle, input routing and the command sink.
//
// Walks (input, update, close) are safe against changes made from inside a widget's call: they go by
// index over the widgets that existed when the walk began, a widget removed during a walk leaves a null
// that later steps skip (the list is compacted after the outermost walk), and a widget added during a
// walk is first visited by the next one. Deleting an object from inside its own call is still unsafe:
// schedule it with DeleteLater (gui/deferred_delete.h).
#include <cstddef>
#include <cstdint>
#include <memory>
#include <unordered_map>
#include <vector>

#include "engine/qor_types.h"

class CGUICommandSink;
class CRenderable;
class CWidget;
class TiXmlElement;

class CWidgetWnd {
 public:
  // renderable: the object whose render-list entries draw this window's widgets (the derived window).
  explicit CWidgetWnd(CRenderable* renderable);
  // Closes the window.
  ~CWidgetWnd();
  CWidgetWnd(const CWidgetWnd&) = delete;
  CWidgetWnd& operator=(const CWidgetWnd&) = delete;

  // Closes the widgets held, clears the sink and reads a "window" file. False on a missing or malformed
  // file, a missing root or required root attribute, a failing widget or a repeated id; widgets read
  // before the failure stay (without render entries) until the window is closed.
  bool LoadFromFile(const char* name);

  // Appends the widget (owned by the window unless widget->external), lays out every widget and
  // registers the widget's render-list entry. A widget of another window leaves that one first; a
  // widget already in this window is not added twice.
  void AddWidget(CWidget* widget);
  void AddWidget(std::unique_ptr<CWidget> widget);  // owned: clears the external flag
  // Drops the widget from the list and removes its render entry; does not delete it.
  void RemoveWidget(CWidget* widget);
  // First live widget with the id, or null.
  CWidget* FindWidget(int id) const;
  // The live widgets in order.
  std::vector<CWidget*> Widgets() const;
  size_t WidgetCount() const;

  // OnCommand(id, widgetId, param, this) of the sink, when one is set.
  void SendCommand(int widgetId, int param);
  // Routes one engine event to every widget in order. Positions are mapped by Input_ScreenToGame into
  // the logical screen, the space of the widgets' rectangles (which carry the window's corner).
  void OnInput(const InputEvent& e);
  void UpdateWidgets(float dt, bool active);
  // Recomputes the window and widget rectangles from the unscaled values and the screen scale.
  void Relayout();
  // Deletes the owned widgets (last first), drops the external ones and removes every render entry of
  // the window.
  void Close();

  // The widget a render entry's parameter stands for, or null.
  CWidget* RegisteredWidget(unsigned param) const;

  CGUICommandSink* sink = nullptr;  // not owned; set by the owner after a successful load
  int32_t id = 0;
  double x1 = 0, y1 = 0, x2 = 0, y2 = 0;      // scaled
  double ux1 = 0, ux2 = 0, uy1 = 0, uy2 = 0;  // as read
  double morphTime = 0.5;

 protected:
  // Reads the root's attributes and the widget elements.
  bool ReadWindow(const TiXmlElement& root);

 private:
  struct Registration {
    CWidget* widget;
    unsigned layer;
  };
  void Register(CWidget* widget);
  void Unregister(CWidget* widget);
  void LayoutWidget(CWidget* widget, double sx, double sy) const;
  void Compact();
  void BeginWalk() { ++walking_; }
  void EndWalk();
  template <class F>
  void ForEachWidget(F&& f);

  CRenderable* renderable_;
  std::vector<CWidget*> widgets_;                          // null: removed during a walk
  std::unordered_map<unsigned, Registration> registered_;  // render param -> widget
  unsigned nextParam_ = 1;                                 // 0 is kept for a window's own entries
  int walking_ = 0;
  bool hasHoles_ = false;
};
