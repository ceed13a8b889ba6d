// The coin scan and the coins' entries in the piece table: how a match beside a coin and a blast on its
// cell change it, and what the set-up, the swap rules and the moves ask of coins.
#include "engine/qor.h"
#include "match3/m3.h"
#include "match3/m3_neighbours.h"
#include "match3/pieces/m3_coin_item.h"
#include "match3/pieces/m3_piece_kinds.h"
#include "match3/pieces/m3_standart_item.h"
#include "media/sound_sample.h"

namespace {

// Marks coins hit by a match or a blast and enters the coin's answers in the piece table. A blast
// on the coin's own cell is answered by BlastCoin; a reaction of the whole board goes to
// CoinBoardScan, which recounts the coins, marks those beside matched cells and then hands the
// rows to the code for the halves. The coins are only marked here, through done and changePending,
// and stay in their cells.
M3BlastAnswer BlastCoin(CM3Cell& cell, CM3CoinItem& coin) {
  switch (coin.variant) {
    case kM3CoinLocked:
    case kM3CoinMould:
    case kM3CoinFrozen:
      return kM3BlastStopped;
    case kM3CoinPlain:
    case kM3CoinDusty:
      coin.done = true;
      cell.hitThisTurn = true;
      return kM3BlastTaken;
    case kM3CoinStoned:
      coin.changePending = true;
      return kM3BlastTaken;
    default:
      return kM3BlastTaken;  // the halves and the beetle coins stay as they are
  }
}

}  // namespace

void CoinBoardScan(CM3& board, const unsigned char* mask, bool blastOnly) {
  board.coinsOnBoard = 0;
  bool anyHalf = false;
  for (const auto& cell : board.cells) {
    const CM3CoinItem* coin = M3CoinOf(cell.get());
    if (!coin) continue;
    // Right halves are left out so that a pair counts once: a left half, a right half and a plain
    // coin make 2.
    if (coin->variant != kM3CoinRight) ++board.coinsOnBoard;
    anyHalf = anyHalf || coin->IsHalf();
  }
  // A blast does not work on coins through their neighbours; it reaches them only through the
  // blast entry of their own cell.
  if (!blastOnly) {
    for (const auto& cell : board.cells) {
      CM3CoinItem* coin = M3CoinOf(cell.get());
      if (!coin || !M3ReactionReaches(*cell)) continue;
      M3ForEachNeighbour(
          board, *cell,
          [&](const CM3Cell& n, M3Side) {
            // The mask is read at the neighbour, so the match has to lie beside the coin. A coin
            // already done, or one whose delay still runs, is passed over.
            if (!mask[M3Index(n.x, n.y)] || coin->done || coin->delay != 0) return;
            // While wipeCooldown runs the dust is still fading from the picture, and a match
            // beside the coin does not collect it yet.
            if (coin->variant == kM3CoinPlain && coin->wipeCooldown == 0) {
              coin->done = true;
            } else if (coin->variant == kM3CoinDusty) {
              coin->changePending = true;
              PlaySample(board.sounds.breakLeaf);
            }
          },
          kM3SidesDownUpRightLeft);
    }
  }
  // The halves are handled after blasts too, but the row passes are skipped when the count above
  // met no half.
  if (anyHalf) {
    for (int y = 0; y < kM3Rows; ++y) CoinHalvesRowPass(board, mask, y);
    if (board.hints) board.hints->AddCoinArrow();
  }
}

void M3RegisterCoinItem() {
  M3PieceKind& k = M3EditPieceKind(kM3ItemCoin);
  // The variant is kept here; its effects start once the coin stands in its cell (afterSetup).
  k.make = [](const M3CellAttributes& a) -> std::unique_ptr<CM3Item> {
    auto coin = std::make_unique<CM3CoinItem>();
    coin->variant = a.Coin;
    return coin;
  };
  k.afterSetup = [](CM3Item& self) {
    if (CM3CoinItem* coin = M3PieceAs<CM3CoinItem>(&self, kM3ItemCoin)) coin->SetVariant(coin->variant);
    return false;
  };
  k.swapTest = CoinHalvesSwapTest;
  k.swapCommit = [](CM3Item& self, CM3Item& other) {
    CM3* board = CM3::Current();
    // The kind test is what makes the cast below valid. The refusal is noted on the ordinary
    // piece, not on the coin.
    if (!board || other.kind != kM3ItemStandart) return;
    if (!CoinHalvesJoin(*board, self.fromX, self.fromY, other.fromX, other.fromY))
      static_cast<CM3StandartItem&>(other).coinSwapRefused = true;
  };
  k.ask = [](const CM3Item* piece, M3PieceQuestion q, int) -> int {
    const CM3CoinItem* coin = M3PieceAs<CM3CoinItem>(piece, kM3ItemCoin);
    if (!coin) return 0;
    switch (q) {
      // A half that is already sliding cannot be picked again.
      case kM3AskHalfCoinPickable: return coin->IsHalf() && !coin->sliding ? 1 : 0;
      case kM3AskCoinVariant: return coin->variant;
      default: return 0;
    }
  };
  k.blast = [](CM3&, CM3Cell& cell, CM3Item& self, int, int) {
    CM3CoinItem* coin = M3PieceAs<CM3CoinItem>(&self, kM3ItemCoin);
    return coin ? BlastCoin(cell, *coin) : kM3BlastNotHandled;
  };
  M3BoardSteps& s = M3EditBoardSteps();
  s.reactions[kM3ReactCoins] = [](CM3& b, const M3Reaction& r) { CoinBoardScan(b, r.mask, r.blast); };
  s.notices[kM3NoticeCoinHalvesTick] = [](CM3& b) { ResetCoinHalves(b); };
}
