// Play: takes, the faces, turning up, the slot, undo, the oops pop-up, flights and the ends.
#include <cmath>

#include "solitaire_fixture.h"

namespace mvtest {
namespace {

using Card = SolitaireDealtCard;

// Level 2: C3 open and HK drawn first; D4 lies on H5 and covers it; Q alone.
const std::string kSmall = [] {
  std::string xml = FixedLayout(2, {"H5", "D4", "SQ"}, {"C3", "HK"});
  const auto change = [&](const std::string& from, const std::string& to) { xml.replace(xml.find(from), from.size(), to); };
  // H5 face down under D4, which lies on its lower right part.
  change("x=\"0\"", "x=\"0\" hidden=\"1\"");
  change("x=\"110\"", "x=\"30\" y=\"40\"");
  change("val=\"H5\"/>", "val=\"H5\"><blocked_with num=\"2\"/></card>");
  return xml;
}();

TEST_F(SolitaireTest, AFittingFreeCardFliesToTheOpenPileAndUncoversTheCardBelow) {
  engine.files[kSolitaireLayoutFile] = kSmall;
  CSolitaire& g = Open();
  ASSERT_EQ(g.Cards().size(), 4u);
  ASSERT_EQ(g.OpenCard()->value, (CardValue{0, 1}));
  Frame();
  // The covered card shows the blocked face... once face up; D4 is free and shows the plain face.
  EXPECT_EQ(Element(g.Cards()[1].firstId + 3)->picture, g.FacePicture(false));
  // A covered card (clicked where D4 leaves it open) and a card that does not fit are refused.
  g.OnMouseDown(g.Cards()[0].x + 15, g.Cards()[0].y + 20);
  ClickCard(2);
  EXPECT_EQ(g.Played(SolitaireSound::False), 2);
  EXPECT_EQ(g.Cards()[2].state, Card::kTableau);
  ClickCard(1);
  EXPECT_EQ(g.Cards()[1].state, Card::kToOpen);
  EXPECT_EQ(g.Played(SolitaireSound::Take), 1);
  // The card below is turned up at once, and clicks wait 0.3 s.
  EXPECT_FALSE(g.Cards()[0].faceDown);
  ClickCard(0);
  EXPECT_EQ(g.Cards()[0].state, Card::kTableau);
  Settle();
  EXPECT_EQ(g.Cards()[1].state, Card::kOpen);
  EXPECT_EQ(g.Moves(), 1);
  EXPECT_TRUE(g.UndoAvailable());
  EXPECT_TRUE(Element(CSolitaire::kUndoTouch)->visible);
  EXPECT_EQ(Element(CSolitaire::kUndoOn)->alpha, 1.0);
  EXPECT_EQ(Element(CSolitaire::kUndoOff)->alpha, 0.0);
  // Only the open pile's top card shows.
  EXPECT_EQ(Element(g.Cards()[3].firstId + 3)->alpha, 0.0);
  EXPECT_EQ(Element(g.Cards()[1].firstId + 3)->alpha, 1.0);
  Frame(0.4);
  ClickCard(0);
  Settle();
  EXPECT_EQ(g.OpenCard()->value, (CardValue{2, 3}));
  EXPECT_EQ(g.Moves(), 2);
}

TEST_F(SolitaireTest, TheCardFlightFollowsItsArcAtHalfTime) {
  engine.files[kSolitaireLayoutFile] = kSmall;
  CSolitaire& g = Open();
  ClickCard(1);
  Card c = g.Cards()[1];
  const double sx = c.startX, sy = c.startY;
  // t grows by (2.5 - 2t) dt: from 0, a step of 0.2 s reaches 0.5.
  g.UpdateCardFlight(g.Cards()[1], 0.2);
  c = g.Cards()[1];
  ASSERT_DOUBLE_EQ(c.t, 0.5);
  EXPECT_NEAR(c.x, sx + (g.OpenX() - sx) * 0.5 + 40, 1e-9);
  EXPECT_NEAR(c.y, sy + (CSolitaire::kPileY - sy) * (2.5 * 0.25 - 0.75) + 40, 1e-9);
  EXPECT_NEAR(Element(c.firstId + 4)->x, c.x, 1e-9);
}

TEST_F(SolitaireTest, UndoFliesTheLastTakeBackIntoTheSlotWhenItCameFromThere) {
  engine.files[kSolitaireLayoutFile] = kSmall;
  CSolitaire& g = Open();
  // The queen goes aside, then comes out of the slot onto the king drawn from the stock.
  g.OnMessage(CSolitaire::kPutAsideButton, g.MainDialog());
  ASSERT_TRUE(g.PutAsideMode());
  Frame();
  EXPECT_EQ(Element(CSolitaire::kPutAsideArmed)->alpha, 1.0);
  EXPECT_EQ(Element(CSolitaire::kPutAsideLook)->alpha, 0.0);
  ClickCard(2);
  Settle();
  EXPECT_EQ(g.Cards()[2].state, Card::kInSlot);
  EXPECT_EQ(g.Cards()[2].x, CSolitaire::kSlotX);
  EXPECT_FALSE(g.PutAsideMode());
  Frame(0.4);
  ClickStock();
  Settle();
  ASSERT_EQ(g.OpenCard()->value, (CardValue{2, 11}));
  Frame(0.4);
  g.OnMouseDown(CSolitaire::kSlotX + 50, CSolitaire::kSlotY + 70);
  Settle();
  EXPECT_EQ(g.OpenCard(), &g.Cards()[2]);
  EXPECT_EQ(g.Moves(), 1);
  g.OnMessage(CSolitaire::kUndoTouch, g.MainDialog());
  EXPECT_TRUE(g.UndoRunning());
  EXPECT_EQ(g.Played(SolitaireSound::Undo), 0);  // the touch area's own click sound
  Settle();
  EXPECT_EQ(g.Cards()[2].state, Card::kInSlot);
  EXPECT_EQ(g.PutAsideCard(), 2);
  EXPECT_EQ(g.Cards()[2].x, CSolitaire::kSlotX);
  EXPECT_EQ(g.Moves(), 0);
  EXPECT_FALSE(g.UndoAvailable());
  // A take from the table goes back to its place.
  Frame(0.4);
  ClickCard(1);  // D4 does not fit the king
  EXPECT_EQ(g.Cards()[1].state, Card::kTableau);
}

TEST_F(SolitaireTest, AnEmptyStockWithNoFitLosesRetryDealsAgainEasilyAndGiveUpEnds) {
  engine.files[kSolitaireLayoutFile] = FixedLayout(2, {"S9"}, {"C3"}, true);
  CSolitaire& g = Open();
  const auto drawAll = [&] {
    while (!g.Stock().empty()) ClickStock(), Settle(), Frame(0.4);
  };
  drawAll();
  ASSERT_EQ(g.OpenCard()->value, (CardValue{3, 12}));  // the last card, the ace of spades
  ASSERT_TRUE(g.EasyDeal());
  Frame();
  EXPECT_TRUE(g.Finished());
  EXPECT_FALSE(g.Won());
  ASSERT_NE(g.NoMoreCardsDialog(), nullptr);
  g.OnMessage(CSolitaire::kRetry, g.NoMoreCardsDialog());
  Run(3);
  ASSERT_TRUE(owner.heard.empty());
  // Dealt again: the same table, in a new main dialog.
  EXPECT_EQ(g.Cards().size(), 2u);
  EXPECT_EQ(g.NoMoreCardsDialog(), nullptr);
  ASSERT_NE(g.MainDialog(), nullptr);
  EXPECT_EQ(g.Stock().size(), 50u);
  drawAll();
  ASSERT_NE(g.NoMoreCardsDialog(), nullptr);
  g.OnMessage(CSolitaire::kGiveUp, g.NoMoreCardsDialog());
  Run(5);
  EXPECT_EQ(owner.heard, (std::vector<int>{kMsgSolitaireEnded}));
  EXPECT_TRUE(owner.failed);
  EXPECT_FALSE(owner.skipped);
}

TEST_F(SolitaireTest, AClearedTableWinsTheFanfareComesAndTheCompleteDialogEndsTheGame) {
  engine.files[kSolitaireLayoutFile] =
      "<layout level=\"2\"><card num=\"1\" val=\"D4\"/><deck><card val=\"C3\"/></deck></layout>";
  CSolitaire& g = Open();
  ClickCard(0);
  Settle();
  Frame();
  EXPECT_TRUE(g.Won());
  EXPECT_EQ(g.CompleteDialog(), nullptr);
  Run(0.6);
  EXPECT_EQ(g.Played(SolitaireSound::Fanfare), 1);
  EXPECT_EQ(store_->Active()->SolitaireCompleted, 1);
  ASSERT_NE(g.CompleteDialog(), nullptr);
  g.OnMessage(CMiniGame::kAnswerOk, g.CompleteDialog());
  Run(5);
  EXPECT_EQ(owner.heard, (std::vector<int>{kMsgSolitaireEnded}));
  EXPECT_FALSE(owner.failed);
  EXPECT_FALSE(owner.skipped);
}

TEST_F(SolitaireTest, HelpOpensPageEightOverTheCardsAndClosesWithItsMessage) {
  CSolitaire& g = Open();
  g.OnMessage(CSolitaire::kHelpButton, g.MainDialog());
  ASSERT_EQ(g_askedHelps.size(), 1u);
  EXPECT_EQ(g_askedHelps[0].page, 8);
  EXPECT_TRUE(g_askedHelps[0].overBoard);
  ASSERT_NE(g.HelpScreen(), nullptr);
  const int fit = FittingCard();
  if (fit >= 0) {
    ClickCard(fit);
    EXPECT_EQ(g.Cards()[static_cast<size_t>(fit)].state, Card::kTableau);  // the help holds the clicks
  }
  g.OnMessage(kMsgHelpClosed, nullptr);
  FlushDeferredDeletes();
  EXPECT_EQ(g.HelpScreen(), nullptr);
}

TEST_F(SolitaireTest, AConfirmedSkipSlidesTheCardsOutAndEndsAsSkipped) {
  CSolitaire& g = Open();
  g.OnMessage(CMiniGame::kSkipButton, g.MainDialog());
  ASSERT_NE(g.SkipDialog(), nullptr);
  g.OnMessage(CMiniGame::kAnswerYes, g.SkipDialog());
  EXPECT_TRUE(g.Finished());
  EXPECT_EQ(Element(CSolitaire::kGlowId), nullptr);
  const int fit = FittingCard();
  if (fit >= 0) {
    ClickCard(fit);
    EXPECT_EQ(g.Cards()[static_cast<size_t>(fit)].state, Card::kTableau);
  }
  Run(5);
  EXPECT_EQ(owner.heard, (std::vector<int>{kMsgSolitaireEnded}));
  EXPECT_TRUE(owner.skipped);
  EXPECT_FALSE(owner.failed);
  EXPECT_EQ(store_->Active()->SolitaireCompleted, 0);
}

struct Oops {
  const char* label;
  int level;
  std::string hint;  // the pop-up asked for
  bool drawn;
  int counted;
};
void PrintTo(const Oops& o, std::ostream* os) { *os << o.label; }

class SolitaireOops : public SolitaireTest, public ::testing::WithParamInterface<Oops> {};

// Six takes in a run, then a draw while the 10 on the table still fits the open 9.
TEST_P(SolitaireOops, ADrawWhileACardFitsIsCalledOut) {
  engine.files[kSolitaireLayoutFile] = FixedLayout(GetParam().level, {"D4", "D5", "D6", "D7", "D8", "D9", "H10"}, {"C3"});
  store_->Active()->EnabledHints = 1;
  CSolitaire& g = Open(GetParam().level);
  const auto closeHint = [&] {
    if (g.HintPopup()) g.OnMessage(kMsgHintClosed0, nullptr);
    FlushDeferredDeletes();
  };
  for (int i = 0; i < 6; ++i) {
    closeHint();
    ClickCard(i);
    Settle();
    Frame(0.4);
  }
  closeHint();
  g_askedHints.clear();
  ASSERT_EQ(g.Moves(), 6);
  ClickStock();
  Settle();
  EXPECT_EQ(g.Draws(), GetParam().drawn ? 1 : 0);
  ASSERT_FALSE(g_askedHints.empty());
  EXPECT_EQ(g_askedHints.back().file, GetParam().hint);
  EXPECT_EQ(store_->Active()->OopsHintCount, GetParam().counted);
  if (!GetParam().drawn) return;
  // Clicks wait while the pop-up is up; its close takes the draw back.
  EXPECT_EQ(g_askedHints.back().mode, 1);
  EXPECT_EQ(g.OopsState(), 2);
  g.OnMessage(kMsgHintClosed1, nullptr);
  FlushDeferredDeletes();
  EXPECT_EQ(g.OopsState(), 0);
  EXPECT_TRUE(g.UndoRunning());
  EXPECT_EQ(g.Played(SolitaireSound::Undo), 1);
  Settle();
  EXPECT_EQ(g.Stock().size(), 44u);
  EXPECT_EQ(g.OpenCard()->value, (CardValue{1, 7}));
  EXPECT_EQ(g.Draws(), 0);
}

const Oops kOops[] = {
    {"TheTutorialAsksToTakeTheCardFirst", 1, CSolitaire::kTakeACardHint, false, 0},
    {"LaterLevelsDrawAndOfferTheUndo", 2, CSolitaire::kOopsHint, true, 1},
};
INSTANTIATE_TEST_SUITE_P(Levels, SolitaireOops, ::testing::ValuesIn(kOops),
                         [](const auto& info) { return std::string(info.param.label); });

}  // namespace
}  // namespace mvtest
