// The shipped widget test window ("test\widgets_window.txt") read from the generated data tree: one
// widget of every class, answering a click, typing and a toggle.
#include <gtest/gtest.h>

#include <cstdlib>
#include <map>
#include <string>
#include <typeindex>

#include "gui/widget_button.h"
#include "gui/widget_check_box.h"
#include "gui/widget_edit_box.h"
#include "gui/widget_image.h"
#include "gui/widget_label.h"
#include "gui/widget_selection_list.h"
#include "gui/widget_slider.h"
#include "support/shipped_tree_fixture.h"
#include "widget_classes_fixture.h"

namespace mvtest {
namespace {

class WidgetClassesSample : public ShippedTreeTest {
 protected:
  const char* Probe() const override { return "test/widgets_window.txt"; }
  void SetUp() override {
    ShippedTreeTest::SetUp();
    // A skip raised in the base SetUp leaves only that function, so the state has to be asked for
    // here. Without the check the classes would be registered for a test that does not run.
    if (!IsSkipped()) RegisterWidgetClasses();
  }
  // Also runs after a skip, when nothing was registered.
  void TearDown() override {
    UnregisterWidgetClasses();
    ShippedTreeTest::TearDown();
  }
  void Send(int type, float x, float y, int key = QOR_BUTTON_LEFT, int chr = 0) {
    InputEvent e{};
    e.type = type;
    e.key = key;
    e.chr = chr;
    e.x = x;
    e.y = y;
    manager->OnInput(e);
  }
  CommandLog log;
};

TEST_F(WidgetClassesSample, TheTestWindowHoldsEveryClassAndAnswers) {
  ASSERT_TRUE(manager->OpenMainWindow("test\\widgets_window.txt", &log));
  CWidgetWnd& wnd = *manager->MainWindow();
  EXPECT_EQ(wnd.id, 901);
  std::map<std::type_index, int> classes;
  // Counts widgets by their dynamic type; typeid on the dereferenced pointer gives the real class,
  // not CWidget.
  for (CWidget* w : wnd.Widgets()) {
    ++classes[std::type_index(typeid(*w))];
    EXPECT_NE(w->id, 100);  // the start-up widgets' id
  }
  // Checked before the lookups below, because operator[] adds an entry for a class that is
  // missing.
  EXPECT_EQ(classes.size(), 7u);
  EXPECT_EQ(classes[std::type_index(typeid(CButtonWidget))], 2);
  EXPECT_EQ(classes[std::type_index(typeid(CEditBoxWidget))], 1);
  EXPECT_EQ(classes[std::type_index(typeid(CSelectionListWidget))], 1);
  EXPECT_EQ(classes[std::type_index(typeid(CSliderWidget))], 1);
  EXPECT_EQ(classes[std::type_index(typeid(CCheckBoxWidget))], 1);

  Send(QOR_INPUT_MOUSEMOVE, 600, 168);
  Send(QOR_INPUT_MBUTTONDOWN, 600, 168);  // OK (id 10)
  Send(QOR_INPUT_MBUTTONUP, 600, 168);
  Send(QOR_INPUT_KEYDOWN, 0, 0, 'H', 'H');
  // The key code is 'I' but the character 'i', and the text ends as "Hi": typing follows chr, not
  // key.
  Send(QOR_INPUT_KEYDOWN, 0, 0, 'I', 'i');
  Send(QOR_INPUT_MBUTTONDOWN, 650, 620);  // "click me" beside the check box
  // Twelve steps of 1/60 make 0.2 seconds.
  for (int i = 0; i < 12; ++i) manager->Update(1 / 60.0f);
  const plat::Image img = Draw(0xFF000000);
  if (const char* out = std::getenv("MV_WIDGETS_SHOT")) plat::SavePng(img, out);
  // Two typed characters give two commands of widget 20, the toggle one of 50. Button 10 was
  // clicked first but reports last, so its command is sent only after the input, while the frames
  // run.
  EXPECT_EQ(log.Take(), (std::vector<Command>{{901, 20, 1}, {901, 20, 1}, {901, 50, 1}, {901, 10, 1}}));
  EXPECT_EQ(dynamic_cast<CEditBoxWidget*>(wnd.FindWidget(20))->text, "Hi");
  EXPECT_FALSE(dynamic_cast<CCheckBoxWidget*>(wnd.FindWidget(50))->checked);
  manager->CloseAll();
}

}  // namespace
}  // namespace mvtest
