// A drop's frame (its fall into the mould or bottle below) and its drawing.
#include "match3/pieces/m3_kaplja_item.h"

#include <algorithm>

#include "effects/beam_particle_system.h"
#include "match3/m3.h"
#include "match3/m3_cell_update_steps.h"
#include "match3/pieces/m3_bottle_item.h"
#include "match3/pieces/m3_coin_item.h"
#include "match3/pieces/m3_piece_kinds.h"
#include "media/scene.h"
#include "media/sound_sample.h"

namespace {

// Drops a piece into the mould coin or bottle under it. At rest, Update calls FallIntoWhatIsBelow
// each frame, which looks for a receiver and has the cell destroy the drop; Destroy sets up the
// fall, Update carries it out, and Arrive gives the receiver its effect or its drop. The receiver
// is looked up once at the start and again at the end, so no pointer to it is kept during the
// fall.
constexpr double kFallInRate = 5.0;  // the fall into the piece below takes 0.2 s
constexpr double kFps = 30.0;
constexpr int kLayerDrop = 17;

// What a drop at (x, y) falls into: a mould coin or a bottle right below, no wall between.
CM3Item* Receiver(const CM3& board, int x, int y) {
  const CM3Cell* cell = board.Cell(x, y);
  const CM3Cell* below = board.Cell(x, y + 1);
  if (!cell || !below || cell->HasBottomWall() || !below->item) return nullptr;
  CM3Item* piece = below->item.get();
  // The filling flag is raised when a drop starts to fall, so a mould already claimed takes no
  // second one.
  if (const CM3CoinItem* coin = M3CoinOf(below); coin && coin->variant == kM3CoinMould && !coin->filling) return piece;
  if (const CM3BottleItem* bottle = M3BottleOf(below); bottle && bottle->drops < CM3BottleItem::kFull) return piece;
  return nullptr;
}

}  // namespace

// Any look other than kBottleDrop becomes kGold, so the rest of the code has just two looks to
// tell apart.
CM3KapljaItem::CM3KapljaItem(int l) : look(l == kBottleDrop ? kBottleDrop : kGold) {
  kind = kM3ItemKaplja;
  const CM3* board = CM3::Current();
  animation.scene = board ? board->graphics.stumpBottle.dropIdle : nullptr;
  animation.SetLoop(true);
  animation.SetFps(kFps);
  // The place given here does not matter, since Render moves both effects to the drop before
  // drawing them.
  shine1 = M3StartParticles(board ? board->graphics.stumpBottle.dropShining : nullptr, 0, 0);
  shine2 = M3StartParticles(board ? board->graphics.stumpBottle.dropShining1 : nullptr, 0, 0);
}

void CM3KapljaItem::FallIntoWhatIsBelow(CM3& board) {
  CM3Item* below = Receiver(board, fromX, fromY);
  if (!below) return;
  if (CM3CoinItem* coin = M3PieceAs<CM3CoinItem>(below, kM3ItemCoin)) {
    // The mould is claimed before the fall begins, not when the drop lands.
    coin->filling = true;
    coin->effect1 = M3StartParticles(board.graphics.coinKey.coinFromShape1, coin->x + board.cellW / 2,
                                     coin->y + board.cellH / 2);
  }
  // Update goes on using this drop after the call, so it has to live on in the dying list until
  // the fall is over.
  if (CM3Cell* cell = board.Cell(fromX, fromY)) cell->DestroyItem(false);
}

// The cell below is read afresh because its piece may have changed during the fall. If it holds
// neither a coin nor a bottle, the drop just ends.
void CM3KapljaItem::Arrive(CM3& board) {
  dead = true;
  CM3Cell* below = board.Cell(fromX, fromY + 1);
  if (CM3CoinItem* coin = M3CoinOf(below))
    coin->effect2 = M3StartParticles(board.graphics.coinKey.coinFromShape2, coin->x + board.cellW / 2,
                                     coin->y + board.cellH / 2);
  else if (CM3BottleItem* bottle = M3BottleOf(below))
    bottle->AddDrop();
}

