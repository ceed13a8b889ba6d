// The shipped widget test window ("test\widgets_window.txt") read from the generated data tree: one
// widget of every class, answering a click, typing and a toggle.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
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
#include "widget_classes_fixture.h"

namespace mvtest {
namespace {

std::string DataTree() {
  namespace fs = std::filesystem;
  if (const char* game = std::getenv("MV_GAME_DIR")) {
    const fs::path p = fs::path(game) / ".." / "data" / "tree";
    if (fs::is_directory(p)) return p.lexically_normal().string() + "/";
  }
  std::error_code ec;
  const fs::path p = fs::read_symlink("/proc/self/exe", ec).parent_path().parent_path() / "data" / "tree";
  return fs::is_directory(p) ? p.string() + "/" : "";
}

class WidgetClassesSample : public PicturesSetEngineTest {
 protected:
  void SetUp() override {
    PicturesSetEngineTest::SetUp();
    const std::string tree = DataTree();
    if (tree.empty() || !std::filesystem::exists(tree + "test/widgets_window.txt"))
      GTEST_SKIP() << "no generated data tree";
    config.programFolder = tree;
    StartServices();
    RegisterWidgetClasses();
  }
  void TearDown() override {
    UnregisterWidgetClasses();
    PicturesSetEngineTest::TearDown();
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
  for (CWidget* w : wnd.Widgets()) {
    ++classes[std::type_index(typeid(*w))];
    EXPECT_NE(w->id, 100);  // the start-up widgets' id
  }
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
  Send(QOR_INPUT_KEYDOWN, 0, 0, 'I', 'i');
  Send(QOR_INPUT_MBUTTONDOWN, 650, 620);  // "click me" beside the check box
  for (int i = 0; i < 12; ++i) manager->Update(1 / 60.0f);
  const plat::Image img = Draw(0xFF000000);
  if (const char* out = std::getenv("MV_WIDGETS_SHOT")) plat::SavePng(img, out);
  EXPECT_EQ(log.Take(), (std::vector<Command>{{901, 20, 1}, {901, 20, 1}, {901, 50, 1}, {901, 10, 1}}));
  EXPECT_EQ(dynamic_cast<CEditBoxWidget*>(wnd.FindWidget(20))->text, "Hi");
  EXPECT_FALSE(dynamic_cast<CCheckBoxWidget*>(wnd.FindWidget(50))->checked);
  manager->CloseAll();
}

}  // namespace
}  // namespace mvtest
