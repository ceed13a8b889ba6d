// A key's frame and drawing, its slides (beside a locked coin, after a swap, along a cleared row) and
// the opening of the coin it reaches.
#include "match3/pieces/m3_key_item.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "match3/m3.h"
#include "match3/m3_render_cell.h"
#include "match3/pieces/m3_coin_item.h"
#include "match3/pieces/m3_piece_kinds.h"
#include "match3/pieces/m3_standart_item.h"
#include "media/sound_sample.h"

namespace {

// Slides keys along their row to open locked coins. A slide starts when Update finds a locked coin
// next to a resting key, when KeySwapCommit finds one after a swap, or when KeyBoardScan finds a
// cleared run; all three go through StartSlide, which blocks the cells of the path. UpdateSlide
// moves only the picture, and the key stays owned by its starting cell until FinishSlide frees the
// path and either opens the coin, using up the key, or hands the key to the target cell.
constexpr int kKeyPassing = 0;  // the cell's blocking flag of a key on its way
constexpr double kSlidePerCell = 0.3;
constexpr double kUnlockDistance = 40;
constexpr int kLayerKey = 17;

// Slow at both ends: 0.25 gives 0.125, 0.5 gives 0.5 and 0.75 gives 0.875, so the two halves meet
// without a jump.
double Ease(double p) { return p < 0.5 ? 2 * p * p : 1 - 2 * (1 - p) * (1 - p); }

bool IsLockedCoin(const CM3Item* piece) { return M3IsCoinOf(piece, kM3CoinLocked); }

// A wall between (x, y) and its neighbour in direction d of the row.
bool WallBetween(const CM3& board, int x, int y, int d) {
  // A wall belongs to the cell on its left: from column 4, direction -1 asks column 3 and
  // direction +1 asks column 4 itself.
  const CM3Cell* left = board.Cell(d < 0 ? x - 1 : x, y);
  return left && left->HasRightWall();
}

CM3KeyItem* KeyIn(CM3Item* piece) { return M3PieceAs<CM3KeyItem>(piece, kM3ItemKey); }

// The side (-1, +1) of (x, y) where a locked coin not under a toggle lock stands with no wall between,
// the left one first; 0 for none.
int LockedCoinBeside(const CM3& board, CM3Item* const* grid, int x, int y) {
  for (int d : {-1, 1}) {
    const int n = x + d;
    if (!M3InGrid(n, y) || !board.Cell(n, y)) continue;
    const CM3Cell* coinCell = board.Cell(n, y);
    // The piece is read from the grid passed in, while walls and locks come from the board; a
    // caller can thus ask about an arrangement of pieces that differs from the cells.
    if (IsLockedCoin(grid[M3Index(n, y)]) && !WallBetween(board, x, y, d) && !coinCell->lock.locked) return d;
  }
  return 0;
}

// A cell a key may slide over: cleared by the match, or a locked coin it opens.
bool Passable(const CM3Cell& c, const unsigned char* mask) {
  const CM3Item* p = c.item.get();
  // A locked coin is passable without being matched, unless fog or ice covers it.
  if (IsLockedCoin(p)) return !c.fog.present && !c.ice.present;
  if (!mask[M3Index(c.x, c.y)] || c.IsBlocked() || c.tile.present) return false;
  // A matched piece with a bonus pending, or one whose swap with a key was refused, stops the key.
  if (CM3Item::GetKind(p) == kM3ItemStandart &&
      (c.pendingBonus != 0 || static_cast<const CM3StandartItem*>(p)->keySwapRefused))
    return false;
  return true;
}

// The passable run from the key's column in direction d; *coin tells whether it ends at a locked coin.
int Run(const CM3& board, int x, int y, int d, const unsigned char* mask, bool* coin) {
  int n = 0;
  *coin = false;
  for (int c = x + d; c >= 0 && c < kM3Columns; c += d) {
    const CM3Cell* cell = board.Cell(c, y);
    // The wall tested is the one between the cell just passed, c - d, and this one.
    if (!cell || cell->lock.locked || WallBetween(board, c - d, y, d)) break;
    if (cell->item && cell->item->spawnEffectActive) break;
    if (!Passable(*cell, mask)) break;
    // The coin's own cell counts too: from column 2 over cleared columns 3 and 4 to a locked coin
    // at 5 the run is 3, which makes 5 the target.
    ++n;
    if (IsLockedCoin(cell->item.get())) {
      *coin = true;
      break;
    }
  }
  return n;
}

// Coins of any variant count here, not just locked ones; the answer only settles a tie in
// KeyBoardScan.
bool AnyCoinRightOf(const CM3& board, int x, int y) {
  for (int c = x + 1; c < kM3Columns; ++c)
    if (board.Cell(c, y) && board.Cell(c, y)->GetItemKind() == kM3ItemCoin) return true;
  return false;
}

}  // namespace