void CM3KapljaItem::Update(double dt) {
  CM3* board = CM3::Current();
  // The test comes before the progress is advanced, so the drop lands in the frame after
  // fallProgress has passed 1.
  if (dying && fallProgress > 1.0) {
    if (!dead && board) Arrive(*board);
    dead = true;
    return;
  }
  appear.Update(dt);
  if (board && !falling && !dying && !swapping) FallIntoWhatIsBelow(*board);
  // The call above can make the drop start dying, so dying is tested again before an arrow is
  // offered.
  if (board && !falling && !dying && board->hints) board->hints->AddDropOutArrow(*this);
  if (fallingIn) {
    fallProgress += kFallInRate * dt;
    if (board) {
      double fx = 0, fy = 0, ty = 0;
      board->CellToScreen(fromX, fromY, &fx, &fy);
      board->CellToScreen(fromX, fromY + 1, nullptr, &ty);
      x = fx;
      // The progress is capped because a long frame can carry it past 1; at 0.5 the drop is
      // halfway between the two cells.
      y = fy + (ty - fy) * std::min(1.0, fallProgress);
    }
  }
  animation.Advance(dt);
  if (shine1) shine1->Update(static_cast<float>(dt));
  if (shine2) shine2->Update(static_cast<float>(dt));
  if (!dying) CM3Item::Update(dt);
}

void CM3KapljaItem::Destroy() {
  CM3Item::Destroy();
  CM3* board = CM3::Current();
  if (board && board->hints) board->hints->MarkKapljaArrowDone(*this);
  // The base call comes first because it settles whether the drop is dying; without that, or
  // without a board, no fall is set up.
  if (!dying || !board) return;
  toX = fromX;
  toY = fromY + 1;
  fallingIn = true;
  bouncing = false;
  if (shine1) shine1->Stop();
  if (shine2) shine2->Stop();
  PlaySample(look == kBottleDrop ? board->sounds.bottleDrop : board->sounds.goldToShape);
}

void CM3KapljaItem::Render(int layer) {
  if (layer != kLayerDrop && layer != kM3LayerDying) return;
  const CM3* board = CM3::Current();
  if (!board || dead) return;
  if (spawnEffect) spawnEffect->Render(1.0);
  double o = appear.Opacity(board);
  // The drop fades as it sinks: at fallProgress 0.75 a quarter of its opacity is left.
  if (dying) o *= std::clamp(1.0 - fallProgress, 0.0, 1.0);
  const M3StumpBottleGraphics& g = board->graphics.stumpBottle;
  if (animation.scene && !animation.scene->textures.empty()) {
    // The idle scene comes from the board's graphics and serves both looks, so each drop sets its
    // own texture before drawing. Without this it would show the texture of the drop drawn before
    // it.
    CTextureInfo* tex = look == kBottleDrop ? g.kapljaTexture : g.waterdrop;
    if (tex) animation.scene->textures[0]->info = tex;
  }
  const double cx = x + board->cellW / 2, cy = y + board->cellH / 2;
  animation.Render(o, cx, cy, 0, 1.0);
  for (auto [ps, below] : {std::pair{shine1.get(), 20.0}, std::pair{shine2.get(), 10.0}}) {
    if (!ps) continue;
    ps->MoveTo(static_cast<float>(cx), static_cast<float>(cy + below));
    ps->Render(o);
  }
}

bool KapljaSwapTest(CM3& board, CM3Item* const* grid, int x1, int y1, int x2, int y2) {
  const CM3Item* a = grid[M3Index(x1, y1)];
  const CM3Item* b = grid[M3Index(x2, y2)];
  if (!a || !b || x1 != x2 || (a->kind != kM3ItemKaplja && b->kind != kM3ItemKaplja)) return false;
  // Only the cell under the lower of the two places matters: for a swap of rows 3 and 4 that is
  // row 5.
  const int lower = std::max(y1, y2);
  const CM3Cell* below = board.Cell(x1, lower + 1);
  if (!below) return false;
  const CM3CoinItem* coin = M3CoinOf(below);
  return (coin && coin->variant == kM3CoinMould) || M3BottleOf(below) != nullptr;
}

void M3RegisterKapljaItem() {
  M3PieceKind& k = M3EditPieceKind(kM3ItemKaplja);
  k.make = [](const M3CellAttributes&) -> std::unique_ptr<CM3Item> { return std::make_unique<CM3KapljaItem>(); };
  k.swapTest = KapljaSwapTest;
}
