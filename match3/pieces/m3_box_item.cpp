/*
 * Boxes react to matches in neighbouring cells: BoxBoardScan finds each box beside a masked cell,
 * turns the neighbour's direction into a side of the box and passes it to TakeMatch. That either
 * marks the box as done or starts a knock, which Update lets die away and Render turns into a
 * wobble of the shield. Destroy starts the removal particles, and Update keeps the dying box until
 * they are gone. The shield questions let other pieces' blasts respect the same shield, and the
 * registration at the end hooks creation and the scan into the board.
 */
#include "match3/pieces/m3_box_item.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "engine/qor.h"
#include "match3/m3.h"
#include "match3/m3_cell_update_steps.h"
#include "match3/m3_neighbours.h"
#include "match3/m3_render_cell.h"
#include "match3/pieces/m3_piece_kinds.h"
#include "media/sound_sample.h"
#include "media/texture_info.h"

namespace {

constexpr int kLayerBox = 22;
constexpr double kKnock = 2.0;      // a knock's offset, in the direction away from the match
constexpr double kSettleRate = 1.0;  // knock offset per second back to 0

// The box of the cell, found by its class: a piece of another class may carry the box kind.
CM3BoxItem* BoxIn(const CM3Cell* cell) {
  return cell && cell->GetItemKind() == kM3ItemBox ? dynamic_cast<CM3BoxItem*>(cell->item.get()) : nullptr;
}

bool ShieldedOn(const CM3Cell* cell, M3ShieldSide side) {
  const CM3BoxItem* box = BoxIn(cell);
  return box && box->shield == side;
}

// Moves towards 0 from either sign and stops there. With v = 0.01 and dt = 0.05 the result is 0,
// not -0.04.
double Settle(double v, double dt) { return v > 0 ? std::max(0.0, v - kSettleRate * dt) : std::min(0.0, v + kSettleRate * dt); }

// The side of the box a neighbour on `side` of its cell lies on.
M3ShieldSide BoxSide(M3Side side) {
  switch (side) {
    case kM3SideRight: return kM3ShieldRight;
    case kM3SideUp: return kM3ShieldTop;
    case kM3SideLeft: return kM3ShieldLeft;
    case kM3SideDown: return kM3ShieldBottom;
  }
  return kM3ShieldNone;
}

// The shield picture's turn for its side (it is drawn facing the top).
double ShieldAngle(int side) {
  switch (side) {
    case kM3ShieldRight: return std::numbers::pi / 2;
    case kM3ShieldBottom: return std::numbers::pi;
    case kM3ShieldLeft: return -std::numbers::pi / 2;
    default: return 0;
  }
}

}  // namespace

CM3BoxItem::CM3BoxItem(int value) {
  kind = kM3ItemBox;
  // look is the index into the barrel pictures in Render, hence the upper bound of kLooks - 1.
  // Other values keep look at 0.
  if (value == 5) look = g_qor->Random_Int(0, M3BoxStoneLeafGraphics::kLooks - 1);
  tilt = g_qor->Random_Float(-0.1f, 0.1f);
  // Relies on the sides being numbered 1 to 4 without a gap: 3 gives a left shield, while 0, 5 or
  // 7 give none.
  shield = value >= kM3ShieldRight && value <= kM3ShieldBottom ? value : kM3ShieldNone;
  if (CM3* board = CM3::Current()) board->hasBoxes = true;
}

void CM3BoxItem::TakeMatch(M3ShieldSide side) {
  // A box already marked ignores further matches, so a later hit cannot knock its shield or play
  // the sound.
  if (done) return;
  if (shield == kM3ShieldNone || side != shield) {
    done = true;
    return;
  }
  // The knock is set, not added, so a second hit during the wobble starts it again at full
  // strength. A shield on the right is pushed left, hence the minus.
  switch (side) {
    case kM3ShieldRight: knockX = -kKnock; break;
    case kM3ShieldLeft: knockX = kKnock; break;
    case kM3ShieldTop: knockY = kKnock; break;
    case kM3ShieldBottom: knockY = -kKnock; break;
    default: break;
  }
  if (const CM3* board = CM3::Current()) PlaySample(board->sounds.shieldHit);
}

