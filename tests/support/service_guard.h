#pragma once
// Points process-wide service pointers (g_resourceManager, g_settings, ...) at a test's own objects
// and, at Restore() or when the guard ends, puts back what each pointed at before, in the reverse
// order of installing. A service given as the fixture's unique_ptr is deleted right after its pointer
// is put back, so no pointer is left at a deleted object and no service outlives the fixture.
#include <functional>
#include <memory>
#include <vector>

namespace mvtest {

class ServiceGuard {
 public:
  ServiceGuard() = default;
  ~ServiceGuard() { Restore(); }
  ServiceGuard(const ServiceGuard&) = delete;
  ServiceGuard& operator=(const ServiceGuard&) = delete;

  // The fixture keeps and deletes `service` itself, after Restore().
  template <class T>
  T* Install(T*& global, T* service) {
    T** where = &global;
    T* previous = global;
    restores_.push_back([where, previous] { *where = previous; });
    global = service;
    return service;
  }

  // `owner` is reset when its pointer is put back; it must outlive the guard or its Restore().
  template <class T>
  T* Install(T*& global, std::unique_ptr<T>& owner) {
    T** where = &global;
    T* previous = global;
    std::unique_ptr<T>* held = &owner;
    restores_.push_back([where, previous, held] {
      *where = previous;
      held->reset();
    });
    global = owner.get();
    return global;
  }

  void Restore() {
    while (!restores_.empty()) {
      restores_.back()();
      restores_.pop_back();
    }
  }

 private:
  std::vector<std::function<void()>> restores_;
};

}  // namespace mvtest
