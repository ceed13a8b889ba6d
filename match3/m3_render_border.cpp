// The board's outline (layer 9): around every cell, a side piece on each side without a neighbour,
// shortened at an end where a diagonal neighbour turns the outline inwards, and a corner piece at each
// outer corner. Pieces are turned with their side so that the outline, walked clockwise, runs along
// each picture from its left end to its right end. Each picture is drawn for the whole board before
// the next, so that the engine draws the outline in a few batches.
#include <cstdint>

#include "engine/qor.h"
#include "match3/m3.h"
#include "media/texture_info.h"

namespace {

// A picture drawn as an engine quad of half its size over the rectangle (x, y, w, h), turned by
// `quarters` quarter turns clockwise (the rectangle is the turned picture's).
void BorderQuad(const CTextureInfo& pic, double x, double y, double w, double h, int quarters, uint32_t col) {
  if (!g_qor || (col >> 24) == 0) return;
  const double px[4] = {x, x + w, x + w, x}, py[4] = {y, y, y + h, y + h};
  const float u[4] = {pic.tx0, pic.tx1, pic.tx1, pic.tx0}, v[4] = {pic.ty0, pic.ty0, pic.ty1, pic.ty1};
  QorQuad q{};
  for (int i = 0; i < 4; ++i) {
    const int corner = (i - quarters + 4) % 4;  // the picture's corner that lands on screen corner i
    q.v[i] = QorVertex{static_cast<float>(px[i]), static_cast<float>(py[i]), 0.0f, col, u[corner], v[corner]};
  }
  q.tex = pic.texture;
  q.blend = QOR_BLEND_ALPHABLEND;
  g_qor->Gfx_RenderQuad(&q);
}

struct Neighbours {
  bool at[3][3];  // [dy + 1][dx + 1]
  bool operator()(int dx, int dy) const { return at[dy + 1][dx + 1]; }
};

// The side picture for a side whose flanking diagonal neighbours at its start and end (clockwise) are
// or are not there.
const CTextureInfo* SidePicture(const M3BoardPictures& p, bool start, bool end) {
  if (start && end) return p.straightShortLR;
  if (start) return p.straightShortL;
  if (end) return p.straightShortR;
  return p.straightBorder;
}

void RenderCellBorder(const CM3& board, const CM3Cell& cell, const CTextureInfo* only, uint32_t col) {
  Neighbours n{};
  for (int dy = -1; dy <= 1; ++dy)
    for (int dx = -1; dx <= 1; ++dx) n.at[dy + 1][dx + 1] = board.Cell(cell.x + dx, cell.y + dy) != nullptr;
  const M3BoardPictures& p = board.boardPictures;
  const double x = cell.screenX, y = cell.screenY, cw = board.cellW, ch = board.cellH;

  struct Side {
    bool open;
    bool start, end;
    double x, y;
    int quarters;
  };
  const Side sides[] = {
      {!n(-1, 0), n(-1, 1), n(-1, -1), x - 11, y - 1, 3},    // left
      {!n(0, -1), n(-1, -1), n(1, -1), x - 1, y - 11, 0},    // top
      {!n(1, 0), n(1, -1), n(1, 1), x + cw - 3, y - 1, 1},   // right
      {!n(0, 1), n(1, 1), n(-1, 1), x - 1, y + ch - 3, 2},   // bottom
  };
  for (const Side& s : sides) {
    const CTextureInfo* pic = s.open ? SidePicture(p, s.start, s.end) : nullptr;
    if (!pic || pic != only) continue;
    const double w = pic->width / 2, h = pic->height / 2;
    const bool upright = s.quarters % 2 == 1;
    BorderQuad(*pic, s.x, s.y, upright ? h : w, upright ? w : h, s.quarters, col);
  }

  const CTextureInfo* corner = p.borderCorner;
  if (!corner || corner != only) return;
  const double w = corner->width / 2, h = corner->height / 2;
  // Fixed offsets, made for 64-pixel cells.
  const struct {
    int dx, dy;
    double x, y;
    int quarters;
  } corners[] = {{-1, -1, x - 15, y - 15, 0}, {1, -1, x + 59, y - 15, 1}, {-1, 1, x - 15, y + 59, 3},
                 {1, 1, x + 59, y + 59, 2}};
  for (const auto& c : corners) {
    if (n(c.dx, 0) || n(0, c.dy) || n(c.dx, c.dy)) continue;
    const bool upright = c.quarters % 2 == 1;
    BorderQuad(*corner, c.x, c.y, upright ? h : w, upright ? w : h, c.quarters, col);
  }
}

}  // namespace

void CM3::RenderBorder(double alpha) {
  const uint32_t col = WhiteWithAlpha(alpha);
  const M3BoardPictures& p = boardPictures;
  const CTextureInfo* pictures[] = {p.straightBorder, p.straightShortL, p.straightShortR, p.straightShortLR,
                                    p.borderCorner};
  for (int i = 0; i < 5; ++i) {
    const CTextureInfo* pic = pictures[i];
    if (!pic) continue;
    // One picture may stand for several pieces; draw it only once.
    bool seen = false;
    for (int j = 0; j < i; ++j) seen = seen || pictures[j] == pic;
    if (seen) continue;
    for (int y = 0; y < kM3Rows; ++y)
      for (int x = 0; x < kM3Columns; ++x)
        if (const CM3Cell* cell = Cell(x, y)) RenderCellBorder(*this, *cell, pic, col);
  }
}
