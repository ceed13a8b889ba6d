#include "gui/widget_wnd.h"

#include <algorithm>
#include <cmath>

#include "engine/qor.h"
#include "gui/deferred_delete.h"
#include "gui/gui_command_sink.h"
#include "gui/widget.h"
#include "media/render_list.h"
#include "media/resource_manager.h"

namespace {

// Rounds of closing: widgets added while the window closes are closed by the next round.
constexpr int kMaxCloseRounds = 100;

}  // namespace

CWidgetWnd::CWidgetWnd(CRenderable* renderable) : renderable_(renderable) {}

CWidgetWnd::~CWidgetWnd() { Close(); }

template <class F>
void CWidgetWnd::ForEachWidget(F&& f) {
  BeginWalk();
  const size_t n = widgets_.size();
  for (size_t i = 0; i < n && i < widgets_.size(); ++i)
    if (CWidget* w = widgets_[i]) f(w);
  EndWalk();
}

void CWidgetWnd::EndWalk() {
  if (--walking_ == 0 && hasHoles_) Compact();
}

void CWidgetWnd::Compact() {
  widgets_.erase(std::remove(widgets_.begin(), widgets_.end(), nullptr), widgets_.end());
  hasHoles_ = false;
}

void CWidgetWnd::Register(CWidget* widget) {
  for (const auto& [param, r] : registered_)
    if (r.widget == widget) return;
  unsigned param = nextParam_;
  while (param == 0 || registered_.count(param)) ++param;
  nextParam_ = param + 1;
  const unsigned layer = static_cast<unsigned>(widget->layer);
  registered_[param] = {widget, layer};
  if (g_renderList) g_renderList->Add(renderable_, layer, param);
}

void CWidgetWnd::Unregister(CWidget* widget) {
  for (auto it = registered_.begin(); it != registered_.end(); ++it) {
    if (it->second.widget != widget) continue;
    if (g_renderList) g_renderList->Remove(renderable_, it->second.layer, it->first);
    registered_.erase(it);
    return;
  }
}

CWidget* CWidgetWnd::RegisteredWidget(unsigned param) const {
  const auto it = registered_.find(param);
  return it == registered_.end() ? nullptr : it->second.widget;
}

void CWidgetWnd::AddWidget(CWidget* widget) {
  if (!widget) return;
  if (widget->window == this && std::find(widgets_.begin(), widgets_.end(), widget) != widgets_.end()) return;
  if (widget->window) widget->window->RemoveWidget(widget);
  widgets_.push_back(widget);
  widget->window = this;
  Relayout();
  Register(widget);
}

void CWidgetWnd::AddWidget(std::unique_ptr<CWidget> widget) {
  if (!widget) return;
  widget->external = false;
  AddWidget(widget.release());
}

void CWidgetWnd::RemoveWidget(CWidget* widget) {
  if (!widget) return;
  const auto it = std::find(widgets_.begin(), widgets_.end(), widget);
  if (it != widgets_.end()) {
    if (walking_ > 0) {
      *it = nullptr;
      hasHoles_ = true;
    } else {
      widgets_.erase(it);
    }
  }
  Unregister(widget);
  if (widget->window == this) widget->window = nullptr;
}

CWidget* CWidgetWnd::FindWidget(int wantedId) const {
  for (CWidget* w : widgets_)
    if (w && w->id == wantedId) return w;
  return nullptr;
}

std::vector<CWidget*> CWidgetWnd::Widgets() const {
  std::vector<CWidget*> out;
  for (CWidget* w : widgets_)
    if (w) out.push_back(w);
  return out;
}

size_t CWidgetWnd::WidgetCount() const {
  return static_cast<size_t>(
      std::count_if(widgets_.begin(), widgets_.end(), [](CWidget* w) { return w != nullptr; }));
}

void CWidgetWnd::SendCommand(int widgetId, int param) {
  if (sink) sink->OnCommand(id, widgetId, param, this);
}

