#pragma once
// Objects that want a call with the frame time, in order of adding.
#include <cstddef>
#include <cstdint>
#include <list>

class CUpdatingObject {
 public:
  virtual ~CUpdatingObject() = default;
  virtual void Update(float dt) = 0;  // seconds
};

// Does not own the objects. Remove only marks entries, which are erased by the next purge (the end of
// UpdateAll), so an object may remove itself or others from inside Update; a marked entry is never
// updated again. Objects added during UpdateAll are first updated by the next one.
class CUpdatingList {
 public:
  ~CUpdatingList();
  void Add(CUpdatingObject* o);
  // Marks every entry of o.
  void Remove(CUpdatingObject* o);
  // Update(dt) of every unmarked entry in order, then a purge; a call from inside Update does nothing.
  void UpdateAll(float dt);
  // Entries in the list, marked ones included.
  size_t Count() const { return entries_.size(); }

 private:
  struct Entry {
    bool removed;
    CUpdatingObject* object;
    uint64_t bornInPass = 0;
  };
  void Purge();

  std::list<Entry> entries_;
  bool updating_ = false;
  uint64_t pass_ = 0;
};

// The process-wide list; the program's entry creates it and sets this before the services that use it.
extern CUpdatingList* g_updatingList;
