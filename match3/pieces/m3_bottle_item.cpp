// A bottle's frame: new drops for its column, its filling, the burst with its third drop; and drawing.
#include "match3/pieces/m3_bottle_item.h"

#include <algorithm>
#include <cstring>

#include "match3/m3.h"
#include "match3/m3_cell_update_steps.h"
#include "match3/pieces/m3_box_item.h"
#include "match3/pieces/m3_kaplja_item.h"
#include "match3/pieces/m3_piece_kinds.h"
#include "media/matrix3x3.h"
#include "media/sound_sample.h"
#include "media/texture_info.h"

namespace {

constexpr double kIdleBeforeDrop = 0.5;
constexpr double kFlashRate = 2.0;  // the flash before the burst takes 0.5 s
constexpr int kLayerBottle = 14;

// The pieces a new drop may take the place of.
bool Replaceable(const CM3Cell& c) {
  // A cell that a piece is about to enter is refused even if it is empty now. Otherwise the drop
  // and the arriving piece would claim the same cell.
  if (c.incoming) return false;
  const CM3Item* p = c.item.get();
  if (!p) return true;
  if (p->falling) return false;
  switch (p->kind) {
    case kM3ItemStandart:
    case kM3ItemBonus:
    case kM3ItemStone:
    case kM3ItemBox:
    case kM3ItemLeaf:
      return true;
    default:
      return false;
  }
}

// A blast from the bottle reaches the neighbour at (dx, dy) of its upper cell: no wall between and no
// box shield facing the bottle.
bool Reaches(const CM3& board, int x, int y, int dx, int dy) {
  const CM3Cell* n = board.Cell(x + dx, y + dy);
  if (!n) return false;
  // Walls are read as the bottom or right wall of a cell. For the neighbour above, the wall
  // between is therefore the neighbour's bottom wall, and the shield that matters is on its bottom
  // side.
  if (dy < 0) return !n->HasBottomWall() && !IsBoxShieldedBottom(n);
  if (dy > 1) {
    // The neighbour at dy = 2 touches the lower half of the bottle, so the wall between is the
    // bottom wall of the lower cell.
    const CM3Cell* lower = board.Cell(x, y + 1);
    return lower && !lower->HasBottomWall() && !IsBoxShieldedTop(n);
  }
  if (dx < 0) return !n->HasRightWall() && !IsBoxShieldedRight(n);
  // On the right the wall belongs to the bottle's own cell in the same row. For (1, 1) that is the
  // right wall of (x, y + 1), together with the left shield of the neighbour.
  const CM3Cell* own = board.Cell(x, y + dy);
  return own && !own->HasRightWall() && !IsBoxShieldedLeft(n);
}

}  // namespace

CM3BottleItem::CM3BottleItem() { kind = kM3ItemBottle; }

CM3BottleItem* M3BottleOf(const CM3Cell* cell) {
  return M3PieceAs<CM3BottleItem>(cell ? cell->item.get() : nullptr, kM3ItemBottle);
}

void CM3BottleItem::AddDrop() {
  const CM3* board = CM3::Current();
  // Only the first drop starts the bubbles. Later drops leave the running system alone.
  if (drops == 0 && board) bubbles = M3StartParticles(board->graphics.stumpBottle.bottleIdle, x + 27, y + 81);
  ++drops;
}

// Works in two passes up the column. The first looks for drops already on their way, resting or
// incoming, and gives them the bottle look. Only if there is none does the second place a new one,
// so a drop still above the bottle holds back the next.
void CM3BottleItem::FeedColumn(CM3& board) {
  bool found = false;
  for (int cy = fromY - 1; cy >= 0; --cy) {
    CM3Cell* c = board.Cell(fromX, cy);
    if (!c) break;
    for (CM3Item* p : {c->item.get(), c->incoming.get()})
      if (CM3KapljaItem* drop = M3PieceAs<CM3KapljaItem>(p, kM3ItemKaplja)) {
        found = true;
        drop->look = CM3KapljaItem::kBottleDrop;
      }
  }
  // The stillness test comes after the first pass, so drops get their look even while the board is
  // moving.
  if (found || board.settleTimer <= kIdleBeforeDrop) return;
  for (int cy = fromY - 1; cy >= 0; --cy) {
    CM3Cell* c = board.Cell(fromX, cy);
    if (!c) return;
    if (c->attr.Kaplja == 0) continue;
    // Only the nearest drop cell counts. If its piece cannot be replaced, nothing is made this
    // frame and no higher cell is tried.
    if (!Replaceable(*c)) return;
    if (c->item) c->DestroyItem(false);
    auto drop = std::make_unique<CM3KapljaItem>(CM3KapljaItem::kBottleDrop);
    // Start and goal are the same cell, so the new drop begins at rest.
    drop->fromX = drop->toX = c->x;
    drop->fromY = drop->toY = c->y;
    drop->x = c->screenX;
    drop->y = c->screenY;
    c->item = std::move(drop);
    return;
  }
}

