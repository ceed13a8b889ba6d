#pragma once
// One tile of the tile-pairs board: its grid cell and layer, its place on screen, its symbol and the
// animations it runs (the opening drop-in, the locked shake, the removal slide).

// The grid: 40 x 40 cells in 8 layers. A block covers two columns and two rows but is entered at its
// own cell only, so layout cells run 0..38.
constexpr int kMhjGridSize = 40, kMhjLayers = 8, kMhjMaxCell = 38;
constexpr int kMhjSymbols = 20;
constexpr int kMhjSlotLayer = 100;  // the layer of a block lying in the side slot

enum MhjState { kMhjNew = 0, kMhjOnBoard = 1, kMhjRemoved = 2, kMhjInSlot = 3 };

struct MhjBlock {
  double sx = 0, sy = 0;  // top-left of the block's picture, logical pixels
  int x = 0, y = 0;       // grid column and row
  int layer = 0;          // 0..7; kMhjSlotLayer in the side slot
  int state = kMhjNew;    // MhjState; during the deal kMhjInSlot marks the set-aside block
  int symbol = 0;
  int fixedSymbol = -1;               // the layout's symbol, -1 when it names none
  double dropStart = 0, dropEnd = 0;  // seconds of the opening
  double shakeTime = 0;
  bool shaking = false;
  double removalTime = 0;  // 0..1
  bool removing = false;
  int removalDir = 1;  // the side a removed block slides to
};
