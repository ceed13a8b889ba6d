// The frame of sample match-3 levels, headless over the built game with every service of the program
// running:
//   bench_frame [game folder] [frames, 2000] [level files, "largest,2,4,5,6"]
// - the levels: file numbers of "Level" entries of "level\levels.xml", comma-separated; "largest" is the
//   entry whose board has the most cells (the busiest frame), 2 brings boxes, stones, a leaf and coins,
//   4 a torch and its burning cells and bombs, 5 walking beetles, 6 stumps and two trunks that open one
//   after the other, each sending its pieces out along trails;
// - a scripted player: whenever the board is still it makes the first swap that forms a line; on a
//   board with trunks, first one beside a ready trunk, then one beside a plain coin (which holds them);
// - per level and frame, the CPU time of CM3::Update and of drawing (the board and its game dialog into
//   the engine's batch) and of the scene's end (the batch submitted to the device; with a software
//   renderer this includes its work on the calling thread), as median and 99th percentile, and the
//   draw calls the device made for that frame;
// - on a level with bombs, its buttons are set off once the board is first still, and the CPU time of
//   update and drawing is also given for the frames while sparks fly and the bombs explode;
// - on a board with trunks, the same figures again for the frames in which a trunk was opening, with the
//   most trails in flight.
// Figures are printed, never checked.
#include <time.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "app/headless_runner.h"
#include "bench/inside_program.h"
#include "bench/largest_level.h"
#include "engine/qor.h"
#include "gui/pictures_set.h"
#include "match3/m3.h"
#include "match3/m3_board_flight.h"
#include "match3/m3_neighbours.h"
#include "match3/pieces/m3_bomb_item.h"
#include "match3/pieces/m3_coin_item.h"
#include "match3/pieces/m3_piece_kinds.h"
#include "match3/pieces/m3_trunk_item.h"
#include "platform/gfx/device.h"

