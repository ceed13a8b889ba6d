// Tile pairs in play: the click rules, the side slot and undo, the hint button and its charge, the
// first level's pop-ups, and the two ends (won, and no pair left with the slot full).
#include <gtest/gtest.h>

#include <algorithm>

#include "mhj_fixture.h"

namespace mvtest {
namespace {

const std::vector<Cell> kRowOfFour = {{10, 10, 0}, {12, 10, 0}, {14, 10, 0}, {16, 10, 0}};

void SetSymbols(CMhj& g, std::initializer_list<int> symbols) {
  int i = 0;
  for (int s : symbols) g.Board().Block(i++).symbol = s;
}

bool WasAsked(const std::string& file) {
  return std::find(g_asked.hints.begin(), g_asked.hints.end(), file) != g_asked.hints.end();
}

TEST_F(MhjTest, ClicksSelectDeselectRemoveMatchingLeavesAndRefuseLockedTiles) {
  // A row of three with a fourth on the middle one: the middle is held at both sides and covered.
  CMhj& g = Open({{10, 10, 0}, {12, 10, 0}, {14, 10, 0}, {12, 10, 1}}, 2);
  SetSymbols(g, {0, 9, 5, 3});
  PastOpening();
  MhjBlock* left = At(10, 10, 0);
  MhjBlock* middle = At(12, 10, 0);
  MhjBlock* top = At(12, 10, 1);
  Click(top);
  EXPECT_EQ(g.Selected(), top);
  EXPECT_EQ(g.Played(MhjSound::Good), 1);
  // Clicked again: deselected, and the covered tile below it makes no other sound.
  Click(top);
  EXPECT_EQ(g.Selected(), nullptr);
  EXPECT_EQ(g.Played(MhjSound::Good), 2);
  EXPECT_EQ(g.Played(MhjSound::Incorrect), 0);
  // The covered tile, clicked where the top one does not reach.
  Frame();
  g.OnMouseDown(middle->sx + 24, middle->sy + 78);
  EXPECT_EQ(g.Selected(), nullptr);
  EXPECT_EQ(g.Played(MhjSound::Incorrect), 1);
  EXPECT_FALSE(middle->shaking);
  // Two different leaves make a pair.
  Click(left);
  Click(top);
  EXPECT_TRUE(left->removing && top->removing);
  EXPECT_EQ(g.Played(MhjSound::Combo), 1);
  EXPECT_EQ(g.LastAction().kind, 1);
  Run(0.2);
  EXPECT_EQ(left->state, kMhjRemoved);
  EXPECT_EQ(top->state, kMhjRemoved);
  // A tile with a free side is free again; one whose side neighbours are gone is not shaken.
  Click(middle);
  EXPECT_EQ(g.Selected(), middle);
}

TEST_F(MhjTest, ATileHeldAtBothSidesShakesAndOnTheFirstLevelSaysWhy) {
  CMhj& g = Open(kRowOfFour, 1, true);
  SetSymbols(g, {5, 6, 7, 5});
  PastOpening();
  MhjBlock* held = At(12, 10, 0);
  const size_t before = g_asked.hints.size();
  Click(held);
  EXPECT_TRUE(held->shaking);
  EXPECT_EQ(g.Selected(), nullptr);
  EXPECT_EQ(g.Played(MhjSound::Incorrect), 1);
  ASSERT_EQ(g_asked.hints.size(), before + 1);
  EXPECT_EQ(g_asked.hints.back(), CMhj::kLockedHint);
  EXPECT_EQ(g_asked.hintPlaces.back(), std::pair(held->sx + 30, held->sy - 30));
  Run(1.1);
  EXPECT_FALSE(held->shaking);
}

TEST_F(MhjTest, TheSideSlotTakesATileExchangesSymbolsAndUndoPutsThingsBack) {
  CMhj& g = Open(kRowOfFour, 2);
  SetSymbols(g, {5, 6, 7, 6});
  PastOpening();
  MhjBlock* first = At(10, 10, 0);
  MhjBlock* second = At(12, 10, 0);
  const double sx = first->sx, sy = first->sy;
  Click(first);
  Press(g.MainDialog(), CMhj::kSlotButton);
  EXPECT_EQ(g.SideBlock(), first);
  EXPECT_EQ(At(10, 10, 0), nullptr);
  EXPECT_EQ(first->layer, kMhjSlotLayer);
  EXPECT_EQ(first->sx, CMhj::kSlotX);
  Frame();
  EXPECT_TRUE(g.MainDialog()->FindElement(CMhj::kUndoButton)->visible);
  Press(g.MainDialog(), CMhj::kUndoButton);
  EXPECT_EQ(g.SideBlock(), nullptr);
  EXPECT_EQ(At(10, 10, 0), first);
  EXPECT_EQ(first->state, kMhjOnBoard);
  EXPECT_EQ(std::pair(first->sx, first->sy), std::pair(sx, sy));
  EXPECT_EQ(first->layer, 0);
  Frame();
  EXPECT_FALSE(g.MainDialog()->FindElement(CMhj::kUndoButton)->visible);
  Press(g.MainDialog(), CMhj::kUndoButton);  // nothing left to undo
  EXPECT_EQ(At(10, 10, 0), first);
  EXPECT_EQ(first->state, kMhjOnBoard);

  // In the slot again; the tile beside it is free now, and swaps symbols with it.
  Click(first);
  Press(g.MainDialog(), CMhj::kSlotButton);
  Click(second);
  Click(first);
  EXPECT_EQ(second->symbol, 5);
  EXPECT_EQ(first->symbol, 6);
  EXPECT_EQ(g.LastAction().kind, 3);
  Press(g.MainDialog(), CMhj::kUndoButton);
  EXPECT_EQ(second->symbol, 6);
  EXPECT_EQ(first->symbol, 5);
  EXPECT_EQ(g.SideBlock(), first);
}

TEST_F(MhjTest, AnUndoDuringTheRemovalKeepsThePairAndTheSlotTile) {
  CMhj& g = Open(kRowOfFour, 2);
  SetSymbols(g, {5, 6, 7, 5});
  PastOpening();
  MhjBlock* first = At(10, 10, 0);
  MhjBlock* last = At(16, 10, 0);
  Click(first);
  Press(g.MainDialog(), CMhj::kSlotButton);
  Click(last);
  Click(first);  // the slot tile and the last one make a pair
  ASSERT_TRUE(first->removing && last->removing);
  EXPECT_EQ(g.SideBlock(), nullptr);
  Frame(0.05);  // within the eighth of a second of the removal
  Press(g.MainDialog(), CMhj::kUndoButton);
  Run(0.5);
  EXPECT_EQ(last->state, kMhjOnBoard);
  EXPECT_EQ(first->state, kMhjInSlot);
  EXPECT_EQ(g.SideBlock(), first);
  EXPECT_FALSE(first->removing || last->removing);
  EXPECT_EQ(g.Board().Count(), 4);
}

TEST_F(MhjTest, TheHintWithoutAPairPointsAtAFreeTileAndTheSlotAndUsesTheCharge) {
  CMhj& g = Open({{10, 10, 0}, {14, 10, 0}}, 2);
  SetSymbols(g, {5, 6});
  PastOpening();
  ASSERT_EQ(g.Charge(), 1.0);
  Press(g.MainDialog(), CMhj::kHintButton);
  EXPECT_EQ(g.HintState(), 1);
  EXPECT_EQ(g.Played(MhjSound::HintAppears), 1);
  Frame();
  EXPECT_EQ(g.HintFirst(), nullptr);
  EXPECT_EQ(g.SpareBlock(), At(10, 10, 0));
  EXPECT_LT(g.Charge(), 0.01);
  Run(0.6);
  EXPECT_EQ(g.HintState(), 2);
  Press(g.MainDialog(), CMhj::kHintButton);  // no charge: nothing new
  g.OnMouseDown(5, 5);
  EXPECT_EQ(g.HintState(), 3);
  EXPECT_EQ(g.Played(MhjSound::Click), 1);
  Run(0.6);
  EXPECT_EQ(g.HintState(), 0);
  Run(CMhj::kChargeSeconds + 0.2);
  EXPECT_EQ(g.Charge(), 1.0);
  EXPECT_EQ(g.Played(MhjSound::HintReady), 1);
}

TEST_F(MhjTest, TheSubstituteHintLendsTheChargeAndGivesItBack) {
  CMhj& g = Open({{10, 10, 0}, {14, 10, 0}}, 1, true);
  SetSymbols(g, {2, 0});  // two different leaves: the only pair
  Frame();
  ASSERT_TRUE(WasAsked(CMhj::kSubstituteHint));
  EXPECT_EQ(g.Charge(), 2.0);
  EXPECT_TRUE(store_->GetHintStatus(CMhj::kSubstituteHintStatus));
  CloseHint();
  Run(0.6);
  EXPECT_EQ(g.HintState(), 2);
  EXPECT_EQ(g.Charge(), 2.0);
  EXPECT_TRUE(g.HintFirst() && g.HintSecond());
  g.OnMouseDown(5, 5);
  Run(0.6);
  EXPECT_EQ(g.HintState(), 0);
  EXPECT_EQ(g.Charge(), 1.0);
  // Shown once a game.
  const auto shown = std::count(g_asked.hints.begin(), g_asked.hints.end(), CMhj::kSubstituteHint);
  EXPECT_EQ(shown, 1);
}

TEST_F(MhjTest, TheStuckHintComesOnlyOnTheFirstLevelBeforeThePairIsTaken) {
  struct Case {
    const char* what;
    int level;
    bool takePair;
    bool shown;
  } cases[] = {{"level 1", 1, false, true}, {"level 2", 2, false, false}, {"after a pair", 1, true, false}};
  for (const Case& c : cases) {
    g_asked = MhjAsked{};
    CMhj& g = Open(kRowOfFour, c.level, true);
    SetSymbols(g, {5, 6, 7, 5});
    PastOpening();
    if (c.takePair) {
      Click(At(10, 10, 0));
      Click(At(16, 10, 0));
    }
    Run(CMhj::kStuckSeconds + 0.5);
    EXPECT_EQ(WasAsked(CMhj::kStuckHint), c.shown) << c.what;
    if (c.shown) {
      EXPECT_EQ(g_asked.hintPlaces.back(), std::pair(342.0, -80.0)) << c.what;
    }
    game.reset();
    FlushDeferredDeletes();
  }
}

TEST_F(MhjTest, NoPairEndsTheGameOnlyWithTheSlotFullAndRetryDealsAgain) {
  CMhj& g = Open({{10, 10, 0}, {14, 10, 0}}, 1, true);
  SetSymbols(g, {5, 6});
  PastOpening();
  Run(0.5);
  EXPECT_FALSE(g.Ended());
  EXPECT_TRUE(WasAsked(CMhj::kUseSlotHint));  // the first level tells of the slot instead
  CloseHint();
  Click(At(10, 10, 0));
  Press(g.MainDialog(), CMhj::kSlotButton);
  Frame();
  EXPECT_TRUE(g.Ended());
  EXPECT_FALSE(g.Won());
  Run(1.9);
  EXPECT_EQ(g.NoMovesDialog(), nullptr);
  Run(0.2);
  ASSERT_NE(g.NoMovesDialog(), nullptr);
  Run(0.6);
  Press(g.NoMovesDialog(), CMhj::kAnswerRetry);
  Run(0.6);
  EXPECT_EQ(g.NoMovesDialog(), nullptr);
  EXPECT_TRUE(g.Restarting());
  Run(1.1);
  EXPECT_FALSE(g.Restarting());
  EXPECT_FALSE(g.Ended());
  EXPECT_TRUE(g.Opening());
  EXPECT_EQ(g.SideBlock(), nullptr);
  EXPECT_EQ(g.Board().Count(), 2);
  EXPECT_TRUE(owner.heard.empty());
}

TEST_F(MhjTest, GivingUpEndsTheGameLostAndClearingTheBoardWinsIt) {
  {
    CMhj& g = Open({{10, 10, 0}, {14, 10, 0}}, 2);
    SetSymbols(g, {5, 6});
    PastOpening();
    Click(At(10, 10, 0));
    Press(g.MainDialog(), CMhj::kSlotButton);
    Run(2.7);
    Press(g.NoMovesDialog(), CMhj::kAnswerGiveUp);
    Run(4.0);
    ASSERT_EQ(owner.heard, std::vector<int>{kMsgMahjongEnded});
    EXPECT_TRUE(owner.end.failed);
    EXPECT_FALSE(owner.end.won);
  }
  owner.heard.clear();
  CMhj& g = Open({{10, 10, 0}, {14, 10, 0}}, 2);
  SetSymbols(g, {8, 8});
  PastOpening();
  Click(At(10, 10, 0));
  Click(At(14, 10, 0));
  Run(0.3);
  EXPECT_TRUE(g.Won());
  EXPECT_EQ(g.Played(MhjSound::Fanfare), 1);
  ASSERT_NE(g.CompleteDialog(), nullptr);
  Run(0.6);
  Press(g.CompleteDialog(), CMiniGame::kAnswerOk);
  Run(4.0);
  ASSERT_EQ(owner.heard, std::vector<int>{kMsgMahjongEnded});
  EXPECT_TRUE(owner.end.won);
  EXPECT_FALSE(owner.end.failed);
}

TEST_F(MhjTest, HelpOpensPageNineOverTheBoardAndAnEmptyBoardIsWon) {
  CMhj& g = Open({{10, 10, 0}, {14, 10, 0}}, 2);
  Press(g.MainDialog(), CMhj::kHelpButton);
  EXPECT_EQ(g_asked.helpPages, std::vector<int>{CMhj::kHelpPage});
  ASSERT_NE(g.HelpScreen(), nullptr);
  g.OnMouseDown(5, 5);
  EXPECT_FALSE(g.Selected());
  g.OnMessage(kMsgHelpClosed, nullptr);
  FlushDeferredDeletes();
  EXPECT_EQ(g.HelpScreen(), nullptr);
  // No layout file: nothing on the board, won from the second update on.
  engine.files.erase(kMhjLayoutFile);
  game = std::make_unique<CMhj>();
  game->Init(&owner, 2);
  Frame();
  EXPECT_FALSE(game->Ended());
  Frame();
  EXPECT_TRUE(game->Won());
}

}  // namespace
}  // namespace mvtest
