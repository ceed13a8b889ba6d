/*
 * Answers whether a cell is blocked or walled and removes its pieces. Left and top walls are read
 * from the neighbouring cell on the current board, so without a board or neighbour there is none.
 * Pieces go either by plain deletion or through their own Destroy, which may pass ownership on.
 */
#include "match3/m3_cell.h"

#include "match3/m3.h"
#include "match3/pieces/m3_piece_kinds.h"

CM3Cell::~CM3Cell() = default;

bool CM3Cell::IsBlocked() const {
  for (bool b : blocking)
    if (b) return true;
  return GetItemKind() == kM3ItemBonus && M3AskPiece(item.get(), kM3AskBonusType) == 8;
}

void CM3Cell::DeleteItem(bool fromIncoming) {
  if (fromIncoming)
    incoming.reset();
  else
    item.reset();
}

void CM3Cell::DestroyItem(bool fromIncoming) {
  std::unique_ptr<CM3Item>& slot = fromIncoming ? incoming : item;
  if (!slot) return;
  // If the slot still owned the piece, one handed to the dying list would be deleted twice.
  CM3Item* piece = slot.release();
  piece->Destroy();
  // A piece that Destroy did not hand to the dying list (taken by a stump) is the cell's to delete.
  if (!piece->dying) delete piece;
}

bool CM3Cell::HasLeftWall() const {
  const CM3* board = CM3::Current();
  const CM3Cell* left = board ? board->Cell(x - 1, y) : nullptr;
  return left && left->HasRightWall();
}

bool CM3Cell::HasTopWall() const {
  const CM3* board = CM3::Current();
  const CM3Cell* up = board ? board->Cell(x, y - 1) : nullptr;
  return up && up->HasBottomWall();
}

void CM3Cell::TriggerBombButton() {
  CM3* board = CM3::Current();
  if (!board || !bombButton.present) return;
  if (auto press = M3PieceKindOf(kM3ItemBombButton).floorButton) press(*board, x, y);
}
