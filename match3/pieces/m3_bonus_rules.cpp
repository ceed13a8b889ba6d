// The board's bonus rules: bonuses from big matches, the rolling dynamite and the static bombs beside
// matched cells, the two clicks that fire a bonus, the cells the effects may target, the quiet timer.
#include <algorithm>

#include "engine/qor.h"
#include "match3/m3.h"
#include "match3/m3_neighbours.h"
#include "match3/pieces/m3_bonus_item.h"
#include "match3/pieces/m3_piece_kinds.h"
#include "match3/pieces/m3_standart_item.h"
#include "media/sound_sample.h"

namespace {

constexpr int kGroups = 7;
constexpr int kGroupCells = 7;
constexpr double kRollSecondsPerCell = 0.3;
constexpr double kAppearEffectSettled = 0.5;
constexpr double kQuietTime = 3.0;
constexpr int kToggleHintFile = 17, kRecoverableHintFile = 1;

// The matched pieces of one colour, wherever they lie on the board. Only the first count entries
// of cellX and cellY are filled, and count never passes kGroupCells; movedX and movedY mean
// something only while moved is true.
struct ColourGroup {
  int colour = -1;
  int count = 0;
  bool moved = false;
  int movedX = 0, movedY = 0;
  int cellX[kGroupCells] = {}, cellY[kGroupCells] = {};
};

// Marks the cell to receive a bonus: 4 pieces give 1, and 5 or more give 2. Callers pass at least
// 4, since 3 would give 0, which reads as no bonus.
void Reserve(CM3Cell& cell, int count) {
  cell.respawn = true;
  cell.pendingBonus = std::min(count - 3, 2);
}

bool AppearSettled(const CM3BonusItem& b) { return !b.appearEffect || b.appearEffectTime > kAppearEffectSettled; }

// Masked cells counted from (x, y) along (dx, dy) for a rolling dynamite.
int RunLength(const CM3& board, const unsigned char* mask, const CM3Cell& from, M3Side side) {
  // The starting cell is not counted, so 0 means the dynamite cannot go that way.
  int n = 0;
  const CM3Cell* prev = &from;
  while (const CM3Cell* c = M3Neighbour(board, *prev, side)) {
    if (!mask[M3Index(c->x, c->y)] || c->IsBlocked()) break;
    // A piece whose cell is reserved for a new bonus ends the run, so the roll does not pass over
    // it.
    if (c->GetItemKind() == kM3ItemStandart && c->pendingBonus != 0) break;
    ++n;
    prev = c;
  }
  return n;
}

// Measures the matched run on all four sides, picks the longest and blocks its cells. With no
// matched neighbour the dynamite stays where it is.
void StartRoll(CM3& board, const unsigned char* mask, CM3Cell& cell, CM3BonusItem& b) {
  const int L = RunLength(board, mask, cell, kM3SideLeft), R = RunLength(board, mask, cell, kM3SideRight);
  const int U = RunLength(board, mask, cell, kM3SideUp), D = RunLength(board, mask, cell, kM3SideDown);
  if (L == 0 && R == 0 && U == 0 && D == 0) return;
  int dx = 0, dy = 0, length = 0;
  // Ties go to the vertical axis, then to up or left. With left 2, right 0, up 2 and down 1 the
  // dynamite rolls up two cells, which takes 0.6 s.
  if (std::max(L, R) <= std::max(U, D)) {
    dy = D <= U ? -1 : 1;
    length = D <= U ? U : D;
  } else {
    dx = R <= L ? -1 : 1;
    length = R <= L ? L : R;
  }
  // Starts at 0 so the dynamite's own cell is blocked along with the rest of the line.
  for (int k = 0; k <= length; ++k)
    if (CM3Cell* c = board.Cell(cell.x + k * dx, cell.y + k * dy)) c->blocking[3] = true;
  b.toX = cell.x + length * dx;
  b.toY = cell.y + length * dy;
  b.rolling = true;
  b.rollTime = 0;
  b.rollDuration = length * kRollSecondsPerCell;
}

bool ShieldsStaticBombs(int kind) {
  return kind == kM3ItemStone || kind == kM3ItemCoin || kind == kM3ItemBox || kind == kM3ItemLeaf;
}

}  // namespace

