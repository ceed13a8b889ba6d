// What a cell draws in each layer: the tile background, the tile set and goal tiles, the floor button,
// the no-fire mark, the selection, its pieces, chains, ice, walls and the cell's effects.
#include "match3/m3_render_cell.h"

#include <algorithm>

#include "effects/particle_system.h"
#include "match3/m3.h"
#include "match3/pieces/m3_piece_kinds.h"
#include "media/texture_info.h"

namespace {

using Draw = M3CellDraw;

// Parts pass table pointers straight in, null ones included. A resource that did not load is null
// in the tables, so its picture is left out and the rest of the cell still draws.
void Pic(const CTextureInfo* pic, double x, double y, double alpha, double scale = kM3CellPictureScale,
         double angle = 0, bool additive = false) {
  if (pic) pic->Render(x, y, alpha, scale, angle, additive);
}

void Particles(const std::unique_ptr<CParticleSystem>& ps, double alpha) {
  if (ps) ps->Render(alpha);
}

// Tile set 1 where x + y is even, set 2 where it is odd (0 and 1 here).
int TileSetOf(const CM3Cell& c) { return (c.x + c.y) % 2; }

// Layer 0.
void BackTile(const Draw& d, CM3Cell& c, int) {
  Pic(d.board->boardPictures.tilesBack, c.screenX - 1, c.screenY - 1, d.background);
}

// Layer 1.
void SetTile(const Draw& d, CM3Cell& c, int set) {
  // Of the two SetTile parts only one draws for a given cell: at x 2, y 3 the sum is 5 and 5 % 2
  // is 1, so set 1 draws and set 0 returns without drawing. This relies on x + y not being
  // negative, since -1 % 2 is -1 in C++.
  if (TileSetOf(c) == set) Pic(d.board->boardPictures.sets[set].tile, c.screenX + 1, c.screenY + 1, d.background);
}
void SetTileFlash(const Draw& d, CM3Cell& c, int set) {
  // The flash repeats the cell's own tile picture additively, so it has to pick the same set as
  // SetTile and come after it in the layer.
  if (TileSetOf(c) != set || c.matchFlash.opacity <= 0) return;
  Pic(d.board->boardPictures.sets[set].tile, c.screenX + 1, c.screenY + 1, c.matchFlash.opacity * d.background,
      kM3CellPictureScale, 0, true);
}
void FloorButtonUnder(const Draw& d, CM3Cell& c, int) {
  const CM3Cell::BombButtonState& b = c.bombButton;
  // Group 3 draws nothing here, its pictures come in layer 7. The test also keeps group - 1 inside
  // the two entries of floorButton.
  if (!b.present || (b.group != 1 && b.group != 2)) return;
  // Once triggered, the button follows its own fade and no longer the board's background opacity.
  const double o = b.triggered ? b.fade : d.background;
  const CTextureInfo* pic = d.board->graphics.bombs.floorButton[b.group - 1];
  Pic(pic, c.screenX, c.screenY, o, 1.0);
  // Only the group that is lit blinks. With glow 0.5 and o 1 the additive copy is drawn at 0.15.
  if (d.board->bombBlink.litGroup == b.group)
    Pic(pic, c.screenX, c.screenY, d.board->bombBlink.glow * o * 0.3, 1.0, 0, true);
}
void GoalTile(const Draw& d, CM3Cell& c, int colour) {
  // A tile that is no longer present still draws while its opacity is above 0, which lets it fade
  // out. The colour equals the part's parameter, 1 to 4, so colour - 1 is a valid index and colour
  // 0 draws nothing.
  if (c.tile.colour != colour || !(c.tile.present || c.tile.opacity > 0)) return;
  Pic(d.board->graphics.tiles.tile[colour - 1], c.screenX - 1, c.screenY - 1, c.tile.opacity * d.background);
}

// Layers 2 and 31 (the cannon target's), 11, 28, 29.
void CannonTarget(const Draw& d, CM3Cell& c, int layer) { M3DrawCell(kM3DrawCannonTarget, c, layer, d.alpha); }
void Burning(const Draw& d, CM3Cell& c, int layer) { M3DrawCell(kM3DrawBurning, c, layer, d.alpha); }
void Fog(const Draw& d, CM3Cell& c, int layer) { M3DrawCell(kM3DrawFog, c, layer, d.alpha); }
void Zhuk(const Draw& d, CM3Cell& c, int layer) { M3DrawCell(kM3DrawBeetle, c, layer, d.alpha); }

// Layer 3: only stumps draw there.
void StumpBase(const Draw&, CM3Cell& c, int) {
  // The kind is tested before item is used, so this relies on the stump kind being reported only
  // for a cell that holds a piece.
  if (c.GetItemKind() == kM3ItemStump) c.item->Render(3);
}

// The pieces' own layers other than 14.
void Pieces(const Draw&, CM3Cell& c, int layer) {
  // Both pieces can be there at once while one falls in; the incoming one is drawn second and so
  // lies on top.
  if (c.item) c.item->Render(layer);  // a bonus draws its bolts last in its own layer 37
  if (c.incoming) c.incoming->Render(layer);
}

// Layers 5 and 6.
void NoFireMark(const Draw& d, CM3Cell& c, int) {
  if (c.attr.DisableFire == 0 || M3AskCell(kM3CellCannonTargetShown, c)) return;
  Pic(d.board->graphics.chainFireIce.disableFire, c.screenX - 11, c.screenY - 10, d.alpha, 1.0);
}
void NoFireFlames(const Draw& d, CM3Cell& c, int) {
  // The same test as in NoFireMark, so that the mark and its flames appear and disappear together.
  // Change both or neither.
  if (c.attr.DisableFire == 0 || M3AskCell(kM3CellCannonTargetShown, c)) return;
  Particles(c.noFire[0], d.alpha);
  Particles(c.noFire[1], d.alpha);
}

// Layer 7.
void FloorButtonTop(const Draw& d, CM3Cell& c, int) {
  const CM3Cell::BombButtonState& b = c.bombButton;
  // The cannon target takes the place of the button picture in this layer; the under-picture of
  // layer 1 has no such test and stays.
  if (!b.present || M3AskCell(kM3CellCannonTargetShown, c)) return;
  const M3BombGraphics& g = d.board->graphics.bombs;
  const double o = b.triggered ? b.fade : d.alpha;
  const double x = c.screenX, y = c.screenY;
  const CTextureInfo* pic = nullptr;
  if (b.group == 3) {
    Pic(g.iceBombCentre, x, y, o);
    // Snow reaches into the neighbour cells that exist.
    if (d.board->Cell(c.x, c.y - 1)) Pic(g.snowTop, x, y - 64, o);
    // The neighbour test asks for cells beyond the edge: a button at x 0, y 0 asks for (0, -1) and
    // (-1, 0). Cell must accept such coordinates, and a null answer leaves that side without snow.
    if (d.board->Cell(c.x - 1, c.y)) Pic(g.snowLeft, x - 64, y, o);
    if (d.board->Cell(c.x + 1, c.y)) Pic(g.snowRight, x + 64, y, o);
    if (d.board->Cell(c.x, c.y + 1)) Pic(g.snowBottom, x, y + 64, o);
    pic = g.iceBombCentre;
  } else if (b.group == 1 || b.group == 2) {
    pic = g.floorButton[b.group - 1];
  }
  // For a group other than 1, 2 or 3 pic is still null here, and Pic then draws nothing.
  Pic(pic, x, y, o, 1.0);
  if (d.board->bombBlink.litGroup == b.group) Pic(pic, x, y, d.board->bombBlink.glow * d.alpha * 0.3, 1.0, 0, true);
  Particles(b.idle1, o);
  Particles(b.idle2, o);
}
// Does not look at bombButton.present and uses full opacity, so the clearing effect can play on
// after the button itself has gone.
void FloorButtonClear(const Draw&, CM3Cell& c, int) {
  Particles(c.bombButton.clear1, 1.0);
  Particles(c.bombButton.clear2, 1.0);
}

// Layer 8.
void Selection(const Draw& d, CM3Cell& c, int) {
  const CM3::Selection& s = d.board->selection;
  // The board keeps a single selection, so each cell compares its own position with it and at most
  // one cell draws the frame.
  if (!s.selected || s.x != c.x || s.y != c.y) return;
  double o = d.alpha;
  // The frame is dimmed over a button or a bonus. The button is tested first, so a bonus lying on
  // a button gets 0.2, not 0.5 and not the product of both.
  if (c.bombButton.present)
    o *= 0.2;
  else if (c.GetItemKind() == kM3ItemBonus)
    o *= 0.5;
  Pic(d.board->boardPictures.sets[TileSetOf(c)].selected, c.screenX - 2, c.screenY - 2, o, 1.0);
}

// Layer 19.
void Chains(const Draw& d, CM3Cell& c, int) {
  // M3RenderChain does the test for a chain itself, so unchained pieces can be passed as they are.
  if (c.item) M3RenderChain(*d.board, *c.item);
  if (c.incoming) M3RenderChain(*d.board, *c.incoming);
}

// Layer 23.
void Ice(const Draw& d, CM3Cell& c, int) {
  const double fa = d.iceFactor * d.alpha;
  const CTextureInfo* pic = d.board->graphics.chainFireIce.ice;
  // Finished ice wins over forming ice. Forming ice stays invisible until formingTime 1.0 and is
  // full at 1.5: at 1.25 the factor is (1.25 - 1) * 2 = 0.5.
  if (c.ice.present)
    Pic(pic, c.screenX - 2, c.screenY - 2, fa);
  else if (c.ice.forming)
    Pic(pic, c.screenX - 2, c.screenY - 2, std::clamp((c.ice.formingTime - 1.0) * 2.0, 0.0, 1.0) * fa);
  // Drawn in every state of the ice, so the effect needs neither present nor forming to be set.
  Particles(c.ice.effect, fa);
}

// Layers 25 and 26, one part per wall kind.
void WallPictures(const CM3& board, int kind, const CTextureInfo** wall, const CTextureInfo** shadow) {
  // A kind that is neither plain nor stones gets the boards pictures, so a new wall kind needs its
  // own case here as well as parts in layers 25 and 26.
  const M3BoardPictures& p = board.boardPictures;
  *wall = kind == kM3WallPlain ? p.wall : kind == kM3WallStones ? p.stones : p.boards;
  *shadow = kind == kM3WallPlain ? p.wallShadow : kind == kM3WallStones ? p.stonesShadow : p.boardsShadow;
}
void WallShadows(const Draw& d, CM3Cell& c, int kind) {
  const CTextureInfo *wall, *shadow;
  WallPictures(*d.board, kind, &wall, &shadow);
  // One picture serves both directions: it is made for the right wall, and the bottom wall is the
  // same picture given a quarter turn. A cell can have both walls, of different kinds, and each is
  // drawn by the part of its own kind. The wall's strength acts as its opacity.
  if (c.GetBottomWallKind() == kind)
    Pic(shadow, c.screenX + 16, c.screenY + 14, c.GetBottomWallStrength() * d.background, kM3CellPictureScale,
        kM3QuarterTurn);
  if (c.GetRightWallKind() == kind)
    Pic(shadow, c.screenX + 45, c.screenY - 19, c.GetRightWallStrength() * d.background);
}
void Walls(const Draw& d, CM3Cell& c, int kind) {
  const CTextureInfo *wall, *shadow;
  WallPictures(*d.board, kind, &wall, &shadow);
  // Plain walls sit a few pixels off from stones and boards: with screenX 100 a plain bottom wall
  // is drawn at 108, the others at 111.
  const bool plain = kind == kM3WallPlain;
  if (c.GetBottomWallKind() == kind)
    Pic(wall, c.screenX + (plain ? 8 : 11), c.screenY + (plain ? 7 : 9), c.GetBottomWallStrength() * d.background,
        kM3CellPictureScale, kM3QuarterTurn);
  if (c.GetRightWallKind() == kind)
    Pic(wall, c.screenX + (plain ? 38 : 40), c.screenY - (plain ? 22 : 24), c.GetRightWallStrength() * d.background);
}

// Layer 31.
void Blast(const Draw& d, CM3Cell& c, int) {
  if (c.blast.active) {
    Particles(c.blast.effect[0], d.alpha);
    Particles(c.blast.effect[1], d.alpha);
  }
  // Outside the test for the blast, as the target shows without one too. Drawn after the effects,
  // it lies above them.
  M3DrawCell(kM3DrawCannonTarget, c, 31, d.alpha);
}

// Layer 35: black fog covers everything else of the layer.
void TopEffects(const Draw& d, CM3Cell& c, int) {
  // The hook's result decides: true means the fog drew, and the effects and the blocker below are
  // then skipped.
  if (M3DrawCell(kM3DrawBlackFog, c, 35, d.alpha)) return;
  Particles(c.bombButton.idle3, 1.0);
  Particles(c.bonusEffect, 1.0);
  Particles(c.tile.clearEffect, 1.0);
  const int button = c.lock.button;
  // Buttons count from 1, so the range test guards the index button - 1. Opacity is what makes the
  // blocker show, so it stays visible until it has faded to 0.
  if (c.lock.opacity > 0 && button >= 1 && button <= M3TrunkToggleGraphics::kButtons)
    Pic(d.board->graphics.trunkToggle.toggleBlocker[button - 1], c.screenX - 0.5, c.screenY - 0.5,
        c.lock.opacity * d.alpha);
}

constexpr M3CellPart kLayer0[] = {{BackTile, 0}};
// The order is the stacking order: both tile sets, their flashes, the floor button, then goal
// tiles on top. The number is a set for the first four parts and a colour for the goal tiles.
constexpr M3CellPart kLayer1[] = {{SetTile, 0},          {SetTile, 1},  {SetTileFlash, 0}, {SetTileFlash, 1},
                                  {FloorButtonUnder, 0}, {GoalTile, 1}, {GoalTile, 2},     {GoalTile, 3},
                                  {GoalTile, 4}};
constexpr M3CellPart kLayer2[] = {{CannonTarget, 2}};
constexpr M3CellPart kLayer3[] = {{StumpBase, 0}};
constexpr M3CellPart kLayer5[] = {{NoFireMark, 0}};
constexpr M3CellPart kLayer6[] = {{NoFireFlames, 0}};
constexpr M3CellPart kLayer7[] = {{FloorButtonTop, 0}, {FloorButtonClear, 0}};
constexpr M3CellPart kLayer8[] = {{Selection, 0}};
constexpr M3CellPart kLayer11[] = {{Burning, 0}};
constexpr M3CellPart kLayer19[] = {{Chains, 0}};
constexpr M3CellPart kLayer23[] = {{Ice, 0}};
constexpr M3CellPart kLayer25[] = {{WallShadows, kM3WallPlain}, {WallShadows, kM3WallStones}, {WallShadows, kM3WallBoards}};
constexpr M3CellPart kLayer26[] = {{Walls, kM3WallPlain}, {Walls, kM3WallStones}, {Walls, kM3WallBoards}};
constexpr M3CellPart kLayer28[] = {{Fog, 0}};
constexpr M3CellPart kLayer29[] = {{Zhuk, 0}};
constexpr M3CellPart kLayer31[] = {{Blast, 0}};
constexpr M3CellPart kLayer35[] = {{TopEffects, 0}};

// The pieces' layers: one part that passes the layer number on.
constexpr int kPieceLayers[] = {4, 10, 12, 13, 15, 16, 17, 18, 20, 21, 22, 24, 33, 37};
// Builds a table indexed by layer number at compile time. Layers not in kPieceLayers keep a null
// draw, which is how M3CellLayerParts tells that they have no piece part. A listed layer of 38 or
// more would index past the array and fail to compile.
constexpr auto MakePieceParts() {
  struct Parts {
    M3CellPart part[38];
  } p{};
  for (int l : kPieceLayers) p.part[l] = {Pieces, l};
  return p;
}
constexpr auto kPieceParts = MakePieceParts();

}  // namespace

