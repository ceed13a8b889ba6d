// The halves of a split coin: a swap that puts a half beside its partner counts as a move, and every
// coin scan lets the halves of each row slide towards each other through the columns that are open
// (cleared by the match) and join into a plain coin where they meet. The cells a half slides through
// are reserved (the cell's third blocking flag) so that nothing falls into them.
#include <algorithm>
#include <memory>

#include "match3/m3.h"
#include "match3/pieces/m3_coin_item.h"
#include "media/sound_sample.h"

namespace {

// Carries split coins from a swap to the finished coin. CoinHalvesJoin only reserves two cells and
// starts a slide; the coin's own frame moves its picture, and a later row pass sees that the
// picture has arrived and moves the half into the next cell or joins it to its partner. RowPass
// first marks the open columns and measures how far each half can go, then advances slides under
// way, and only then starts new ones. The left half goes first, since the right one aims by its
// target.
constexpr int kReserved = 2;  // the blocking flag of a reserved cell
constexpr double kSlidePerColumn = 0.3;
constexpr int kLastColumn = kM3Columns - 1;

CM3CoinItem* HalfIn(CM3Item* piece) {
  CM3CoinItem* coin = M3PieceAs<CM3CoinItem>(piece, kM3ItemCoin);
  return coin && coin->IsHalf() ? coin : nullptr;
}

bool RightWall(const CM3& board, int x, int y) {
  const CM3Cell* c = board.Cell(x, y);
  return c && c->HasRightWall();
}

void Reserve(CM3& board, int x, int y, bool on) {
  if (CM3Cell* c = board.Cell(x, y)) c->blocking[kReserved] = on;
}

void ReleaseRow(CM3& board, int y) {
  for (int x = 0; x < kM3Columns; ++x) Reserve(board, x, y, false);
}

// The half a swap of (x1, y1) and (x2, y2) moved (the second cell's first), where it now is, and the
// variant of its partner.
struct SwappedHalf {
  CM3CoinItem* half = nullptr;
  int x = 0, y = 0;
  int partner = kM3CoinLeft;
};
SwappedHalf FindSwappedHalf(CM3Item* const* grid, int x1, int y1, int x2, int y2) {
  SwappedHalf s;
  CM3Item* first = grid[M3Index(x1, y1)];
  CM3Item* second = grid[M3Index(x2, y2)];
  if ((s.half = HalfIn(second))) {
    s.x = x2, s.y = y2;
  } else if ((s.half = HalfIn(first))) {
    s.x = x1, s.y = y1;
  }
  // A left half among the two pieces makes the partner a right half; anything else gives a left
  // one, even when neither piece is a half, so callers test s.half first.
  s.partner = M3IsCoinOf(first, kM3CoinLeft) || M3IsCoinOf(second, kM3CoinLeft) ? kM3CoinRight : kM3CoinLeft;
  return s;
}

// Whether the neighbour of (x, y) in direction d (inside the grid) holds the partner with no wall between.
bool PartnerBeside(const CM3& board, CM3Item* const* grid, int x, int y, int d, int partner) {
  const int n = x + d;
  if (n < 0 || n > kLastColumn || !board.Cell(n, y)) return false;
  // The wall is asked of the lower column: from x = 4 with d = -1 it is cell 3's right wall, with
  // d = 1 cell 4's own.
  return M3IsCoinOf(grid[M3Index(n, y)], partner) && !RightWall(board, d < 0 ? n : x, y);
}

void StartSlide(CM3CoinItem& h, int target, int direction) {
  h.sliding = true;
  h.slideTime = 0;
  h.slideDuration = kSlidePerColumn * std::max(1, std::abs(target - h.fromX));
  h.targetX = target;
  // Zero keeps the old direction, so a slide begun by a swap adds no bar in MeasureReaches.
  if (direction != 0) h.lastDirection = direction;
}

// The mover has reached its partner's cell: both go, and a plain coin takes the partner's cell.
void Join(CM3& board, CM3CoinItem& mover, CM3CoinItem& partner) {
  // The columns are copied first because the two resets below delete both halves.
  const int y = partner.fromY, px = partner.fromX, mx = mover.fromX;
  CM3Cell* partnerCell = board.Cell(px, y);
  CM3Cell* moverCell = board.Cell(mx, y);
  partnerCell->item.reset();
  moverCell->item.reset();
  auto coin = std::make_unique<CM3CoinItem>();
  coin->fromX = coin->toX = px;
  coin->fromY = coin->toY = y;
  coin->x = partnerCell->screenX;
  coin->y = partnerCell->screenY;
  coin->appearing = false;
  CM3CoinItem* made = coin.get();
  partnerCell->item = std::move(coin);
  // The position must be set by now, since SetVariant places the shine at the coin's centre.
  made->SetVariant(kM3CoinPlain);
  PlaySample(board.sounds.coinHalvesJoins);
  ReleaseRow(board, y);
}

struct RowPass {
  CM3& board;
  const unsigned char* mask;
  int y;
  bool passable[kM3Columns] = {};
  CM3CoinItem* L = nullptr;
  CM3CoinItem* R = nullptr;
  int lRight = 0, lLeft = 0, rLeft = 0, rRight = 0;
  bool lArrived = false, rArrived = false;

