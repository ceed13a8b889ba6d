/*
 * Gives a stone its picture, its shadow and its removal. Destroy starts the fragments and stores a
 * particle effect in removal, and from then on that pointer steers the piece. While it is set,
 * Render draws the effect in place of the stone; once it is empty, Update marks the dying stone
 * dead.
 */
#include "match3/pieces/m3_stone_item.h"

#include "engine/qor.h"
#include "match3/m3.h"
#include "match3/m3_cell_update_steps.h"
#include "match3/m3_render_cell.h"
#include "match3/pieces/m3_piece_kinds.h"
#include "media/sound_sample.h"

namespace {

constexpr int kLayerShadow = 20, kLayerStone = 21;

}  // namespace

CM3StoneItem::CM3StoneItem(int v) : value(v == 2 ? 2 : 1) {
  kind = kM3ItemStone;
  variant = g_qor->Random_Int(0, M3BoxStoneLeafGraphics::kLooks - 1);
}

void CM3StoneItem::Update(double dt) {
  // A stone destroyed without a board gets no particles, so this ends it on its next update. The
  // test comes before the particle step and sees removal as the last frame left it.
  if (dying && !removal) dead = true;
  appear.Update(dt);
  M3StepParticles(removal, dt);
  CM3Item::Update(dt);
}

void CM3StoneItem::Render(int layer) {
  if (layer != kLayerShadow && layer != kLayerStone && layer != kM3LayerDying) return;
  if (value == 2 && layer == kLayerShadow) return;
  if (removal) {
    if (layer != kLayerShadow) removal->Render(1.0);
    return;
  }
  const CM3* board = CM3::Current();
  if (dying || !board) return;
  const M3BoxStoneLeafGraphics& g = board->graphics.boxStoneLeaf;
  const double o = appear.Opacity(board);
  if (layer == kLayerShadow)
    M3RenderOnCell(g.stoneShadow, x, y, o, 1.0);
  else
    M3RenderOnCell(value == 2 ? g.stoneBomb[variant] : g.stone[variant], x, y, o, kM3CellPictureScale);
}

void CM3StoneItem::Destroy() {
  CM3Item::Destroy();
  CM3* board = CM3::Current();
  // The base Destroy settles whether the piece is dying. If it is not, no effect may start, since
  // a set removal makes Render stop drawing the stone.
  if (!dying || !board) return;
  const M3FragmentSets& f = board->graphics.fragments;
  board->smallEffects.push_back(std::make_unique<FragmentBurst>(x, y, value == 2 ? &f.stoneDropping : &f.stoneGround));
  if (value == 1) PlaySample(board->sounds.groundClear);
  // x and y are the cell's top-left corner, so half a cell is added to centre the particles.
  removal = M3StartParticles(board->graphics.boxStoneLeaf.stoneExplosion, x + board->cellW / 2, y + board->cellH / 2);
}

void M3RegisterStoneItem() {
  M3PieceKind& k = M3EditPieceKind(kM3ItemStone);
  k.make = [](const M3CellAttributes& a) -> std::unique_ptr<CM3Item> { return std::make_unique<CM3StoneItem>(a.Stone); };
  k.ask = [](const CM3Item* piece, M3PieceQuestion q, int) {
    const auto* stone = dynamic_cast<const CM3StoneItem*>(piece);
    return stone && q == kM3AskStoneType ? stone->value : 0;
  };
}