// Works in two passes: it first counts the matched pieces by colour and reserves cells for new
// bonuses, then sets off the bonuses that were waiting for this resolution. The groups are counted
// first because a bonus going off may change the pieces they are read from.
void BonusFromMatches(CM3& board, const unsigned char* mask) {
  ColourGroup groups[kGroups];
  int used = 0;
  for (int x = 0; x < kM3Columns; ++x) {
    for (int y = 0; y < kM3Rows; ++y) {
      // Cells are grouped by colour alone, not by touching: two separate matches of three in one
      // colour count as a group of 6.
      if (!mask[M3Index(x, y)]) continue;
      const CM3Cell* cell = board.Cell(x, y);
      const CM3Item* piece = cell ? cell->item.get() : nullptr;
      if (!piece || piece->kind != kM3ItemStandart) continue;
      const int colour = static_cast<const CM3StandartItem*>(piece)->GetColour();
      ColourGroup* g = nullptr;
      for (int k = 0; k < used && !g; ++k)
        if (groups[k].colour == colour) g = &groups[k];
      if (!g) {
        if (used == kGroups) continue;  // colours beyond the seventh group are left out
        g = &groups[used++];
        g->colour = colour;
      }
      // If both swapped pieces are matched in the same colour, the one found later in the scan
      // gets the bonus.
      if (board.IsPlayerMoved(piece)) {
        g->moved = true;
        g->movedX = x;
        g->movedY = y;
      }
      // Once the count is capped the last slot takes every later cell.
      g->count = std::min(g->count + 1, kGroupCells);
      g->cellX[g->count - 1] = x;
      g->cellY[g->count - 1] = y;
    }
  }
  for (int k = 0; k < used; ++k) {
    const ColourGroup& g = groups[k];
    // With a piece the player moved, four are enough and the bonus goes to that piece's cell.
    // Without one, as in a cascade, it takes seven, and a random cell of the group is picked;
    // colour 0 then gets nothing.
    if (g.count >= 4 && g.moved) {
      if (CM3Cell* c = board.Cell(g.movedX, g.movedY)) Reserve(*c, g.count);
    } else if (g.count >= kGroupCells && !g.moved) {
      const int pick = g_qor->Random_Int(0, g.count - 1);
      CM3Cell* c = board.Cell(g.cellX[pick], g.cellY[pick]);
      if (g.colour != 0 && c) {
        Reserve(*c, g.count);
        c->blocking[1] = true;
        PlaySample(board.sounds.starAppears);
      }
    }
  }
  for (int x = 0; x < kM3Columns; ++x) {
    for (int y = 0; y < kM3Rows; ++y) {
      CM3Cell* cell = board.Cell(x, y);
      CM3BonusItem* b = M3BonusIn(cell);
      // A bonus still in its delay keeps its mark and is picked up by a later call.
      if (!b || b->delay > 0 || !b->deferred) continue;
      // Cleared before Activate so the next resolution does not fire it again.
      b->deferred = false;
      cell->pendingBonus = 0;
      cell->respawn = false;
      b->Activate(false, false);
    }
  }
}

