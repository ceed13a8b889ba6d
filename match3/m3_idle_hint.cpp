// The board keeps itself playable: once it has been still for a while it counts the player's moves;
// with none left it reshuffles, with one left after a move it offers a dice. The reshuffle's cross-fade
// runs here too.
#include "match3/m3.h"
#include "match3/pieces/m3_piece_kinds.h"

namespace {

constexpr double kStillBeforeCount = 2.5;   // seconds of stillness before the moves are counted
constexpr double kStillBeforeForced = 0.2;  // and before a reshuffle the dice asked for
constexpr double kReshuffleTime = 1.0;
constexpr int kDiceBonus = 5;

// A piece swapping, falling in or marked for removal cannot be picked, so a count taken now would
// miss the moves through its cell and could reshuffle a board that still has one; the settle timer
// alone does not see a swap that turns back, since that is no move.
bool PiecesInMotion(const CM3& board) {
  for (const auto& cell : board.cells) {
    if (!cell) continue;
    if (cell->incoming) return true;
    const CM3Item* piece = cell->item.get();
    if (piece && (piece->swapping || piece->falling || piece->done)) return true;
  }
  return false;
}

}  // namespace

void CM3::IdleHint(double dt) {
  const bool due = (settleTimer > kStillBeforeCount && possibleMoves < 2) ||
                   (settleTimer > kStillBeforeForced && reshuffle.forced);
  if (!matchingSuspended && !reshuffle.active && due && !PiecesInMotion(*this)) {
    possibleMoves = CountPossibleMoves();
    if (possibleMoves == 0 || reshuffle.forced) {
      StartReshuffle();
    } else if (possibleMoves < 2 && movesMade > 0 && M3AskKind(kM3ItemBonus, kM3AskBonusTypeAvailable, kDiceBonus)) {
      int x = 0, y = 0;
      if (FindDicePlace(&x, &y)) {
        CM3Cell* cell = Cell(x, y);
        cell->pendingBonus = kDiceBonus;
        cell->item->done = true;
      }
    }
  }
  if (!reshuffle.active) return;
  reshuffle.time += dt;
  reshuffle.waveSpeed += 2 * dt;
  reshuffle.wavePosition += reshuffle.waveSpeed;
  if (reshuffle.time < kReshuffleTime) return;
  reshuffle.active = false;
  reshuffle.wavePosition = reshuffle.waveSpeed = 0;
  if (reshuffle.forced) {
    reshuffle.forced = false;
    M3Notify(kM3NoticeDiceDone, *this);
  }
}