namespace {

constexpr double kDt = 1.0 / 60;

double ThreadMs() {
  timespec t{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
  return t.tv_sec * 1e3 + t.tv_nsec / 1e6;
}

bool Still(CM3& b) {
  if (!b.levelLoaded || !b.FlowTakesInput() || !b.IsInputEnabled() || b.settleTimer < 0.1) return false;
  for (const auto& cell : b.cells) {
    if (!cell) continue;
    if (cell->incoming) return false;
    if (const CM3Item* p = cell->item.get(); p && (p->swapping || p->falling || p->done)) return false;
  }
  return true;
}

// The cells whose lines the player wants first on a board with trunks: beside a ready trunk, else beside a
// plain coin; none without trunks.
std::vector<unsigned char> Wanted(const CM3& b) {
  std::vector<unsigned char> ready(kM3CellCount), coins(kM3CellCount);
  bool trunks = false, anyReady = false;
  for (const auto& cell : b.cells) {
    if (!cell) continue;
    const CM3TrunkItem* t = M3TrunkIn(cell.get());
    trunks |= t != nullptr;
    const bool isReady = t && t->state == CM3TrunkItem::kReady;
    const bool isCoin = M3AskPiece(cell->item.get(), kM3AskCoinVariant) == kM3CoinPlain;
    anyReady |= isReady;
    M3ForEachNeighbour(b, *cell, [&](const CM3Cell& n, M3Side) {
      if (isReady) ready[M3Index(n.x, n.y)] = 1;
      if (isCoin) coins[M3Index(n.x, n.y)] = 1;
    });
  }
  if (!trunks) return {};
  return anyReady ? ready : coins;
}

bool MoveOnce(CM3& b) {
  const std::vector<unsigned char> wanted = Wanted(b);
  int fx = -1, fy = -1, fdx = 0, fdy = 0;  // the first swap with a line
  for (int x = 0; x < kM3Columns; ++x)
    for (int y = 0; y < kM3Rows; ++y)
      for (const auto& [dx, dy] : {std::pair{1, 0}, std::pair{0, 1}}) {
        if (!b.Cell(x, y) || !b.Cell(x + dx, y + dy) || !b.CanSwap(x, y, x + dx, y + dy)) continue;
        if (!b.SwapMakesMatch(x, y, x + dx, y + dy)) continue;
        if (wanted.empty()) return b.MakeMove(x, y, x + dx, y + dy);
        if (fx < 0) fx = x, fy = y, fdx = dx, fdy = dy;
        CM3Item* grid[kM3CellCount];
        b.CopyItemGrid(grid);
        std::swap(grid[M3Index(x, y)], grid[M3Index(x + dx, y + dy)]);
        unsigned char mask[kM3CellCount] = {};
        if (b.FindMatches(grid, mask) == 0) continue;
        for (int i = 0; i < kM3CellCount; ++i)
          if (mask[i] && wanted[i]) return b.MakeMove(x, y, x + dx, y + dy);
      }
  return fx >= 0 && b.MakeMove(fx, fy, fx + fdx, fy + fdy);
}

// Trails of the opening trunks still in flight.
int TrailsFlying(const CM3& b) {
  int n = 0;
  for (const auto& cell : b.cells)
    if (const CM3TrunkItem* t = M3TrunkIn(cell.get()); t && t->state == CM3TrunkItem::kOpening)
      for (const TrunkContent& c : t->content) n += c.trail && !c.trail->Arrived();
  return n;
}

struct Figures {
  double median = 0, p99 = 0;
};

Figures Percentiles(std::vector<double> v) {
  if (v.empty()) return {};
  std::sort(v.begin(), v.end());
  const auto at = [&](double q) { return v[std::min(v.size() - 1, static_cast<size_t>(q * (v.size() - 1) + 0.5))]; };
  return {at(0.5), at(0.99)};
}

// The ordinals of the levels named by a comma-separated list of file numbers and "largest"; a name that
// is no level of the sequence is reported and left out.
std::vector<int> ChooseLevels(CM3& board, const std::string& list) {
  std::vector<int> ordinals;
  std::stringstream in(list);
  for (std::string item; std::getline(in, item, ',');) {
    const int ordinal = item == "largest" ? LargestLevel(board) : LevelOfFile(std::atoi(item.c_str()));
    if (ordinal == 0)
      std::printf("level '%s' is not in level\\levels.xml\n", item.c_str());
    else
      ordinals.push_back(ordinal);
  }
  return ordinals;
}

bool BenchLevel(CM3* board, int ordinal, int frames);

// Every bomb button on the board goes off: the pieces and the floor buttons of both groups. False when
// the board has none.
bool SetOffBombButtons(CM3& b) {
  bool any = false;
  for (auto& cell : b.cells) {
    if (!cell) continue;
    if (auto* button = M3PieceAs<CM3BombButtonItem>(cell->item.get(), kM3ItemBombButton)) {
      button->Activate();
      any = true;
    }
    if (cell->bombButton.present && M3ValidBombGroup(cell->bombButton.group)) {
      cell->TriggerBombButton();
      any = true;
    }
  }
  return any;
}

// Sparks fly or a blast plays somewhere on the board.
bool BombsGoingOff(const CM3& b) {
  for (const auto& e : b.boardEffects)
    if (const auto* f = dynamic_cast<const CM3BoardFlight*>(e.get());
        f && f->code >= CM3BoardFlight::kCodeBombSpark && f->code < CM3BoardFlight::kCodeTile)
      return true;
  for (const auto& cell : b.cells)
    if (cell && cell->blast.active) return true;
  return false;
}

bool Bench(int frames, const std::string& list) {
  auto board = std::make_unique<CM3>();
  board->Start(nullptr);
  const std::vector<int> ordinals = ChooseLevels(*board, list);
  if (ordinals.empty()) {
    std::printf("no level to play\n");
    return false;
  }
  bool ok = true;
  for (const int ordinal : ordinals) ok = BenchLevel(board.get(), ordinal, frames) && ok;
  return ok;
}

bool BenchLevel(CM3* board, int ordinal, int frames) {
  board->InitLevel(ordinal);
  std::printf("\nlevel: entry %d, file %03d, %d cells, %d item types\n", ordinal, board->levelFileNumber,
              CellCount(*board), board->itemTypeCount);
  if (CellCount(*board) == 0) return false;

  plat::gfx::Device* device = nullptr;
  QorVertex* vertices = nullptr;
  if (g_qor->Gfx_BeginScene()) {
    g_qor->Gfx_BeginExternal(&device, &vertices);
    g_qor->Gfx_EndExternal();
    g_qor->Gfx_EndScene();
  }

  std::vector<double> update, draw, submit, calls;
  std::vector<double> openingUpdate, openingDraw;  // the frames in which a trunk was opening
  update.reserve(frames);
  draw.reserve(frames);
  calls.reserve(frames);
  int moves = 0, trunksOpened = 0, mostTrails = 0;
  bool bombsSetOff = false;
  std::vector<double> bombFrames;
  for (int f = 0; f < frames; ++f) {
    bool setOffNow = false;
    if (Still(*board)) {
      if (!bombsSetOff) setOffNow = bombsSetOff = true;
      if (!(setOffNow && SetOffBombButtons(*board)) && MoveOnce(*board)) ++moves;
    }
    const bool exploding = setOffNow || (bombsSetOff && BombsGoingOff(*board));
    const bool wasOpening = IsTrunkOpening(*board);
    double t0 = ThreadMs();
    board->Update(kDt);
    if (board->flow.gameDialog) board->flow.gameDialog->Update(static_cast<float>(kDt), true);
    update.push_back(ThreadMs() - t0);
    const bool opening = IsTrunkOpening(*board);
    trunksOpened += opening && !wasOpening;
    mostTrails = std::max(mostTrails, TrailsFlying(*board));
    if (opening) openingUpdate.push_back(update.back());

    if (!g_qor->Gfx_BeginScene()) continue;
    if (device) device->ResetStats();
    t0 = ThreadMs();
    board->Render();
    if (board->flow.gameDialog) board->flow.gameDialog->Render();
    const double t1 = ThreadMs();
    draw.push_back(t1 - t0);
    if (opening) openingDraw.push_back(t1 - t0);
    if (exploding) bombFrames.push_back(update.back() + draw.back());
    g_qor->Gfx_EndScene();
    submit.push_back(ThreadMs() - t1);
    if (device) calls.push_back(static_cast<double>(device->Stats().drawCalls));
  }

  const Figures u = Percentiles(update), d = Percentiles(draw), e = Percentiles(submit), c = Percentiles(calls);
  std::printf("%d frames, %d moves made, level over: %s\n", frames, moves, board->levelOver ? "yes" : "no");
  std::printf("update: %.3f ms median, %.3f ms 99th percentile (CPU)\n", u.median, u.p99);
  std::printf("drawing: %.3f ms median, %.3f ms 99th percentile (CPU)\n", d.median, d.p99);
  std::printf("scene end: %.3f ms median, %.3f ms 99th percentile (CPU)\n", e.median, e.p99);
  std::printf("update + drawing: %.3f ms median\n", u.median + d.median);
  if (bombFrames.size() > 1) {
    const Figures bf = Percentiles(bombFrames);
    std::printf("while bombs explode (%zu frames): update + drawing %.3f ms median, %.3f ms 99th percentile\n",
                bombFrames.size(), bf.median, bf.p99);
  }
  if (device)
    std::printf("draw calls per frame: %.0f median, %.0f 99th percentile\n", c.median, c.p99);
  else
    std::printf("draw calls per frame: not counted (no device)\n");
  if (!openingUpdate.empty()) {
    const Figures ou = Percentiles(openingUpdate), od = Percentiles(openingDraw);
    std::printf("while a trunk opens (%d opened, %zu frames, at most %d trails in flight):\n", trunksOpened,
                openingUpdate.size(), mostTrails);
    std::printf("  update: %.3f ms median, %.3f ms 99th percentile (CPU)\n", ou.median, ou.p99);
    std::printf("  drawing: %.3f ms median, %.3f ms 99th percentile (CPU)\n", od.median, od.p99);
    std::printf("  update + drawing: %.3f ms median\n", ou.median + od.median);
  }
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  const std::string levels = argc > 3 ? argv[3] : "largest,2,4,5,6";
  return RunInsideProgram(argc, argv, 2000, [&](int frames) { return Bench(frames, levels); });
}
