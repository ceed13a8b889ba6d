// The colour of a new piece: a weighted draw over the level's item types that never gives one column
// the same colour three times in a row, as long as two colours can be drawn at all.
#include <algorithm>
#include <cmath>
#include <cstdint>

#include "engine/qor.h"
#include "match3/m3.h"

namespace {

// Redraws before the pick falls back to the likeliest other colour; a redraw repeats with the
// repeated colour's share of the weight, so this is never reached in practice.
constexpr int kMaxRedraws = 64;

double Weight(const CM3ItemType& t) { return std::isfinite(t.chance) && t.chance > 0 ? t.chance : 0.0; }

}  // namespace

int CM3::PickRandomItemType(int column) {
  const int n = std::clamp(itemTypeCount, 0, kM3MaxItemTypes);
  if (n == 0) return -1;
  double total = 0;
  int drawable = 0;
  for (int i = 0; i < n; ++i) {
    const double w = Weight(itemTypes[i]);
    total += w;
    if (w > 0) ++drawable;
  }
  const bool hasColumn = column >= 0 && column < kM3Columns;

  int pick = 0;  // no chance anywhere: the first type
  if (drawable > 0) {
    for (int attempt = 0;; ++attempt) {
      const double r = g_qor->Random_Float(0.0f, static_cast<float>(total));
      // Types of no chance are never drawn, not even by r = 0 or a sum rounded short of r.
      pick = -1;
      double sum = 0;
      for (int i = 0; i < n; ++i) {
        const double w = Weight(itemTypes[i]);
        if (w <= 0) continue;
        sum += w;
        pick = i;
        if (sum >= r) break;
      }
      // A third repeat is refused only when another colour can be drawn.
      const bool third = hasColumn && drawable >= 2 && pick == refillLast[column] && refillRun[column] >= 2;
      if (!third) break;
      if (attempt + 1 >= kMaxRedraws) {
        int best = -1;
        for (int i = 0; i < n; ++i)
          if (i != pick && Weight(itemTypes[i]) > 0 &&
              (best < 0 || Weight(itemTypes[i]) > Weight(itemTypes[best])))
            best = i;
        pick = best;
        break;
      }
    }
  }

  if (hasColumn) {
    if (pick == refillLast[column]) {
      if (refillRun[column] < INT32_MAX) ++refillRun[column];
    } else {
      refillLast[column] = pick;
      refillRun[column] = 1;
    }
  }
  return pick;
}
