// Which matches press a toggle button: those in the neighbour cells the board's scans reach that hold no
// stone, coin, leaf or box, while the scans reach the button's own cell too.
#include "match3/m3.h"
#include "match3/m3_neighbours.h"
#include "match3/pieces/m3_toggle_button_item.h"

void ToggleButtonBoardScan(CM3& board, const unsigned char* mask) {
  if (!mask) return;
  for (int x = 0; x < kM3Columns; ++x) {
    for (int y = 0; y < kM3Rows; ++y) {
      CM3Cell* cell = board.Cell(x, y);
      if (!cell || cell->GetItemKind() != kM3ItemToggleButton || !M3ReactionReaches(*cell)) continue;
      // By class, not only by kind: a piece of another class may carry the button kind.
      auto* button = dynamic_cast<CM3ToggleButtonItem*>(cell->item.get());
      if (!button || button->done || button->invisible) continue;
      M3ForEachNeighbour(
          board, *cell,
          [&](const CM3Cell& n, M3Side) {
            if (mask[M3Index(n.x, n.y)] && M3ReactionReaches(n) && M3PressesButton(n)) button->pressPending = true;
          },
          kM3SidesDownUpRightLeft);
    }
  }
}