// The opacities are read once and copied, so make a new one for each drawing. The board is kept as
// a pointer and must outlive the result.
M3CellDraw M3MakeCellDraw(const CM3& board) {
  M3CellDraw d;
  d.board = &board;
  d.alpha = board.BoardAlpha();
  d.background = board.BackgroundAlpha();
  // Ice thins out as the board scatters: progress 0.25 gives a factor of 0.75.
  d.iceFactor = board.scatter.active ? 1.0 - board.scatter.progress : 1.0;
  return d;
}

// The spans point into constant tables with static lifetime, so callers may keep them. A layer
// without parts gives an empty span, and a loop over it does nothing.
std::span<const M3CellPart> M3CellLayerParts(int layer) {
  switch (layer) {
    case 0: return kLayer0;
    case 1: return kLayer1;
    case 2: return kLayer2;
    case 3: return kLayer3;
    case 5: return kLayer5;
    case 6: return kLayer6;
    case 7: return kLayer7;
    case 8: return kLayer8;
    case 11: return kLayer11;
    case 19: return kLayer19;
    case 23: return kLayer23;
    case 25: return kLayer25;
    case 26: return kLayer26;
    case 28: return kLayer28;
    case 29: return kLayer29;
    case 31: return kLayer31;
    case 35: return kLayer35;
    default: break;
  }
  // The range is tested before the table is indexed. A piece layer is returned as a span of one
  // entry inside the table.
  if (layer >= 0 && layer < 38 && kPieceParts.part[layer].draw) return {&kPieceParts.part[layer], 1};
  return {};
}

