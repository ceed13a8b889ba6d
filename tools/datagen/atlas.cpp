#include "tools/datagen/atlas.h"

#include <algorithm>
#include <cstdlib>
#include <numeric>

namespace datagen {
namespace {

constexpr int kMaxSide = 4096;

int NextPow2(int v) {
  int p = 1;
  while (p < v) p *= 2;
  return p;
}

// Shelf packing into width w; returns the height used, or -1 when an item is wider than w.
int Shelves(const std::vector<Rect>& sizes, const std::vector<size_t>& order, int gap, int w,
            std::vector<Rect>* placed) {
  int x = gap, y = gap, shelfH = 0;
  for (size_t i : order) {
    const Rect& s = sizes[i];
    if (s.w + 2 * gap > w) return -1;
    if (x + s.w + gap > w) {
      y += shelfH + gap;
      x = gap;
      shelfH = 0;
    }
    (*placed)[i] = Rect{x, y, s.w, s.h};
    x += s.w + gap;
    shelfH = std::max(shelfH, s.h);
  }
  return y + shelfH + gap;
}

}  // namespace

bool PackRects(const std::vector<Rect>& sizes, int gap, std::vector<Rect>* placed, int* texW, int* texH) {
  std::vector<size_t> order(sizes.size());
  std::iota(order.begin(), order.end(), 0);
  // Tallest first; equal heights keep their given order.
  std::stable_sort(order.begin(), order.end(), [&](size_t a, size_t b) { return sizes[a].h > sizes[b].h; });
  int maxW = 1;
  for (const Rect& s : sizes) maxW = std::max(maxW, s.w + 2 * gap);

  bool found = false;
  long bestArea = 0;
  std::vector<Rect> trial(sizes.size());
  for (int w = NextPow2(maxW); w <= kMaxSide; w *= 2) {
    const int used = Shelves(sizes, order, gap, w, &trial);
    if (used < 0) continue;
    const int h = NextPow2(used);
    if (h > kMaxSide) continue;
    const long area = static_cast<long>(w) * h;
    // Smallest area; of equal areas the squarer one, then the wider one (widths only grow here).
    if (!found || area < bestArea || (area == bestArea && std::abs(w - h) <= std::abs(*texW - *texH))) {
      found = true;
      bestArea = area;
      *texW = w;
      *texH = h;
      *placed = trial;
    }
  }
  return found;
}

}  // namespace datagen