// Positions go through the engine's mapping into the logical screen. Widget rectangles carry the
// window's corner (see Relayout), so the positions the widgets get are in that same space: for a window at
// (0, 0) these are window coordinates, and hit tests agree with drawing wherever the window sits.
void CWidgetWnd::OnInput(const InputEvent& e) {
  double mx = 0, my = 0;
  if (e.type == QOR_INPUT_MBUTTONDOWN || e.type == QOR_INPUT_MBUTTONUP || e.type == QOR_INPUT_MOUSEMOVE) {
    float fx = e.x, fy = e.y;
    if (g_qor) g_qor->Input_ScreenToGame(&fx, &fy);
    mx = fx;
    my = fy;
  }
  switch (e.type) {
    case QOR_INPUT_MBUTTONDOWN:
      if (e.key == QOR_BUTTON_RIGHT) {
        ForEachWidget([&](CWidget* w) { w->OnRButtonDown(mx, my); });
      } else if (e.flags & QOR_INP_REPEAT) {
        ForEachWidget([&](CWidget* w) { w->OnLButtonDblClk(mx, my); });
      } else {
        ForEachWidget([&](CWidget* w) { w->OnLButtonDown(mx, my); });
      }
      break;
    case QOR_INPUT_MBUTTONUP:
      ForEachWidget([&](CWidget* w) { w->OnLButtonUp(mx, my); });
      break;
    case QOR_INPUT_MOUSEMOVE:
      ForEachWidget([&](CWidget* w) { w->OnMouseMove(mx, my); });
      break;
    case QOR_INPUT_KEYDOWN:
      if (e.key == 13) SendCommand(kGuiCommandEnter, 0);
      if (e.key == 27) SendCommand(kGuiCommandEscape, 0);
      ForEachWidget([&](CWidget* w) { w->OnKey(e.key, e.chr); });
      break;
    case QOR_INPUT_MOUSEWHEEL:
      ForEachWidget([&](CWidget* w) { w->OnMouseWheel(e.wheel); });
      break;
    default:
      break;
  }
}

void CWidgetWnd::UpdateWidgets(float dt, bool active) {
  ForEachWidget([&](CWidget* w) { w->Update(dt, active); });
}

void CWidgetWnd::LayoutWidget(CWidget* w, double sx, double sy) const {
  const double left = std::floor(w->x * sx);
  const double top = std::floor(w->y * sy);
  w->x1 = left + x1;
  w->y1 = top + y1;
  w->x2 = std::floor(w->w * sx + left) + x1;
  w->y2 = std::floor(w->h * sy + top) + y1;
}

// Every widget, not only a new one, is moved by the window's corner, so a relayout after a mode change
// keeps the rectangles where the load put them.
void CWidgetWnd::Relayout() {
  double sx = 1, sy = 1;
  CResourceManager::ScreenScale(&sx, &sy);
  x1 = std::floor(ux1 * sx);
  y1 = std::floor(uy1 * sy);
  x2 = std::floor(ux2 * sx);
  y2 = std::floor(uy2 * sy);
  ForEachWidget([&](CWidget* w) {
    LayoutWidget(w, sx, sy);
    w->Relayout();
  });
}

// Owned widgets are deleted last first; a widget that deletes others of this window (a screen deleting
// its picture sets) only leaves holes in the list. Closing from inside one of this window's walks
// schedules the deletions instead, since a widget's call may still be running.
void CWidgetWnd::Close() {
  const bool insideWalk = walking_ > 0;
  BeginWalk();
  for (int round = 0; round < kMaxCloseRounds; ++round) {
    bool any = false;
    for (size_t i = widgets_.size(); i-- > 0;) {
      if (i >= widgets_.size()) continue;
      CWidget* w = widgets_[i];
      if (!w) continue;
      any = true;
      widgets_[i] = nullptr;
      hasHoles_ = true;
      Unregister(w);
      w->window = nullptr;
      if (w->external) continue;
      if (insideWalk) {
        DeleteLater(w);
      } else {
        delete w;
      }
    }
    if (!any) break;
  }
  EndWalk();
  if (!insideWalk) widgets_.clear();
  registered_.clear();
  if (g_renderList) g_renderList->RemoveObject(renderable_);
}
