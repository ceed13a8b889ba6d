#pragma once
// Places rectangles into one power-of-two texture, rows of equal tops (shelves), tallest first.
#include <vector>

namespace datagen {

struct Rect {
  int x = 0, y = 0, w = 0, h = 0;
};

// sizes: w and h of each item (x, y ignored). gap: transparent pixels around and between items.
// On success fills *placed (same order as sizes) and the texture size; false when nothing up to
// 4096 x 4096 holds them.
bool PackRects(const std::vector<Rect>& sizes, int gap, std::vector<Rect>* placed, int* texW, int* texH);

}  // namespace datagen
