#pragma once
// One record of a find-the-difference layout with its pictures, and the rules of where it can be
// clicked. The patch's picture size is its hit rectangle, on the left half at (xh, yh) and the same
// rectangle 683 pixels to the right.
#include "engine/logical_screen.h"

class CTextureInfo;

constexpr int kFtdHalfWidth = 683;
constexpr int kFtdScreenW = kLogicalScreenW, kFtdScreenH = kLogicalScreenH;
constexpr int kFtdPictureH = 700;  // the panel with the buttons lies below

struct FtdDifference {
  bool coin = false;
  CTextureInfo* hidden = nullptr;
  CTextureInfo* open = nullptr;  // coin records only; loaded, not shown
  int x = 0, y = 0;
  int xh = 0, yh = 0;
  int w = 0, h = 0;  // the hidden picture's size, truncated
};

// Strictly inside the rectangle on either half: an edge is a miss.
bool FtdHits(const FtdDifference& d, double x, double y);
// The record can be found at all: its picture has a size and some of it lies on the screen. A record
// that cannot be found does not count as remaining and is never a hint target, so a patch that did not
// load leaves the level winnable.
bool FtdFindable(const FtdDifference& d);

// A record's progress: 1 waiting, 2 found, 3 blending the halves, 4 settled, 5 done (0 unused slot).
struct FtdSlot {
  int state = 0;
  double timer = 0;
  bool left = false;  // the find was clicked on the left half
};