void M3RenderCellPieces(CM3Cell& cell) {
  if (cell.item) {
    cell.item->RenderUnderlay(kM3LayerPieces);
    cell.item->Render(kM3LayerPieces);
  }
  if (cell.incoming) cell.incoming->Render(kM3LayerPieces);
}

void M3RenderChain(const CM3& board, const CM3Item& piece) {
  const double p = piece.chainProgress;
  const CTextureInfo* pic = board.graphics.chainFireIce.chain;
  // Written as !(p > 0) so that a value that is not a number is rejected along with zero and
  // negative ones.
  if (!piece.chained || !(p > 0) || !pic) return;
  // Chains vanish before the scatter ends: progress 0 gives 1, 0.35 gives 0.35 / 0.7 = 0.5, and
  // from 0.7 on the clamp holds 0.
  const double k = board.scatter.active ? std::clamp((1.0 - board.scatter.progress - 0.3) / 0.7, 0.0, 1.0) : 1.0;
  // The plain picture fades in up to progress 1 and then stays. The additive copy rises with it
  // and falls back to 0 at progress 2: at 1.5 the plain picture is at 1 and the glow at 0.5.
  pic->Render(piece.x + 2, piece.y + 2, std::min(p, 1.0) * k, kM3CellPictureScale);
  pic->Render(piece.x + 2, piece.y + 2, (p > 1 ? 2 - p : p) * k, kM3CellPictureScale, 0, true);
}

void M3RenderOnCell(const CTextureInfo* pic, double x, double y, double alpha, double scale, double angle) {
  if (!pic) return;
  const CM3* board = CM3::Current();
  const double cellW = board ? board->cellW : kM3DefaultCellSize, cellH = board ? board->cellH : kM3DefaultCellSize;
  // Half of the excess over the cell size is taken off each side. A picture 128 wide at scale 1 on
  // a 64 wide cell starts 32 to the left of x; at scale 0.5 it starts at x.
  pic->Render(x - (pic->width * scale - cellW) / 2, y - (pic->height * scale - cellH) / 2, alpha, scale, angle);
}

void CM3Cell::Render(int layer) {
  const CM3* board = CM3::Current();
  if (!board) return;
  // Handled first because M3CellLayerParts returns no parts for this layer, so the loop below
  // would draw no pieces.
  if (layer == kM3LayerPieces) {
    M3RenderCellPieces(*this);
    return;
  }
  const M3CellDraw d = M3MakeCellDraw(*board);
  for (const M3CellPart& part : M3CellLayerParts(layer)) part.draw(d, *this, part.param);
}
