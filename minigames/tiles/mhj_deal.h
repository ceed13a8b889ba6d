#pragma once
// The tile-pairs deal: symbol pairs in a random order, a removal order that clears the board found by
// simulating removals, the symbols given along that order, and the blocks placed on screen with their
// drop-in times. The draws come from the engine's generator, in this order: the keys, the simulation's
// picks, then two drop times per block.
#include <vector>

class MhjBoard;
struct MhjBlock;

// Restarts of the simulation before the deal gives up its guarantee that the board can be cleared.
constexpr int kMhjMaxRestarts = 1000;

struct MhjDealStats {
  int restarts = 0;       // times the simulation started again
  bool clearable = true;  // false: the keys were dealt in random order, without the guarantee
  // The pairs in the order that clears the board, and for each pair the block lying set aside while it
  // was taken (null for none): the slot's use that this order needs.
  std::vector<MhjBlock*> order, aside;
};

// n symbols as pairs side by side in a random order; the kinds cycle 0, 1, ... kinds - 1, 0, ...
std::vector<int> MakeMhjKeys(int n, int kinds);
// Fills the order with every block of the board in a sequence of free pairs; false after maxRestarts
// restarts. Leaves the blocks removed.
bool SimulateMhjRemoval(MhjBoard* board, int maxRestarts, MhjDealStats* stats);
// Deals the board's blocks (an even count) and places them.
MhjDealStats DealMhj(MhjBoard* board, int kinds, int maxRestarts = kMhjMaxRestarts);
