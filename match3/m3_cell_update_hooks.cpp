// The hooks of pieces and hazards that do not exist on the board yet: no successor, no bonus, and
// hazards that stay still.
#include "match3/m3_cell_update_hooks.h"

#include "match3/m3_cell.h"
#include "match3/m3_item.h"

std::unique_ptr<CM3Item> M3TakeSuccessor(CM3Item&, CM3Cell&) { return nullptr; }
std::unique_ptr<CM3Item> M3MakePendingBonus(CM3Cell&, int) { return nullptr; }

void M3UpdateFog(CM3Cell&, double) {}
void M3UpdateBlackFogEffect(CM3Cell&, double) {}
void M3UpdateZhuk(CM3Cell&, double) {}
void M3UpdateBurning(CM3Cell&, double) {}
void M3UpdateCannonTarget(CM3Cell&, double) {}
bool M3CannonTargetShown(const CM3Cell&) { return false; }
