// The moves left to the player: every bonus piece but the star (it needs a target), every dice waiting
// to be placed, and every swap of two neighbours that would make a line on a grid copy.
#include <utility>

#include "match3/m3.h"
#include "match3/m3_matches.h"
#include "match3/pieces/m3_piece_kinds.h"

namespace {

constexpr int kStarBonus = 3;
constexpr int kDiceBonus = 5;

// Whether a grid copy has a line, as FindMatches would answer it, kept as totals over every candidate
// line: a swap changes only the candidates through its two cells, which are judged again.
class LineTotals {
 public:
  LineTotals(const CM3& board, CM3Item** grid) : board_(board), grid_(grid) {}

  // The grid holds the swapped pair (x1, y1), (x2, y2): does it have a line?
  bool HasLineAfterSwap(int x1, int y1, int x2, int y2) {
    if (!judged_) JudgeAll(x1, y1, x2, y2);
    const int lines = lines_, heldBack = heldBack_;
    Start start[12];
    int n = 0;
    for (auto [cx, cy] : {std::pair{x1, y1}, std::pair{x2, y2}})
      for (int k = 0; k < 3; ++k) {
        AddStart(start, &n, 0, cx - k, cy);
        AddStart(start, &n, 1, cx, cy - k);
      }
    for (int i = 0; i < n; ++i) {
      const Start& s = start[i];
      Add(base_[s.v][s.x][s.y], -1);
      Add(M3JudgeTriple(board_, grid_, s.x, s.y, s.v == 1), 1);
    }
    const bool has = heldBack_ == 0 && lines_ > 0;
    lines_ = lines;
    heldBack_ = heldBack;
    return has;
  }

 private:
  struct Start {
    int v, x, y;
  };
  void AddStart(Start* start, int* n, int v, int x, int y) {
    if (!M3InGrid(x, y)) return;
    for (int i = 0; i < *n; ++i)
      if (start[i].v == v && start[i].x == x && start[i].y == y) return;
    start[(*n)++] = {v, x, y};
  }
  // The unswapped grid, judged with the first pair still swapped and exchanged back for it.
  void JudgeAll(int x1, int y1, int x2, int y2) {
    std::swap(grid_[M3Index(x1, y1)], grid_[M3Index(x2, y2)]);
    for (int v = 0; v < 2; ++v)
      for (int x = 0; x < kM3Columns; ++x)
        for (int y = 0; y < kM3Rows; ++y) Add(base_[v][x][y] = M3JudgeTriple(board_, grid_, x, y, v == 1), 1);
    std::swap(grid_[M3Index(x1, y1)], grid_[M3Index(x2, y2)]);
    judged_ = true;
  }
  void Add(M3Triple t, int d) {
    if (t == M3Triple::kLine) lines_ += d;
    if (t == M3Triple::kHeldBack) heldBack_ += d;
  }

  const CM3& board_;
  CM3Item** grid_;
  M3Triple base_[2][kM3Columns][kM3Rows];
  int lines_ = 0, heldBack_ = 0;
  bool judged_ = false;  // the whole grid is judged once, when the first swap is allowed
};

// Counts the moves, stopping once `stopAt` are found (0: count them all).
int CountMoves(CM3& board, int stopAt) {
  CM3Item* grid[kM3CellCount];
  board.CopyItemGrid(grid);
  LineTotals totals(board, grid);
  int count = 0;
  auto enough = [&] { return stopAt > 0 && count >= stopAt; };
  auto trySwap = [&](int x1, int y1, int x2, int y2) {
    if (!board.CanSwap(x1, y1, x2, y2) || board.matchingSuspended) return;
    std::swap(grid[M3Index(x1, y1)], grid[M3Index(x2, y2)]);
    if (totals.HasLineAfterSwap(x1, y1, x2, y2)) ++count;
    std::swap(grid[M3Index(x1, y1)], grid[M3Index(x2, y2)]);
  };
  // Bonuses and waiting dice count in every column, the last one too.
  for (int y = 0; y < kM3Rows && !enough(); ++y) {
    for (int x = 0; x < kM3Columns && !enough(); ++x) {
      const CM3Cell* cell = board.Cell(x, y);
      if (!cell) continue;
      if (cell->GetItemKind() == kM3ItemBonus && M3AskPiece(cell->item.get(), kM3AskBonusType) != kStarBonus) ++count;
      if (cell->pendingBonus == kDiceBonus) ++count;
      if (x + 1 < kM3Columns) trySwap(x, y, x + 1, y);
    }
  }
  for (int x = 0; x < kM3Columns && !enough(); ++x)
    for (int y = 0; y + 1 < kM3Rows && !enough(); ++y) trySwap(x, y, x, y + 1);
  return count;
}

}  // namespace

int CM3::CountPossibleMoves() { return CountMoves(*this, 0); }

bool CM3::HasPossibleMove() { return CountMoves(*this, 1) != 0; }

bool CM3::IsBonusCandidate(int x, int y, int type) const {
  if (type == kDiceBonus) {
    // One dice at a time, counting one that waits for its cell to empty.
    for (const auto& cell : cells) {
      if (!cell) continue;
      if (cell->pendingBonus == kDiceBonus) return false;
      if (cell->GetItemKind() == kM3ItemBonus && M3AskPiece(cell->item.get(), kM3AskBonusType) == kDiceBonus) return false;
    }
  }
  const CM3Cell* cell = Cell(x, y);
  return IsSelectable(x, y) && cell->GetItemKind() == kM3ItemStandart && cell->attr.DisableBonus == 0;
}

bool CM3::FindDicePlace(int* x, int* y) const {
  auto take = [&](int cx, int cy) {
    if (!IsBonusCandidate(cx, cy, kDiceBonus)) return false;
    if (x) *x = cx;
    if (y) *y = cy;
    return true;
  };
  if (take(lastMove.x[0], lastMove.y[0]) || take(lastMove.x[1], lastMove.y[1])) return true;
  for (int cx = 0; cx < kM3Columns; ++cx)
    for (int cy = 0; cy < kM3Rows; ++cy)
      if (take(cx, cy)) return true;
  return false;
}
