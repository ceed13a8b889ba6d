#pragma once
// Time and clicks for tests that drive picture sets through the widget manager: frames of 0.05 s with
// the deferred deletes flushed after each, as the frame callback does, and presses handed to every set
// on the input stack, as the main window does (only the newest reacts).
#include <vector>

#include "gui/deferred_delete.h"
#include "gui/pictures_set.h"
#include "gui/widget_manager.h"

namespace mvtest {

inline void RunFrames(CWidgetManager& manager, double seconds) {
  for (double t = 0; t < seconds - 1e-9; t += 0.05) {
    manager.Update(0.05f);
    FlushDeferredDeletes();
  }
}

// The stack is copied: a set may leave it while it answers.
inline void PressEverySet(double x, double y) {
  const std::vector<CPicturesSet*> sets = CPicturesSet::InputStack();
  for (CPicturesSet* s : sets) s->OnLButtonDown(x, y);
}

// A press and its release.
inline void ClickEverySet(double x, double y) {
  const std::vector<CPicturesSet*> sets = CPicturesSet::InputStack();
  for (CPicturesSet* s : sets) {
    s->OnLButtonDown(x, y);
    s->OnLButtonUp(x, y);
  }
}

}  // namespace mvtest
