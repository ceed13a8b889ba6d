// Picture-set elements without an engine: ids and layers, setters and getters, texts and their buffers,
// relative places, clearing and hosted objects.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "gui/picture_frame_sequence.h"
#include "gui/pictures_set.h"
#include "gui/special_pictures_set.h"
#include "pictures_set_fixture.h"

namespace mvtest {
namespace {

// An element added with id 0 gets the next automatic id, and an explicit id such as 40 does not
// use one up: the touch area added after it is -4 and the mask -5. Layer 0 means the layer given
// last, so the third ghost gets the 7 of the second.
TEST(PicturesSetModel, AutomaticIdsCountDownAndZeroLayersTakeTheLastOne) {
  CPicturesSet set;
  EXPECT_EQ(set.AddGhost(0, 0, 0, 0, 0), -1);
  EXPECT_EQ(set.AddGhost(0, 0, 0, 0, 7), -2);
  EXPECT_EQ(set.AddGhost(0, 0, 0, 0, 0), -3);
  EXPECT_EQ(set.AddGhost(0, 40, 0, 0, 0), 40);
  EXPECT_EQ(set.Elements()[2].z, 7);
  set.AddTouch(0, 0, 0, 1, 1);  // takes the last layer without changing it
  set.AddMask(1, 0, 3);
  // The touch area still has 7 after the mask set the last layer to 3, so a borrowed layer is
  // settled when the element is added.
  EXPECT_EQ(set.Elements()[4].z, 7);
  EXPECT_EQ(set.LastLayer(), 3);
  EXPECT_EQ(set.Elements()[4].id, -4);

  // With ghost -1 raised to 9, the layers are 3 for the mask, 7 for the four elements in the
  // middle and 9 for the ghost. The sort has to be stable, because later elements draw over
  // earlier ones of the same layer.
  set.SetLayer(-1, 9);
  set.SortByLayer();
  std::vector<int> order;
  for (const PictureElement& e : set.Elements()) order.push_back(e.id);
  EXPECT_EQ(order, (std::vector<int>{-5, -2, -3, 40, -4, -1}));  // equal layers keep their order
}

// Four hit coordinates of -1 ask for a rectangle made from the place and the picture size, in
// whole pixels: 10.7 and 20.2 with a 100 x 40 picture give 10, 20, 110, 60.
TEST(PicturesSetModel, ButtonsTakeTheirHitRectangleFromThePictureAndMoveWithTheirPlace) {
  CPicturesSet set;
  auto pic = SizedPicture(100, 40);
  set.AddButton(10.7, 20.2, pic.get(), 5, nullptr, nullptr, 0, 0, nullptr, -1, -1, -1, -1, 0);
  const PictureElement* b = set.FindElement(5);
  ASSERT_NE(b, nullptr);
  EXPECT_EQ((std::vector<int>{b->tx1, b->ty1, b->tx2, b->ty2}), (std::vector<int>{10, 20, 110, 60}));
  EXPECT_EQ(b->titleX, 10.7);  // the title sits at the button
  EXPECT_EQ(b->glowRate, 2);
  // A move has to carry the hit rectangle and the title along, otherwise clicks would land at the
  // old place. The title is compared with a tolerance of a few last bits, which leaves room for a
  // move worked out as a difference.
  set.SetPosition(5, 30.7, 10.2);
  EXPECT_EQ((std::vector<int>{b->tx1, b->ty1, b->tx2, b->ty2}), (std::vector<int>{30, 10, 130, 50}));
  EXPECT_DOUBLE_EQ(b->titleX, 30.7);
  EXPECT_DOUBLE_EQ(b->titleY, 10.2);

  // Hit coordinates and a title place that are given are taken as they are and not derived from
  // the button.
  set.AddButton(0, 0, pic.get(), 6, nullptr, nullptr, 50, 60, nullptr, 1, 2, 3, 4, 0);
  b = set.FindElement(6);
  EXPECT_EQ((std::vector<int>{b->tx1, b->ty1, b->tx2, b->ty2}), (std::vector<int>{1, 2, 3, 4}));
  EXPECT_EQ(b->titleX, 50);

  auto bar = SizedPicture(200, 20);
  // The bar covers 100 to 300 and 50 to 70. The slider's hit rectangle comes out ten pixels larger
  // on every side.
  set.AddSlider(100, 50, bar.get(), 0, 0, nullptr, 20, 7, 0);
  b = set.FindElement(7);
  EXPECT_EQ((std::vector<int>{b->tx1, b->ty1, b->tx2, b->ty2}), (std::vector<int>{90, 40, 310, 80}));
}

// A copied text holds at most 4999 characters and its terminator, both when it is added and when
// it is set later. A text added by pointer belongs to the caller, so SetText leaves it alone.
TEST(PicturesSetModel, SetTextNeverWritesPastTheBufferNorIntoAReferencedText) {
  CPicturesSet set;
  const std::string huge(6000, 'a');
  set.AddTextCopy(nullptr, huge.c_str(), 1, 0, 0, 0, 0, 0);
  EXPECT_EQ(std::strlen(set.GetText(1)), 4999u);
  // The temporary string dies at the end of this statement, so the check below also needs the set
  // to have copied the characters.
  set.SetText(1, std::string(10000, 'b').c_str());
  EXPECT_EQ(std::string(set.GetText(1)), std::string(4999, 'b'));
  set.SetText(1, "short");
  EXPECT_STREQ(set.GetText(1), "short");

  // A writable array instead of a string constant, so that a stray write would show up in the
  // comparison.
  char literal[] = "kept";
  set.AddText(nullptr, literal, 2, 0, 0, 0, 0, 0);
  set.SetText(2, "overwritten!");
  EXPECT_STREQ(literal, "kept");
  EXPECT_EQ(set.GetText(2), literal);

  // An element without text has no buffer to write into, and SetText must leave its pointer null.
  set.AddText(nullptr, nullptr, 3, 0, 0, 0, 0, 0);
  set.SetText(3, "nothing");
  EXPECT_EQ(set.GetText(3), nullptr);

  set.SetTextPointer(1, literal);  // drops the copy, then references
  EXPECT_EQ(set.GetText(1), literal);
  // Element 1 had a buffer of its own before. After the switch it must count as referencing, or
  // this call would write into the caller's array.
  set.SetText(1, "x");
  EXPECT_STREQ(literal, "kept");
}

// A position is the element's own place plus the places of those it hangs on. Element 3 sums 1 +
// 10 + 100 = 111 across and 1 + 5 + 50 = 56 down. The set's offset is not added in; it is what id
// 0 reports.
TEST(PicturesSetModel, PositionsFollowRelIdChainsAndStopWhereAChainComesBack) {
  CPicturesSet set;
  set.SetOffset(3, 4);
  set.AddGhost(0, 1, 100, 50, 0);
  set.AddGhost(0, 2, 10, 5, 0);
  set.AddGhost(0, 3, 1, 1, 0);
  set.SetRelId(2, 1);
  set.SetRelId(3, 2);
  set.AddGhost(0, 10, 7, 0, 0);  // 10 -> 11 -> 10
  set.AddGhost(0, 11, 20, 0, 0);
  // Each of the two adds the other once, 7 + 20 = 27, and stops on coming back to itself. Element
  // 12 hangs on itself and counts its own place once.
  set.SetRelId(10, 11);
  set.SetRelId(11, 10);
  set.AddGhost(0, 12, 5, 5, 0);
  set.SetRelId(12, 12);
  set.AddGhost(0, 13, 2, 2, 0);
  set.SetRelId(13, 99);  // names nobody

  struct Case {
    int id;
    double x, y;
  };
  for (const Case& c : {Case{0, 3, 4}, Case{1, 100, 50}, Case{2, 110, 55}, Case{3, 111, 56}, Case{10, 27, 0},
                        Case{11, 27, 0}, Case{12, 5, 5}, Case{13, 2, 2}}) {
    // Neither value is expected by a case, so a coordinate that GetPosition left unwritten would
    // fail.
    double x = -1, y = -1;
    ASSERT_TRUE(set.GetPosition(c.id, &x, &y)) << c.id;
    EXPECT_EQ(x, c.x) << c.id;
    EXPECT_EQ(y, c.y) << c.id;
  }
  double x, y;
  EXPECT_FALSE(set.GetPosition(55, &x, &y));
  set.Render();  // drawing follows the same chains; the cycle must end here too
}

// The ghost and the mask share id 4 but keep their alpha in different fields, the ghost in alpha
// and the mask in its animator's value. One SetAlpha call has to reach both.
TEST(PicturesSetModel, SettersReachEveryElementWithTheIdAndGettersTheFirst) {
  CPicturesSet set;
  set.AddGhost(0, 4, 0, 0, 0);
  set.AddMask(0.25, 4, 0);
  set.SetAlpha(4, 0.5);
  EXPECT_EQ(set.Elements()[0].alpha, 0.5);
  EXPECT_EQ(set.Elements()[1].animator.value, 0.5);
  // The glow speed is a time and the stored rate its inverse, so 0.25 gives 4. Zero is a case of
  // its own that gives rate 0 instead of a division by zero.
  set.SetGlowSpeed(4, 0);
  EXPECT_EQ(set.Elements()[1].glowRate, 0);
  set.SetGlowSpeed(4, 0.25);
  EXPECT_EQ(set.Elements()[0].glowRate, 4);
  set.SetAlpha(77, 0.1);  // nobody: nothing changes, getters give their empty results
  EXPECT_EQ(set.GetAlpha(77), 0);
  EXPECT_EQ(set.GetObject(77), nullptr);
  EXPECT_FALSE(set.IsChecked(77));
  EXPECT_EQ(set.GetText(77), nullptr);
  // A touch area hosts nothing, so GetObject answers with the element itself.
  set.AddTouch(8, 0, 0, 1, 1);
  EXPECT_EQ(set.GetObject(8), set.FindElement(8));
}

// Ids 33333 and 33337 survive a clear with markers, while 33338, one past the second, goes. Clear
// without an argument takes the markers too.
TEST(PicturesSetModel, ClearWithMarkersKeepsOnlyTheMarkerIds) {
  CPicturesSet set;
  set.AddGhost(1, 33333, 0, 0, 0);
  set.AddGhost(2, 5, 0, 0, 0);
  set.AddGhost(3, 33337, 0, 0, 0);
  set.AddGhost(4, 33338, 0, 0, 0);
  set.Clear(true);
  ASSERT_EQ(set.ElementCount(), 2u);
  EXPECT_EQ(set.Elements()[0].id, 33333);
  EXPECT_EQ(set.Elements()[1].id, 33337);
  set.Clear();
  EXPECT_EQ(set.ElementCount(), 0u);
}

// Stands in for a hosted object and adds up the time it is given, so a test can tell how many
// elements passed an update on.
class Hosted : public CSpecialPicturesSet {
 public:
  void Render(double, double, double, double, double) override { ++renders; }
  void Update(double dt) override { updated += dt; }
  int renders = 0;
  double updated = 0;
};

TEST(PicturesSetModel, AHostedObjectSharedByTwoElementsIsDeletedOnce) {
  // The counts are compared with this starting value, so objects alive elsewhere do not matter.
  const int before = CSpecialPicturesSet::LiveCount();
  {
    CPicturesSet set;
    set.AddSpecial(1, 0, 0, 0);
    set.AddSpecial(1, 0, 0, 0);
    auto* hosted = new Hosted;
    // Both elements have id 1, so this one call hands the same object to both. The update of 0.5
    // then arrives twice and adds up to exactly 1.0.
    set.SetOwnedObject(1, hosted);
    EXPECT_EQ(CSpecialPicturesSet::LiveCount(), before + 1);
    set.Update(0.5f, true);
    EXPECT_EQ(hosted->updated, 1.0);  // through both elements
    // From here on the hosted pointer dangles and must not be read. A second delete when the set
    // goes would push the count below its start.
    set.RemoveElement(1);
    EXPECT_EQ(CSpecialPicturesSet::LiveCount(), before);
    EXPECT_EQ(set.GetObject(1), nullptr);  // the other element forgot it
  }
  EXPECT_EQ(CSpecialPicturesSet::LiveCount(), before);
}

// An owning element keeps owning: an object it is given in place of its own deletes the old one, the same
// object given again stays alive, and a lent object stays its lender's. With one object in two places,
// the element that took it first owns it and the other only shows it.
TEST(PicturesSetModel, AnOwnedObjectReplacedGoesAndALentOneStaysWithItsLender) {
  const int before = CSpecialPicturesSet::LiveCount();
  // Declared outside the inner block so that it outlives the set that borrows it. It accounts for
  // one of the live objects in every count below.
  Hosted lent;
  {
    CPicturesSet set;
    set.AddSpecial(1, 0, 0, 0);
    set.AddSpecial(2, 0, 0, 0);
    set.AddSpecial(3, 0, 0, 0);
    set.AddSpecial(4, 0, 0, 0);
    set.SetOwnedObject(1, new Hosted);
    set.SetOwnedObject(1, set.GetObject(1));
    EXPECT_EQ(CSpecialPicturesSet::LiveCount(), before + 2);
    auto* second = new Hosted;
    // SetObject passes no ownership by itself, but element 1 already owns its object and so takes
    // over the second one as well. Element 2 never owned anything, so the same call only lends to
    // it.
    set.SetObject(1, second);
    EXPECT_EQ(set.GetObject(1), second);
    EXPECT_EQ(CSpecialPicturesSet::LiveCount(), before + 2);  // the first one went
    set.SetObject(2, &lent);
    EXPECT_EQ(set.GetObject(2), &lent);

    auto* shared = new Hosted;
    set.SetOwnedObject(3, shared);
    set.SetOwnedObject(4, shared);
    // Element 4 only shows the object that element 3 owns, so removing it deletes nothing. The
    // three left alive are lent, second and shared.
    set.RemoveElement(4);
    EXPECT_EQ(set.GetObject(3), shared);
    EXPECT_EQ(CSpecialPicturesSet::LiveCount(), before + 3);
  }
  EXPECT_EQ(CSpecialPicturesSet::LiveCount(), before + 1);  // only the lent one is left
}

TEST(PicturesSetModel, SetFadesOfZeroAreImmediateAndSilentAndMinusOneTakesTheFileTime) {
  RecordingOwner owner;
  CPicturesSet set(&owner);
  EXPECT_EQ(set.FadeValue(), 0);
  set.FadeIn(0);
  EXPECT_EQ(set.FadeValue(), 1);
  // The updates give a message left waiting by a zero fade the chance to reach the owner before
  // the list is checked.
  set.Update(0.1f, true);
  set.FadeOut(0);
  set.Update(0.1f, true);
  EXPECT_TRUE(owner.got.empty());

  set.SetFadeTimes(2.0, 0.5);
  // The fade starts from the 0 that FadeOut(0) left and takes the first of the two times, 2
  // seconds. Nineteen steps of 0.1 reach 1.9 and fall short; the twentieth completes it.
  set.FadeIn(-1);
  for (int i = 0; i < 19; ++i) set.Update(0.1f, true);
  EXPECT_LT(set.FadeValue(), 1);
  set.Update(0.1f, true);
  EXPECT_EQ(set.FadeValue(), 1);
}

TEST(PicturesSetModel, CustomValuesReadTheirLeadingNumber) {
  CPicturesSet set;
  set.SetCustom("a", "2.5px");
  set.SetCustom("a", "9");  // the first value stays
  set.SetCustom("b", "-1e2");
  set.SetCustom("c", "0x10");
  set.SetCustom("d", "none");
  EXPECT_EQ(set.GetCustomDouble("a"), 2.5);
  EXPECT_EQ(set.GetCustomDouble("b"), -100);
  EXPECT_EQ(set.GetCustomDouble("c"), 0);
  EXPECT_EQ(set.GetCustomDouble("d"), 0);
  EXPECT_EQ(set.GetCustomDouble("missing"), 0);
}

}  // namespace
}  // namespace mvtest
