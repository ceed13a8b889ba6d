/*
 * Picks a leaf's look, draws it, marks it when a masked cell is its neighbour, and shows the
 * break. The scan only sets the done flag; Destroy plays the sound and adds the fragments, and the
 * next Update ends the piece.
 */
#include "match3/pieces/m3_leaf_item.h"

#include "engine/qor.h"
#include "match3/m3.h"
#include "match3/m3_neighbours.h"
#include "match3/m3_render_cell.h"
#include "match3/pieces/m3_piece_kinds.h"
#include "media/sound_sample.h"

CM3LeafItem::CM3LeafItem() {
  kind = kM3ItemLeaf;
  variant = g_qor->Random_Int(0, M3BoxStoneLeafGraphics::kLooks - 1);
  tilt = g_qor->Random_Float(-0.2f, 0.2f);
}

void CM3LeafItem::Update(double dt) {
  if (dying) dead = true;
  appear.Update(dt);
  CM3Item::Update(dt);
}

void CM3LeafItem::Render(int layer) {
  const CM3* board = CM3::Current();
  if (layer != kM3LayerPieces || dying || !board) return;
  M3RenderOnCell(board->graphics.boxStoneLeaf.leaf[variant], x, y, appear.Opacity(board), kM3CellPictureScale, tilt);
}

void CM3LeafItem::Destroy() {
  CM3Item::Destroy();
  CM3* board = CM3::Current();
  // The base Destroy leaves dying unset when there is no board to take the leaf, and then there is
  // no sound or burst.
  if (!dying || !board) return;
  PlaySample(board->sounds.breakLeaf);
  board->smallEffects.push_back(std::make_unique<FragmentBurst>(x, y, &board->graphics.fragments.tree));
}

void LeafBoardScan(CM3& board, const unsigned char* mask) {
  for (const auto& cell : board.cells) {
    if (!cell || cell->GetItemKind() != kM3ItemLeaf || !M3ReactionReaches(*cell)) continue;
    // The mask is read but not extended, so a leaf marked here does not set off the leaf beside
    // it.
    if (M3HasMaskedNeighbour(board, *cell, mask)) cell->item->done = true;
  }
}

void M3RegisterLeafItem() {
  M3EditPieceKind(kM3ItemLeaf).make = [](const M3CellAttributes&) -> std::unique_ptr<CM3Item> {
    return std::make_unique<CM3LeafItem>();
  };
  M3EditBoardSteps().reactions[kM3ReactLeaves] = [](CM3& board, const M3Reaction& r) { LeafBoardScan(board, r.mask); };
}
