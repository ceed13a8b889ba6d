// The shipped card-solitaire data, read from the generated data tree: the main dialog carries the ids
// the game drives and none of those it adds, the end dialog its two answers, the oops pop-up its own
// close, the layout file both sample levels, and the first level's script holds with the shipped
// values.
#include <gtest/gtest.h>

#include "shipped_data.h"
#include "solitaire_fixture.h"

namespace mvtest {
namespace {

namespace fs = std::filesystem;
using Card = SolitaireDealtCard;

std::string ReadTree(const std::string& name) {
  std::ifstream in(InTree(name), std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

bool TheCodes(int id) {
  return (id >= CSolitaire::kFirstCardId && id < CSolitaire::kFirstCardId + CSolitaire::kIdsPerCard * 53) ||
         (id >= CSolitaire::kStockId && id <= CSolitaire::kStockId + 52) || id == CSolitaire::kGlowId ||
         id == CSolitaire::kPointerId;
}

TEST(SolitaireData, TheDialogsCarryTheIdsTheGameDrivesAndAvoidThoseItAdds) {
  if (!fs::is_directory(DataTree())) GTEST_SKIP() << "no generated data tree";
  TiXmlDocument doc;
  ASSERT_TRUE(LoadDoc(CSolitaire::kDialogFile, &doc));
  int decorZ = 0;
  const std::map<int, Listed> ids = Elements(doc, &decorZ);
  const std::map<int, std::string> want = {{3, "Button"},   {4, "Touch"},    {5, "Button"},   {6, "Button"},
                                           {10, "Texture"}, {11, "Texture"}, {13, "Texture"}, {14, "Texture"},
                                           {16, "Texture"}, {37, "Text"},    {38, "Text"}};
  ASSERT_NO_FATAL_FAILURE(ExpectExactIds(ids, want));
  for (const auto& [id, l] : ids) {
    EXPECT_FALSE(TheCodes(id)) << id;
  }
  TiXmlDocument end;
  ASSERT_TRUE(LoadDoc(CSolitaire::kNoMoreCardsFile, &end));
  const std::map<int, Listed> answers = Elements(end, &decorZ);
  ASSERT_EQ(answers.size(), 2u);
  EXPECT_EQ(answers.at(CSolitaire::kGiveUp).kind, "Button");
  EXPECT_EQ(answers.at(CSolitaire::kRetry).kind, "Button");
}

TEST(SolitaireData, EveryHintOfTheGameShipsAndClosesThroughItsOwnTouch) {
  if (!fs::is_directory(DataTree())) GTEST_SKIP() << "no generated data tree";
  for (const char* file : {CSolitaire::kClickCardHint, CSolitaire::kPutAsideTooHint, CSolitaire::kPutAsideToo2Hint,
                           CSolitaire::kTakeACardHint, CSolitaire::kUseSlotHint, CSolitaire::kSequenceHint,
                           CSolitaire::kNoSuitableHint, CSolitaire::kAceHint, CSolitaire::kOopsHint}) {
    TiXmlDocument doc;
    ASSERT_TRUE(LoadDoc(file, &doc)) << file;
    int decorZ = 0;
    const std::map<int, Listed> ids = Elements(doc, &decorZ);
    // The oops pop-up is shown in mode 1 and nothing hides it.
    ASSERT_TRUE(ids.count(1000)) << file;
    EXPECT_EQ(ids.at(1000).kind, "Touch") << file;
  }
}

class ShippedLayout : public SolitaireTest {
 protected:
  void SetUp() override {
    SolitaireTest::SetUp();
    if (!fs::is_directory(DataTree())) GTEST_SKIP() << "no generated data tree";
    engine.files[kSolitaireLayoutFile] = ReadTree(kSolitaireLayoutFile);
  }
};

TEST_F(ShippedLayout, HoldsTheTutorialAndTheSampleLevel) {
  ASSERT_FALSE(engine.files[kSolitaireLayoutFile].empty());
  CSolitaire& g = Open(2);
  ASSERT_TRUE(g.Slots()[0].loaded);
  ASSERT_TRUE(g.Slots()[1].loaded);
  EXPECT_EQ(g.Slots()[1].seed, 12345);
  EXPECT_EQ(g.Slots()[1].cards.size(), 11u);
  EXPECT_EQ(g.Stock().size(), 40u);
  // The table lies above the line below which clicks go to the piles.
  for (const Card& c : g.Cards())
    if (c.state == Card::kTableau) {
      EXPECT_LT(c.y + kCardH, CSolitaire::kPileY) << c.num;
    }
}

TEST_F(ShippedLayout, TheTutorialFreesAFiveAfterTheFirstTakeAndATenAfterTheSeventh) {
  store_->Active()->EnabledHints = 1;
  CSolitaire& g = Open(1);
  const auto closeHint = [&] {
    if (g.HintPopup()) g.OnMessage(kMsgHintClosed0, nullptr);
    FlushDeferredDeletes();
  };
  const auto freeRanks = [&] {
    std::vector<int> ranks;
    for (const Card& c : g.Cards())
      if (c.state == Card::kTableau && g.IsFree(c)) ranks.push_back(c.value.rank);
    return ranks;
  };
  closeHint();
  for (int take = 1; take <= 13; ++take) {
    int fit = FittingCard();
    if (fit < 0) {
      // Stuck after the sixth take: the deck turns up the card for the next one.
      EXPECT_EQ(take, 7);
      ClickStock();
      Settle();
      Frame(0.4);
      closeHint();
      fit = FittingCard();
    }
    ASSERT_GE(fit, 0) << take;
    ClickCard(fit);
    Settle();
    Frame(0.4);
    closeHint();
    ASSERT_EQ(g.Moves(), take);
    if (take == 1) {
      EXPECT_EQ(freeRanks(), (std::vector<int>{3}));
    } else if (take == 7) {
      EXPECT_EQ(freeRanks(), (std::vector<int>{8}));
    }
  }
  Frame();
  EXPECT_TRUE(g.Won());
}

}  // namespace
}  // namespace mvtest
