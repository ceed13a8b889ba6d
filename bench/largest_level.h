#pragma once
// The match-3 benchmarks measure the sample sequence's largest board, and the frame benchmark levels of its
// choice.
#include "match3/m3.h"

// The number of cells the current level has.
inline int CellCount(const CM3& board) {
  int n = 0;
  for (const auto& cell : board.cells) n += cell != nullptr;
  return n;
}

// The ordinal of the sequence's level whose file is `file`; 0 when none is.
inline int LevelOfFile(int file) {
  for (int ordinal = 1; ordinal <= 200; ++ordinal) {
    int f = 0;
    if (!CM3::FindLevelFileNumber(ordinal, &f) || f == 0) break;
    if (f == file) return ordinal;
  }
  return 0;
}

// The ordinal of the sequence's level with the most cells; 0 when no level has any.
inline int LargestLevel(CM3& board) {
  int best = 0, bestCells = 0;
  for (int ordinal = 1; ordinal <= 200; ++ordinal) {
    int file = 0;
    if (!CM3::FindLevelFileNumber(ordinal, &file) || file == 0) break;
    board.InitLevel(ordinal);
    if (const int cells = CellCount(board); cells > bestCells) {
      best = ordinal;
      bestCells = cells;
    }
  }
  return best;
}
