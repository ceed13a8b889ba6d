// Which picture set takes the mouse, what each element kind does with it, the fade messages, and owners
// that delete their set from inside its message while the widget window walks its widgets.
#include <gtest/gtest.h>

#include <memory>

#include "gui/deferred_delete.h"
#include "gui/pictures_set.h"
#include "gui/pictures_set_message.h"
#include "gui/widget_manager.h"
#include "pictures_set_fixture.h"
#include "support/service_guard.h"

namespace mvtest {
namespace {

class PicturesSetInput : public ::testing::Test {
 protected:
  std::unique_ptr<CTextureInfo> pic = SizedPicture(100, 40);
  RecordingOwner owner;
};

TEST_F(PicturesSetInput, OnlyTheNewestFullyFadedInSetThatIsNotSlidingTakesPresses) {
  CPicturesSet older(&owner);
  older.AddButton(0, 0, pic.get(), 1, nullptr, nullptr, 0, 0, nullptr, -1, -1, -1, -1, 0);
  ShowNow(older);
  {
    CPicturesSet newer(&owner);  // covers nothing, yet it is the top
    ShowNow(newer);
    older.OnLButtonDown(10, 10);
    EXPECT_TRUE(owner.got.empty());
  }
  older.OnLButtonDown(10, 10);
  EXPECT_EQ(owner.got, (std::vector<int>{1}));

  owner.got.clear();
  older.FadeOut(1.0);
  older.Update(0.001f, true);
  EXPECT_LT(older.FadeValue(), 1);
  older.OnLButtonDown(10, 10);
  EXPECT_TRUE(owner.got.empty());
  older.FadeIn(0);

  older.Show(0.5);
  older.OnLButtonDown(10, 10);
  EXPECT_TRUE(owner.got.empty());
  older.OnMouseMove(10, 10);  // hover still follows the mouse during a slide
  EXPECT_TRUE(older.FindElement(1)->hover);
  for (int i = 0; i < 6; ++i) older.Update(0.1f, true);
  EXPECT_FALSE(older.Sliding());
  older.OnLButtonDblClk(10, 10);  // a double click is a press
  EXPECT_EQ(owner.got, (std::vector<int>{1}));
}

TEST_F(PicturesSetInput, ElementsAreHitInTheirOwnRectangleOnlyTheSetOffsetMovesIt) {
  CPicturesSet set(&owner);
  set.AddButton(0, 0, pic.get(), 1, nullptr, nullptr, 0, 0, nullptr, -1, -1, -1, -1, 0);  // 0..100 x 0..40
  set.AddButton(0, 0, pic.get(), 2, nullptr, nullptr, 0, 0, nullptr, -1, -1, -1, -1, 0);
  set.SetVisible(2, false);
  set.AddTouch(3, 90, 30, 200, 35);
  set.AddCheckbox(0, 100, pic.get(), 4, nullptr, -1, -1, -1, -1, 0);
  set.SetOscillation(1, 1.0, 500, 0, 0);  // displacements do not move the hit rectangle
  set.SetShift(1, -300, 0, 0, 0.5);
  set.SetOffset(1000, 0);
  ShowNow(set);

  struct Case {
    double x, y;
    std::vector<int> got;
  };
  const std::vector<Case> cases = {
      {1050, 20, {1}},      // inside the button
      {1100, 40, {1}},      // exactly on the right and bottom edges
      {1101, 20, {}},       // one past the right edge
      {50, 20, {}},         // where the button would be without the offset
      {1095, 35, {1, 3}},   // overlapping elements are each reached, in list order
      {1010, 110, {4}},     // the check box
  };
  for (const Case& c : cases) {
    owner.got.clear();
    set.OnLButtonDown(c.x, c.y);
    EXPECT_EQ(owner.got, c.got) << c.x << "," << c.y;
  }
  EXPECT_FALSE(set.IsChecked(4));
}

TEST_F(PicturesSetInput, SlidersTakeTheValueOnTheKnobOrBarAndFollowOnlyWhileHeld) {
  CPicturesSet set(&owner);
  auto bar = SizedPicture(200, 20);
  auto knob = SizedPicture(20, 20);
  set.AddSlider(100, 100, bar.get(), -10, 0, knob.get(), 20, 9, 0);  // hit rectangle 90..310 x 90..130
  ShowNow(set);
  set.OnLButtonDown(200, 110);
  EXPECT_DOUBLE_EQ(set.GetSliderValue(9), 0.5);  // (100 - 20) / 160
  EXPECT_EQ(owner.got, (std::vector<int>{9}));
  set.OnMouseMove(400, 110);  // off the bar and the knob: the value stays
  EXPECT_DOUBLE_EQ(set.GetSliderValue(9), 0.5);
  set.OnMouseMove(300, 110);
  EXPECT_DOUBLE_EQ(set.GetSliderValue(9), 1.0);  // clamped
  set.OnMouseMove(95, 110);
  EXPECT_DOUBLE_EQ(set.GetSliderValue(9), 0.0);
  EXPECT_EQ(owner.got.size(), 3u);
  set.OnLButtonUp(95, 110);
  set.OnMouseMove(200, 110);  // released: no drag
  EXPECT_DOUBLE_EQ(set.GetSliderValue(9), 0.0);
  EXPECT_EQ(owner.got.size(), 3u);
}

TEST_F(PicturesSetInput, FadesReportTheirEndOnceAndASetWithoutOwnerStaysQuiet) {
  CPicturesSet set(&owner);
  set.FadeIn(0.5);
  for (int i = 0; i < 20; ++i) set.Update(0.05f, true);
  EXPECT_EQ(owner.got, (std::vector<int>{kPicturesSetFadedIn}));
  set.FadeOut(-1);
  for (int i = 0; i < 20; ++i) set.Update(0.05f, true);
  EXPECT_EQ(owner.got, (std::vector<int>{kPicturesSetFadedIn, kPicturesSetFadedOut}));
  EXPECT_EQ(owner.senders.back(), &set);

  CPicturesSet quiet;
  quiet.FadeIn(0.1);
  for (int i = 0; i < 5; ++i) quiet.Update(0.05f, true);
  EXPECT_EQ(quiet.FadeValue(), 1);
}

// The sets live in a main window, and the window's walks deliver the events and the updates.
class PicturesSetInWindow : public PicturesSetInput {
 protected:
  void SetUp() override {
    manager = std::make_unique<CWidgetManager>();
    services.Install(g_widgetManager, manager.get());
    manager->SetMainWindow(std::make_unique<CWidgetMainWnd>());
  }
  void TearDown() override {
    FlushDeferredDeletes();
    manager.reset();
    services.Restore();
  }
  void Press(float x, float y) {
    InputEvent e{};
    e.type = QOR_INPUT_MBUTTONDOWN;
    e.key = QOR_BUTTON_LEFT;
    e.x = x;
    e.y = y;
    manager->OnInput(e);
  }
  std::unique_ptr<CWidgetManager> manager;
  ServiceGuard services;
};

// A widget of the window that counts what reaches it.
class Probe : public CWidget {
 public:
  void Render() override {}
  void OnLButtonDown(double, double) override { ++presses; }
  void Update(float, bool) override { ++updates; }
  int presses = 0, updates = 0;
};

TEST_F(PicturesSetInWindow, AnOwnerMayDeleteItsSetFromInsideAClickOrAFadeMessage) {
  for (bool deferred : {true, false}) {
    for (bool onFade : {false, true}) {
      SCOPED_TRACE(testing::Message() << "deferred " << deferred << " fade " << onFade);
      auto* set = new CPicturesSet(&owner);
      set->AddButton(0, 0, pic.get(), 1, nullptr, nullptr, 0, 0, nullptr, -1, -1, -1, -1, 0);
      set->AddButton(0, 0, pic.get(), 2, nullptr, nullptr, 0, 0, nullptr, -1, -1, -1, -1, 0);
      auto* probe = new Probe;  // walked after the set
      probe->external = true;
      manager->MainWindow()->AddWidget(probe);
      ASSERT_EQ(manager->MainWindow()->WidgetCount(), 2u);
      owner.got.clear();
      owner.react = [&](int message, CPicturesSet* sender) {
        if (message != (onFade ? kPicturesSetFadedOut : 1)) return;
        if (deferred) {
          DeleteLater(sender);
          DeleteLater(probe);
        } else {
          delete sender;
          delete probe;  // a widget the window has not reached yet
        }
      };
      set->FadeIn(0);
      if (onFade) {
        set->FadeOut(0.1);
        for (int i = 0; i < 3; ++i) manager->Update(0.05f);
      } else {
        Press(10, 10);
      }
      FlushDeferredDeletes();
      EXPECT_EQ(owner.got, (std::vector<int>{onFade ? kPicturesSetFadedOut : 1}));  // the second button is gone
      EXPECT_EQ(manager->MainWindow()->WidgetCount(), 0u);
      EXPECT_TRUE(CPicturesSet::InputStack().empty());
      owner.react = nullptr;
    }
  }
}

}  // namespace
}  // namespace mvtest
