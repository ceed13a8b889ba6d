// A floor button going off. The ice button freezes its cell and the four beside it again; a button of
// group 1 or 2 sets off every floor button of its group at once and sparks every bomb of the group from
// the cell that went off.
#include <utility>

#include "match3/m3.h"
#include "match3/m3_cell_update_steps.h"
#include "match3/pieces/m3_bomb_item.h"
#include "media/sound_sample.h"

namespace {

// The cell freezes again, unless intact ice covers it already or it holds a bomb: the cell update
// grows new ice.
void Refreeze(CM3Cell* cell) {
  if (!cell || (cell->ice.present && !cell->ice.hit) || cell->GetItemKind() == kM3ItemBombBombButton) return;
  cell->ice = CM3Cell::Ice{};
  cell->ice.forming = true;
}

// The floor button changes its idle sparkle for its group's activation; its activator stops.
void SetOff(const CM3& board, CM3Cell& cell) {
  CM3Cell::BombButtonState& b = cell.bombButton;
  b.triggered = true;
  b.fade = 1.0;
  double cx = 0, cy = 0;
  M3CellCentre(&board, cell, &cx, &cy);
  b.idle1.reset();
  b.idle2.reset();
  b.clear1 = M3StartParticles(board.graphics.bombs.buttonClear[b.group - 1][0], cx, cy);
  b.clear2 = M3StartParticles(board.graphics.bombs.buttonClear[b.group - 1][1], cx, cy);
  if (b.idle3) b.idle3->Stop();
}

}  // namespace

void M3TriggerFloorButton(CM3& board, int x, int y) {
  CM3Cell* cell = board.Cell(x, y);
  if (!cell || !cell->bombButton.present) return;
  const int group = cell->bombButton.group;
  if (group == kM3IceButtonGroup) {
    cell->bombButton.fade = 1.0;
    cell->bombButton.triggered = true;
    PlaySample(board.sounds.buttonBombFrozen);
    for (auto [dx, dy] :
         {std::pair{0, 0}, std::pair{-1, 0}, std::pair{0, -1}, std::pair{1, 0}, std::pair{0, 1}})
      Refreeze(board.Cell(x + dx, y + dy));
    return;
  }
  if (!M3ValidBombGroup(group)) return;
  for (auto& c : board.cells)
    if (c && c->bombButton.present && c->bombButton.group == group && !c->bombButton.triggered)
      SetOff(board, *c);
  M3SparkBombs(board, group, x, y);
}
