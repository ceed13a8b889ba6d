#pragma once
// Calls a picture set makes into the game above it. The match-3 screen installs the hook while it runs;
// without it the service is absent.

// The current match-3 board's cell geometry: the top-left corner of cell (cx, cy) in screen pixels and
// the cell size. False when no board exists.
using PictureCellGeometryHook = bool (*)(int cx, int cy, double* x, double* y, double* cellW, double* cellH);
void SetPictureCellGeometryHook(PictureCellGeometryHook hook);
PictureCellGeometryHook GetPictureCellGeometryHook();
