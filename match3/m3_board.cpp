/*
 * Keeps track of which match-3 board is current and converts between its cells and screen points.
 * StartBoard makes a board current and registers a hook through which the picture reader asks for
 * cell positions; the destructor withdraws both. The conversions work from the cell size and
 * origin that StartBoard gets by calling LoadBoardDef, so they need that call first. ClearBoard
 * puts the level's state back to its starting values.
 */
#include <algorithm>

#include "gui/picture_hooks.h"
#include "match3/m3.h"
#include "match3/pieces/m3_piece_kinds.h"

namespace {

CM3* g_currentBoard = nullptr;

// The picture-set reader's view of the current board's cells.
bool BoardCellGeometry(int cx, int cy, double* x, double* y, double* cellW, double* cellH) {
  const CM3* board = CM3::Current();
  if (!board) return false;
  double sx = 0, sy = 0;
  board->CellToScreen(cx, cy, &sx, &sy);
  if (x) *x = sx;
  if (y) *y = sy;
  if (cellW) *cellW = board->cellW;
  if (cellH) *cellH = board->cellH;
  return true;
}

}  // namespace

CM3* CM3::Current() { return g_currentBoard; }

CM3::CM3() : hints(std::make_unique<CM3Hints>(*this)) {}

CM3::~CM3() {
  // Another board may have become current since; its pointer and hook must survive this
  // destructor.
  if (g_currentBoard == this) {
    g_currentBoard = nullptr;
    SetPictureCellGeometryHook(nullptr);
  }
  ClearBoard();
}

void CM3::StartBoard(CMessage* newOwner) {
  g_currentBoard = this;
  SetPictureCellGeometryHook(&BoardCellGeometry);
  owner = newOwner;
  LoadGraphics();
  LoadSounds();
  LoadBoardDef();
}

void CM3::ClearBoard() {
  // Pieces go first: their destructors still see the board's counters.
  for (auto& cell : cells) cell.reset();
  dying.clear();
  boardEffects.clear();
  smallEffects.clear();
  M3Notify(kM3NoticeFreeFlyers, *this);
  M3Notify(kM3NoticeResetHints, *this);

  levelLoaded = false;
  levelCoinTotal = 0;
  levelFileNumber = 0;
  itemTypeCount = 0;
  for (CM3ItemType& t : itemTypes) t = CM3ItemType{};
  TimeLimit = MovesLimit = 0;
  tileGoal = TileGoal{};
  selection = Selection{};
  lastMove = LastMove{};
  movesMade = bonusUses = matchedTriples = 0;
  quietTimer = 0;
  elapsed = settleTimer = timeSinceLevelOver = 0;
  resultShown = won = levelOver = matchingSuspended = forceWin = hasBoxes = false;
  possibleMoves = reshuffles = destroyedCoins = 0;
  std::fill(std::begin(refillLast), std::end(refillLast), 0);
  std::fill(std::begin(refillRun), std::end(refillRun), 0);
  std::fill(std::begin(removedByColour), std::end(removedByColour), 0);
  reshuffle = Reshuffle{};
  scatter = Scatter{};
  bombBlink = BombBlink{};
  // The flag is carried over the reset of its struct, so a restart is still known afterwards.
  const bool restarted = levelStart.restarted;
  levelStart = LevelStartFade{};
  levelStart.restarted = restarted;
  timeWarningPlayed = false;
  bannerState = 0;
  bannerFade = 1.0;
  fireStartState = 0;
  fireReach = 0;
  beetleSerial = 1;
  beetleCoins = coinsOnBoard = 0;
  trunkHold = false;
  helpPage = 0;
  piecesFlying = false;
  blackFogMoves = 255;
}

void CM3::CellToScreen(int x, int y, double* sx, double* sy) const {
  if (sx) *sx = cellOriginX + static_cast<double>(cellW * x);
  if (sy) *sy = cellOriginY + static_cast<double>(cellH * y);
}

bool CM3::CellFromPoint(int* x, int* y, double sx, double sy) {
  // The far edges are exclusive: a point exactly on the right or bottom edge is off the board. A
  // miss also drops the selection flags, so this is more than a query.
  if (cellW <= 0 || cellH <= 0 || sx < cellOriginX || sy < cellOriginY ||
      sx >= cellOriginX + kM3Columns * cellW || sy >= cellOriginY + kM3Rows * cellH) {
    selection.selected = selection.pressed = selection.release = false;
    return false;
  }
  // With an origin of 10 and 50-pixel cells, x = 129 gives 119 / 50 = 2.38, so column 2.
  const int cx = std::clamp(static_cast<int>((sx - cellOriginX) / cellW), 0, kM3Columns - 1);
  const int cy = std::clamp(static_cast<int>((sy - cellOriginY) / cellH), 0, kM3Rows - 1);
  if (x) *x = cx;
  if (y) *y = cy;
  // The coordinates are written even when there is no cell there, so callers must check the
  // result.
  return Cell(cx, cy) != nullptr;
}

// The pointers are borrowed: the cells keep ownership, and an entry goes stale once its piece is
// deleted.
void CM3::CopyItemGrid(CM3Item* out[kM3CellCount]) const {
  for (int i = 0; i < kM3CellCount; ++i) out[i] = cells[i] ? cells[i]->item.get() : nullptr;
}

const CM3ItemType* CM3::ItemType(int colour) const {
  // The second upper bound keeps the index inside the array even if the count were larger.
  if (colour < 0 || colour >= itemTypeCount || colour >= kM3MaxItemTypes) return nullptr;
  return &itemTypes[colour];
}
