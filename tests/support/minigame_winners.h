#pragma once
// Scripted players that win the sample sequence's mini-games through the whole program, reading the
// running game through its own objects: the differences of find the difference's first level, every
// object of the hidden-object scene, the deal's own clearing order of tile pairs, and the fitting free
// cards of the solitaire. Each answers the game's pop-ups and its won dialog as a player would.
#include <cmath>
#include <iterator>
#include <cstddef>
#include <cstdint>
#include <vector>

#include "app/headless_runner.h"
#include "gui/pictures_set.h"
#include "minigames/ftd/ftd.h"
#include "minigames/hog/hog.h"
#include "minigames/solitaire/solitaire.h"
#include "minigames/tiles/mhj.h"
#include "support/scripted_input.h"

namespace mvtest {

// The OK of the won dialog every mini-game shares, and the two answers of the end dialogs.
constexpr int kMiniGameOkX = 683, kMiniGameOkY = 455, kMiniGameLeftX = 583, kMiniGameRightX = 783;

struct Spot {
  int x, y;
};

// The centres of the sample's first find-the-difference level, each on the half given (the coin is left
// alone).
constexpr Spot kFtdDifferences[] = {
    {100 + 32, 120 + 32},        // left
    {683 + 420 + 40, 90 + 24},   // right
    {250 + 28, 330 + 28},        // left
    {683 + 520 + 36, 420 + 36},  // right
    {140 + 24, 540 + 40},        // left
};

// The centre of a hidden object's picture, where the scripted clicks go.
inline Spot Centre(const HogItem& it) { return {it.xh + it.w / 2, it.yh + it.h / 2}; }

// The middle of a solitaire card on the screen, turned with it.
inline void ClickCard(std::vector<HeadlessInput>* more, const SolitaireDealtCard& c, uint64_t frame) {
  Click(more, c.x + 50 * std::cos(c.angle) - 75 * std::sin(c.angle),
        c.y + 50 * std::sin(c.angle) + 75 * std::cos(c.angle), frame);
}

// A free card on the table or in the slot that fits the open card; -1 without one.
inline int FreeFitting(const CSolitaire& g) {
  const SolitaireDealtCard* open = g.OpenCard();
  for (size_t i = 0; i < g.Cards().size(); ++i) {
    const SolitaireDealtCard& c = g.Cards()[i];
    if ((c.state == SolitaireDealtCard::kTableau || c.state == SolitaireDealtCard::kInSlot) && g.IsFree(c) &&
        open && CardFits(c.value.rank, open->value.rank))
      return static_cast<int>(i);
  }
  return -1;
}

inline void ClickBlock(std::vector<HeadlessInput>* more, const MhjBlock* b, uint64_t frame) {
  Click(more, b->sx + 58, b->sy + 44, frame);
}

// The next click of tile pairs' own clearing order, read from the deal, once no pair is sliding away: the
// tile it held aside goes into the slot first, then the pair's two tiles are clicked. `pairs` counts the
// pairs cleared so far. False when there is nothing to click now.
inline bool MhjClearingClick(CMhj& g, int* pairs, uint64_t frame, std::vector<HeadlessInput>* more) {
  for (int i = 0; i < g.Board().Count(); ++i)
    if (g.Board().Block(i).removing) return false;
  const MhjDealStats& deal = g.DealStats();
  const size_t k = static_cast<size_t>(*pairs);
  if (2 * k >= deal.order.size()) return false;
  MhjBlock* aside = deal.aside[k];
  MhjBlock* a = deal.order[2 * k];
  MhjBlock* b = deal.order[2 * k + 1];
  if (a->state == kMhjRemoved && b->state == kMhjRemoved) {
    ++*pairs;
  } else if (aside && aside->state == kMhjOnBoard && g.SideBlock() != aside) {
    if (g.Selected() != aside)
      ClickBlock(more, aside, frame + 1);
    else
      Click(more, 1298, 258, frame + 1);  // the slot
  } else {
    ClickBlock(more, g.Selected() == a ? b : a, frame + 1);
  }
  return true;
}

// A dialog that has faded in and takes clicks.
inline bool Answerable(const CPicturesSet* d) { return d && d->FadeValue() == 1.0 && d->TakesClicks(); }

// Wins whichever mini-game is on the screen; one per game played. Step gives the next input.
class MiniGameWinner {
 public:
  void Step(CMiniGame& game, uint64_t frame, std::vector<HeadlessInput>* more) {
    if (frame < next_) return;
    next_ = frame + 6;
    if (CPicturesSet* d = game.CompleteDialog()) {
      if (Answerable(d)) {
        Click(more, kMiniGameOkX, kMiniGameOkY, frame);
        next_ = frame + 60;
      }
      return;
    }
    if (auto* hog = dynamic_cast<CHog*>(&game)) return Hog(*hog, frame, more);
    if (game.HintPopup()) {
      CloseHint(game.HintPopup(), frame, more);
      next_ = frame + 15;
      return;
    }
    CPicturesSet* main = game.MainDialog();
    if (!main || main->FadeValue() != 1.0 || main->Sliding() || !main->TakesClicks() || game.Closing()) return;
    if (auto* ftd = dynamic_cast<CFtd*>(&game)) return Ftd(*ftd, frame, more);
    if (auto* mhj = dynamic_cast<CMhj*>(&game)) return Mhj(*mhj, frame, more);
    if (auto* sol = dynamic_cast<CSolitaire*>(&game)) return Solitaire(*sol, frame, more);
  }

