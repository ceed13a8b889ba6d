#pragma once
// What the move and gravity rules ask of the special pieces (bonuses, coins, keys, stones) and what a
// counted move tells them. Each answer belongs to its piece class; until a class exists the answer is
// the neutral one (no such piece on the board behaves specially) and the notices do nothing.
class CM3;
class CM3Item;

// The bonus type of a bonus piece (kind 9); 0 for anything else.
int M3BonusType(const CM3Item* item);
// A dice bonus (type 5) that has been used up and waits for the reshuffle it forced.
bool M3BonusActivated(const CM3Item* item);
// Whether bonus pieces of this type can be placed yet (the dice needs its class).
bool M3BonusTypeAvailable(int type);
// A half coin (variant 7 or 8) that is not sliding: the only coins a player may pick.
bool M3HalfCoinPickable(const CM3Item* item);
// A key that is sliding towards its coin.
bool M3KeySliding(const CM3Item* item);
// The stone type of a stone piece (kind 7); 0 for anything else. Stones of type 1 never fall.
int M3StoneType(const CM3Item* item);

// Swap tests on a grid copy with the two entries already exchanged: a key next to its locked coin, a
// half coin next to its partner, a drop above its coin or bottle. Each makes the swap count as a move.
bool M3KeySwapTest(CM3& board, CM3Item* const* grid, int x1, int y1, int x2, int y2);
bool M3CoinHalvesSwapTest(CM3& board, CM3Item* const* grid, int x1, int y1, int x2, int y2);
bool M3KapljaSwapTest(CM3& board, CM3Item* const* grid, int x1, int y1, int x2, int y2);

// A move that matched: fire countdowns, beetles and the half coins' last direction tick.
void M3TickFire(CM3& board);
void M3TickZhuks(CM3& board);
void M3ResetCoinHalves(CM3& board);
// A counted move: the hint arrows count down their moves.
void M3CountDownHintArrows(CM3& board);
// The through-the-wall hint, shown when an armed swap was refused by a wall.
void M3ShowThroughWallHint(CM3& board);
// A click on a board cell: arming and firing bonuses.
void M3BonusClick(CM3& board, int x, int y);
// A forced reshuffle has ended: the dice bonuses that forced it are used up.
void M3MarkActivatedDiceDone(CM3& board);
