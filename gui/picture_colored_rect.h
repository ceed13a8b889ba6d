#pragma once
// One untextured quad in one colour (ARGB), alpha-blended: the mask of picture sets and the board's
// backdrops.
#include <cstdint>

void DrawColoredRect(double x, double y, double w, double h, uint32_t argb);
