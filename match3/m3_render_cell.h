#pragma once
// A cell's share of the board's drawing layers, split into parts. One cell draws the parts of a layer
// in order (CM3Cell::Render); the board draws each part for all its cells before the next part, so
// that one picture is drawn for many cells in a row and the engine draws them in one batch.
#include <span>

class CM3;
class CM3Cell;
class CM3Item;
class CTextureInfo;

// The opacities of one drawing of the board.
struct M3CellDraw {
  const CM3* board = nullptr;
  double alpha = 1.0;       // most layers (CM3::BoardAlpha)
  double background = 1.0;  // layers 0, 1, 25 and 26 (CM3::BackgroundAlpha)
  double iceFactor = 1.0;   // 1, or 1 - scatter progress while the board scatters
};
M3CellDraw M3MakeCellDraw(const CM3& board);

struct M3CellPart {
  void (*draw)(const M3CellDraw& d, CM3Cell& cell, int param);
  int param;
};
// The parts of a cell layer in drawing order; none for the layers the board draws itself (9, 27, 30,
// 32, 34, 36) and for the pieces' own layer 14, which M3RenderCellPieces draws.
std::span<const M3CellPart> M3CellLayerParts(int layer);
// Layer 14 of one cell: the piece's underlay, the piece, then the falling piece.
void M3RenderCellPieces(CM3Cell& cell);
// The chain over a chained piece (layer 19).
void M3RenderChain(const CM3& board, const CM3Item& piece);

// A picture at `scale` centred on the cell whose top-left corner is (x, y) (the current board's cell size),
// turned by `angle` about its centre.
void M3RenderOnCell(const CTextureInfo* pic, double x, double y, double alpha, double scale, double angle = 0);

// Cell pictures are made at twice the size they are drawn at.
constexpr double kM3CellPictureScale = 0.5;
constexpr double kM3QuarterTurn = 1.5707963705062866;
