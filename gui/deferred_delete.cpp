#include "gui/deferred_delete.h"

#include <vector>

namespace {

struct Pending {
  void* object;
  gui_detail::Deleter deleter;
};

std::vector<Pending> g_queue;
// The batch a flush is deleting; entries from g_current on (the one being deleted included) still count as
// pending, so a destructor cannot schedule them a second time.
std::vector<Pending> g_batch;
size_t g_current = 0;
bool g_flushing = false;

// Rounds of one flush; deletions that keep scheduling more beyond this wait for the next flush.
constexpr int kMaxRounds = 1000;

}  // namespace

void gui_detail::Schedule(void* object, Deleter deleter) {
  if (!object || IsPendingDelete(object)) return;
  g_queue.push_back({object, deleter});
}

void FlushDeferredDeletes() {
  if (g_flushing) return;
  g_flushing = true;
  for (int round = 0; round < kMaxRounds && !g_queue.empty(); ++round) {
    g_batch.swap(g_queue);
    for (g_current = 0; g_current < g_batch.size(); ++g_current)
      g_batch[g_current].deleter(g_batch[g_current].object);
    g_batch.clear();
    g_current = 0;
  }
  g_flushing = false;
}

size_t PendingDeleteCount() { return g_queue.size() + (g_batch.size() - g_current); }

bool IsPendingDelete(const void* object) {
  for (const Pending& p : g_queue)
    if (p.object == object) return true;
  for (size_t i = g_current; i < g_batch.size(); ++i)
    if (g_batch[i].object == object) return true;
  return false;
}
