// The board steps of the hazards kept in the cells: the fog, black-fog and wall reactions to matched
// cells, the fog's and black fog's frame, and their drawing (fog at layer 28, black fog at 35).
#include "effects/particle_system.h"
#include "match3/m3.h"
#include "match3/pieces/m3_piece_kinds.h"

namespace {

bool DrawFog(const CM3Cell& cell, int, double alpha) {
  if (!cell.fog.effect) return false;
  cell.fog.effect->Render(alpha);
  return true;
}

// Black fog covers the rest of the cell's layer while its particles play.
bool DrawBlackFog(const CM3Cell& cell, int, double alpha) {
  if (!cell.blackFog.effect) return false;
  cell.blackFog.effect->Render(cell.blackFog.opacity * alpha);
  return true;
}

}  // namespace

void M3RegisterCellHazards() {
  M3BoardSteps& s = M3EditBoardSteps();
  s.reactions[kM3ReactFog] = [](CM3& b, const M3Reaction& r) { b.ClearFogByMask(r.mask); };
  s.reactions[kM3ReactBlackFog] = [](CM3& b, const M3Reaction& r) { b.UpdateBlackFog(r.mask, r.movesMade); };
  s.reactions[kM3ReactWalls] = [](CM3& b, const M3Reaction& r) { b.BreakWallsByMask(r.mask); };
  s.cellSteps[kM3CellFog] = [](CM3Cell& c, double dt) { c.UpdateFog(dt); };
  s.cellSteps[kM3CellBlackFog] = [](CM3Cell& c, double dt) { c.UpdateBlackFogEffect(dt); };
  s.drawings[kM3DrawFog] = DrawFog;
  s.drawings[kM3DrawBlackFog] = DrawBlackFog;
}