  int retries = 0;  // deals played again after the game got stuck
  int clicks = 0;   // aimed at the game's pieces

 private:
  // Each difference is clicked until it counts (a click under a pop-up waits), at most three times.
  void Ftd(CFtd& g, uint64_t frame, std::vector<HeadlessInput>* more) {
    constexpr size_t kCount = std::size(kFtdDifferences);
    if (g.Finished() || spot_ >= kCount) return;
    if (g.Found() > found_ || tries_ >= 3) {
      found_ = g.Found();
      tries_ = 0;
      if (++spot_ >= kCount) return;
    }
    Click(more, kFtdDifferences[spot_].x, kFtdDifferences[spot_].y, frame);
    ++tries_;
    ++clicks;
  }

  // The tutorial waits for its object; then each object still hidden is clicked at its centre until it is
  // found (two overlapping ones may need a second click), at most four times.
  void Hog(CHog& g, uint64_t frame, std::vector<HeadlessInput>* more) {
    CPicturesSet* main = g.MainDialog();
    if (!main || main->FadeValue() != 1.0 || main->Sliding() || g.Closing()) return;
    if (g.TutorialOpen()) {
      const Spot s = Centre(g.Item(CHog::kTutorialItem));
      Click(more, s.x, s.y, frame);
      ++clicks;
      next_ = frame + 15;
      return;
    }
    if (g.HintPopup()) {
      CloseHint(g.HintPopup(), frame, more);
      next_ = frame + 15;
      return;
    }
    if (!main->TakesClicks()) return;
    for (int i = 0; i < g.Count(); ++i) {
      if (i >= kMaxObjects || g.Slot(i).state >= 2 || tried_[i] >= 4) continue;
      ++tried_[i];
      const Spot s = Centre(g.Item(i));
      Click(more, s.x, s.y, frame);
      ++clicks;
      return;
    }
  }

  // The deal's clearing order; a deal that got stuck anyway is dealt again.
  void Mhj(CMhj& g, uint64_t frame, std::vector<HeadlessInput>* more) {
    if (CPicturesSet* d = g.NoMovesDialog()) {
      if (Answerable(d)) {
        Click(more, kMiniGameLeftX, kMiniGameOkY, frame);  // retry
        ++retries;
        pairs_ = 0;
        next_ = frame + 60;
      }
      return;
    }
    if (g.HelpScreen() || g.Opening() || g.Ended()) return;
    if (MhjClearingClick(g, &pairs_, frame, more)) ++clicks;
    next_ = frame + 4;
  }

  // A free card that fits is taken, else a card is drawn from the stock; stuck, the same table is dealt
  // again with the easy deal.
  void Solitaire(CSolitaire& g, uint64_t frame, std::vector<HeadlessInput>* more) {
    if (CPicturesSet* d = g.NoMoreCardsDialog()) {
      if (Answerable(d)) {
        Click(more, kMiniGameRightX, kMiniGameOkY, frame);  // retry
        ++retries;
        next_ = frame + 75;
      }
      return;
    }
    if (g.HelpScreen() || g.Finished() || g.AnyFlying() || g.UndoRunning()) return;
    next_ = frame + 10;
    if (const int fit = FreeFitting(g); fit >= 0) {
      ClickCard(more, g.Cards()[static_cast<size_t>(fit)], frame + 1);
      ++clicks;
    } else if (!g.Stock().empty()) {
      Click(more, g.StockX() + 10, CSolitaire::kPileY + 60, frame + 1);
      ++clicks;
    }
  }

  uint64_t next_ = 0;
  size_t spot_ = 0;
  int found_ = 0, tries_ = 0, pairs_ = 0;
  static constexpr int kMaxObjects = 64;
  int tried_[kMaxObjects] = {};
};

}  // namespace mvtest