void CM3BoxItem::Update(double dt) {
  // Tested before the particles are stepped, so the box dies on the update after they are gone. If
  // Destroy started none, it dies on its first update as a dying piece.
  if (dying && !removal) dead = true;
  appear.Update(dt);
  M3StepParticles(removal, dt);
  CM3Item::Update(dt);
  knockX = Settle(knockX, dt);
  knockY = Settle(knockY, dt);
}

void CM3BoxItem::Render(int layer) {
  if (layer != kLayerBox && layer != kM3LayerDying) return;
  // Comes before the dying test, since a destroyed box still has to draw its particles, though no
  // longer its barrel.
  if (removal) {
    removal->Render(1.0);
    return;
  }
  const CM3* board = CM3::Current();
  if (dying || !board) return;
  const M3BoxStoneLeafGraphics& g = board->graphics.boxStoneLeaf;
  const double o = appear.Opacity(board);
  M3RenderOnCell(g.barrel[look], x, y, o, kM3CellPictureScale, tilt);
  if (shield == kM3ShieldNone) return;
  const double hx = x - 5, hy = y - 5;
  M3RenderOnCell(g.shieldHub, hx, hy, o, kM3CellPictureScale);
  // The knock is both the phase and the size of the swing, so the wobble shrinks as it settles. At
  // 2 the sine is 0 and the shield starts in place; at 1.75 the sine is 1 and the offset is 1.75.
  // Over the way from 2 to 0 it makes six full swings.
  const double kx = std::sin(std::abs(knockX * 6 * std::numbers::pi)) * knockX;
  const double ky = std::sin(std::abs(knockY * 6 * std::numbers::pi)) * knockY;
  M3RenderOnCell(g.shieldTop, hx + kx, hy + ky, o, kM3CellPictureScale, ShieldAngle(shield));
}

void CM3BoxItem::Destroy() {
  CM3Item::Destroy();
  CM3* board = CM3::Current();
  // The base call decides whether the piece is dying. Without that, there is no sound and no
  // effect.
  if (!dying || !board) return;
  PlaySample(board->sounds.boxExplosion);
  board->smallEffects.push_back(std::make_unique<FragmentBurst>(x, y, &board->graphics.fragments.box));
  removal = M3StartParticles(board->graphics.boxStoneLeaf.boxExplosion, x + board->cellW / 2, y + board->cellH / 2);
}

bool IsBoxShieldedRight(const CM3Cell* cell) { return ShieldedOn(cell, kM3ShieldRight); }
bool IsBoxShieldedTop(const CM3Cell* cell) { return ShieldedOn(cell, kM3ShieldTop); }
bool IsBoxShieldedLeft(const CM3Cell* cell) { return ShieldedOn(cell, kM3ShieldLeft); }
bool IsBoxShieldedBottom(const CM3Cell* cell) { return ShieldedOn(cell, kM3ShieldBottom); }

void BoxBoardScan(CM3& board, const unsigned char* mask) {
  for (const auto& cell : board.cells) {
    CM3BoxItem* box = BoxIn(cell.get());
    if (!box || !M3ReactionReaches(*cell)) continue;
    // The order of sides matters for a shielded box. With a shield on the right and masked cells
    // below and to the right, the match below marks the box first, so the shield is never knocked.
    M3ForEachNeighbour(
        board, *cell,
        [&](const CM3Cell& n, M3Side side) {
          if (mask[M3Index(n.x, n.y)]) box->TakeMatch(BoxSide(side));
        },
        kM3SidesDownUpRightLeft);
  }
}

void M3RegisterBoxItem() {
  M3EditPieceKind(kM3ItemBox).make = [](const M3CellAttributes& a) -> std::unique_ptr<CM3Item> {
    return std::make_unique<CM3BoxItem>(a.Box);
  };
  M3EditBoardSteps().reactions[kM3ReactBoxes] = [](CM3& board, const M3Reaction& r) { BoxBoardScan(board, r.mask); };
}
