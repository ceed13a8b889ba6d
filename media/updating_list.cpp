/*
 * Runs the per-frame updates over a list that may change during the walk, by marking removals and
 * stamping additions with the pass number.
 */
#include "media/updating_list.h"

CUpdatingList* g_updatingList = nullptr;

CUpdatingList::~CUpdatingList() { Purge(); }

// The pass number is at least 1 during a walk, so the stamp 0 never holds an entry back. Appending
// to a std::list leaves the walk's iterator valid.
void CUpdatingList::Add(CUpdatingObject* o) { entries_.push_back({false, o, updating_ ? pass_ : 0}); }

void CUpdatingList::Remove(CUpdatingObject* o) {
  for (Entry& e : entries_)
    if (e.object == o) e.removed = true;
}

void CUpdatingList::UpdateAll(float dt) {
  if (updating_) return;
  updating_ = true;
  ++pass_;
  for (auto it = entries_.begin(); it != entries_.end(); ++it) {
    if (it->removed || it->bornInPass == pass_) continue;
    it->object->Update(dt);
  }
  updating_ = false;
  Purge();
}

void CUpdatingList::Purge() {
  entries_.remove_if([](const Entry& e) { return e.removed; });
}
