// The layout editor: its hit and overlap tests, the grid, the blocking recompute and the status line.
#include "solitaire_fixture.h"

namespace mvtest {
namespace {

// Tests the editor from its geometry up to a full drag. Hits and overlaps are checked on cards
// built by At, then the snapping and the cover lists that rest on them. The last test opens a
// game, switches the editor on and follows one card through press, move and release into the
// layout slot.
SolitaireCard At(int num, int x, int y, int angle = 0) {
  SolitaireCard c;
  c.num = num;
  c.x = x;
  c.y = y;
  c.angle = angle;
  return c;
}

struct Hit {
  const char* label;
  int angle;
  double x, y;
  bool hit;
};
void PrintTo(const Hit& h, std::ostream* os) { *os << h.label; }

class EditorHit : public ::testing::TestWithParam<Hit> {};

TEST_P(EditorHit, LiesStrictlyInsideTheTurnedCardLessFivePixels) {
  EXPECT_EQ(EditorHitsCard(At(1, 100, 200, GetParam().angle), GetParam().x, GetParam().y), GetParam().hit);
}

// The card is 100 by 150, so the hit area is 105 < x < 195 and 205 < y < 345. Turned by 90 it
// covers x from -50 to 100, which leaves (150, 250) outside.
const Hit kHits[] = {
    {"Middle", 0, 150, 275, true},         {"InsideTheInset", 0, 106, 206, true},
    {"OnTheInset", 0, 105, 250, false},    {"RightInset", 0, 196, 250, false},
    {"BottomInset", 0, 150, 346, false},   {"JustAboveTheBottom", 0, 150, 344, true},
    // Turned a quarter clockwise about the corner, the card lies to the left of it.
    {"TurnedLeftOfTheCorner", 90, 20, 250, true}, {"TurnedNotRightOfIt", 90, 150, 250, false},
};
INSTANTIATE_TEST_SUITE_P(Cases, EditorHit, ::testing::ValuesIn(kHits),
                         [](const auto& info) { return std::string(info.param.label); });

struct Overlap {
  const char* label;
  SolitaireCard a, b;
  bool overlap;
};
void PrintTo(const Overlap& o, std::ostream* os) { *os << o.label; }

class EditorOverlap : public ::testing::TestWithParam<Overlap> {};

TEST_P(EditorOverlap, SomeOfTheNineSamplePointsHitTheOtherCardEitherWay) {
  EXPECT_EQ(EditorCardsOverlap(GetParam().a, GetParam().b), GetParam().overlap);
  EXPECT_EQ(EditorCardsOverlap(GetParam().b, GetParam().a), GetParam().overlap);
}

// The sample points lie in from the corners too: with the second card at (94, 144), whose inset
// starts at (99, 149), the first card's true corner (100, 150) would hit, yet no overlap is
// expected.
const Overlap kOverlaps[] = {
    {"HalfAcross", At(1, 0, 0), At(2, 55, 75), true},
    {"SideBySide", At(1, 0, 0), At(2, 110, 0), false},
    {"TouchingEdges", At(1, 0, 0), At(2, 100, 0), false},
    {"CornerPointsOnly", At(1, 0, 0), At(2, 89, 139), true},
    {"CornersJustApart", At(1, 0, 0), At(2, 94, 144), false},
    {"Turned", At(1, 0, 0), At(2, 100, 0, 20), true},
};
INSTANTIATE_TEST_SUITE_P(Cases, EditorOverlap, ::testing::ValuesIn(kOverlaps),
                         [](const auto& info) { return std::string(info.param.label); });

TEST(EditorGrid, RoundsToTheStepAfterAddingFive) {
  EXPECT_EQ(EditorAlign(14, 10), 10);
  EXPECT_EQ(EditorAlign(15, 10), 20);
  EXPECT_EQ(EditorAlign(-3, 10), 0);
  // -16 + 5 = -11 is cut toward zero to -10; rounding down would give -20.
  EXPECT_EQ(EditorAlign(-16, 10), -10);
}

// A pair is recorded only at the earlier card: 2 and 3 overlap, but 3 lists nothing. The stale 9
// on card 4 shows that the lists are rebuilt, not added to.
TEST(EditorBlocking, EachCardListsTheLaterCardsThatOverlapIt) {
  std::vector<SolitaireCard> cards = {At(1, 0, 0), At(2, 55, 75), At(3, 110, 0), At(4, 400, 0)};
  cards[3].blockedWith = {9};
  EditorRecomputeBlocking(cards);
  EXPECT_EQ(cards[0].blockedWith, (std::vector<int>{2}));
  EXPECT_EQ(cards[1].blockedWith, (std::vector<int>{3}));
  EXPECT_TRUE(cards[2].blockedWith.empty());
  EXPECT_TRUE(cards[3].blockedWith.empty());
}

TEST_F(SolitaireTest, TheEditorTakesTheMouseDragsSnapsAndRecomputesTheCover) {
  engine.files[kSolitaireLayoutFile] =
      "<layout level=\"2\" seed=\"8\"><card num=\"1\" x=\"0\" y=\"0\"/><card num=\"2\" x=\"300\" y=\"0\"/></layout>";
  CSolitaire& g = Open();
  EXPECT_FALSE(g.Editor().enabled);  // nothing in the game turns it on
  g.Editor().enabled = true;
  g.Update(0.02);
  EXPECT_EQ(g.Editor().Status(), "Level 2, No selected");
  // The shift of the centring: the two cards span 0..400, so x moves by 683 - 200.
  const double sx = g.Cards()[1].x - 300, sy = g.Cards()[1].y;
  g.OnMouseDown(sx + 350, sy + 75);
  EXPECT_EQ(g.Editor().selected, 1);
  EXPECT_EQ(g.Cards()[1].state, SolitaireDealtCard::kTableau);  // not taken
  // The press gripped the card 50 right of its corner, and the drag keeps that offset: the mouse
  // at sx + 100 puts the corner at sx + 50.
  g.OnMouseMove(sx + 100, sy + 110);
  EXPECT_DOUBLE_EQ(g.Cards()[1].x, sx + 50);
  EXPECT_DOUBLE_EQ(Element(g.Cards()[1].firstId + 3)->x, sx + 50);
  g.OnMouseUp(sx + 104, sy + 113);
  const SolitaireCard& moved = g.Slots()[1].cards[1];
  EXPECT_EQ(moved.x, 50);  // 300 - 246 = 54, snapped to 50
  EXPECT_EQ(moved.y, 40);  // 38 snapped to 40
  EXPECT_FALSE(g.Editor().dragging);
  // Dropped at (50, 40), card 2 now reaches over card 1, and both the layout and the dealt cards
  // must record it.
  EXPECT_EQ(g.Slots()[1].cards[0].blockedWith, (std::vector<int>{2}));
  EXPECT_EQ(g.Cards()[0].blockedWith, (std::vector<int>{2}));
  EXPECT_EQ(Element(g.Cards()[0].firstId + 3)->picture, g.FacePicture(true));
  g.Update(0.02);
  EXPECT_EQ(g.Editor().Status(), "Level 2, Cnt=2 Selected 50,40 (2) align=1");
}

}  // namespace
}  // namespace mvtest