CM3KeyItem::CM3KeyItem() {
  kind = kM3ItemKey;
  beam = std::make_unique<CBeamParticleSystem>();
  if (const CM3* board = CM3::Current()) beam->Init(board->graphics.coinKey.keyBeam);
  beam->Fire();
}

void CM3KeyItem::StartSlide(int target) {
  CM3* board = CM3::Current();
  if (!board) return;
  // FinishSlide clears the same range, worked out again from fromX and toX, so neither may change
  // during the slide or cells would stay blocked.
  for (int c = std::min(fromX, target); c <= std::max(fromX, target); ++c)
    if (CM3Cell* cell = board->Cell(c, fromY)) cell->blocking[kKeyPassing] = true;
  toX = target;
  toY = fromY;
  // Three cells take 0.9 s. The lower bound of one cell keeps the duration above zero, since
  // UpdateSlide divides by it.
  slideDuration = kSlidePerCell * std::max(1, std::abs(target - fromX));
  slideTime = 0;
  sliding = true;
  const CM3Cell* t = board->Cell(target, fromY);
  endsAtCoin = t && t->GetItemKind() == kM3ItemCoin;
  slideOpacity = 1.0;
}

void CM3KeyItem::Update(double dt) {
  CM3* board = CM3::Current();
  if (beam) beam->Update(static_cast<float>(dt));
  time += dt;
  if (dying) {
    dead = true;
    return;
  }
  appear.Update(dt);
  if (!board) return;
  // A sliding key skips the base update, and its place is set by UpdateSlide alone.
  if (sliding) {
    UpdateSlide(dt, *board);
    return;
  }
  for (int d : {-1, 1}) {
    const CM3Cell* n = board->Cell(fromX + d, fromY);
    if (!n || n->GetItemKind() != kM3ItemCoin) continue;
    if (!WallBetween(*board, fromX, fromY, d) && IsLockedCoin(n->item.get()) && !swapping) StartSlide(fromX + d);
    break;
  }
  // StartSlide may have been called just above, so sliding has to be read again here.
  if (!sliding) CM3Item::Update(dt);
}

void CM3KeyItem::UpdateSlide(double dt, CM3& board) {
  if (board.hints) board.hints->MarkKeyArrowSeen(*this);
  for (int c = 0; c < kM3Columns; ++c) {
    const CM3Cell* cell = board.Cell(c, fromY);
    // Returning before the time is advanced freezes the slide where it is; it goes on from there
    // once the blast is over.
    if (cell && cell->IsBlocked() && cell->blast.active) return;  // a blast in the row holds the key
  }
  // slideTime is 0 only before the first step, so the sound belongs to the start of the slide.
  if (slideTime == 0) PlaySample(board.sounds.keyMoving);
  slideTime += dt;
  double fx = 0, fy = 0, tx = 0;
  board.CellToScreen(fromX, fromY, &fx, &fy);
  board.CellToScreen(toX, fromY, &tx, nullptr);
  if (slideTime <= slideDuration) {
    x = fx + (tx - fx) * Ease(slideTime / slideDuration);
    y = fy;
    const double distance = std::abs(tx - x);
    // The key fades out over the last 40 units before a coin: at distance 10 its opacity is 0.25.
    // A key bound for an empty cell stays full.
    if (endsAtCoin && distance < kUnlockDistance) {
      if (!SampleIsPlaying(board.sounds.lockUnlocked)) PlaySample(board.sounds.lockUnlocked);
      slideOpacity = distance / kUnlockDistance;
    }
    return;
  }
  FinishSlide(board);
}

void CM3KeyItem::FinishSlide(CM3& board) {
  CM3Cell* target = board.Cell(toX, fromY);
  CM3Cell* own = board.Cell(fromX, fromY);
  if (!target || !own) return;
  // A piece still leaving the target cell holds the key there a moment.
  if (target->item && target->GetItemKind() != kM3ItemCoin) return;
  // The path is freed only once the target is empty or holds a coin. Until then sliding stays true
  // and slideTime stays past the duration, so each further frame tries again.
  for (int c = std::min(fromX, toX); c <= std::max(fromX, toX); ++c)
    if (CM3Cell* cell = board.Cell(c, fromY)) cell->blocking[kKeyPassing] = false;
  if (CM3CoinItem* coin = M3CoinOf(target)) {
    // Another key may have opened the coin meanwhile; this one is used up all the same.
    if (coin->variant == kM3CoinLocked) {
      coin->variant = kM3CoinPlain;
      board.smallEffects.push_back(std::make_unique<FragmentBurst>(coin->x, coin->y, &board.graphics.fragments.coinLock));
    }
    sliding = false;
    // The starting cell still owns the key, so it is removed there, not at the coin.
    own->DestroyItem(false);
    return;
  }
  sliding = false;
  // Ownership moves to the target cell, and fromX has to follow at once so that the key's own
  // column agrees with the cell that holds it.
  target->item = std::move(own->item);
  fromX = toX;
  board.CellToScreen(fromX, fromY, &x, &y);
  if (board.hints) board.hints->AddKeyArrow(*this);
}

