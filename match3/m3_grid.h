#pragma once
// The match-3 board's grid: 21 columns x 11 rows, one flat index x * 11 + y (y grows downwards).
#include <cstdint>

constexpr int kM3Columns = 21;
constexpr int kM3Rows = 11;
constexpr int kM3CellCount = kM3Columns * kM3Rows;  // 231

constexpr bool M3InGrid(int x, int y) { return x >= 0 && x < kM3Columns && y >= 0 && y < kM3Rows; }
constexpr int M3Index(int x, int y) { return x * kM3Rows + y; }

// Where the board is centred on the logical screen.
constexpr int kM3BoardCentreX = 683;
constexpr int kM3BoardCentreY = 404;
// The cell size used when the board layout is missing or says 0.
constexpr int kM3DefaultCellSize = 64;
// Larger sizes are refused like 0: the cell products must stay well inside 32 bits.
constexpr int kM3MaxCellSize = 1024;

// At most this many item types (colours) a level.
constexpr int kM3MaxItemTypes = 10;
// Tile colours 1 yellow, 2 green, 3 red, 4 blue.
constexpr int kM3TileColours = 4;
constexpr bool M3ValidTileColour(int c) { return c >= 1 && c <= kM3TileColours; }

// One byte per cell, 1 for a matched or blasted cell.
using M3Mask = unsigned char[kM3CellCount];