  // A sliding half counts as being where it is going, so its partner plans against that column and
  // not the present one.
  static int Pos(const CM3CoinItem* h) { return h->sliding ? h->targetX : h->fromX; }
  bool Exists(int x) const { return board.Cell(x, y) != nullptr; }

  void MarkPassable() {
    bool leftMet = false, rightMet = false;
    // Later tests override earlier ones: walls, tiles and locks close an emptied cell, a half's
    // own cell is open whatever lies on it, and a masked standard piece opens its cell last.
    for (int x = 0; x < kM3Columns; ++x) {
      const CM3Cell* c = board.Cell(x, y);
      if (!c) continue;
      bool& p = passable[x];
      if (!c->item && !c->incoming && c->blast.active && c->pendingBonus == 0) p = true;
      if (c->HasRightWall() && !leftMet) p = false;
      if (c->HasLeftWall() && rightMet) p = false;
      if (c->tile.present) p = false;
      if (c->lock.locked) p = false;
      if (M3IsCoinOf(c->item.get(), kM3CoinRight)) p = rightMet = true;
      if (M3IsCoinOf(c->item.get(), kM3CoinLeft)) p = leftMet = true;
      // The piece may still be in the cell at this point; HandOver holds the half back until it
      // has left.
      if (mask[M3Index(x, y)] && c->GetItemKind() == kM3ItemStandart && c->pendingBonus == 0 && !c->respawn &&
          !c->tile.present)
        p = true;
    }
  }

  void MeasureReaches() {
    // The partner's own cell is open and counts: with L in column 2, R in 5, the columns between
    // open and column 6 closed, lRight becomes 3.
    for (int c = L->fromX; c >= 0 && c < kLastColumn && passable[c + 1] && Exists(c) && !RightWall(board, c, y) &&
                           Pos(R) >= L->fromX + lRight;
         ++c)
      ++lRight;
    for (int c = L->fromX - 1; c >= 0 && c <= kLastColumn - 1 && passable[c] && Exists(c) && !RightWall(board, c, y);
         --c)
      ++lLeft;
    for (int c = R->fromX; c > 0 && passable[c - 1] && Exists(c - 1) && !RightWall(board, c - 1, y) && Pos(L) < R->fromX;
         --c)
      ++rLeft;
    for (int c = R->fromX; c > 0 && c < kLastColumn && passable[c + 1] && Exists(c + 1) && !RightWall(board, c, y); ++c)
      ++rRight;
    for (auto [h, left, right] : {std::tuple{L, &lLeft, &lRight}, std::tuple{R, &rLeft, &rRight}}) {
      if (h->swapping) *left = *right = 0;
      // A half that has slid one way may not turn back until ResetCoinHalves clears lastDirection;
      // otherwise it could swing to and fro as cells open.
      if (h->lastDirection == 1) *left = 0;
      if (h->lastDirection == -1) *right = 0;
    }
  }

