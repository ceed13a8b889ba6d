// A bomb's explosion: the cross of cells around it that the explosion reaches takes a blast from the
// bomb's cell, and the board's scans react to what went.
#include <cstring>

#include "match3/m3.h"
#include "match3/pieces/m3_bomb_item.h"
#include "match3/pieces/m3_box_item.h"
#include "media/sound_sample.h"

namespace {

// Rows are the x offsets -2..2, columns the y offsets -2..2. Both groups explode in the same cross.
constexpr M3BombPattern kCross = {
    {0, 0, 0, 0, 0}, {0, 0, 1, 0, 0}, {0, 1, 1, 1, 0}, {0, 0, 1, 0, 0}, {0, 0, 0, 0, 0}};
const M3BombPattern* const kPatterns[kM3BombGroups] = {&kCross, &kCross};

// Something beside the bomb that the explosion stops at: fog, intact ice, a beetle or a special piece.
bool StopsExplosion(const CM3Cell* c) {
  if (!c) return false;
  if (c->fog.present || (c->ice.present && !c->ice.hit) || c->IsZhukMoving()) return true;
  return c->item && c->item->kind != kM3ItemStandart;
}

}  // namespace

const M3BombPattern* M3BombPatternOf(int group) {
  return M3ValidBombGroup(group) ? kPatterns[group - 1] : nullptr;
}

void M3BombReach(const CM3& board, int x, int y, const M3BombPattern& pattern, M3BombPattern& m) {
  const auto cellAt = [&](int i, int j) { return board.Cell(x + i - 2, y + j - 2); };
  for (int i = 0; i < 5; ++i)
    for (int j = 0; j < 5; ++j) m[i][j] = pattern[i][j] && cellAt(i, j) ? 1 : 0;
  const auto clearColumns = [&](int from, int to) {
    for (int i = from; i <= to; ++i)
      for (int j = 0; j < 5; ++j) m[i][j] = 0;
  };
  const auto clearRows = [&](int from, int to) {
    for (int i = 0; i < 5; ++i)
      for (int j = from; j <= to; ++j) m[i][j] = 0;
  };
  // A hole beside the bomb shades its whole side.
  if (!cellAt(1, 2)) clearColumns(0, 1);
  if (!cellAt(3, 2)) clearColumns(3, 4);
  if (!cellAt(2, 1)) clearRows(0, 1);
  if (!cellAt(2, 3)) clearRows(3, 4);
  // Walls and shields facing the bomb; one right beside the bomb shades its whole side.
  for (int i = 0; i < 5; ++i) {
    for (int j = 0; j < 5; ++j) {
      const CM3Cell* c = cellAt(i, j);
      if (!m[i][j] || !c) continue;
      const bool centre = i == 2 && j == 2;
      if (i < 2 && (c->HasRightWall() || IsBoxShieldedRight(c))) {
        m[i][j] = 0;
        if (i == 1 && j == 2) clearColumns(0, 1);
      }
      if (m[i][j] && (i == 2 || i == 3) && (c->HasRightWall() || IsBoxShieldedLeft(cellAt(i + 1, j)))) {
        m[i + 1][j] = 0;
        if (centre) clearColumns(3, 4);
      }
      if (m[i][j] && j < 2 && (c->HasBottomWall() || IsBoxShieldedBottom(c))) {
        m[i][j] = 0;
        if (i == 2 && j == 1) clearRows(0, 1);
      }
      if (m[i][j] && (j == 2 || j == 3) && (c->HasBottomWall() || IsBoxShieldedTop(cellAt(i, j + 1)))) {
        m[i][j + 1] = 0;
        if (centre) clearRows(3, 4);
      }
    }
  }
  // Fog, ice, a beetle or a special piece beside the bomb takes the blast and shades what lies beyond.
  const bool stopLeft = StopsExplosion(cellAt(1, 2)), stopRight = StopsExplosion(cellAt(3, 2));
  const bool stopUp = StopsExplosion(cellAt(2, 1)), stopDown = StopsExplosion(cellAt(2, 3));
  const auto keep = [&](int i, int j, auto clear) {
    const unsigned char own = m[i][j];
    clear();
    m[i][j] = own;
  };
  if (stopLeft) keep(1, 2, [&] { clearColumns(0, 1); });
  if (stopRight) keep(3, 2, [&] { clearColumns(3, 4); });
  if (stopUp) keep(2, 1, [&] { clearRows(0, 1); });
  if (stopDown) keep(2, 3, [&] { clearRows(3, 4); });
}

void CM3::ExplodeBomb(int x, int y, int pattern) {
  const M3BombPattern* p = M3BombPatternOf(pattern);
  CM3Cell* bombCell = Cell(x, y);
  if (!p || !bombCell) return;
  bombCell->TriggerBombButton();
  PlaySample(sounds.buttonBombExplode);
  M3BombPattern m;
  M3BombReach(*this, x, y, *p, m);
  for (int i = 0; i < 5; ++i)
    for (int j = 0; j < 5; ++j)
      if (m[i][j]) Cell(x + i - 2, y + j - 2)->Hit(x, y, 0, false);
  // The scans see the cells whose pieces went, and the bomb's own.
  unsigned char mask[kM3CellCount];
  std::memset(mask, 0, sizeof mask);
  for (int i = 0; i < 5; ++i)
    for (int j = 0; j < 5; ++j) {
      const CM3Cell* c = m[i][j] ? Cell(x + i - 2, y + j - 2) : nullptr;
      if (c && (!c->item || c->item->done)) mask[M3Index(c->x, c->y)] = 1;
    }
  mask[M3Index(x, y)] = 1;
  RunBlastReactions(mask);
}
