// The tile-pairs deal, headless inside the program over the built game:
//   bench_mhj_deal [game folder] [rounds, 50]
// - CMhj::LoadLayout of the sample level 1 (the layout file read, the keys, the simulated removal
//   order, the symbols and the places), the mean of the rounds;
// - the deal alone on a tight layout of 298 blocks on three layers, built in memory;
// with the number of times the simulation started again. Figures are printed, never checked.
#include <chrono>
#include <cstdio>
#include <memory>

#include "bench/inside_program.h"
#include "minigames/tiles/mhj.h"

namespace {

using Clock = std::chrono::steady_clock;

double Ms(Clock::time_point t0) {
  return std::chrono::duration<double, std::milli>(Clock::now() - t0).count();
}

// 153 blocks on the ground, 128 over their corners, a row of 17 on top.
void TightLayout(MhjBoard* board) {
  board->Clear();
  for (int y = 0; y <= 16; y += 2)
    for (int x = 2; x <= 34; x += 2) board->Add(x, y, 0, -1);
  for (int y = 1; y <= 15; y += 2)
    for (int x = 3; x <= 33; x += 2) board->Add(x, y, 1, -1);
  for (int x = 2; x <= 34; x += 2) board->Add(x, 8, 2, -1);
}

bool Bench(int rounds) {
  CMhj game;
  game.Init(nullptr, 1);
  double total = 0;
  int restarts = 0;
  for (int i = 0; i < rounds; ++i) {
    const auto t0 = Clock::now();
    game.LoadLayout(1);
    total += Ms(t0);
    restarts += game.DealStats().restarts;
  }
  std::printf("CMhj::LoadLayout(1), %d blocks: %.3f ms mean over %d rounds, %d restarts in all\n",
              game.Board().Count(), total / rounds, rounds, restarts);

  MhjBoard board;
  total = 0;
  restarts = 0;
  int unclearable = 0;
  for (int i = 0; i < rounds; ++i) {
    TightLayout(&board);
    const auto t0 = Clock::now();
    const MhjDealStats stats = DealMhj(&board, 20);
    total += Ms(t0);
    restarts += stats.restarts;
    unclearable += !stats.clearable;
  }
  std::printf(
      "deal of a tight layout, %d blocks: %.3f ms mean, %d restarts and %d deals without an order in all\n",
      board.Count(), total / rounds, restarts, unclearable);
  return true;
}

}  // namespace

int main(int argc, char** argv) { return RunInsideProgram(argc, argv, 50, Bench); }
