/*
 * Deals backwards from a solution: it first plays removals without looking at symbols, then hands
 * matching keys to the blocks that went out together. DealMhj draws the keys, has
 * SimulateMhjRemoval repeat SimulateOnce until a pass empties the board or the restarts run out,
 * and then assigns symbols, screen places and drop times. The passes use the blocks' own state as
 * scratch space, so DealMhj must set each one back to on board afterwards.
 */
#include "minigames/tiles/mhj_deal.h"

#include <cstdlib>

#include "engine/qor.h"
#include "minigames/tiles/mhj_board.h"

namespace {

// Random picks before a pick walks the list in order.
constexpr int kRandomAttempts = 100;
// Where the board is centred.
constexpr double kCentreX = 683, kCentreY = 320, kLeftBias = 20;
constexpr double kDropPerLayer = 0.5, kDropSpread = 0.3, kDropLength = 0.6;

// Without an engine every draw gives its lower bound, so the deal comes out the same each time.
int RandomInt(int lo, int hi) { return g_qor ? g_qor->Random_Int(lo, hi) : lo; }
double RandomFloat(float lo, float hi) { return g_qor ? g_qor->Random_Float(lo, hi) : lo; }

// Ascending order of two ints for qsort.
int CompareInts(const void* a, const void* b) {
  const int x = *static_cast<const int*>(a), y = *static_cast<const int*>(b);
  return (x > y) - (x < y);
}

// A free block in state 1 or 3 other than the two given, or null after n + 100 attempts.
MhjBlock* Pick(const MhjBoard& board, const MhjBlock* not1, const MhjBlock* not2) {
  const int n = board.Count();
  for (int k = 0; k < n + kRandomAttempts; ++k) {
    const int i = k < kRandomAttempts ? RandomInt(0, n - 1) : k - kRandomAttempts;
    if (i < 0 || i >= n) continue;
    MhjBlock* b = &board.Block(i);
    if (b == not1 || b == not2) continue;
    if (b->state != kMhjOnBoard && b->state != kMhjInSlot) continue;
    if (!board.IsBlocked(*b)) return b;
  }
  return nullptr;
}

// One pass of the simulation from the full board; false when a pick fails.
bool SimulateOnce(MhjBoard* board, std::vector<MhjBlock*>* order, std::vector<MhjBlock*>* asideAt) {
  const int n = board->Count();
  for (int i = 0; i < n; ++i) board->Block(i).state = kMhjOnBoard;
  order->clear();
  asideAt->clear();
  MhjBlock* aside = nullptr;
  while (static_cast<int>(order->size()) < n) {
    MhjBlock* a = Pick(*board, aside, nullptr);
    // With the slot empty, the first pick goes there and stops blocking its neighbours. It may
    // still be picked as b; it was free when set aside and its neighbours can only leave during
    // the pass, so it stays free.
    if (a && !aside) {
      aside = a;
      a->state = kMhjInSlot;
      a = Pick(*board, aside, nullptr);
    }
    // b is picked while a still lies in place, so both are free at the same moment, as a player
    // needs them.
    MhjBlock* b = a ? Pick(*board, a, nullptr) : nullptr;
    if (!a || !b) return false;
    a->state = b->state = kMhjRemoved;
    asideAt->push_back(aside);
    order->push_back(a);
    order->push_back(b);
    if (a == aside || b == aside) aside = nullptr;
  }
  return true;
}

}  // namespace

std::vector<int> MakeMhjKeys(int n, int kinds) {
  if (n <= 0) return {};
  if (kinds < 1) kinds = 1;
  std::vector<int> keys(static_cast<size_t>(n));
  int i = 0;
  while (i < n) {
    for (int s = 0; s < kinds && i < n; ++s) {
      // The random part sits above the low byte and decides the sort order, while both halves of a
      // pair share one key and so end up adjacent. Random 3 with kind 2 gives 770, and the mask
      // below turns it back into 2, so kinds must not exceed 256.
      const int key = (RandomInt(0, 65535) << 8) | s;
      keys[static_cast<size_t>(i)] = key;
      if (i + 1 < n) keys[static_cast<size_t>(i + 1)] = key;
      i += 2;
    }
  }
  std::qsort(keys.data(), keys.size(), sizeof(int), &CompareInts);
  for (int& k : keys) k &= 0xFF;
  return keys;
}

bool SimulateMhjRemoval(MhjBoard* board, int maxRestarts, MhjDealStats* stats) {
  stats->restarts = 0;
  while (!SimulateOnce(board, &stats->order, &stats->aside)) {
    if (stats->restarts >= maxRestarts) return false;
    ++stats->restarts;
  }
  return true;
}

MhjDealStats DealMhj(MhjBoard* board, int kinds, int maxRestarts) {
  MhjDealStats stats;
  const int n = board->Count();
  const std::vector<int> keys = MakeMhjKeys(n, kinds);
  std::vector<MhjBlock*>& order = stats.order;
  if (!SimulateMhjRemoval(board, maxRestarts, &stats)) {
    // No order found: the pairs go out in their random order, which may leave the board stuck.
    stats.clearable = false;
    order.clear();
    stats.aside.clear();
    for (int i = 0; i < n; ++i) order.push_back(&board->Block(i));
  }
  for (int j = 0; j < n; ++j) {
    // With an even count, places 2k and 2k + 1 hold a pair in both lists, so blocks removed
    // together get the same symbol.
    order[static_cast<size_t>(j)]->state = kMhjOnBoard;
    order[static_cast<size_t>(j)]->symbol = keys[static_cast<size_t>(j)];
  }
  board->offsetX = static_cast<int>(kCentreX - (board->minSX + board->maxSX) / 2 - kLeftBias);
  board->offsetY = static_cast<int>(kCentreY - (board->minSY + board->maxSY) / 2);
  for (int i = 0; i < n; ++i) {
    MhjBlock& b = board->Block(i);
    b.sx = MhjBoard::kCellPixels * b.x + MhjBoard::kLayerShift * b.layer + board->offsetX;
    b.sy = MhjBoard::kCellPixels * b.y - MhjBoard::kLayerShift * b.layer + board->offsetY;
    b.dropStart = b.layer * kDropPerLayer + RandomFloat(0, kDropSpread);
    // The length exceeds the spread, so the end falls about 0.3 seconds or more after the start
    // and RenderBlock can divide by the difference. Layer 2 starts at 1.0 to 1.3 and ends at 1.6
    // to 1.9.
    b.dropEnd = b.layer * kDropPerLayer + RandomFloat(0, kDropSpread) + kDropLength;
    if (b.fixedSymbol >= 0) b.symbol = b.fixedSymbol;
  }
  return stats;
}
