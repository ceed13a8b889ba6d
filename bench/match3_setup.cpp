// Loading and setting up the largest sample match-3 level, headless over the built game, with every
// service of the program running:
//   bench_match3_setup [game folder] [rounds, 20]
// - the first CM3::Start of the run (the board's graphics, sounds and layout read cold);
// - the largest level: the "Level" entry of "level\levels.xml" whose board has the most cells;
// - a new board's Start and InitLevel of that level (the level file, the tile goal, the centring and
//   the set-up with its re-roll to a start position without a match), the mean of the rounds;
// - InitLevel alone on a started board, as a restart does.
// Figures are printed, never checked.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>

#include "app/headless_runner.h"
#include "bench/inside_program.h"
#include "bench/largest_level.h"
#include "match3/m3.h"

namespace {

using Clock = std::chrono::steady_clock;

double Ms(Clock::time_point t0) {
  return std::chrono::duration<double, std::milli>(Clock::now() - t0).count();
}

bool Bench(int rounds) {
  auto t0 = Clock::now();
  auto board = std::make_unique<CM3>();
  board->Start(nullptr);
  std::printf("first CM3::Start (cold): %.2f ms\n", Ms(t0));

  const int ordinal = LargestLevel(*board);
  if (ordinal == 0) {
    std::printf("no level of level\\levels.xml has cells\n");
    return false;
  }
  board->InitLevel(ordinal);
  CM3Item* grid[kM3CellCount];
  board->CopyItemGrid(grid);
  const int matches = board->FindMatches(grid, nullptr);
  std::printf(
      "largest level: entry %d, file %03d, %d cells, %d item types; start position: %d matches, %d moves\n",
      ordinal, board->levelFileNumber, CellCount(*board), board->itemTypeCount, matches,
      board->CountPossibleMoves());
  board.reset();

  double startAndInit = 0, best = 1e300;
  for (int i = 0; i < rounds; ++i) {
    t0 = Clock::now();
    auto b = std::make_unique<CM3>();
    b->Start(nullptr);
    b->InitLevel(ordinal);
    const double ms = Ms(t0);
    startAndInit += ms;
    best = std::min(best, ms);
  }
  std::printf("CM3 Start + InitLevel(%d): %.2f ms mean, %.2f ms best, over %d rounds\n", ordinal,
              startAndInit / rounds, best, rounds);

  board = std::make_unique<CM3>();
  board->Start(nullptr);
  double init = 0;
  best = 1e300;
  for (int i = 0; i < rounds; ++i) {
    t0 = Clock::now();
    board->InitLevel(ordinal);
    const double ms = Ms(t0);
    init += ms;
    best = std::min(best, ms);
  }
  std::printf("InitLevel(%d) on a started board: %.2f ms mean, %.2f ms best\n", ordinal, init / rounds, best);
  return true;
}

}  // namespace

int main(int argc, char** argv) { return RunInsideProgram(argc, argv, 20, Bench); }
