// The torch, the spread of fire through matched cells, the cells' burning and the growth of the fire's
// reach when it has run long without burning anything.
#include "match3/pieces/m3_fire_source_item.h"

#include <algorithm>
#include <cstring>

#include "effects/beam_particle_system.h"
#include "engine/qor.h"
#include "match3/m3.h"
#include "match3/m3_cell_update_steps.h"
#include "match3/m3_neighbours.h"
#include "match3/m3_render_cell.h"
#include "match3/pieces/m3_coin_item.h"
#include "match3/pieces/m3_piece_kinds.h"
#include "media/sound_sample.h"

namespace {

// Spreads fire through matched cells and burns them out over the following moves. FireBoardScan
// works out the waves in a local table and gives each newly reached cell a delay; M3UpdateBurning
// counts that delay down, lights the cell and later puts it out, while TickFire takes off one move
// at a time. The scan also raises the board's fireReach, which the torches watch in Update to make
// later fires burn longer.
constexpr int kMaxWaves = 99;
constexpr double kWaveDelay = 0.2;
constexpr double kFirstDelay = 0.01;
constexpr int kLongFire = 8;            // cells one match may set alight before the burning shortens
constexpr double kLimitBefore = 360;    // seconds of play
constexpr double kTickBefore = 180;     // seconds of play
constexpr double kHoldTime = 0.8;
constexpr double kOutAfter = 1.0;       // a cell with no move left goes out this long after the move
constexpr int kReachGrowthAbove = 15;
constexpr int kReachGrowth = 2;
constexpr double kTorchScale = 0.7;
constexpr int kLayerTorch = 12;

CM3FireSourceItem* SourceIn(CM3Item* p) { return M3PieceAs<CM3FireSourceItem>(p, kM3ItemFireSource); }

// A frozen coin in the cell thaws, with its ice breaking.
void Thaw(CM3& board, CM3Cell& cell) {
  CM3CoinItem* coin = M3CoinOf(&cell);
  // A coin beside several burning cells is reached once from each; the changePending test lets its
  // ice break only the first time.
  if (!coin || coin->variant != kM3CoinFrozen || coin->changePending) return;
  coin->changePending = true;
  double cx = 0, cy = 0;
  M3CellCentre(&board, cell, &cx, &cy);
  cell.bonusEffect = M3StartParticles(board.graphics.chainFireIce.freezeBreak, cx, cy);
  board.smallEffects.push_back(std::make_unique<FragmentBurst>(cell.screenX, cell.screenY, &board.graphics.fragments.ice));
  PlaySample(board.sounds.breakIce);
}

// The scan's working entry for one cell. Newly lit cells are kept here until all waves are known,
// and order then gives the delay of each.
struct Seed {
  int order = 0;  // 0 none; 1 burning or a source; w + 2 lit by wave w
  int steps = 0, reach = 0;
};

// Flames that are only dying out (state 2) still count as burning.
bool AnyBurning(const CM3& board) {
  for (const auto& c : board.cells)
    if (c && c->burning.state != 0) return true;
  return false;
}

}  // namespace

CM3FireSourceItem::CM3FireSourceItem() {
  kind = kM3ItemFireSource;
  if (CM3* board = CM3::Current()) board->fireReach = 0;
}

void CM3FireSourceItem::Update(double dt) {
  CM3* board = CM3::Current();
  // A dying torch stays until its flame has finished; one that has no flame is dead at once.
  if (dying) {
    if (flame) flame->Update(static_cast<float>(dt));
    if (!flame || flame->IsFinished()) dead = true;
    return;
  }
  appear.Update(dt);
  if (!flame) {
    if (board) flame = M3StartParticles(board->graphics.chainFireIce.onFire1, x + board->cellW / 2, y + board->cellH / 2);
  } else {
    M3StepParticles(flame, dt);
  }
  CM3Item::Update(dt);
  // The reach is cleared before the sources are changed, so with several torches only the first
  // one updated does this: at reach 16 it raises every source from 3 steps to 5, and the next
  // torch finds reach 0.
  if (board && board->fireReach > kReachGrowthAbove && !AnyBurning(*board)) {
    // The fire has run far without anything left burning: every source burns longer from now on.
    board->fireReach = 0;
    for (auto& c : board->cells)
      if (CM3FireSourceItem* s = SourceIn(c ? c->item.get() : nullptr)) {
        s->stepsToFireOff += kReachGrowth;
        if (g_qor) g_qor->System_Log("Changing steps_to_fire_off to %d", s->stepsToFireOff);
      }
  }
  if (spawnEffectActive || spawnEffect) CM3Item::Update(dt);
}

