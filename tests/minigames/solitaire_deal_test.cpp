// Dealing: the seed, the centring, the taking order, the values and the stock.
#include <cstdlib>

#include "platform/platform_config.h"
#include "solitaire_fixture.h"
#include "support/recorded_boxes.h"

namespace mvtest {
namespace {

using Card = SolitaireDealtCard;

std::vector<CardValue> Values(const CSolitaire& g) {
  std::vector<CardValue> v;
  for (const Card& c : g.Cards()) v.push_back(c.value);
  for (const CardValue& s : g.Stock()) v.push_back(s);
  return v;
}

TEST_F(SolitaireTest, TheSampleIsCentredAndDealtTheSameFromItsSeed) {
  CSolitaire& g = Open();
  ASSERT_EQ(g.Cards().size(), 12u);  // eleven on the table and the open card
  EXPECT_EQ(engine.seeds, (std::vector<int>{12345}));
  // Centring shifts by (683 - (-55 + 495 + 100) / 2, 290 - (0 + 75 + 150) / 2) = (413, 178).
  EXPECT_EQ(g.Cards()[0].x, 413);
  EXPECT_EQ(g.Cards()[0].y, 178);
  EXPECT_EQ(g.Cards()[5].x, 358);
  EXPECT_NEAR(g.Cards()[10].angle, 8 * 3.14159265 / 180, 1e-6);
  EXPECT_EQ(g.Cards()[5].value, (CardValue{2, 3}));  // the fixed H5
  EXPECT_TRUE(g.Cards()[0].faceDown);
  EXPECT_FALSE(g.Cards()[6].faceDown);
  EXPECT_FALSE(g.Cards()[1].coin);  // the layout's coin mark stays in the layout
  EXPECT_EQ(g.Stock().size(), 40u);
  // With 41 values left (the open card and the stock) the open pile is at 778 - (123 + 204) / 2 and
  // the stock 100 further right.
  EXPECT_EQ(g.OpenX(), 615);
  EXPECT_EQ(g.StockX(), 715);
  EXPECT_GE(g.JokerDraw(), 1);
  EXPECT_LE(g.JokerDraw(), 3);
  // Every value once, apart from the fixed one, which may come twice.
  EXPECT_EQ(Values(g).size(), 52u);
  // Seven ids a card from 70 on; the stock from 1001; the glow 3000.
  EXPECT_EQ(g.Cards()[0].firstId % 7, 0);
  EXPECT_NE(Element(g.Cards()[11].firstId + 3), nullptr);
  EXPECT_NE(Element(1001), nullptr);
  EXPECT_NE(Element(1041), nullptr);
  EXPECT_EQ(Element(1042), nullptr);
  EXPECT_NE(Element(CSolitaire::kGlowId), nullptr);
  EXPECT_EQ(Element(g.Cards()[0].firstId + 2)->shiftY, CSolitaire::kSlideShiftY);
  // Every card comes after the cards lying on it.
  const std::vector<int>& order = g.TakingOrder();
  ASSERT_EQ(order.size(), 11u);
  for (size_t k = 0; k < order.size(); ++k)
    for (int b : g.Cards()[static_cast<size_t>(order[k])].blockedWith)
      for (size_t j = k; j < order.size(); ++j) EXPECT_NE(g.Cards()[static_cast<size_t>(order[j])].num, b);

  const std::vector<CardValue> first = Values(g);
  std::srand(777);  // whatever ran since, the seed deals the same again
  Open();
  EXPECT_EQ(Values(*game), first);
}

TEST_F(SolitaireTest, SeedZeroLeavesTheGeneratorsAndDealsDifferently) {
  engine.files[kSolitaireLayoutFile] = SampleLayout(2, 0);
  std::srand(1);
  Open();
  const std::vector<CardValue> first = Values(*game);
  EXPECT_TRUE(engine.seeds.empty());
  Open();
  EXPECT_NE(Values(*game), first);
}

TEST_F(SolitaireTest, ACycleOfBlockedCardsIsReportedOnceAndDealtAnyway) {
  RecordedBoxes sink;
  if (!StartPlatformWithBoxes(&sink)) GTEST_SKIP() << "no headless video driver";
  engine.files[kSolitaireLayoutFile] =
      "<layout level=\"2\" seed=\"3\"><card num=\"1\"><blocked_with num=\"2\"/></card>"
      "<card num=\"2\" x=\"50\"><blocked_with num=\"1\"/></card><card num=\"3\" x=\"200\"/></layout>";
  const int before = engine.draws;
  Open();
  plat::Shutdown();
  EXPECT_EQ(sink.boxes, (std::vector<std::string>{"|Problem with blocked card"}));
  EXPECT_GE(engine.draws - before, CSolitaire::kMaxOrderPasses * CSolitaire::kPicksPerPass);
  ASSERT_EQ(game->Cards().size(), 4u);
  for (size_t i = 0; i < 3; ++i) EXPECT_EQ(game->Cards()[i].state, Card::kTableau);
}

TEST_F(SolitaireTest, ADealtCardListsEachTableauCardOnItOnceWhateverTheFileRepeats) {
  std::string on1 = "<blocked_with num=\"2\"/>";
  for (int i = 0; i < 5000; ++i) on1 += "<blocked_with num=\"" + std::to_string(100 + i % 3) + "\"/><blocked_with num=\"2\"/>";
  engine.files[kSolitaireLayoutFile] = "<layout level=\"2\" seed=\"3\"><card num=\"1\">" + on1 +
                                       "<blocked_with num=\"3\"/></card><card num=\"2\" x=\"50\"/>"
                                       "<card num=\"3\" x=\"200\"/></layout>";
  CSolitaire& g = Open();
  EXPECT_EQ(g.Slots()[1].cards[0].blockedWith.size(), 10002u);  // the layout keeps the file's list
  EXPECT_EQ(g.Cards()[0].blockedWith, (std::vector<int>{2, 3}));
  EXPECT_FALSE(g.IsFree(g.Cards()[0]));
  EXPECT_EQ(g.TakingOrder().size(), 3u);
}

TEST_F(SolitaireTest, AFullTableOfFiftyOneCardsIsDealtAndFiftyTwoAreNot) {
  std::string xml = "<layout level=\"2\" seed=\"4\">";
  for (int i = 1; i <= 51; ++i) xml += "<card num=\"" + std::to_string(i) + "\" x=\"" + std::to_string(i * 10) + "\"/>";
  engine.files[kSolitaireLayoutFile] = xml + "</layout>" + "<layout level=\"3\">" +
                                       "<card num=\"1\"/>" + std::string(xml.substr(xml.find("<card"))) + "</layout>";
  Open();
  EXPECT_EQ(game->Cards().size(), 52u);
  EXPECT_TRUE(game->Stock().empty());
  // Level 3 has 52 and is not loaded: nothing is dealt, and the empty table wins at once.
  Open(3);
  EXPECT_EQ(game->Cards().size(), 1u);
  Frame();
  EXPECT_TRUE(game->Won());
}

TEST_F(SolitaireTest, TheLevelIsClampedAndAMissingFileDealsAnEmptyTable) {
  engine.files.erase(kSolitaireLayoutFile);
  Open(0);
  EXPECT_EQ(game->Level(), 1);
  Open(99);
  EXPECT_EQ(game->Level(), 50);
  Frame();
  EXPECT_TRUE(game->Won());
}

TEST_F(SolitaireTest, ALayoutDeckGivesTheOpenCardTheStockInFileOrderAndNoJoker) {
  std::string xml = "<layout level=\"2\" seed=\"9\"><card num=\"1\" val=\"C2\"/><deck>";
  // The open card, then the 50 other values, the last one marked as the stock's end.
  std::vector<std::string> deck = {"D7"};
  for (const char* s : {"C", "D", "H", "S"})
    for (const char* r : {"2", "3", "4", "5", "6", "7", "8", "9", "10", "J", "Q", "K", "A"}) {
      const std::string v = std::string(s) + r;
      if (v != "C2" && v != "D7" && v != "SA") deck.push_back(v);
    }
  for (const std::string& v : deck) xml += "<card val=\"" + v + "\"/>";
  engine.files[kSolitaireLayoutFile] = xml + "<card val=\"SA\" finish=\"1\"/></deck></layout>";
  CSolitaire& g = Open();
  EXPECT_EQ(g.OpenCard()->value, (CardValue{1, 5}));
  ASSERT_EQ(g.Stock().size(), 50u);
  EXPECT_EQ(g.Stock().back(), (CardValue{0, 1}));  // C3 is drawn first
  EXPECT_EQ(g.FinishValue(), 3 * 13 + 12);
  for (int i = 0; i < 6; ++i) {
    ClickStock();
    Settle();
    Frame(0.4);
  }
  EXPECT_FALSE(g.JokerGiven());
  EXPECT_EQ(g.OpenCard()->value, (CardValue{0, 6}));  // C3, C4, ..., C8 in the file's order
}

TEST_F(SolitaireTest, TheJokerComesOnTheThirdToFifthDrawAndOnlyOnce) {
  for (int seed : {1, 2, 3, 4, 5, 6}) {
    engine.files[kSolitaireLayoutFile] = SampleLayout(2, seed);
    CSolitaire& g = Open();
    int jokerAt = 0, jokers = 0;
    for (int draw = 1; draw <= 30 && !g.Stock().empty(); ++draw) {
      ClickStock();
      Settle();
      Frame(0.4);
      if (g.OpenCard()->value.rank == kJokerRank) {
        ++jokers;
        if (!jokerAt) jokerAt = draw;
      }
    }
    EXPECT_EQ(jokerAt, g.JokerDraw() + 2) << seed;
    EXPECT_GE(jokerAt, 3) << seed;
    EXPECT_LE(jokerAt, 5) << seed;
    EXPECT_EQ(jokers, 1) << seed;
  }
}

}  // namespace
}  // namespace mvtest
