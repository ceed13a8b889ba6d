/*
 * Keeps one table of handlers and routes each request from the board to the slot of its piece kind
 * or step; an empty slot gives null, 0, false or no action. Editing goes through RawTable, while
 * asking goes through TheTable, which runs the registration first. Step arguments index the arrays
 * unchecked, so a caller must not pass the closing count value of an enum.
 */
#include "match3/pieces/m3_piece_kinds.h"

#include "match3/m3_item.h"

namespace {

struct Table {
  M3PieceKind kinds[kM3ItemKindLast + 1];
  M3PieceKind scratch;
  M3BoardSteps steps;
};

Table& RawTable() {
  static Table table;
  return table;
}

// The table, registered on its first use.
Table& TheTable() {
  // Registration calls back into M3EditPieceKind and M3EditBoardSteps. Those use RawTable because
  // entering this function again while its static is being initialised is undefined behaviour.
  static const bool registered = (M3RegisterPieceKinds(), M3RegisterCellHazards(), M3RegisterHints(), true);
  (void)registered;
  return RawTable();
}

}  // namespace

M3PieceKind& M3EditPieceKind(int kind) {
  Table& t = RawTable();
  if (kind < kM3ItemKindFirst || kind > kM3ItemKindLast) {
    // Reset on each call, so handlers written for one unknown kind do not linger for the next.
    t.scratch = M3PieceKind{};
    return t.scratch;
  }
  return t.kinds[kind];
}

M3BoardSteps& M3EditBoardSteps() { return RawTable().steps; }

const M3PieceKind& M3PieceKindOf(int kind) {
  static const M3PieceKind none;
  Table& t = TheTable();
  return kind >= kM3ItemKindFirst && kind <= kM3ItemKindLast ? t.kinds[kind] : none;
}

std::unique_ptr<CM3Item> M3MakePiece(int kind, const M3CellAttributes& attr) {
  const M3PieceKind& k = M3PieceKindOf(kind);
  return k.make ? k.make(attr) : nullptr;
}

int M3AskKind(int kind, M3PieceQuestion q, int arg) {
  const M3PieceKind& k = M3PieceKindOf(kind);
  // The null piece tells the handler that the question is about the kind itself.
  return k.ask ? k.ask(nullptr, q, arg) : 0;
}

int M3AskPiece(const CM3Item* piece, M3PieceQuestion q, int arg) {
  if (!piece) return 0;
  const M3PieceKind& k = M3PieceKindOf(piece->kind);
  return k.ask ? k.ask(piece, q, arg) : 0;
}

void M3RunReaction(M3ReactionStep step, CM3& board, const M3Reaction& r) {
  if (auto fn = TheTable().steps.reactions[step]) fn(board, r);
}

void M3RunCellStep(M3CellStep step, CM3Cell& cell, double dt) {
  if (auto fn = TheTable().steps.cellSteps[step]) fn(cell, dt);
}

bool M3DrawCell(M3CellDrawing part, const CM3Cell& cell, int layer, double alpha) {
  auto fn = TheTable().steps.drawings[part];
  return fn && fn(cell, layer, alpha);
}

bool M3AskCell(M3CellQuestion q, const CM3Cell& cell) {
  auto fn = TheTable().steps.cellQuestions[q];
  return fn && fn(cell);
}

void M3Notify(M3BoardNotice notice, CM3& board) {
  if (auto fn = TheTable().steps.notices[notice]) fn(board);
}

void M3RunFrameStep(M3FrameStep step, CM3& board, double dt) {
  if (auto fn = TheTable().steps.frameSteps[step]) fn(board, dt);
}

void M3DrawBoard(M3BoardDrawing part, CM3& board) {
  if (auto fn = TheTable().steps.boardDrawings[part]) fn(board);
}

void M3SwapCommit(CM3Item* a, CM3Item* b) {
  if (!a || !b) return;
  if (auto fn = M3PieceKindOf(a->kind).swapCommit) fn(*a, *b);
  // Runs after a's handler and still reads both pieces, so that handler must not delete either.
  if (auto fn = M3PieceKindOf(b->kind).swapCommit) fn(*b, *a);
}

M3BlastAnswer M3BlastPiece(CM3& board, CM3Cell& cell, CM3Item& piece, int fromX, int fromY) {
  auto fn = M3PieceKindOf(piece.kind).blast;
  return fn ? fn(board, cell, piece, fromX, fromY) : kM3BlastNotHandled;
}

bool M3HitBeetle(CM3Cell& cell) {
  auto fn = TheTable().steps.hitBeetle;
  return fn && fn(cell);
}
