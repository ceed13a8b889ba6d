#pragma once
// The steps of the cell update that live apart from its order (m3_cell_update.cpp), and the particle
// helpers the steps share. `board` is the current board and may be null.
#include <memory>

class CM3;
class CM3Cell;
class CParticleSystem;
struct ParticleDescription;

// A system of `desc` started at (x, y); a null description gives a system that is finished at once.
std::unique_ptr<CParticleSystem> M3StartParticles(ParticleDescription* desc, double x, double y);
// Updates a system and frees it once finished; true while one is left.
bool M3StepParticles(std::unique_ptr<CParticleSystem>& ps, double dt);
// The cell's centre: its corner plus the integer halves of the cell size.
void M3CellCentre(const CM3* board, const CM3Cell& cell, double* x, double* y);

// The blast passing through the cell: the wave, the shake of the pieces beside it, the particles.
void M3UpdateCellBlast(CM3* board, CM3Cell& cell, double dt);
// Ice breaking after a hit, ice forming on Frozen cells.
void M3UpdateCellIce(CM3* board, CM3Cell& cell, double dt);
// The floor button's particle systems and its fade once triggered.
void M3UpdateCellFloorButton(CM3Cell& cell, double dt);
// The flames of a DisableFire cell.
void M3UpdateCellNoFire(const CM3* board, CM3Cell& cell, double dt);
// Broken walls fade out; a cleared tile fades; the bonus and tile-clear effects play out.
void M3UpdateCellFades(CM3Cell& cell, double dt);
