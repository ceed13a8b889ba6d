#pragma once
// The table of what each piece kind brings to the board, and the board steps pieces and hazards fill
// in. A kind registers its maker and the behaviours it takes part in from its own files (its Register
// function, listed once in M3RegisterPieceKinds); the board's code asks the table and keeps the order
// of the steps. Whatever nobody registered answers "nothing": no piece, no reaction, nothing drawn.
#include <memory>

class CM3;
class CM3Cell;
class CM3Item;
class CSplineFlyer;
struct M3CellAttributes;

// The reactions to a resolution's matched cells. The board runs them in its own fixed order.
enum M3ReactionStep : int {
  kM3ReactBoxes,
  kM3ReactBombButtons,
  kM3ReactLeaves,
  kM3ReactFog,
  kM3ReactBlackFog,
  kM3ReactFire,
  kM3ReactBeetles,
  kM3ReactCannons,
  kM3ReactToggleButtons,
  kM3ReactWalls,
  kM3ReactTrunks,
  kM3ReactBonusFromMatches,
  kM3ReactCoins,
  kM3ReactKeys,
  kM3ReactBonuses,
  kM3ReactionSteps
};

// What a reaction sees.
struct M3Reaction {
  const unsigned char* mask = nullptr;  // one byte per cell, 1 for a matched (or blasted) cell
  bool byPlayer = false;                // the player's own swap made one of the lines
  int movesMade = 0;
  bool blast = false;                   // the cells were hit by a blast, not matched
  bool force = false;                   // a star's strike: the bonus scan runs as after a blast
};

// The per-frame steps of a cell that pieces and hazards bring; the cell update keeps their order.
enum M3CellStep : int { kM3CellFog, kM3CellBlackFog, kM3CellBurning, kM3CellBeetle, kM3CellCannonTarget, kM3CellSteps };

// What the cells draw for pieces and hazards outside the pieces' own Render, by what is drawn; the
// board drawing keeps the layers. The answer is whether anything was drawn.
enum M3CellDrawing : int {
  kM3DrawCannonTarget,  // layers 2 and 31
  kM3DrawBurning,       // layer 11
  kM3DrawFog,           // layer 28
  kM3DrawBeetle,        // layer 29
  kM3DrawBlackFog,      // layer 35: drawn black fog leaves out the rest of the cell's layer
  kM3CellDrawings
};

// Questions about a cell.
enum M3CellQuestion : int {
  kM3CellCannonTargetShown,  // hides the no-fire picture and the floor button
  kM3CellQuestions
};

// Notices of the move rules, each to the one that handles it.
enum M3BoardNotice : int {
  kM3NoticeFireTick,        // a move that matched: fire countdowns
  kM3NoticeBeetlesTick,     // beetles
  kM3NoticeCoinHalvesTick,  // the half coins' last direction
  kM3NoticeHintArrows,      // a counted move: the hint arrows count down
  kM3NoticeThroughWall,     // an armed swap was refused by a wall
  kM3NoticeDiceDone,        // a forced reshuffle ended: its dice bonuses are used up
  kM3NoticeHintCheckpoints, // a level file was read: the hint manager loads its checkpoints
  kM3NoticeHintsBoardReady, // the set-up is done: the hint manager's board-ready step
  kM3NoticeFreeFlyers,      // the board is cleared: the flyers go
  kM3NoticeResetHints,      // and the hints start over
  kM3NoticeXml17Hint,          // a toggle button of level file 17 was clicked: its hint
  kM3NoticePermanentBombHint,  // the recoverable bonus of level file 1 was clicked: its hint
  kM3NoticeBombBlink,          // the bomb blink lit its group: that group's bombs blink
  kM3BoardNotices
};

// The board's frame steps that others bring; the board's update keeps their order.
enum M3FrameStep : int {
  kM3FrameFlyers,         // the board flyers move
  kM3FrameHints,          // the hint manager
  kM3FrameBonusSettling,  // the bonus pieces settle after the level start
  kM3FrameSteps
};

// What the board draws for others above its cells.
enum M3BoardDrawing : int {
  kM3DrawFlyers,      // layer 36, after the board effect records
  kM3DrawHintArrows,  // above everything the board draws
  kM3BoardDrawings
};

// Questions a piece (or its kind, with no piece) answers; 0 is the answer of a kind that has none.
enum M3PieceQuestion : int {
  kM3AskBonusType,          // a bonus piece's type
  kM3AskBonusActivated,     // a dice used up and waiting for its reshuffle
  kM3AskBonusTypeAvailable, // kind question: bonuses of type `arg` can be placed
  kM3AskHalfCoinPickable,   // a half coin that is not sliding
  kM3AskKeySliding,         // a key sliding towards its coin
  kM3AskStoneType,          // a stone's type; type 1 never falls
  kM3AskCoinVariant,        // a coin's variant (1 plain, 2 dusty, ...)
  kM3AskTrunkOpening,       // kind question: a trunk is opening
  kM3AskFireSourcesDone,    // kind question: marks the fire sources done; 1 when that succeeded
  kM3AskBombGroup,          // a bomb's or bomb button piece's group
};

// What a piece answers when a blast reaches its cell.
enum M3BlastAnswer : int {
  kM3BlastNotHandled = 0,  // the board's own case: the kinds that stop blasts stop it, others are removed
  kM3BlastTaken,           // the piece took the blast itself; the blast effect plays
  kM3BlastStopped,         // the piece took the blast and it ends here: no blast effect
};

