#pragma once
// Deletions asked for from inside a call chain (an owner deleting a dialog from inside the dialog's
// message, a widget deleting itself from its Update) run later, once the frame's walks are over: the
// frame callback calls FlushDeferredDeletes after the widget manager's update.
#include <memory>
#include <type_traits>

#include "gui/widget.h"

namespace gui_detail {
using Deleter = void (*)(void*);
// Takes ownership; a pointer already pending is not scheduled twice.
void Schedule(void* object, Deleter deleter);
}  // namespace gui_detail

// Deletes the object at the next flush. A widget leaves its window at once, so it is neither walked nor
// drawn again.
template <class T>
void DeleteLater(T* object) {
  if (!object) return;
  if constexpr (std::is_base_of_v<CWidget, T>) static_cast<CWidget*>(object)->DetachFromWindow();
  gui_detail::Schedule(const_cast<std::remove_const_t<T>*>(object),
                       [](void* p) { delete static_cast<T*>(p); });
}
template <class T>
void DeleteLater(std::unique_ptr<T> object) {
  DeleteLater(object.release());
}

// Deletes everything scheduled, including what those deletions schedule; a call from inside a deletion
// does nothing (the outer flush goes on).
void FlushDeferredDeletes();
// Objects waiting.
size_t PendingDeleteCount();
// True when the object is waiting for deletion (to skip it).
bool IsPendingDelete(const void* object);