// Blasts both halves, hits the neighbours, marks both halves as done and then runs the board's
// reactions with a mask of the affected cells.
void CM3BottleItem::Explode(CM3& board) {
  board.smallEffects.push_back(std::make_unique<FragmentBurst>(x, y, &board.graphics.fragments.bottle));
  unsigned char mask[kM3CellCount];
  std::memset(mask, 0, sizeof mask);
  for (int dy = 0; dy < 2; ++dy) {
    CM3Cell* c = board.Cell(fromX, fromY + dy);
    if (!c) continue;
    mask[M3Index(c->x, c->y)] = 1;
    CM3Cell::Blast& b = c->blast;
    // A blast effect already in this slot keeps running with its own wave state. The cell is in
    // the mask either way.
    if (b.effect[0]) continue;
    b.effect[0] = M3StartParticles(board.graphics.stumpBottle.bottleExplosion, x + board.cellW / 2, y + board.cellH / 2);
    b.active = true;
    b.waveDone = false;
    b.waveDelay = 0;
  }
  // Offsets are from the upper cell. For a bottle at (4, 5) they give (4, 4), (4, 7), (3, 5), (3,
  // 6), (5, 5) and (5, 6).
  static constexpr int kAround[6][2] = {{0, -1}, {0, 2}, {-1, 0}, {-1, 1}, {1, 0}, {1, 1}};
  for (const auto& [dx, dy] : kAround) {
    CM3Cell* n = board.Cell(fromX + dx, fromY + dy);
    if (!n || n->blast.active || !Reaches(board, fromX, fromY, dx, dy)) continue;
    n->Hit(fromX, fromY, 0, false);
    // A neighbour joins the mask only if the hit left it empty or its piece marked as done. A
    // piece that withstood the hit is not passed on to the reactions.
    if (!n->item || n->item->done) mask[M3Index(n->x, n->y)] = 1;
  }
  // The mark also stops Update from calling Explode again on the next frame, when flash is still
  // 1.
  for (int dy = 0; dy < 2; ++dy)
    if (CM3Cell* c = board.Cell(fromX, fromY + dy); c && c->item) c->item->done = true;
  if (bubbles) bubbles->Stop();
  PlaySample(board.sounds.rocketStart);
  PlaySample(board.sounds.breakIce);
  board.RunBlastReactions(mask);
}

void CM3BottleItem::Update(double dt) {
  if (dying) {
    dead = true;
    return;
  }
  CM3* board = CM3::Current();
  // The undrawn lower piece neither feeds the column nor bursts, so a bottle acts once although it
  // has two pieces.
  if (drawn && board) {
    appear.Update(dt);
    if (drops < kFull) {
      FeedColumn(*board);
    } else if (!done) {
      exploding = true;
      flash = std::min(1.0, flash + kFlashRate * dt);
      if (flash >= 1.0) Explode(*board);
    }
  }
  if (bubbles) bubbles->Update(static_cast<float>(dt));
  CM3Item::Update(dt);
}

void CM3BottleItem::Render(int layer) {
  if ((layer != kLayerBottle && layer != kM3LayerDying) || !drawn || dead) return;
  const CM3* board = CM3::Current();
  if (!board) return;
  double o = appear.Opacity(board);
  if (done) o *= std::clamp(1.0 - markProgress, 0.0, 1.0);
  const M3StumpBottleGraphics& g = board->graphics.stumpBottle;
  // The flash swells the bottle from half size to 0.6 of the picture.
  const float s = static_cast<float>(0.5 + 0.1 * flash);
  // Scaled about the picture's point (80, 125), which goes to (x + 30, y + 61); the first factor applies first.
  const Matrix3x3 m = Matrix3x3::Translation(-80, -125) * Matrix3x3::Scaling(s, s) *
                      Matrix3x3::Translation(static_cast<float>(x + 30), static_cast<float>(y + 61));
  // The second pass lays the same picture over the first at the strength of the flash, so it adds
  // nothing while flash is 0.
  auto both = [&](const CTextureInfo* pic) {
    if (!pic) return;
    pic->RenderTransformed(m, o);
    pic->RenderTransformed(m, o * flash, true);
  };
  both(g.bottle);
  // The liquid is stretched by the share of drops and moved down by 35 for each one lacking. One
  // drop gives a height scale of about 0.17 at y + 72, two give 0.33 at y + 37, and three give 0.5
  // at y + 2.
  if (g.bottleLiquid && drops > 0) {
    const Matrix3x3 liquid =
        Matrix3x3::Scaling(0.5f, static_cast<float>(drops) / kFull * 0.5f) *
        Matrix3x3::Translation(static_cast<float>(x - 10), static_cast<float>(y + 2 + 35 * (kFull - drops)));
    g.bottleLiquid->RenderTransformed(liquid, o);
  }
  if (bubbles) bubbles->Render(o);
  both(g.bottleFront);
}

void M3RegisterBottleItem() {
  M3PieceKind& k = M3EditPieceKind(kM3ItemBottle);
  k.make = [](const M3CellAttributes&) -> std::unique_ptr<CM3Item> { return std::make_unique<CM3BottleItem>(); };
  // The lower of the two cells only fills its cell.
  k.afterSetup = [](CM3Item& self) {
    const CM3* board = CM3::Current();
    const CM3Cell* above = board ? board->Cell(self.fromX, self.fromY - 1) : nullptr;
    CM3BottleItem* bottle = M3PieceAs<CM3BottleItem>(&self, kM3ItemBottle);
    // The test reads the attribute of the cell above, not its piece, so it does not depend on
    // which of the two was created first.
    if (bottle && above && above->attr.Bottle != 0) bottle->drawn = false;
    return false;
  };
}
