// The trunks on the board: which opens after a match or blast, which become ready, and the flag the
// plain coins glow by; and the trunk's entry in the piece table.
#include <memory>

#include "match3/m3.h"
#include "match3/m3_neighbours.h"
#include "match3/pieces/m3_coin_item.h"
#include "match3/pieces/m3_piece_kinds.h"
#include "match3/pieces/m3_trunk_item.h"
#include "media/sound_sample.h"

namespace {

// The four cells of the block whose top-left cell is (x, y), those that exist.
template <class Fn>
void ForEachBlockCell(const CM3& board, int x, int y, Fn&& fn) {
  for (int dx = 0; dx < 2; ++dx)
    for (int dy = 0; dy < 2; ++dy)
      if (CM3Cell* c = board.Cell(x + dx, y + dy)) fn(*c);
}

// Fog, ice, a beetle or a toggle lock in the block keeps the trunk shut.
bool Blocked(const CM3& board, int x, int y) {
  bool blocked = false;
  ForEachBlockCell(board, x, y, [&](const CM3Cell& c) { blocked |= !M3ReactionReaches(c); });
  return blocked;
}

// A masked cell beside the block, not behind a wall (block cells are neighbours of one another too).
bool Triggered(const CM3& board, int x, int y, const unsigned char* mask) {
  bool triggered = false;
  ForEachBlockCell(board, x, y, [&](const CM3Cell& c) {
    M3ForEachNeighbour(
        board, c, [&](const CM3Cell& n, M3Side) { triggered |= mask[M3Index(n.x, n.y)] != 0; },
        kM3SidesDownUpRightLeft);
  });
  return triggered;
}

// None of the needed cells holds a trunk piece; a needed place without a cell holds none.
bool NeedsMet(const CM3& board, const CM3TrunkItem& trunk) {
  for (const auto& [x, y] : trunk.neededCells)
    if (M3TrunkIn(board.Cell(x, y))) return false;
  return true;
}

}  // namespace

void TrunkBoardScan(CM3& board, const unsigned char* mask) {
  bool plainCoin = false;
  for (int x = 0; x < kM3Columns; ++x) {
    for (int y = 0; y < kM3Rows; ++y) {
      const CM3Cell* cell = board.Cell(x, y);
      if (!cell) continue;
      if (M3AskPiece(cell->item.get(), kM3AskCoinVariant) == kM3CoinPlain) plainCoin = true;
      CM3TrunkItem* trunk = M3TrunkIn(cell);
      if (!mask || !trunk || !trunk->hasContent || trunk->state != CM3TrunkItem::kReady) continue;
      if (Blocked(board, x, y) || !Triggered(board, x, y, mask)) continue;
      PlaySample(board.sounds.trunkActivated);
      trunk->LaunchContent();  // the others wait again: at most one opens a pass
    }
  }
  if (!plainCoin && !IsTrunkOpening(board)) {
    for (auto& cell : board.cells) {
      CM3TrunkItem* trunk = M3TrunkIn(cell.get());
      if (!trunk || trunk->state != CM3TrunkItem::kWaiting || !NeedsMet(board, *trunk)) continue;
      trunk->state = CM3TrunkItem::kReady;
      // One that waited for other trunks becomes ready without a sound; the block pieces have none.
      if (trunk->hasContent && trunk->neededCells.empty()) PlaySample(board.sounds.trunkActive);
    }
  }
  board.trunkHold = false;
  for (auto& cell : board.cells)
    if (const CM3TrunkItem* trunk = M3TrunkIn(cell.get()); trunk && trunk->hasContent)
      board.trunkHold |= trunk->state != CM3TrunkItem::kOpening;
}

bool IsTrunkOpening(const CM3& board) {
  for (const auto& cell : board.cells)
    if (const CM3TrunkItem* trunk = M3TrunkIn(cell.get());
        trunk && trunk->hasContent && trunk->state == CM3TrunkItem::kOpening)
      return true;
  return false;
}

bool IsCellFreeStandard(const CM3& board, int x, int y) {
  const CM3Cell* cell = board.Cell(x, y);
  return cell && cell->GetItemKind() == kM3ItemStandart && board.IsStandardItemFree(cell->item.get());
}

void M3RegisterTrunkItem() {
  M3PieceKind& k = M3EditPieceKind(kM3ItemTrunk);
  k.make = [](const M3CellAttributes& a) -> std::unique_ptr<CM3Item> {
    auto trunk = std::make_unique<CM3TrunkItem>();
    trunk->ParseDescription(a.Param);
    return trunk;
  };
  k.takeSuccessor = [](CM3Item& removed, CM3Cell&) -> std::unique_ptr<CM3Item> {
    auto* trunk = dynamic_cast<CM3TrunkItem*>(&removed);
    return trunk ? trunk->TakeHeldPiece() : nullptr;
  };
  k.ask = [](const CM3Item*, M3PieceQuestion q, int) -> int {
    const CM3* board = CM3::Current();
    return q == kM3AskTrunkOpening && board && IsTrunkOpening(*board) ? 1 : 0;
  };
  M3EditBoardSteps().reactions[kM3ReactTrunks] = [](CM3& board, const M3Reaction& r) { TrunkBoardScan(board, r.mask); };
}
