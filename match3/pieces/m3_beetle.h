#pragma once
// Beetles: hazards that sit on a cell's piece and keep it out of play, wake at a match beside them and
// then walk one cell for each move. Blasts hurt them; slain, they fly off the board, and kinds 2 and 4
// leave a coin. The state lives in the cell's beetle block (CM3Cell::Beetle).

// The overshooting ease of a beetle's turn: 0 at 0, 1 from `range` on, sampled every 0.05 of the way.
double EaseOvershoot(double value, double range);

// The beetles' and flyers' board steps.
void M3RegisterBeetles();
