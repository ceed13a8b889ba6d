#pragma once
// The board scans a resolution hands its matched-cells mask to (one byte per cell, 1 for a matched
// cell), in the order CM3::ResolveMatches calls them. Each scan belongs to the piece or hazard it
// drives; until that exists the scan does nothing.
class CM3;

void M3BoxBoardScan(CM3& board, const unsigned char* mask);
void M3BombButtonBoardScan(CM3& board, const unsigned char* mask);
void M3LeafBoardScan(CM3& board, const unsigned char* mask);
void M3ClearFogByMask(CM3& board, const unsigned char* mask);
void M3UpdateBlackFog(CM3& board, const unsigned char* mask, int movesMade);
void M3FireBoardScan(CM3& board, const unsigned char* mask, bool byPlayer);
void M3WakeZhuksByMask(CM3& board, const unsigned char* mask);
void M3CannonBoardScan(CM3& board, const unsigned char* mask);
void M3ToggleButtonBoardScan(CM3& board, const unsigned char* mask, bool blast);
void M3BreakWallsByMask(CM3& board, const unsigned char* mask);
void M3TrunkBoardScan(CM3& board, const unsigned char* mask);
void M3BonusFromMatches(CM3& board, const unsigned char* mask);
void M3CoinBoardScan(CM3& board, const unsigned char* mask, bool blast);
void M3KeyBoardScan(CM3& board, const unsigned char* mask, bool blast);
void M3BonusBoardScan(CM3& board, const unsigned char* mask, bool blast);
// A matched cell's own floor bomb button goes off.
void M3TriggerBombButton(CM3& board, int x, int y);
