// Reading "ElementsList" files through the resource road with the headless engine: every element kind,
// defaults and skip rules, translations, line cutting, holes cut into pictures and relative places.
#include <gtest/gtest.h>

#include <cstring>

#include "gui/picture_frame_sequence.h"
#include "gui/picture_hooks.h"
#include "gui/pictures_set.h"
#include "media/texture_info.h"
#include "pictures_set_engine_fixture.h"

namespace mvtest {
namespace {

constexpr uint32_t kRed = 0xFFFF0000;

// Most ids here have a row in the counts table of the first test, so an element added here should
// get one there. The last two roots show which parts of a file are read: the Ghost inside Other is
// ignored, while the second ElementsList adds its Ghost 200 to the same set.
const char* kSet = R"(<?xml version="1.0"?>
<ElementsList fadein="-1" fadeout="0.25" x="5" y="6">
  <Custom key="speed" value="1.5"/>
  <Custom key="speed" value="9"/>
  <Custom key="lonely"/>
  <Texture id="1" x="10" y="20" z="3"/>
  <Texture id="2" fname="pic.png" angle="90" alpha="0.5" scale="2" additive="1" alpha_multiplier="0.25">
    <Exclude x="10" y="10" width="20" height="5" space="2"/>
    <Exclude x="-5" y="0" width="5" height="5"/>
    <Exclude x="1360" y="0" x2="1367" y2="5"/>
    <Exclude cx="1-2" cy="3"/>
  </Texture>
  <Mask id="3" alpha="0.5" flash="2"/>
  <Button id="10" fname="btn.png" x="100" y="100" alpha="0.3"/>
  <Button id="10" fname="btn.png" x="300" y="100" alpha="0.7" glow="glow.png" title="btn.png" title_x="7" title_y="8"/>
  <Button id="11" x="0" y="0"/>
  <Button id="12" fname="missing.png"/>
  <Button id="13" fname="btn.png" x="10.5" y="20.5" width="30" height="40" active="0" glow_speed="0.25"/>
  <Touch id="20" x="50" y="60" width="10" height="10"/>
  <Touch id="21" tx1="1" ty1="2" tx2="3" ty2="4"/>
  <Checkbox id="30" fname="btn.png" fname_off="pic.png" x="10" y="300" checked="0"/>
  <Slider id="40" bar="bar.png" slider="knob.png" x="400" y="400" sidemarginw="20.9" slider_offset_y="-3"/>
  <Slider id="41" bar="bar.png" slider="missing.png"/>
  <Sequence id="50" fname="seq\a%d.png" fps="10"/>
  <Sequence id="51" fname="seq\b%02d.png"/>
  <Sequence id="52" fname="seq\a%s.png"/>
  <Sequence id="53"/>
  <Scn id="60" fname="scene.xml" fps="12" loop="0"/>
  <Scn id="63"/>
  <Ps id="61" fname="sparks.psi" x="3" y="4" fire="1"/>
  <Psb id="62" fname="beams.psi"/>
  <Ghost id="70" num="4" x="1" y="2" z="9"/>
  <Special id="80" x="5" y="5"/>
  <Text id="90" font="F" txt="abcd efgh ijkl" line="10" x="10" y="100.7"/>
  <Text id="91" font="F" txt="abcdefghijklmnopqrstuvwxyz" line="10" x="10" y="200"/>
  <Text id="92" font="F" txt="Mirrowvale" x="100" y="50" x2="300" y2="150"/>
  <Text id="93" font="F" txt="Welcome" wrap="1" width="50" line_space="3"/>
  <Text id="94" font="F" x1="4" y1="5" x2="6"/>
  <Text id="95" font="nofont" txt="x"/>
  <Text id="96" font="F" txt="no y here" line="3"/>
  <Unknown id="97"/>
  <texture id="98" fname="pic.png"/>
  <Texture id="101" x="100" y="50"/>
  <Texture id="102" x="10" y="5" rel_id="101"/>
  <Texture id="103" x="1" y="1" rel_id="102"/>
  <Texture id="104" x="7" rel_id="105"/>
  <Texture id="105" x="20" rel_id="104"/>
</ElementsList>
<Other><Ghost id="999"/></Other>
<ElementsList><Ghost id="200"/></ElementsList>
)";

// Each test loads sets/test.xml into a set of its own, so a change to one element of kSet or to
// one picture size can move numbers expected in several tests.
class PicturesSetLoad : public PicturesSetEngineTest {
 protected:
  void SetUp() override {
    PicturesSetEngineTest::SetUp();
    // The sizes are part of the expected numbers: 64 x 32 is the area the Exclude test scans, and
    // title.png's 100 x 40 decides where text 92 is centred.
    Picture("pic.png", 64, 32, kRed);
    Picture("btn.png", 120, 40, 0xFF00FF00);
    Picture("glow.png", 120, 40, 0xFFFFFFFF);
    Picture("bar.png", 200, 20, 0xFF0000FF);
    Picture("knob.png", 20, 30, 0xFFFFFF00);
    Picture("title.png", 100, 40, 0xFF808080);
    // The "a" frames start at 0 and the "b" frames at 1. b04 is left out on purpose while b05
    // exists, so a count that jumped the gap would show.
    for (const char* f : {"seq/a0.png", "seq/a1.png", "seq/a2.png", "seq/b01.png", "seq/b02.png", "seq/b03.png",
                          "seq/b05.png"})
      Picture(f, 8, 8, kRed);
    Font();
    // Mirrowvale has a picture and an empty translation, so its text turns into a Texture element.
    // Welcome has a translation whose scale and line spacing go to the element.
    Write("strings.xml",
          "<S><String en=\"Mirrowvale\" tr=\"\" png=\"title.png\" dx=\"0\" dy=\"-8\"/>"
          "<String en=\"Welcome\" tr=\"Welcome home\" scale=\"0.5\" line_space=\"6\"/></S>");
    Write("sets/test.xml", kSet);
    // This comes after the strings and the font are written, because it loads both while starting;
    // files written later would not be in those tables.
    StartServices();
  }
  // Ids may repeat, and one text can become several elements with the same id, so a lookup of a
  // single element is not enough here. The pointers lead into the set's own list and hold only
  // while that list is unchanged.
  std::vector<const PictureElement*> All(const CPicturesSet& set, int id) {
    std::vector<const PictureElement*> out;
    for (const PictureElement& e : set.Elements())
      if (e.id == id) out.push_back(&e);
    return out;
  }
};

TEST_F(PicturesSetLoad, EveryKindLoadsWithItsDefaultsAndSkipRules) {
  CPicturesSet set;
  ASSERT_TRUE(set.Load("sets\\test.xml"));
  EXPECT_EQ(set.FadeInTime(), 0.5);  // -1 keeps the default
  EXPECT_EQ(set.FadeOutTime(), 0.25);
  EXPECT_EQ(set.OffsetX(), 5);
  // The key "speed" stands twice in the file, with 1.5 and then 9: the first value is kept.
  EXPECT_EQ(set.GetCustomDouble("speed"), 1.5);
  EXPECT_EQ(set.GetCustom("lonely"), nullptr);

  struct Count {
    int id;
    PictureElementKind kind;
    size_t n;
  };
  using K = PictureElementKind;
  // A row with n = 0 checks only that nothing was added; its kind is never compared, as there is
  // no element to compare it with. Row 98 shows that tag names are case-sensitive, and row 52 that
  // a sequence with an unusable pattern is still added, only without frames.
  const std::vector<Count> counts = {
      {1, K::Texture, 1},   {2, K::Texture, 1},  {3, K::Mask, 1},      {10, K::Button, 2}, {11, K::Button, 0},
      {12, K::Button, 0},   {13, K::Button, 1},  {20, K::Touch, 1},    {21, K::Touch, 1},  {30, K::Checkbox, 1},
      {40, K::Slider, 1},   {41, K::Slider, 0},  {50, K::Sequence, 1}, {51, K::Sequence, 1},
      {52, K::Sequence, 1}, {53, K::Sequence, 0}, {60, K::Scn, 0},     {63, K::Scn, 0},    {61, K::Ps, 0},
      {62, K::Psb, 0},      {70, K::Ghost, 1},   {80, K::Special, 1},  {90, K::Text, 2},   {91, K::Text, 3},
      {92, K::Texture, 1},  {93, K::Text, 1},    {94, K::Text, 1},     {95, K::Text, 0},   {96, K::Text, 4},
      {97, K::Texture, 0},  {98, K::Texture, 0}, {999, K::Ghost, 0},   {200, K::Ghost, 1},
  };
  for (const Count& c : counts) {
    const auto els = All(set, c.id);
    EXPECT_EQ(els.size(), c.n) << "id " << c.id;
    for (const PictureElement* e : els) EXPECT_EQ(e->kind, c.kind) << "id " << c.id;
  }

  const PictureElement* t1 = set.FindElement(1);
  EXPECT_EQ(t1->Picture(), nullptr);  // no picture, to be filled later
  EXPECT_EQ(t1->z, 3);
  const PictureElement* t2 = set.FindElement(2);
  ASSERT_NE(t2->Picture(), nullptr);
  // This is 90 degrees in radians rounded to single precision and then widened, so it differs from
  // a double's pi / 2 after the seventh decimal. The comparison is exact, and computing the angle
  // in double would fail it.
  EXPECT_EQ(t2->angle, 1.5707963705062866);
  EXPECT_EQ(t2->alpha, 0.5);
  EXPECT_EQ(t2->scale, 2);
  EXPECT_TRUE(t2->additive);
  EXPECT_EQ(t2->alphaMultiplier, 0.25);
  EXPECT_EQ(t2->z, 3);  // z 0 takes the last layer

  for (const PictureElement* b : All(set, 10)) EXPECT_EQ(b->alpha, 0.7);  // the second passes its alpha on
  const PictureElement* b2 = All(set, 10)[1];
  EXPECT_NE(b2->glowPicture, nullptr);
  EXPECT_EQ(b2->titleX, 7);
  const PictureElement* b13 = set.FindElement(13);
  // Fractions are dropped: 10.5 and 20.5 become 10 and 20, and with a width of 30 and a height of
  // 40 the far edges are 40 and 60.
  EXPECT_EQ((std::vector<int>{b13->tx1, b13->ty1, b13->tx2, b13->ty2}), (std::vector<int>{10, 20, 40, 60}));
  EXPECT_FALSE(b13->visible);
  // The rate is the inverse of the file's glow_speed: 1 / 0.25 = 4.
  EXPECT_EQ(b13->glowRate, 4);
  const PictureElement* touch = set.FindElement(20);
  EXPECT_EQ((std::vector<int>{touch->tx1, touch->ty1, touch->tx2, touch->ty2}), (std::vector<int>{50, 60, 60, 70}));
  EXPECT_FALSE(set.IsChecked(30));
  EXPECT_EQ(set.FindElement(40)->SideMargin(), 20);
  EXPECT_EQ(set.FindElement(40)->knobY, -3);

  const auto* a = static_cast<FrameSequence*>(set.GetObject(50));
  const auto* b = static_cast<FrameSequence*>(set.GetObject(51));
  const auto* bad = static_cast<FrameSequence*>(set.GetObject(52));
  EXPECT_EQ(a->count, 3);  // from 0
  EXPECT_DOUBLE_EQ(a->frameTime, 0.1);
  EXPECT_EQ(b->count, 3);  // from 1, ending at the first gap
  // The file gives no fps for this one, and the default frame time is 0.05 s.
  EXPECT_EQ(b->frameTime, 0.05);
  EXPECT_EQ(bad->count, 0);
  EXPECT_EQ(set.FindElement(70)->number, 4);
}

TEST_F(PicturesSetLoad, TextsAreTranslatedCutIntoLinesOrReplacedByTheirPicture) {
  CPicturesSet set;
  ASSERT_TRUE(set.Load("sets\\test.xml"));
  auto texts = [&](int id) {
    std::vector<std::string> out;
    for (const PictureElement* e : All(set, id)) out.push_back(e->Text() ? e->Text() : "(none)");
    return out;
  };
  // A line holds at most 10 characters and breaks at a space where it can: "abcd efgh" has 9, and
  // adding "ijkl" would make 14. The space at the break is dropped.
  EXPECT_EQ(texts(90), (std::vector<std::string>{"abcd efgh", "ijkl"}));
  EXPECT_EQ(All(set, 90)[0]->y, 100);
  EXPECT_EQ(All(set, 90)[1]->y, 120);  // one font line lower
  // With no space to break at, the word is cut after every tenth letter: 10 + 10 + 6 = 26.
  EXPECT_EQ(texts(91), (std::vector<std::string>{"abcdefghij", "klmnopqrst", "uvwxyz"}));
  // Both rules in one text with lines of 3: "no" and "y" end at spaces, then "here" is too long
  // and is cut into "her" and "e".
  EXPECT_EQ(texts(96), (std::vector<std::string>{"no", "y", "her", "e"}));
  EXPECT_EQ(All(set, 96)[0]->y, 0);  // without "y" the lines start at the top, one below the other
  EXPECT_EQ(All(set, 96)[2]->y, 40);

  const PictureElement* title = set.FindElement(92);
  EXPECT_EQ(title->kind, PictureElementKind::Texture);
  EXPECT_EQ(title->x, 150);  // centred in 100..300
  // The table's dy of -8 moves only the top edge, 50 to 42, and not the bottom. The 40 px high
  // picture then gets (42 + 150 - 40) / 2 = 76; shifting the centred picture as a whole would give
  // 72.
  EXPECT_EQ(title->y, 76);   // centred in 42..150

  const PictureElement* welcome = set.FindElement(93);
  EXPECT_STREQ(welcome->Text(), "Welcome home");
  EXPECT_EQ(welcome->scale, 0.5);
  EXPECT_EQ(welcome->lineSpace, 6);  // the table's spacing wins
  EXPECT_TRUE(welcome->wrap);
  EXPECT_EQ(welcome->textWidth, 50);

  const PictureElement* none = set.FindElement(94);
  EXPECT_EQ(none->Text(), nullptr);
  EXPECT_EQ(none->x, 4);
  EXPECT_EQ(none->bottom, -20000);
  set.SetText(94, "ignored");  // no buffer: nothing to write into
  EXPECT_EQ(set.GetText(94), nullptr);
  const std::string long1500(1500, 'q');
  set.SetText(93, long1500.c_str());  // texts read from a file hold any length
  EXPECT_EQ(std::string(set.GetText(93)), long1500);
}

TEST_F(PicturesSetLoad, ExcludeClearsItsRectangleAndSkipsWhatIsOutsideOrNeedsABoard) {
  CPicturesSet set;
  ASSERT_TRUE(set.Load("sets\\test.xml"));
  auto* pic = static_cast<CTextureInfo*>(set.GetObject(2));
  ASSERT_NE(pic, nullptr);
  const uint32_t* texels = g_qor->Texture_Lock(pic->texture, true, 0, 0, 0, 0);
  ASSERT_NE(texels, nullptr);
  // Rows are stepped by the surface's width, not the picture's, since the surface may be wider
  // than the picture it holds.
  const int pitch = g_qor->Texture_GetWidth(pic->texture, false);
  int wrong = 0;
  for (int y = 0; y < 32; ++y)
    for (int x = 0; x < 64; ++x) {
      // The first Exclude, 10..30 x 10..15, grows by its space of 2 on each side to 8..32 x 8..17.
      // The set's own offset of 5, 6 does not shift it. The other three must leave no trace; the
      // last one names cells, and no cell hook is set yet.
      const bool hole = x >= 8 && x < 32 && y >= 8 && y < 17;
      // Counts errors both ways: a texel cleared outside the hole and one left inside it.
      if ((texels[y * pitch + x] == 0) != hole) ++wrong;
    }
  g_qor->Texture_Unlock(pic->texture);
  EXPECT_EQ(wrong, 0);

  // With a board, cells 1..2 x 3 of 10-pixel cells from (0, 0) clear [11, 31) x [31, 41).
  SetPictureCellGeometryHook([](int cx, int cy, double* x, double* y, double* w, double* h) {
    *x = cx * 10.0;
    *y = cy * 10.0;
    *w = *h = 10;
    return true;
  });
  Picture("big.png", 64, 64, kRed);
  // The hole goes into the element's own picture, even when an earlier element has its id.
  Write("sets/cells.xml",
        "<ElementsList><Texture id=\"1\"/>"
        "<Texture id=\"1\" fname=\"big.png\"><Exclude cx=\"1-2\" cy=\"3\"/></Texture></ElementsList>");
  CPicturesSet cells;
  const bool loaded = cells.Load("sets\\cells.xml");
  // The hook is global, so it is taken away before the first ASSERT, which would leave the test at
  // once and let the hook reach later tests.
  SetPictureCellGeometryHook(nullptr);
  ASSERT_TRUE(loaded);
  ASSERT_EQ(cells.ElementCount(), 2u);
  // Taken by its place in the list, because both elements have id 1 and the first has no picture.
  auto* big = cells.Elements()[1].Picture();
  ASSERT_NE(big, nullptr);
  texels = g_qor->Texture_Lock(big->texture, true, 0, 0, 0, 0);
  const int bigPitch = g_qor->Texture_GetWidth(big->texture, false);
  // One texel inside the hole, then one just left of its first column 11, then one just below its
  // last row 40.
  EXPECT_EQ(texels[35 * bigPitch + 20], 0u);
  EXPECT_EQ(texels[35 * bigPitch + 10], kRed);
  EXPECT_EQ(texels[41 * bigPitch + 20], kRed);
  g_qor->Texture_Unlock(big->texture);
}

TEST_F(PicturesSetLoad, RelativePlacesFollowTheChainAndACycleEnds) {
  CPicturesSet set;
  ASSERT_TRUE(set.Load("sets\\test.xml"));
  double x, y;
  ASSERT_TRUE(set.GetPosition(103, &x, &y));
  // Each link adds its own place: 1 + 10 + 100 = 111 across and 1 + 5 + 50 = 56 down. The set's
  // offset is not part of the result.
  EXPECT_EQ(x, 111);
  EXPECT_EQ(y, 56);
  ASSERT_TRUE(set.GetPosition(104, &x, &y));
  // 104 and 105 refer to each other. Each is counted once, 7 + 20 = 27, and the walk stops on
  // coming back to 104.
  EXPECT_EQ(x, 27);
  set.FadeIn(0);
  Draw(0xFF000000);  // drawing walks the same chains
}

TEST_F(PicturesSetLoad, AMissingOrBrokenFileAddsNothing) {
  // The Ghost is never closed. One set takes all four failed loads, so the count of 0 at the end
  // also shows that nothing read before the error was kept.
  Write("sets/broken.xml", "<ElementsList><Ghost id=\"1\"></ElementsList>");
  Write("sets/empty.xml", " ");
  CPicturesSet set;
  EXPECT_FALSE(set.Load("sets\\none.xml"));
  EXPECT_FALSE(set.Load("sets\\broken.xml"));
  EXPECT_FALSE(set.Load("sets\\empty.xml"));
  EXPECT_FALSE(set.Load(nullptr));
  EXPECT_EQ(set.ElementCount(), 0u);
  EXPECT_EQ(CPicturesSet::InputStack().back(), &set);  // still a set, still on the stack
}

}  // namespace
}  // namespace mvtest
