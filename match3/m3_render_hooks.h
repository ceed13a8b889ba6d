#pragma once
// What the board drawing asks of pieces, hazards and helpers that later classes bring; each draws
// nothing until its class exists. `alpha` is the board opacity of the layer.
class CM3;
class CM3Cell;
class CM3Item;

void M3RenderCannonTarget(const CM3Cell& cell, int layer, double alpha);  // layers 2 and 31
void M3RenderBurning(const CM3Cell& cell, double alpha);                  // layer 11
void M3RenderFog(const CM3Cell& cell, double alpha);                      // layer 28
void M3RenderZhuk(const CM3Cell& cell);                                   // layer 29
// Layer 35: true when the cell's black fog drew, which leaves out the rest of the cell's layer.
bool M3RenderBlackFog(const CM3Cell& cell, double alpha);
void M3RenderBonusBolts(CM3Item& bonus);  // layer 37, after the bonus itself
void M3RenderFlyers(CM3& board);          // layer 36, after the board effect records
void M3RenderHintArrows(CM3& board);      // above everything the board draws
