// The reactions to a resolution's matched cells. None of the pieces and hazards they drive exists yet;
// each body moves to its issue.
#include "match3/m3_resolve_reactions.h"

#include "match3/m3.h"

// The mask that CM3::ResolveMatches passes on is a local array, so a scan may use the pointer
// during the call but must not keep it. The casts to void only mark the parameters as used, which
// keeps compilers from warning about them.
void M3BoxBoardScan(CM3& board, const unsigned char* mask) { (void)board, (void)mask; }
void M3BombButtonBoardScan(CM3& board, const unsigned char* mask) { (void)board, (void)mask; }
void M3LeafBoardScan(CM3& board, const unsigned char* mask) { (void)board, (void)mask; }
void M3ClearFogByMask(CM3& board, const unsigned char* mask) { (void)board, (void)mask; }
void M3UpdateBlackFog(CM3& board, const unsigned char* mask, int movesMade) {
  (void)board, (void)mask, (void)movesMade;
}
void M3FireBoardScan(CM3& board, const unsigned char* mask, bool byPlayer) {
  (void)board, (void)mask, (void)byPlayer;
}
void M3WakeZhuksByMask(CM3& board, const unsigned char* mask) { (void)board, (void)mask; }
void M3CannonBoardScan(CM3& board, const unsigned char* mask) { (void)board, (void)mask; }
// The blast flag tells an explosion's mask, sent by CM3::RunBlastReactions, from the mask of
// matched lines.
void M3ToggleButtonBoardScan(CM3& board, const unsigned char* mask, bool blast) {
  (void)board, (void)mask, (void)blast;
}
void M3BreakWallsByMask(CM3& board, const unsigned char* mask) { (void)board, (void)mask; }
// The trunk step also runs in frames without a match, so a mask of all zeros is ordinary input
// here.
void M3TrunkBoardScan(CM3& board, const unsigned char* mask) { (void)board, (void)mask; }
void M3BonusFromMatches(CM3& board, const unsigned char* mask) { (void)board, (void)mask; }
void M3CoinBoardScan(CM3& board, const unsigned char* mask, bool blast) {
  (void)board, (void)mask, (void)blast;
}
void M3KeyBoardScan(CM3& board, const unsigned char* mask, bool blast) {
  (void)board, (void)mask, (void)blast;
}
void M3BonusBoardScan(CM3& board, const unsigned char* mask, bool blast) {
  (void)board, (void)mask, (void)blast;
}
// Takes the coordinates of one cell instead of a mask covering the board.
void M3TriggerBombButton(CM3& board, int x, int y) { (void)board, (void)x, (void)y; }