void CM3FireSourceItem::Render(int layer) {
  if (layer != kLayerTorch && layer != kM3LayerDying) return;
  const CM3* board = CM3::Current();
  if (!board || dead) return;
  if (spawnEffect) spawnEffect->Render(1.0);
  double o = appear.Opacity(board);
  if (done) o *= std::clamp(1.0 - markProgress, 0.0, 1.0);
  if (!dying) M3RenderOnCell(board->graphics.chainFireIce.torch, x, y, o, kTorchScale);
  if (flame) flame->Render(o);
}

void CM3FireSourceItem::Destroy() {
  // The flame is stopped, not dropped, because the dying branch of Update waits for it to finish.
  if (flame) flame->Stop();
  CM3Item::Destroy();
}

// Seeds the table from burning cells and sources, widens it wave by wave, then writes the result
// to the cells. The mask needs one entry for each cell of the board. In fireStartState 2, when
// M3UpdateBurning puts the flames out, nothing new is lit.
void FireBoardScan(CM3& board, const unsigned char* mask, bool limit) {
  if (board.fireStartState == 2) return;
  Seed seeds[kM3CellCount];
  for (int i = 0; i < kM3CellCount; ++i) {
    const CM3Cell* c = board.cells[i].get();
    if (!c) continue;
    if (c->burning.state != 0) seeds[i] = {1, c->burning.burnSteps, c->burning.reach};
    // A source overrides the fire of its own cell. While its delay runs it passes on the cell's
    // values instead of its own step count.
    if (const CM3FireSourceItem* s = SourceIn(c->item.get()))
      seeds[i] = s->delay > 0 ? Seed{1, c->burning.burnSteps, c->burning.reach} : Seed{1, s->stepsToFireOff, 0};
  }
  bool lit = true;
  for (int w = 0; w < kMaxWaves && lit; ++w) {
    lit = false;
    for (int y = 0; y < kM3Rows; ++y)
      for (int x = 0; x < kM3Columns; ++x) {
        CM3Cell* c = board.Cell(x, y);
        if (!c) continue;
        const int i = M3Index(x, y);
        // Matching a cell that already burns gives it back its full number of moves.
        if (mask[i] && c->burning.state == 1) c->burning.movesLeft = c->burning.burnSteps;
        // A cell whose flames are dying out is lit again by the same match.
        if (mask[i] && c->burning.state == 2) c->burning.igniteDelay = kFirstDelay;
        const Seed from = seeds[i];
        // A cell lit in wave 0 has order 2, which is more than 0 + 1, so it waits for wave 1 even
        // if this pass over the grid comes to it later.
        if (from.order == 0 || from.order > w + 1) continue;  // only what burnt before this wave spreads
        M3ForEachNeighbour(
            board, *c,
            [&](CM3Cell& n, M3Side) {
              // The thaw stands before the mask test, so a frozen coin need not be matched, only
              // lie beside the fire.
              Thaw(board, n);
              Seed& to = seeds[M3Index(n.x, n.y)];
              if (!mask[M3Index(n.x, n.y)] || to.order != 0 || n.attr.DisableFire != 0) return;
              // The step count is passed on unchanged while the reach grows: the third cell in
              // line from a source with 3 steps gets order 4, steps 3 and reach 3.
              to = {w + 2, from.steps, from.reach + 1};
              lit = true;
            },
            kM3SidesDownRightLeftUp);
      }
  }
  int count = 0;
  for (int i = 0; i < kM3CellCount; ++i) {
    // Order 1 marks cells that burnt before and the sources, which keep their values. Higher
    // orders are given only to existing cells, so the pointer below needs no test.
    if (seeds[i].order < 2) continue;
    CM3Cell::Burning& b = board.cells[i]->burning;
    // Order 4, the third wave, lights after 2 * 0.2 + 0.01 = 0.41 s.
    b.igniteDelay = (seeds[i].order - 2) * kWaveDelay + kFirstDelay;
    b.burnSteps = seeds[i].steps;
    b.reach = seeds[i].reach;
    board.fireReach = std::max(board.fireReach, b.reach);
    ++count;
  }
  if (!limit || count <= kLongFire || board.elapsed >= kLimitBefore) return;
  // A long fire burns shorter near its source.
  int shorten = count - kLongFire;
  // With 11 cells lit, 3 moves are taken off, at most one from each cell. The cells just lit still
  // wait for their delay in state 0 and are not touched.
  for (int y = 0; y < kM3Rows && shorten > 0; ++y)
    for (int x = 0; x < kM3Columns && shorten > 0; ++x) {
      CM3Cell* c = board.Cell(x, y);
      // The half is a whole number: at fireReach 9 only cells with a reach below 4 lose a move.
      if (!c || c->burning.state != 1 || c->burning.movesLeft <= 0 || c->burning.reach >= board.fireReach / 2) continue;
      --c->burning.movesLeft;
      --shorten;
    }
}

