#pragma once
// What the render callback draws each frame, in layer order.
#include <cstddef>
#include <cstdint>
#include <list>

class CRenderable {
 public:
  virtual ~CRenderable() = default;
  virtual void Render(unsigned layer, unsigned param) = 0;
};

// Entries sorted by layer (unsigned), in order of adding within a layer. The list does not own the
// renderables; one renderable may have several entries. Render calls may add and remove entries: removed
// entries are skipped and erased after the walk, entries added during a walk are first drawn by the next.
class CRenderList {
 public:
  void Add(CRenderable* r, unsigned layer, unsigned param);
  // Every entry of r.
  void RemoveObject(CRenderable* r);
  // Every entry equal in all three fields.
  void Remove(CRenderable* r, unsigned layer, unsigned param);
  // Render(layer, param) of every entry from first to last; a call made from inside a walk does nothing.
  void RenderAll();
  // Live entries.
  size_t Count() const;

 private:
  struct Entry {
    CRenderable* renderable;
    unsigned layer;
    unsigned param;
    bool removed = false;
    uint64_t bornInWalk = 0;  // the walk during which it was added; 0 outside walks
  };
  void Purge();

  std::list<Entry> entries_;
  bool walking_ = false;
  bool dirty_ = false;  // entries marked removed during the walk
  uint64_t walk_ = 0;
};

// The process-wide list; the program's entry creates it and sets this before the services that use it.
extern CRenderList* g_renderList;
