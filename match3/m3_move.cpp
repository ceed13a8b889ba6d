// Swapping two neighbouring pieces: which pairs may be exchanged, which exchanges count as a move, and
// starting the exchange with its counters. The pieces animate the exchange themselves and either commit
// it or turn back.
#include <cstdint>
#include <cstdlib>
#include <utility>

#include "match3/m3.h"
#include "match3/pieces/m3_piece_kinds.h"
#include "shell/profile_manager.h"

namespace {

enum class SwapVerdict { kAllowed, kRefused, kWall };

SwapVerdict JudgeSwap(const CM3& board, int x1, int y1, int x2, int y2) {
  if (std::abs(x1 - x2) + std::abs(y1 - y2) != 1) return SwapVerdict::kRefused;
  if (!board.IsSelectable(x1, y1) || !board.IsSelectable(x2, y2)) return SwapVerdict::kRefused;
  const CM3Cell* a = board.Cell(x1, y1);
  const CM3Cell* b = board.Cell(x2, y2);
  const int ka = a->GetItemKind(), kb = b->GetItemKind();
  if (x1 == x2) {
    if (ka == kM3ItemKey || kb == kM3ItemKey || ka == kM3ItemCoin || kb == kM3ItemCoin)
      return SwapVerdict::kRefused;
    const CM3Cell* upper = y1 < y2 ? a : b;
    if (upper->HasBottomWall()) return SwapVerdict::kWall;
    // A drop never moves onto a tile.
    if ((ka == kM3ItemKaplja && b->tile.present) || (kb == kM3ItemKaplja && a->tile.present))
      return SwapVerdict::kRefused;
    return SwapVerdict::kAllowed;
  }
  if (ka == kM3ItemKaplja || kb == kM3ItemKaplja)
    return SwapVerdict::kRefused;  // drops move up and down only
  if (((ka == kM3ItemKey || ka == kM3ItemCoin) && b->tile.present) ||
      ((kb == kM3ItemKey || kb == kM3ItemCoin) && a->tile.present))
    return SwapVerdict::kRefused;
  const CM3Cell* left = x1 < x2 ? a : b;
  if (left->HasRightWall()) return SwapVerdict::kWall;
  return SwapVerdict::kAllowed;
}

void StartSwap(CM3Item& piece, int toX, int toY, bool valid) {
  piece.toX = toX;
  piece.toY = toY;
  piece.swapping = true;
  piece.swapReturning = false;
  piece.swapProgress = 0;
  piece.swapValid = valid;
}

}  // namespace

int CM3::CanSwap(int x1, int y1, int x2, int y2) {
  const bool armed = throughWallHintArmed;
  throughWallHintArmed = false;
  const SwapVerdict v = JudgeSwap(*this, x1, y1, x2, y2);
  if (v == SwapVerdict::kWall && armed) M3Notify(kM3NoticeThroughWall, *this);
  return v == SwapVerdict::kAllowed ? 1 : 0;
}

bool CM3::SwapMakesMatch(int x1, int y1, int x2, int y2) {
  const CM3Cell* a = Cell(x1, y1);
  const CM3Cell* b = Cell(x2, y2);
  if (!a || !b) return false;
  CM3Item* grid[kM3CellCount];
  CopyItemGrid(grid);
  std::swap(grid[M3Index(x1, y1)], grid[M3Index(x2, y2)]);
  bool valid = FindMatches(grid, nullptr) != 0;
  // A bonus can always be swapped.
  if (!valid) valid = a->GetItemKind() == kM3ItemBonus || b->GetItemKind() == kM3ItemBonus;
  // Every special piece is asked, whatever the others answered: keys, coin halves, drops.
  for (const int kind : {kM3ItemKey, kM3ItemCoin, kM3ItemKaplja})
    if (auto test = M3PieceKindOf(kind).swapTest; test && test(*this, grid, x1, y1, x2, y2)) valid = true;
  return valid;
}

bool CM3::MakeMove(int x1, int y1, int x2, int y2) {
  // Only a pair the player could swap: anything else would exchange pieces across the board.
  if (JudgeSwap(*this, x1, y1, x2, y2) != SwapVerdict::kAllowed) return false;
  const bool valid = SwapMakesMatch(x1, y1, x2, y2);
  CM3Item* first = Cell(x1, y1)->item.get();
  CM3Item* second = Cell(x2, y2)->item.get();
  StartSwap(*first, x2, y2, valid);
  StartSwap(*second, x1, y1, valid);
  if (!valid) return true;  // animated there and back; nothing counts

  M3Notify(kM3NoticeFireTick, *this);
  M3Notify(kM3NoticeBeetlesTick, *this);
  M3Notify(kM3NoticeCoinHalvesTick, *this);
  lastMove.active[0] = lastMove.active[1] = true;
  lastMove.x[0] = x1;
  lastMove.y[0] = y1;
  lastMove.x[1] = x2;
  lastMove.y[1] = y2;

  // A star bonus never uses up the last move of a moves-limited level.
  const bool secondIsBonus = second->kind == kM3ItemBonus;
  const bool star = secondIsBonus ? M3AskPiece(second, kM3AskBonusType) == 3 : M3AskPiece(first, kM3AskBonusType) == 3;
  const int added = g_profileManager ? g_profileManager->GetAddedMoves() : 0;
  const bool lastMoveFree = movesLimitMode && star && movesMade + 1 >= added + MovesLimit;
  if (!lastMoveFree) {
    if (movesMade < INT32_MAX) ++movesMade;
    M3Notify(kM3NoticeHintArrows, *this);
  }
  possibleMoves = 0;
  settleTimer = 0;
  hideMoveHintRequested = true;
  return true;
}
