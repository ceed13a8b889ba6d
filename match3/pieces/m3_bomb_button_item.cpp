// The bomb button piece: it idles with its group's sparkle, goes off by a match beside it or a blast on
// it and sparks its group's bombs, and stays until none of them is left.
#include <cmath>
#include <memory>

#include "match3/m3.h"
#include "match3/m3_cell_update_steps.h"
#include "match3/m3_neighbours.h"
#include "match3/m3_render_cell.h"
#include "match3/pieces/m3_bomb_item.h"
#include "match3/pieces/m3_piece_kinds.h"

namespace {

// Sets the order in which the links are drawn. The board scan below passes no order, as it only
// asks whether one neighbour qualifies.
constexpr M3Side kLinkOrder[4] = {kM3SideLeft, kM3SideUp, kM3SideRight, kM3SideDown};

void Draw(const std::unique_ptr<CParticleSystem>& ps, double alpha) {
  if (ps) ps->Render(static_cast<float>(alpha));
}

}  // namespace

CM3BombButtonItem::CM3BombButtonItem() { kind = kM3ItemBombButton; }

// The group is stored before the checks, so an invalid one is kept but starts no particles. The
// systems are placed by x and y, which must therefore be set before this call.
void CM3BombButtonItem::SetGroup(int g) {
  group = g;
  const CM3* board = CM3::Current();
  if (!board || !M3ValidBombGroup(group)) return;
  const M3BombGraphics& res = board->graphics.bombs;
  const double cx = x + board->cellW / 2, cy = y + board->cellH / 2;
  activator = M3StartParticles(group == 1 ? res.activatorRed : res.activatorBlue, cx, cy);
  for (int i = 0; i < 2; ++i) idle[i] = M3StartParticles(res.buttonIdle[group - 1][i], cx, cy);
}

// The button stays in its cell and can be set off again: activation systems that still exist are
// left running, and LaunchSpark turns down bombs that already have a spark coming.
void CM3BombButtonItem::Activate() {
  CM3* board = CM3::Current();
  activated = true;
  for (auto& ps : idle)
    if (ps) ps->Stop();
  if (board && M3ValidBombGroup(group)) {
    const CM3Cell* cell = board->Cell(fromX, fromY);
    double cx = x + board->cellW / 2, cy = y + board->cellH / 2;
    if (cell) M3CellCentre(board, *cell, &cx, &cy);
    for (int i = 0; i < 2; ++i)
      if (!activation[i])
        activation[i] = M3StartParticles(board->graphics.bombs.buttonClear[group - 1][i], cx, cy);
  }
  if (activator) activator->Stop();
  if (board) M3SparkBombs(*board, group, fromX, fromY);
}

void CM3BombButtonItem::Update(double dt) {
  M3BombPieceStep(*this, scale, appear, dt);
  // M3BombsLeft skips bombs marked done, so the button goes as soon as the last one is marked,
  // without waiting for it to vanish. An opening trunk holds the button back.
  const CM3* board = CM3::Current();
  if (board && !dying && !done && !M3BombsLeft(*board, group) && !M3AskKind(kM3ItemTrunk, kM3AskTrunkOpening))
    done = true;
  for (auto* ps : {&idle[0], &idle[1], &activation[0], &activation[1], &activator}) M3StepParticles(*ps, dt);
  time += dt;
}

void CM3BombButtonItem::Render(int layer) {
  const CM3* board = CM3::Current();
  if (!board || !M3ValidBombGroup(group)) return;
  const M3BombGraphics& g = board->graphics.bombs;
  const double o = appear.Opacity(board);
  if (layer == 4) {
    // The links to the pieces whose lines would set the button off.
    const CM3Cell* cell = board->Cell(fromX, fromY);
    if (dying || !cell || !g.bombButtonTile) return;
    // The links pulse between 0.1 and 0.7 of the button's opacity, about once in 1.6 seconds,
    // driven by the time that Update adds up.
    const double a = o * (0.4 + 0.3 * std::sin(4 * time));
    M3ForEachNeighbour(
        *board, *cell,
        [&](const CM3Cell& n, M3Side) {
          if (board->IsStandardItemFree(n.item.get()))
            M3DrawBombPicture(*board, g.bombButtonTile, n.screenX, n.screenY, a, 1.0, 0, true);
        },
        kLinkOrder);
    return;
  }
  if (layer == 33) {
    Draw(activator, 1.0);
    return;
  }
  // A live button is drawn in layer 10 alone and a dying one in the dying layer alone, so it does
  // not appear twice in a frame.
  if ((layer != 10 && layer != kM3LayerDying) || (layer == kM3LayerDying) != dying) return;
  const CTextureInfo* pic = g.bombButton[group - 1];
  // The scale enters the opacity as well as the size, so a dying button at scale 0.5 is half as
  // large and half as opaque.
  M3DrawBombPicture(*board, pic, x, y, o * scale, scale, 0, false);
  if (board->bombBlink.litGroup == group)
    M3DrawBombPicture(*board, pic, x, y, board->bombBlink.glow * o * 0.3 * scale, scale, 0, true);
  Draw(idle[0], o);
  Draw(idle[1], o);
  Draw(activation[0], 1.0);
  Draw(activation[1], 1.0);
}

// The systems are stopped but kept, because Update still steps them and Render still draws them
// while the button shrinks.
void CM3BombButtonItem::Destroy() {
  CM3Item::Destroy();
  for (auto* ps : {&idle[0], &idle[1], &activation[0], &activation[1], &activator})
    if (*ps) (*ps)->Stop();
}

void BombButtonBoardScan(CM3& board, const unsigned char* mask) {
  if (!mask) return;
  for (int x = 0; x < kM3Columns; ++x) {
    for (int y = 0; y < kM3Rows; ++y) {
      CM3Cell* cell = board.Cell(x, y);
      auto* button = cell ? M3PieceAs<CM3BombButtonItem>(cell->item.get(), kM3ItemBombButton) : nullptr;
      if (!button || button->done || !M3ReactionReaches(*cell)) continue;
      // The neighbours' answers are gathered first, so two matched cells beside one button still
      // activate it once per scan.
      bool setOff = false;
      M3ForEachNeighbour(board, *cell, [&](const CM3Cell& n, M3Side) {
        setOff = setOff || (mask[M3Index(n.x, n.y)] && M3PressesButton(n));
      });
      if (setOff) button->Activate();
    }
  }
}
