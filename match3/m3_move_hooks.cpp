// The special pieces' side of the move rules. None of these classes exists yet: every question gets the
// answer of a board without them, and every notice is dropped. Each body moves to its class's issue.
#include "match3/m3_move_hooks.h"

#include "match3/m3.h"

int M3BonusType(const CM3Item* item) {
  (void)item;
  return 0;
}

bool M3BonusActivated(const CM3Item* item) {
  (void)item;
  return false;
}

bool M3BonusTypeAvailable(int type) {
  (void)type;
  return false;
}

bool M3HalfCoinPickable(const CM3Item* item) {
  (void)item;
  return false;
}

bool M3KeySliding(const CM3Item* item) {
  (void)item;
  return false;
}

int M3StoneType(const CM3Item* item) {
  (void)item;
  return 0;
}

bool M3KeySwapTest(CM3& board, CM3Item* const* grid, int x1, int y1, int x2, int y2) {
  (void)board, (void)grid, (void)x1, (void)y1, (void)x2, (void)y2;
  return false;
}

bool M3CoinHalvesSwapTest(CM3& board, CM3Item* const* grid, int x1, int y1, int x2, int y2) {
  (void)board, (void)grid, (void)x1, (void)y1, (void)x2, (void)y2;
  return false;
}

bool M3KapljaSwapTest(CM3& board, CM3Item* const* grid, int x1, int y1, int x2, int y2) {
  (void)board, (void)grid, (void)x1, (void)y1, (void)x2, (void)y2;
  return false;
}

void M3TickFire(CM3& board) { (void)board; }
void M3TickZhuks(CM3& board) { (void)board; }
void M3ResetCoinHalves(CM3& board) { (void)board; }
void M3CountDownHintArrows(CM3& board) { (void)board; }
void M3ShowThroughWallHint(CM3& board) { (void)board; }

void M3BonusClick(CM3& board, int x, int y) { (void)board, (void)x, (void)y; }

void M3MarkActivatedDiceDone(CM3& board) { (void)board; }
