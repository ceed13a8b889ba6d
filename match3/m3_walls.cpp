// Walls breaking: boards walls beside a match, stones and boards walls around a blast. A broken wall
// scatters its fragments and fades out in the cell update.
#include <memory>

#include "match3/m3.h"
#include "match3/m3_neighbours.h"
#include "media/sound_sample.h"

namespace {

// The four walls around (x, y) in their order: its own right and bottom walls, the left neighbour's
// right wall and the upper neighbour's bottom wall. A match breaks the boards walls, each with its
// sound; a blast breaks the stones walls too, silently.
void BreakWallsOf(CM3& board, int x, int y, bool blast) {
  struct Side {
    CM3Cell* owner;
    bool right;
  };
  const Side sides[] = {{board.Cell(x, y), true},
                        {board.Cell(x, y), false},
                        {board.Cell(x - 1, y), true},
                        {board.Cell(x, y - 1), false}};
  for (const Side& s : sides) {
    if (!s.owner) continue;
    M3Wall& wall = s.right ? s.owner->rightWall : s.owner->bottomWall;
    if (!wall.present || wall.strength != 0 ||
        (wall.kind != kM3WallBoards && !(blast && wall.kind == kM3WallStones)))
      continue;
    wall.strength = 1.0;
    const bool boards = wall.kind == kM3WallBoards;
    M3FragmentSets& f = board.graphics.fragments;
    const M3FragmentSet* set =
        s.right ? (boards ? &f.boardsVer : &f.stonesVer) : (boards ? &f.boardsHor : &f.stonesHor);
    const double bx = s.owner->screenX + (s.right ? board.cellW / 2 : 0);
    const double by = s.owner->screenY + (s.right ? 0 : board.cellH / 2);
    board.smallEffects.push_back(std::make_unique<FragmentBurst>(bx, by, set));
    if (!blast) PlaySample(board.sounds.boxExplosion);
  }
}

}  // namespace

void CM3::BreakWallsByMask(const unsigned char* mask) {
  for (int x = 0; x < kM3Columns; ++x) {
    for (int y = 0; y < kM3Rows; ++y) {
      const CM3Cell* cell = Cell(x, y);
      if (!mask[M3Index(x, y)] || !cell || !M3ReactionReaches(*cell)) continue;
      const int kind = cell->GetItemKind();
      if (kind != kM3ItemStandart && kind != kM3ItemBonus) continue;
      BreakWallsOf(*this, x, y, false);
    }
  }
}

void CM3::BreakWallsAround(int x, int y) {
  CM3Cell* cell = Cell(x, y);
  if (!cell) return;
  cell->hitThisTurn = true;
  BreakWallsOf(*this, x, y, true);
}