void CM3KeyItem::Render(int layer) {
  if (layer != kLayerKey) return;
  const CM3* board = CM3::Current();
  if (!board || dying) return;
  if (spawnEffect) spawnEffect->Render(1.0);
  const double o = sliding ? slideOpacity : appear.Opacity(board);
  if (beam) {
    beam->MoveTo(static_cast<float>(x + board->cellW / 2), static_cast<float>(y + board->cellH / 2));
    beam->Render(o);
  }
  M3RenderOnCell(board->graphics.coinKey.key, x, y, o, kM3CellPictureScale, 0.05 * std::sin(3 * time));
}

void CM3KeyItem::Destroy() {
  CM3Item::Destroy();
  if (CM3* board = CM3::Current(); board && board->hints) board->hints->MarkKeyArrowDone(*this);
}

bool KeySwapTest(CM3& board, CM3Item* const* grid, int x1, int y1, int x2, int y2) {
  // Both places are tried because the key may be at either end of the swap.
  for (const auto& [x, y] : {std::pair{x1, y1}, std::pair{x2, y2}}) {
    const CM3KeyItem* key = KeyIn(grid[M3Index(x, y)]);
    if (key && !key->sliding && LockedCoinBeside(board, grid, x, y) != 0) {
      if (board.hints) board.hints->MarkKeyArrowDone(*key);
      return true;
    }
  }
  return false;
}

bool KeySwapCommit(CM3& board, int x1, int y1, int, int) {
  CM3KeyItem* key = KeyIn(board.Cell(x1, y1) ? board.Cell(x1, y1)->item.get() : nullptr);
  if (!key) return false;
  // A key already on its way counts as success, so the swap is not recorded as refused.
  if (key->sliding) return true;
  CM3Item* grid[kM3CellCount];
  board.CopyItemGrid(grid);
  const int side = LockedCoinBeside(board, grid, x1, y1);
  if (side == 0) return false;
  key->StartSlide(x1 + side);
  return true;
}

void KeyBoardScan(CM3& board, const unsigned char* mask, bool force) {
  // Without force, the scan goes on only if at least one matched cell holds a piece marked done; a
  // blast passes force and skips this test.
  if (!force) {
    bool removed = false;
    for (int i = 0; i < kM3CellCount && !removed; ++i)
      removed = mask[i] && board.cells[i] && board.cells[i]->item && board.cells[i]->item->done;
    if (!removed) return;
  }
  for (auto& cell : board.cells) {
    CM3KeyItem* key = KeyIn(cell ? cell->item.get() : nullptr);
    if (!key || key->sliding || key->swapping) continue;
    const int x = cell->x, y = cell->y;
    bool leftCoin = false, rightCoin = false;
    const int left = Run(board, x, y, -1, mask, &leftCoin);
    const int right = Run(board, x, y, 1, mask, &rightCoin);
    // A locked coin outweighs a longer run, and the right one comes first: with 2 free cells to
    // the left and a coin 1 cell to the right, the key goes right. Equal runs go right only if
    // some coin stands on that side, otherwise left.
    int d = 0;
    if (rightCoin && right > 0)
      d = 1;
    else if (leftCoin && left > 0)
      d = -1;
    else if (right > left)
      d = 1;
    else if (left > right)
      d = -1;
    else if (left > 0)
      d = AnyCoinRightOf(board, x, y) ? 1 : -1;
    // From column 4 with d = -1 and a left run of 2, the target is column 2.
    if (d != 0) key->StartSlide(x + d * (d > 0 ? right : left));
  }
}

void M3RegisterKeyItem() {
  M3PieceKind& k = M3EditPieceKind(kM3ItemKey);
  k.make = [](const M3CellAttributes&) -> std::unique_ptr<CM3Item> { return std::make_unique<CM3KeyItem>(); };
  k.swapTest = KeySwapTest;
  k.swapCommit = [](CM3Item& self, CM3Item& other) {
    CM3* board = CM3::Current();
    if (!board || other.kind != kM3ItemStandart) return;
    // The mark set below is read by Passable, which then treats this piece as a barrier for keys.
    if (!KeySwapCommit(*board, self.fromX, self.fromY, other.fromX, other.fromY))
      static_cast<CM3StandartItem&>(other).keySwapRefused = true;
  };
  k.ask = [](const CM3Item* piece, M3PieceQuestion q, int) -> int {
    const CM3KeyItem* key = M3PieceAs<CM3KeyItem>(piece, kM3ItemKey);
    return q == kM3AskKeySliding && key && key->sliding ? 1 : 0;
  };
  M3EditBoardSteps().reactions[kM3ReactKeys] = [](CM3& b, const M3Reaction& r) { KeyBoardScan(b, r.mask, r.blast); };
}
