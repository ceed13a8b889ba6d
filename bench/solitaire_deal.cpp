// Dealing card solitaire, headless over the built game with every service of the program running:
//   bench_solitaire_deal [game folder] [rounds, 20]
// CSolitaire::StartLevel (the taking order, the values, the card and stock elements) for the sample's
// level 2, for a table of 51 cards, and for a table whose covering lists cannot be ordered (all 10000
// passes, then the message box). Figures are printed, never checked.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <memory>

#include "bench/inside_program.h"
#include "minigames/solitaire/solitaire.h"

namespace {

using Clock = std::chrono::steady_clock;

void Time(CSolitaire& game, int level, int rounds, const char* what) {
  double total = 0, best = 1e300;
  for (int i = 0; i < rounds; ++i) {
    const auto t0 = Clock::now();
    game.StartLevel(level, false);
    const double ms = std::chrono::duration<double, std::milli>(Clock::now() - t0).count();
    total += ms;
    best = std::min(best, ms);
  }
  std::printf("StartLevel, %s (%zu cards dealt): %.3f ms mean, %.3f ms best, over %d rounds\n", what,
              game.Cards().size(), total / rounds, best, rounds);
}

bool Bench(int rounds) {
  auto game = std::make_unique<CSolitaire>();
  game->Init(nullptr, 2);
  if (!game->Slots()[1].loaded) {
    std::printf("the layout file has no level 2\n");
    return false;
  }
  Time(*game, 2, rounds, "the sample's level 2");
  // Level 3: 51 cards in three overlapping rows, each lying on the one before it.
  SolitaireLayoutSlot& full = game->Slots()[2];
  full = {};
  full.loaded = true;
  full.seed = 3;
  for (int i = 0; i < kMaxTableauCards; ++i) {
    SolitaireCard c;
    c.num = i + 1;
    c.x = (i % 17) * 40;
    c.y = (i / 17) * 60;
    if (i + 1 < kMaxTableauCards) c.blockedWith.push_back(i + 2);
    full.cards.push_back(c);
  }
  Time(*game, 3, rounds, "51 cards");
  // Level 4: two cards that lie on each other.
  SolitaireLayoutSlot& cycle = game->Slots()[3];
  cycle = full;
  cycle.cards.resize(10);
  cycle.cards[9].blockedWith = {9};
  Time(*game, 4, std::max(1, rounds / 10), "a covering cycle");
  return true;
}

}  // namespace

int main(int argc, char** argv) { return RunInsideProgram(argc, argv, 20, Bench); }
