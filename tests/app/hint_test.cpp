// The hint pop-up over small hint files of our own: which clicks close it in each mode, the first
// second in which clicks do not count, what the owner hears, and an owner that drops it on the message.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "app/hint.h"
#include "gui/deferred_delete.h"
#include "gui/pictures_set.h"
#include "gui/pictures_set_engine_fixture.h"
#include "gui/pictures_set_fixture.h"
#include "support/pictures_set_steps.h"

namespace mvtest {
namespace {

constexpr double kPanelX = 150, kPanelY = 150;  // inside the panel
constexpr double kOutX = 1000, kOutY = 700;     // far from it

class HintTest : public PicturesSetEngineTest {
 protected:
  void SetUp() override {
    PicturesSetEngineTest::SetUp();
    Picture("p.png", 200, 100, 0xFF203050);
    const std::string head = R"(<ElementsList fadein="0.2" fadeout="0.2"><Texture fname="p.png" x="100" y="100"/>)";
    Write("Hints/plain.xml", head + R"(<Button id="5" fname="p.png" x="600" y="100"/></ElementsList>)");
    Write("Hints/own_close.xml", head + R"(<Touch id="1000" tx1="100" ty1="100" tx2="300" ty2="200"/></ElementsList>)");
    StartServices();
  }
  void TearDown() override {
    hint.reset();
    PicturesSetEngineTest::TearDown();
  }
  void Show(const char* file, int mode) {
    hint = std::make_unique<CHint>();
    hint->Show(&owner, file, mode);
  }
  void Frames(double seconds) { RunFrames(*manager, seconds); }
  static void Click(double x, double y) { PressEverySet(x, y); }

  RecordingOwner owner;
  std::unique_ptr<CHint> hint;
};

TEST_F(HintTest, ModeZeroTakesAnyClickButOnlyAfterItsFirstSecond) {
  Show("Hints\\plain.xml", 0);
  CPicturesSet* set = hint->picturesSet();
  EXPECT_EQ(set->layer, CHint::kLayer);
  const PictureElement* touch = set->FindElement(CHint::kCloseId);
  ASSERT_NE(touch, nullptr);
  EXPECT_EQ(touch->kind, PictureElementKind::Touch);
  EXPECT_EQ(hint->fileName(), "Hints\\plain.xml");
  EXPECT_EQ(hint->helpPage(), 0);
  Frames(0.5);
  ASSERT_EQ(set->FadeValue(), 1);
  Click(kOutX, kOutY);
  Frames(0.45);  // 0.95 s
  Click(kPanelX, kPanelY);
  Frames(0.05);
  EXPECT_EQ(set->FadeValue(), 1);
  EXPECT_TRUE(owner.got.empty());

  // The owner drops the hint on the message, as owners do.
  owner.react = [&](int, CPicturesSet*) { DeleteLater(std::move(hint)); };
  Frames(0.1);  // past the first second
  Click(kOutX, kOutY);
  Frames(0.3);
  EXPECT_EQ(owner.got, std::vector<int>{kMsgHintClosed0});
  EXPECT_EQ(hint, nullptr);
}

TEST_F(HintTest, EachModeReportsItsOwnMessageAfterHideAndOnlyModeZeroTakesClicksAnywhere) {
  struct Case {
    int mode;
    int heard;
  } cases[] = {{0, kMsgHintClosed0}, {1, kMsgHintClosed1}, {2, kMsgHintClosed2}};
  for (const Case& c : cases) {
    owner.got.clear();
    Show("Hints\\plain.xml", c.mode);
    Frames(1.5);
    if (c.mode != 0) {
      EXPECT_EQ(hint->picturesSet()->FindElement(CHint::kCloseId), nullptr);
      for (double x : {kOutX, kPanelX}) Click(x, kPanelY);
      Frames(0.5);
      EXPECT_EQ(hint->picturesSet()->FadeValue(), 1) << "mode " << c.mode;
    }
    EXPECT_TRUE(owner.got.empty());
    hint->Hide();
    Frames(0.1);
    EXPECT_TRUE(owner.got.empty());  // heard at the end of the fade
    Frames(0.2);
    EXPECT_EQ(owner.got, std::vector<int>{c.heard}) << "mode " << c.mode;
    Frames(0.5);
    EXPECT_EQ(owner.got.size(), 1u);
  }
}

TEST_F(HintTest, AsAScreenOnlyModeZeroHoldsTheInputBelowAndOnlyModeOneClosesAtAMove) {
  struct Case {
    int mode;
    bool holds;
    int heardAfterMove;  // 0: none
  } cases[] = {{0, true, 0}, {1, false, kMsgHintClosed1}, {2, false, 0}};
  for (const Case& c : cases) {
    owner.got.clear();
    Show("Hints\\plain.xml", c.mode);
    Frames(1.5);
    CGameScreen& screen = *hint;  // as the screen below sees it
    EXPECT_EQ(screen.HoldsInput(), c.holds) << "mode " << c.mode;
    screen.CloseOnMove();
    Frames(0.5);
    EXPECT_EQ(owner.got, c.heardAfterMove ? std::vector<int>{c.heardAfterMove} : std::vector<int>{})
        << "mode " << c.mode;
  }
}

TEST_F(HintTest, TheFilesOwnCloseElementClosesItInEveryMode) {
  for (int mode : {0, 1, 2}) {
    owner.got.clear();
    Show("Hints\\own_close.xml", mode);
    Frames(0.5);
    Click(kPanelX, kPanelY);  // too early
    Frames(0.6);
    EXPECT_EQ(hint->picturesSet()->FadeValue(), 1) << "mode " << mode;
    Click(kPanelX, kPanelY);
    Frames(0.3);
    EXPECT_EQ(owner.got, std::vector<int>{mode == 0 ? kMsgHintClosed0 : mode == 1 ? kMsgHintClosed1 : kMsgHintClosed2});
  }
}

TEST_F(HintTest, MessagesOfOtherSetsAndAMissingFileOrSampleChangeNothing) {
  // Without a sound manager the appear sample is missing and nothing plays; a name with format
  // characters is only a name.
  Show("Hints\\%s%n%x.xml", 0);
  EXPECT_EQ(hint->appearSample(), nullptr);
  EXPECT_EQ(hint->fileName(), "Hints\\%s%n%x.xml");
  EXPECT_EQ(hint->picturesSet()->ElementCount(), 1u);  // only the touch area
  Frames(1.5);
  CPicturesSet other(&owner);
  hint->OnMessage(CHint::kCloseId, &other);
  hint->OnMessage(kMsgSetFadedOut, &other);
  hint->OnMessage(kMsgSetFadedOut, nullptr);
  Frames(0.1);
  EXPECT_TRUE(owner.got.empty());
  EXPECT_EQ(hint->picturesSet()->FadeValue(), 1);
}

}  // namespace
}  // namespace mvtest
