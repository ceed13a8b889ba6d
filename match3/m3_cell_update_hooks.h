#pragma once
// What the cell update asks of pieces and hazards that later classes bring. Each answers "nothing"
// until its class exists; the class then gives it its body.
#include <memory>

class CM3Cell;
class CM3Item;

// The piece a removed piece leaves in its cell (what a trunk held); null for every other piece.
std::unique_ptr<CM3Item> M3TakeSuccessor(CM3Item& removed, CM3Cell& cell);
// A bonus of `type` for the cell whose piece has just gone, with its appearance effects; null while the
// board cannot make that bonus.
std::unique_ptr<CM3Item> M3MakePendingBonus(CM3Cell& cell, int type);

// Per-frame life of the hazards kept on a cell.
void M3UpdateFog(CM3Cell& cell, double dt);
void M3UpdateBlackFogEffect(CM3Cell& cell, double dt);
void M3UpdateZhuk(CM3Cell& cell, double dt);
void M3UpdateBurning(CM3Cell& cell, double dt);
void M3UpdateCannonTarget(CM3Cell& cell, double dt);
// A cannon target shown on the cell (it hides the no-fire picture and the floor button).
bool M3CannonTargetShown(const CM3Cell& cell);