  // Moves the half into the next cell of its slide once its picture got there; true when it joined.
  bool HandOver(CM3CoinItem& h, CM3CoinItem& partner, int d, bool keepOldReserved, bool mayMove, bool* arrived) {
    const int n = h.fromX + d;
    double nx = 0;
    board.CellToScreen(n, y, &nx, nullptr);
    if (d > 0 ? h.x < nx : h.x > nx) return false;
    CM3Cell* next = board.Cell(n, y);
    if (!next) return false;
    // This comes before the occupied test below, which the partner itself would fail.
    if (next->item.get() == &partner) {
      Join(board, h, partner);
      return true;
    }
    // A piece still leaving the cell holds the half back.
    if (!mayMove || next->item || next->incoming) return false;
    CM3Cell* old = board.Cell(h.fromX, y);
    next->item = std::move(old->item);
    if (!keepOldReserved) old->blocking[kReserved] = false;
    h.fromX = h.toX = n;
    h.x = nx;
    if (h.fromX == h.targetX) {
      h.sliding = false;
      *arrived = true;
      next->blocking[kReserved] = false;
    }
    return false;
  }

  bool AdvanceLeft() {
    if (board.hints) board.hints->MarkCoinArrowsDone(L, R);
    const int d = L->fromX < L->targetX ? 1 : -1;
    // Columns that have opened since the last pass lengthen the slide while it runs. At column 0
    // the loop leaves before c could index passable[-1].
    for (int c = std::clamp(Pos(L) + d, 0, kLastColumn); c <= kLastColumn && passable[c] && c <= Pos(R); c += d) {
      Reserve(board, c, y, true);
      L->targetX = c;
      if (c == 0) break;
    }
    // The cell L leaves stays reserved while R still has to cross it, as with L in column 4 and R
    // heading for 3.
    const bool keep = R->sliding && L->fromX > R->targetX;
    return HandOver(*L, *R, d, keep, L->fromX + d <= Pos(R), &lArrived);
  }

  bool AdvanceRight() {
    const int d = R->fromX < R->targetX ? 1 : -1;
    for (int c = std::clamp(Pos(R) + d, 0, kLastColumn); c > Pos(L) && c <= kLastColumn && passable[c]; c += d) {
      // targetX is still the previous column here, so going right this tests the wall between it
      // and c.
      if (RightWall(board, d < 0 ? c : R->targetX, y)) break;
      Reserve(board, c, y, true);
      R->targetX = c;
      if (c == 0) break;
    }
    const bool keep = L->sliding && R->fromX >= L->targetX;
    return HandOver(*R, *L, d, keep, true, &rArrived);
  }

  void StartLeft() {
    int limit = -1;  // none
    // With L in 2, R in 5, columns 3 and 4 open and 6 closed, the gap is 2 and lRight is 3. Halved
    // it is 1, so L heads for 3 and StartRight then sends R to 3 as well.
    if (!R->sliding && !rArrived && !L->swapping && !R->swapping && lRight != 0 && rLeft != 0 &&
        R->fromX - L->fromX - 1 <= lRight) {
      // Both halves can move: they share the gap.
      lRight /= 2;
      limit = lRight;
      rLeft -= lRight;
    }
    if (L->swapping) return;
    int target = L->fromX;
    if (lRight != 0 && L->fromX < Pos(R)) {
      for (int steps = 0; (limit < 0 || steps < limit) && target + 1 <= kLastColumn && passable[target + 1] &&
                          target + 1 <= Pos(R);
           ++steps)
        Reserve(board, ++target, y, true);
      if (target > L->fromX) StartSlide(*L, target, 1);
    } else if (lLeft != 0 && L->fromX < Pos(R)) {
      while (target > 0 && Exists(target - 1) && !RightWall(board, target - 1, y) && passable[target - 1])
        Reserve(board, --target, y, true);
      if (target < L->fromX) StartSlide(*L, target, -1);
    }
  }

