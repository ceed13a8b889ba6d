#pragma once
// One candidate line of three cells on a grid copy, as the match finder judges it. The finder and the
// move counter share it: a swap changes only the candidates through its two cells.
#include "match3/m3_grid.h"

class CM3;
class CM3Item;

enum class M3Triple {
  kNone,      // not three free pieces of one colour
  kWalled,    // a wall inside: no line
  kLine,      // a line: counted and marked
  kHeldBack,  // a piece about to land beside it may lengthen it: nothing on the board matches now
};

// The candidate starting at (x, y) and running right (or down when vertical); kNone outside the grid.
M3Triple M3JudgeTriple(const CM3& board, CM3Item* const* grid, int x, int y, bool vertical);