// Decides first what the mask allows: rolling needs a matched piece the player moved, bombs need
// just a matched piece. Force grants both.
void BonusBoardScan(CM3& board, const unsigned char* mask, bool force) {
  bool moved = force, holds = force;
  for (int i = 0; i < kM3CellCount && !(moved && holds); ++i) {
    if (!mask[i] || !board.cells[i] || !board.cells[i]->item) continue;
    holds = true;
    if (board.IsPlayerMoved(board.cells[i]->item.get())) moved = true;
  }
  if (moved) {
    for (int y = 0; y < kM3Rows; ++y)
      for (int x = 0; x < kM3Columns; ++x) {
        CM3Cell* cell = board.Cell(x, y);
        CM3BonusItem* b = M3BonusIn(cell);
        if (!b || b->type != kBonusDynamite || !M3ReactionReaches(*cell)) continue;
        // A dynamite that is still appearing, already rolling or waiting to go off is left alone,
        // so StartRoll never restarts a roll under way.
        if (b->activated || b->deferred || b->appearing || b->rolling || !AppearSettled(*b)) continue;
        StartRoll(board, mask, *cell, *b);
      }
  }
  if (!holds) return;
  for (int y = 0; y < kM3Rows; ++y)
    for (int x = 0; x < kM3Columns; ++x) {
      CM3Cell* cell = board.Cell(x, y);
      CM3BonusItem* b = M3BonusIn(cell);
      if (!b || (b->type != kBonusStaticBomb && b->type != kBonusRecoverable) || !M3ReactionReaches(*cell)) continue;
      if (b->activated || b->deferred || b->rolling || b->done || b->appearing) continue;
      M3ForEachNeighbour(
          board, *cell,
          [&](CM3Cell& n, M3Side) {
            // Only direct neighbours count, and matched cells with a stone, coin, box or leaf do
            // not set the bomb off.
            if (!mask[M3Index(n.x, n.y)] || ShieldsStaticBombs(n.GetItemKind())) return;
            b->deferred = false;
            b->quick = !force;
            // Passing fromBlast leaves the explosion pending, so the board does not change while
            // its cells are being walked. A second matched neighbour calls this again and is
            // turned away by the activated check.
            b->Activate(false, true);
          },
          kM3SidesDownUpRightLeft);
    }
}

void OnBonusClick(CM3& board, int cx, int cy) {
  const CM3Cell* clicked = board.Cell(cx, cy);
  if (!clicked) return;
  // On these two levels a click on the piece concerned brings up a hint and goes no further, so
  // armed bonuses stay armed.
  if (board.levelFileNumber == kToggleHintFile && clicked->GetItemKind() == kM3ItemToggleButton) {
    M3Notify(kM3NoticeXml17Hint, board);
    return;
  }
  const CM3BonusItem* own = M3BonusIn(clicked);
  if (board.levelFileNumber == kRecoverableHintFile && own && own->type == kBonusRecoverable) {
    M3Notify(kM3NoticePermanentBombHint, board);
    return;
  }
  // The whole board is walked, not just the clicked cell, because a click elsewhere must disarm.
  // Clicking A arms it, clicking B disarms A and arms B, and clicking B again fires it.
  for (int x = 0; x < kM3Columns; ++x)
    for (int y = 0; y < kM3Rows; ++y) {
      if (!board.IsSelectable(x, y)) continue;
      CM3BonusItem* b = M3BonusIn(board.Cell(x, y));
      // The star is skipped because it needs a colour, which only a swap gives it.
      if (!b || !AppearSettled(*b) || b->type == kBonusStar) continue;
      // Static bombs and recoverables are never armed, even when clicked themselves.
      if (x != cx || y != cy || b->type == kBonusStaticBomb || b->type == kBonusRecoverable) {
        b->armed = false;
      } else if (b->armed) {
        M3Notify(kM3NoticeCoinHalvesTick, board);
        b->Activate(false, false);
      } else {
        b->armed = true;
      }
    }
}

bool IsBonusTargetCell(const CM3& board, int x, int y) {
  const CM3Cell* cell = board.Cell(x, y);
  if (!cell || cell->lock.locked || cell->GetItemKind() != kM3ItemStandart) return false;
  return !cell->fog.present && !cell->ice.present && !cell->zhuk.present && !cell->InUntouchedBlackFog();
}

// Fires once, in the frame that crosses 3 s, and then rests until quietTimer is set back below
// that.
void UpdateQuietTimer(CM3& board, double dt) {
  if (board.quietTimer >= kQuietTime) return;
  board.quietTimer += dt;
  if (board.quietTimer >= kQuietTime) ClearBonusReservations(board);
}

void ClearBonusReservations(CM3& board) {
  for (auto& cell : board.cells) {
    if (!cell) continue;
    // These are the flags set for star targets and cascade bonuses, and for the lines of rolling
    // dynamites.
    cell->blocking[1] = cell->blocking[3] = false;
    // Needs both a resting and an incoming piece; a piece falling into an empty cell is kept.
    if (cell->item && cell->incoming) cell->DeleteItem(true);
  }
}
