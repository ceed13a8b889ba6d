/*
 * Keeps renderables sorted by layer and draws them in that order, even when Render calls change
 * the list. During a walk, removals only mark entries and additions carry the walk's number; Purge
 * erases the marked ones afterwards.
 */
#include "media/render_list.h"

CRenderList* g_renderList = nullptr;

void CRenderList::Add(CRenderable* r, unsigned layer, unsigned param) {
  Entry e{r, layer, param};
  if (walking_) e.bornInWalk = walk_;
  // Behind the last entry whose layer is not greater; most additions go to the end.
  auto it = entries_.end();
  // Adding layer 3 to layers 1, 3, 3, 5 steps back over the 5 and inserts behind the second 3.
  while (it != entries_.begin()) {
    auto prev = std::prev(it);
    if (prev->layer <= layer) break;
    it = prev;
  }
  entries_.insert(it, e);
}

void CRenderList::RemoveObject(CRenderable* r) {
  for (auto it = entries_.begin(); it != entries_.end();) {
    if (it->renderable != r || it->removed) {
      ++it;
    } else if (walking_) {
      it->removed = true;
      dirty_ = true;
      ++it;
    } else {
      it = entries_.erase(it);
    }
  }
}

void CRenderList::Remove(CRenderable* r, unsigned layer, unsigned param) {
  for (auto it = entries_.begin(); it != entries_.end();) {
    if (it->renderable != r || it->layer != layer || it->param != param || it->removed) {
      ++it;
    } else if (walking_) {
      it->removed = true;
      dirty_ = true;
      ++it;
    } else {
      it = entries_.erase(it);
    }
  }
}

void CRenderList::RenderAll() {
  if (walking_) return;
  walking_ = true;
  // Counting up first makes a walk's number at least 1, so the 0 of entries added outside walks
  // never matches it.
  ++walk_;
  // Nodes are only erased after the walk, so the iterator stays valid whatever Render does.
  for (auto it = entries_.begin(); it != entries_.end(); ++it) {
    // The mark is tested before the pointer is used, so a renderable removed and destroyed earlier
    // in the walk is not touched.
    if (it->removed || it->bornInWalk == walk_) continue;
    it->renderable->Render(it->layer, it->param);
  }
  walking_ = false;
  Purge();
}

size_t CRenderList::Count() const {
  size_t n = 0;
  for (const Entry& e : entries_) n += e.removed ? 0 : 1;
  return n;
}

void CRenderList::Purge() {
  if (!dirty_) return;
  entries_.remove_if([](const Entry& e) { return e.removed; });
  dirty_ = false;
}