void TickFire(CM3& board) {
  for (auto& c : board.cells) {
    if (!c || c->burning.state == 0) continue;
    // After 180 s of play the moves no longer count down.
    if (c->burning.movesLeft > 0 && board.elapsed < kTickBefore) --c->burning.movesLeft;
    // Restarting the timer makes a cell with no move left burn on for kOutAfter beyond this move.
    c->burning.burnTimer = 0;
  }
}

void M3UpdateBurning(CM3Cell& cell, double dt) {
  CM3* board = CM3::Current();
  CM3Cell::Burning& b = cell.burning;
  // The delay is counted before the state test below, because a waiting cell is usually still in
  // state 0.
  if (b.igniteDelay > 0) {
    b.igniteDelay -= dt;
    if (b.igniteDelay <= 0) {
      b.igniteDelay = 0;
      b.state = 1;
      b.movesLeft = b.burnSteps;
      double cx = 0, cy = 0;
      M3CellCentre(board, cell, &cx, &cy);
      b.flame[0] = M3StartParticles(board ? board->graphics.chainFireIce.onFire1 : nullptr, cx, cy);
      b.flame[1] = M3StartParticles(board ? board->graphics.chainFireIce.onFire2 : nullptr, cx, cy);
      // Cells of one wave light together, so the sound is not started again while it plays.
      if (board && !SampleIsPlaying(board->sounds.fireAppears)) PlaySample(board->sounds.fireAppears);
      b.holdTime = kHoldTime;
    }
  }
  if (b.state == 0) return;
  b.burnTimer += dt;
  b.holdTime = std::max(0.0, b.holdTime - dt);
  const bool first = M3StepParticles(b.flame[0], dt);
  const bool second = M3StepParticles(b.flame[1], dt);
  // The cell returns to state 0 only when neither flame is left running.
  if (!first && !second) {
    b.state = 0;
    return;
  }
  // The end of the fire phase overrides the moves left, but a cell lit just before still shows its
  // flames for kHoldTime.
  const bool phaseOver = board && board->fireStartState == 2 && b.holdTime <= 0;
  if (b.state == 1 && ((b.movesLeft == 0 && b.burnTimer > kOutAfter) || phaseOver)) {
    for (auto& f : b.flame)
      if (f) f->Stop();
    b.state = 2;
  }
}

void M3RegisterFireSourceItem() {
  M3PieceKind& k = M3EditPieceKind(kM3ItemFireSource);
  k.make = [](const M3CellAttributes&) -> std::unique_ptr<CM3Item> { return std::make_unique<CM3FireSourceItem>(); };
  k.ask = [](const CM3Item*, M3PieceQuestion q, int) -> int {
    CM3* board = CM3::Current();
    if (q != kM3AskFireSourcesDone || !board) return 0;
    // This question changes the board: it marks all the sources done, whichever piece was asked,
    // and Render then fades them by markProgress.
    for (auto& c : board->cells)
      if (CM3Item* s = SourceIn(c ? c->item.get() : nullptr)) s->done = true;
    return 1;
  };
  M3BoardSteps& s = M3EditBoardSteps();
  s.reactions[kM3ReactFire] = [](CM3& b, const M3Reaction& r) { FireBoardScan(b, r.mask, r.byPlayer && !r.blast); };
  s.notices[kM3NoticeFireTick] = [](CM3& b) { TickFire(b); };
  s.cellSteps[kM3CellBurning] = M3UpdateBurning;
  s.drawings[kM3DrawBurning] = [](const CM3Cell& c, int, double alpha) {
    bool any = false;
    for (const auto& f : c.burning.flame)
      if (f) f->Render(alpha), any = true;
    return any;
  };
}