// One piece kind's entry; every member may stay null.
struct M3PieceKind {
  // The piece of a cell whose attribute chose this kind (the set-up's precedence); null for none.
  std::unique_ptr<CM3Item> (*make)(const M3CellAttributes& attr) = nullptr;
  // After a committed swap in which `self` of this kind traded places with `other`.
  void (*swapCommit)(CM3Item& self, CM3Item& other) = nullptr;
  // A swap on a grid copy (the two entries already exchanged) that counts as a move for this kind.
  bool (*swapTest)(CM3& board, CM3Item* const* grid, int x1, int y1, int x2, int y2) = nullptr;
  int (*ask)(const CM3Item* piece, M3PieceQuestion q, int arg) = nullptr;
  // The piece a removed piece of this kind leaves in its cell.
  std::unique_ptr<CM3Item> (*takeSuccessor)(CM3Item& removed, CM3Cell& cell) = nullptr;
  // A piece of `type` made for the cell whose piece has just gone (the pending bonus).
  std::unique_ptr<CM3Item> (*makeForCell)(CM3Cell& cell, int type) = nullptr;
  // Collecting removed standard pieces: whether `self` needs this colour now, and taking one's flight.
  bool (*wantsColour)(const CM3Item& self, int colour) = nullptr;
  void (*collect)(CM3Item& self, std::unique_ptr<CSplineFlyer> flight) = nullptr;
  // The set-up has just put `self` in `cell`; every cell of the level exists (the cannon finds its
  // muzzle and fuse among its neighbours).
  void (*placed)(CM3Cell& cell, CM3Item& self) = nullptr;
  // The set-up has placed every piece (the toggle buttons' initial blocking). True when the piece's
  // cell must leave the board; the set-up removes it, with the piece, once every piece has had its turn.
  bool (*afterSetup)(CM3Item& self) = nullptr;
  // A click on a board cell (arming and firing bonuses).
  void (*click)(CM3& board, int x, int y) = nullptr;
  // A matched cell's own floor button of this kind goes off (the bomb buttons).
  void (*floorButton)(CM3& board, int x, int y) = nullptr;
  // A blast from cell (fromX, fromY), or from no cell (-1, -1), reaches `cell`, which holds `self`.
  // Asked after the beetle, fog, ice and chain of the cell have had their turn, and never for the
  // blast of a cell on its own piece (other than a bomb).
  M3BlastAnswer (*blast)(CM3& board, CM3Cell& cell, CM3Item& self, int fromX, int fromY) = nullptr;
};

// The board steps; each has at most one handler.
struct M3BoardSteps {
  void (*reactions[kM3ReactionSteps])(CM3& board, const M3Reaction& r) = {};
  void (*cellSteps[kM3CellSteps])(CM3Cell& cell, double dt) = {};
  bool (*drawings[kM3CellDrawings])(const CM3Cell& cell, int layer, double alpha) = {};
  bool (*cellQuestions[kM3CellQuestions])(const CM3Cell& cell) = {};
  void (*notices[kM3BoardNotices])(CM3& board) = {};
  void (*frameSteps[kM3FrameSteps])(CM3& board, double dt) = {};
  void (*boardDrawings[kM3BoardDrawings])(CM3& board) = {};
  // A blast reaches a cell with a beetle: true when the beetle took it (nothing else happens then).
  bool (*hitBeetle)(CM3Cell& cell) = nullptr;
};

// Every kind's Register function, called once, on the table's first use (m3_register_pieces.cpp),
// the board steps of the hazards kept in the cells (fog, black fog, walls; match3/m3_hazard_steps.cpp)
// and the hint manager's notices, frame step and drawing (match3/m3_hints.cpp).
void M3RegisterPieceKinds();
void M3RegisterCellHazards();
void M3RegisterHints();

// For the Register functions (and tests that stand in for a kind): the entry of a kind (1..16) and
// the board steps, to fill in. An unknown kind gives a scratch entry that is never read.
M3PieceKind& M3EditPieceKind(int kind);
M3BoardSteps& M3EditBoardSteps();

// The board's side.
const M3PieceKind& M3PieceKindOf(int kind);
// The piece a cell's attributes give for `kind`; null when the kind has no maker or makes none.
std::unique_ptr<CM3Item> M3MakePiece(int kind, const M3CellAttributes& attr);
// A question to the piece's kind (0 for no piece); `kind` questions go to the kind's entry.
int M3AskPiece(const CM3Item* piece, M3PieceQuestion q, int arg = 0);
int M3AskKind(int kind, M3PieceQuestion q, int arg = 0);
void M3RunReaction(M3ReactionStep step, CM3& board, const M3Reaction& r);
void M3RunCellStep(M3CellStep step, CM3Cell& cell, double dt);
bool M3DrawCell(M3CellDrawing part, const CM3Cell& cell, int layer, double alpha);
bool M3AskCell(M3CellQuestion q, const CM3Cell& cell);
void M3Notify(M3BoardNotice notice, CM3& board);
void M3RunFrameStep(M3FrameStep step, CM3& board, double dt);
void M3DrawBoard(M3BoardDrawing part, CM3& board);
// The blast slot of the piece's kind; not handled when the kind has none.
M3BlastAnswer M3BlastPiece(CM3& board, CM3Cell& cell, CM3Item& piece, int fromX, int fromY);
// The beetle's answer to a blast; false when no beetle took it.
bool M3HitBeetle(CM3Cell& cell);
// After a committed swap of a and b (already in their new cells): first a's kind with a as the
// special piece, then b's.
void M3SwapCommit(CM3Item* a, CM3Item* b);
