// Card values, the take rule and the layout reader.
#include <gtest/gtest.h>
#include <tinyxml.h>

#include <string>

#include "minigames/solitaire/solitaire_cards.h"

namespace {

// Checks single-card rules and the layout reader without an engine or a dealt game. The take rule
// and the value texts run from tables, where a row holds both the input and the expected answer.
// The layout tests go through Read, which parses XML written in the test and returns the slots, so
// they see what the reader keeps, cuts, skips or replaces.
struct Take {
  const char* label;
  int a, b;
  bool fits;
};
// GoogleTest finds this by argument-dependent lookup and prints the label in place of the struct's
// raw bytes when a case fails.
void PrintTo(const Take& t, std::ostream* os) { *os << t.label; }

class TakeRule : public ::testing::TestWithParam<Take> {};

// The direction counts: a goes onto b, so rank 7 onto the joker's 13 fits while 13 onto 3 does
// not.
TEST_P(TakeRule, RanksOneApartWithTheAceAndTwoWrappingAndAnythingOntoTheJoker) {
  EXPECT_EQ(CardFits(GetParam().a, GetParam().b), GetParam().fits);
}

// Ranks: 0 is the 2, 10 the queen, 11 the king, 12 the ace, 13 the joker.
const Take kTakes[] = {
    {"AceOntoTwo", 12, 0, true},    {"TwoOntoAce", 0, 12, true},    {"KingOntoQueen", 11, 10, true},
    {"KingOntoAce", 11, 12, true},  {"QueenOntoKing", 10, 11, true}, {"FiveOntoFive", 3, 3, false},
    {"FiveOntoSeven", 3, 5, false}, {"TwoOntoKing", 0, 11, false},  {"AnyOntoJoker", 7, 13, true},
    {"JokerOntoFive", 13, 3, false},
};
// The label becomes part of the test's name, so it must be unique in the table and hold no spaces.
INSTANTIATE_TEST_SUITE_P(Cases, TakeRule, ::testing::ValuesIn(kTakes),
                         [](const auto& info) { return std::string(info.param.label); });

// Suit and rank default to 0 so that rows which must fail can leave them out; the test compares
// them only when ok is true.
struct Value {
  const char* label;
  std::string text;
  bool ok;
  int suit = 0, rank = 0;
};
void PrintTo(const Value& v, std::ostream* os) { *os << v.label; }

class ValueText : public ::testing::TestWithParam<Value> {};

TEST_P(ValueText, ReadsASuitLetterAndARankOrNothing) {
  // The start value is no card: a parser that returned true without writing would otherwise pass
  // the C2 row, whose suit and rank are both 0.
  CardValue v{-1, -1};
  EXPECT_EQ(ParseCardValue(GetParam().text, &v), GetParam().ok);
  if (GetParam().ok) {
    EXPECT_EQ(v.suit, GetParam().suit);
    EXPECT_EQ(v.rank, GetParam().rank);
  }
}

// A number's rank is its value less 2, so D10 has rank 8, and the letters go on from J at 9 to A
// at 12. C1 falls below the lowest rank.
const Value kValues[] = {
    {"ClubsTwo", "C2", true, 0, 0},   {"DiamondsTen", "D10", true, 1, 8}, {"HeartsAce", "HA", true, 2, 12},
    {"SpadesJack", "SJ", true, 3, 9}, {"SpadesQueen", "SQ", true, 3, 10}, {"SpadesKing", "SK", true, 3, 11},
    {"UnknownSuit", "X5", false},     {"RankOutside", "C99", false},      {"NoRank", "C", false},
    {"Empty", "", false},             {"OneAndAHalf", "C1", false},       {"Twenty", "H10abcdefghijklmnopq", false},
};
INSTANTIATE_TEST_SUITE_P(Cases, ValueText, ::testing::ValuesIn(kValues),
                         [](const auto& info) { return std::string(info.param.label); });

TEST(CardPictures, NameTheSuitLetterAndTheRankText) {
  EXPECT_EQ(CardPictureName({0, 0}), "graph\\Cards\\card_c_2.png");
  EXPECT_EQ(CardPictureName({1, 8}), "graph\\Cards\\card_d_10.png");
  EXPECT_EQ(CardPictureName({3, 12}), "graph\\Cards\\card_s_A.png");
  EXPECT_EQ(CardPictureName({2, 13}), "graph\\Cards\\card_JOKER.png");
}

SolitaireSlots Read(const std::string& xml) {
  TiXmlDocument doc;
  doc.Parse(xml.c_str());
  SolitaireSlots slots;
  ReadSolitaireLayouts(doc, &slots);
  return slots;
}

// Level n goes to slot n - 1, so 3 and 50 fill slots 2 and 49. The second layout for level 3
// replaces the first whole: its missing seed reads as 0, not as the earlier 7. A layout without
// cards still counts as loaded.
TEST(SolitaireLayouts, LevelsOutsideTheFiftySlotsAreIgnoredAndALaterLayoutReplaces) {
  const SolitaireSlots slots = Read(
      "<layout level=\"0\"><card num=\"1\"/></layout><layout level=\"51\"><card num=\"1\"/></layout>"
      "<layout level=\"3\" seed=\"7\"><card num=\"1\"/></layout>"
      "<layout level=\"3\"><card num=\"1\"/><card num=\"2\"/></layout><layout level=\"50\"/>");
  ASSERT_EQ(slots.size(), 50u);
  int loaded = 0;
  for (const SolitaireLayoutSlot& s : slots) loaded += s.loaded;
  EXPECT_EQ(loaded, 2);
  EXPECT_TRUE(slots[2].loaded);
  EXPECT_EQ(slots[2].cards.size(), 2u);
  EXPECT_EQ(slots[2].seed, 0);
  EXPECT_TRUE(slots[49].loaded);
  EXPECT_TRUE(slots[49].cards.empty());
}

TEST(SolitaireLayouts, CardsKeepTheirPlacesListsAndValues) {
  const SolitaireSlots slots = Read(
      "<layout level=\"1\" seed=\"5\">"
      "<card num=\"4\" x=\"-55\" y=\"75\" hidden=\"1\" angle=\"8\" coin=\"1\" val=\"D10\">"
      "<blocked_with num=\"6\"/><blocked_with num=\"7\"/></card>"
      "<card num=\"5\" x=\"2147483647\" y=\"-2147483647\" val=\"X5\"/><card num=\"6\" val=\"H10abcdefghijklmnopq\"/>"
      "<deck><card/><card val=\"C99\"/><card val=\"SA\"/><card val=\"H2\" finish=\"1\"/></deck></layout>");
  const SolitaireLayoutSlot& s = slots[0];
  ASSERT_TRUE(s.loaded);
  EXPECT_EQ(s.seed, 5);
  ASSERT_EQ(s.cards.size(), 3u);
  const SolitaireCard& c = s.cards[0];
  EXPECT_EQ(c.num, 4);
  EXPECT_EQ(c.x, -55);
  EXPECT_EQ(c.y, 75);
  EXPECT_EQ(c.hidden, 1);
  EXPECT_EQ(c.angle, 8);
  EXPECT_EQ(c.coin, 1);
  EXPECT_TRUE(c.hasValue);
  EXPECT_EQ(c.value, (CardValue{1, 8}));
  EXPECT_EQ(c.blockedWith, (std::vector<int>{6, 7}));
  // A value that is none: an unknown suit, and a long text cut to 11 characters.
  EXPECT_FALSE(s.cards[1].hasValue);
  EXPECT_EQ(s.cards[1].x, 100000);  // far places are kept within reach
  EXPECT_EQ(s.cards[1].y, -100000);
  EXPECT_FALSE(s.cards[2].hasValue);
  EXPECT_EQ(s.cards[2].valueText, "H10abcdefgh");
  // Deck cards without a valid value are skipped; the finish mark stays with its card.
  ASSERT_EQ(s.deck.size(), 2u);
  EXPECT_EQ(s.deck[0].value, (CardValue{3, 12}));
  EXPECT_EQ(s.deck[1].finish, 1);
  // A copy takes the list along.
  SolitaireCard copy;
  copy = c;
  EXPECT_EQ(copy.blockedWith, c.blockedWith);
}

// The limit refuses the layout whole instead of cutting it to 51 cards. In the deal, 51 tableau
// cards and the open card make up 52.
TEST(SolitaireLayouts, ALayoutOfMoreThanFiftyOneTableauCardsIsNotLoaded) {
  std::string many, fiftyOne;
  for (int i = 1; i <= 52; ++i) many += "<card num=\"" + std::to_string(i) + "\"/>";
  for (int i = 1; i <= 51; ++i) fiftyOne += "<card num=\"" + std::to_string(i) + "\"/>";
  const SolitaireSlots slots =
      Read("<layout level=\"1\">" + many + "</layout><layout level=\"2\">" + fiftyOne + "</layout>");
  EXPECT_FALSE(slots[0].loaded);
  EXPECT_TRUE(slots[0].cards.empty());
  EXPECT_TRUE(slots[1].loaded);
  EXPECT_EQ(slots[1].cards.size(), 51u);
}

}  // namespace