  void StartRight() {
    const int t = L->sliding ? L->targetX : L->fromX;
    if (rLeft != 0 && t < R->fromX) {
      int target = R->fromX - 1;
      while (target > t) {
        // Steps back to the last open column: with L in 2, R in 6 and column 4 closed the target
        // is 5; with 5 closed it is 6 again and no slide starts.
        if (!passable[target]) {
          ++target;
          break;
        }
        Reserve(board, target--, y, true);
      }
      if (target < R->fromX) StartSlide(*R, target, -1);
    } else if (rRight != 0 && t < R->fromX) {
      int target = R->fromX;
      while (target + 1 < kM3Columns && !RightWall(board, target, y) && passable[target + 1])
        Reserve(board, ++target, y, true);
      if (target > R->fromX) StartSlide(*R, target, 1);
    }
  }

  void Run() {
    for (int x = 0; x < kM3Columns; ++x) {
      CM3CoinItem* coin = M3CoinOf(board.Cell(x, y));
      if (coin && coin->variant == kM3CoinLeft) L = coin;
      if (coin && coin->variant == kM3CoinRight) R = coin;
    }
    if (!L || !R) {
      // Drops reservations left by a slide whose partner is gone, so they do not keep the row
      // closed.
      ReleaseRow(board, y);
      return;
    }
    MarkPassable();
    MeasureReaches();
    // True means Join has deleted both halves, so L and R must not be touched again.
    if (L->sliding && AdvanceLeft()) return;
    if (R->sliding && AdvanceRight()) return;
    if (!lArrived && !L->sliding) StartLeft();
    if (!rArrived && !R->sliding && !R->swapping) StartRight();
  }
};

}  // namespace

// The grid shows the swap as made, while cells and walls come from the board. A half already
// sliding does not count, and a yes also marks the hint arrow done.
bool CoinHalvesSwapTest(CM3& board, CM3Item* const* grid, int x1, int y1, int x2, int y2) {
  const SwappedHalf s = FindSwappedHalf(grid, x1, y1, x2, y2);
  if (!s.half || s.half->sliding) return false;
  for (const int d : {-1, 1}) {
    if (!PartnerBeside(board, grid, s.x, s.y, d, s.partner)) continue;
    if (board.hints) board.hints->MarkArrowDone(s.half, grid[M3Index(s.x + d, s.y)]);
    return true;
  }
  return false;
}

// Reads the pieces from the live board, so the swap must already have been made. With partners on
// both sides the left one wins.
bool CoinHalvesJoin(CM3& board, int x1, int y1, int x2, int y2) {
  CM3Item* grid[kM3CellCount];
  board.CopyItemGrid(grid);
  const SwappedHalf s = FindSwappedHalf(grid, x1, y1, x2, y2);
  if (!s.half || s.half->sliding) return false;
  const bool left = PartnerBeside(board, grid, s.x, s.y, -1, s.partner);
  if (!left && !PartnerBeside(board, grid, s.x, s.y, 1, s.partner)) return false;
  const int target = s.x + (left ? -1 : 1);
  Reserve(board, s.x, s.y, true);
  Reserve(board, target, s.y, true);
  StartSlide(*s.half, target, 0);
  return true;
}

void ResetCoinHalves(CM3& board) {
  for (auto& cell : board.cells)
    if (CM3CoinItem* h = HalfIn(cell ? cell->item.get() : nullptr)) h->lastDirection = 0;
}

// The pass is built anew for each call, so what lasts between calls is kept in the halves and the
// reserved flags. With both halves in the row the mask is read and must not be null.
void CoinHalvesRowPass(CM3& board, const unsigned char* mask, int y) { RowPass{board, mask, y}.Run(); }
