// Windows replaced during a frame, deleted at its end; closing; shutdown.
#include <gtest/gtest.h>

#include "gui/gui_flags.h"
#include "gui/widget_main_wnd.h"
#include "support/service_guard.h"
#include "widget_probe.h"

namespace mvtest {
namespace {

TEST_F(WidgetTest, ARetiredWindowDrawsNothingAndGoesAtTheEndOfTheFrame) {
  // The reader builds this probe through its maker, which names it after element and id, hence
  // "probe1" in the log.
  qor.files["old.txt"] = R"(<window w="1366" h="768" id="1"><probe x="0" y="0" id="1"/></window>)";
  ASSERT_TRUE(manager.OpenMainWindow("old.txt", &sink));
  CWidgetMainWnd* old = manager.MainWindow();
  ProbeWidget set(&log, "set");
  // An external widget is not owned by its window. This one lives on the stack, so a window that
  // deleted it would corrupt memory.
  set.external = true;
  old->AddWidget(&set);
  Add("start");
  renderList.RenderAll();
  EXPECT_EQ(Take(), Log({"probe1: render", "set: render", "start: render"}));

  bool hold = true;
  qor.files["new.txt"] = R"(<window w="1366" h="768" id="2"><probe x="0" y="0" id="5" z="50"/></window>)";
  ASSERT_TRUE(manager.OpenMainWindow("new.txt", &sink, &hold));
  // Opening the window clears the flag whose address was passed in.
  EXPECT_FALSE(hold);
  EXPECT_NE(manager.MainWindow(), old);
  EXPECT_EQ(manager.RetiredCount(), 1u);
  // Three entries of the old window and one of the new make 4. Only the new widget draws, so a
  // retired window is silenced without leaving the list.
  EXPECT_EQ(renderList.Count(), 4u);  // the old entries stay registered until the end of the frame
  renderList.RenderAll();
  EXPECT_EQ(Take(), Log({"probe5: render"}));

  manager.PopClosedModal();
  manager.DeleteRetiredWindows();
  manager.UpdateModalFades();
  // Owned widgets deleted last first; the picture set only dropped.
  EXPECT_EQ(Take(), Log({"start: ~", "probe1: ~"}));
  EXPECT_EQ(manager.RetiredCount(), 0u);
  EXPECT_EQ(set.window, nullptr);
  EXPECT_EQ(renderList.Count(), 1u);
}

// Between retiring and setting there is no main window, and an update must cope with that. The
// retired widget is neither updated nor drawn, and dies only when the retired windows are deleted.
TEST_F(WidgetTest, RetireMainWindowLeavesNoneUntilOneIsSet) {
  OpenEmpty();
  Add("a");
  manager.RetireMainWindow();
  EXPECT_EQ(manager.MainWindow(), nullptr);
  manager.Update(0.1f);
  EXPECT_EQ(Take(), Log());
  auto wnd = std::make_unique<CWidgetMainWnd>();
  qor.files["logo.txt"] = R"(<window w="1366" h="768" id="3"/>)";
  ASSERT_TRUE(wnd->LoadFromFile("logo.txt"));
  manager.SetMainWindow(std::move(wnd));
  Add("logo");
  manager.Update(0.1f);
  renderList.RenderAll();
  EXPECT_EQ(Take(), Log({"logo: update active", "logo: render"}));
  manager.DeleteRetiredWindows();
  EXPECT_EQ(Take(), Log({"a: ~"}));
}

// The first window is retired by opening the second and never deleted, so CloseAll meets a modal,
// a retired and a main window at once.
TEST_F(WidgetTest, CloseAllDeletesEveryWindowAndOwnedWidgetOnly) {
  OpenEmpty();
  Add("first");
  OpenEmpty();
  Add("main");
  ProbeWidget set(&log, "set");
  set.external = true;
  manager.MainWindow()->AddWidget(&set);
  auto modal = std::make_unique<CWidgetModalWnd>();
  modal->AddWidget(new ProbeWidget(&log, "dlg"));
  manager.PushModalWindow(std::move(modal));
  manager.UpdateModalFades();
  EXPECT_EQ(renderList.Count(), 5u);  // four widgets and the backdrop
  Take();
  manager.CloseAll();
  // Modal windows go first, then retired ones, then the main window. The external set is missing
  // from the log because it is only detached.
  EXPECT_EQ(Take(), Log({"dlg: ~", "first: ~", "main: ~"}));
  EXPECT_EQ(manager.MainWindow(), nullptr);
  EXPECT_EQ(manager.ModalCount(), 0u);
  EXPECT_EQ(manager.RetiredCount(), 0u);
  EXPECT_EQ(renderList.Count(), 0u);
  EXPECT_EQ(set.window, nullptr);
}

TEST_F(WidgetTest, WidgetsLeaveTheirWindowWhenDeletedOrMoved) {
  OpenEmpty();
  ProbeWidget* a = Add("a", 1);
  ProbeWidget* b = Add("b", 2);
  EXPECT_EQ(manager.MainWindow()->FindWidget(2), b);
  EXPECT_EQ(manager.MainWindow()->FindWidget(3), nullptr);
  manager.MainWindow()->AddWidget(a);  // not twice
  EXPECT_EQ(manager.MainWindow()->WidgetCount(), 2u);
  // Deleting a widget directly also takes it out of its window and the render list, so neither
  // keeps a dangling pointer.
  delete a;
  EXPECT_EQ(manager.MainWindow()->Widgets(), std::vector<CWidget*>({b}));
  EXPECT_EQ(renderList.Count(), 1u);
  CWidgetModalWnd other;
  // Adding b to another window takes it from the first, so it never has two owners. The modal
  // window on the stack now owns b and deletes it at the end of the test.
  other.AddWidget(b);
  EXPECT_EQ(manager.MainWindow()->WidgetCount(), 0u);
  EXPECT_EQ(b->window, &other);
  Take();
}

TEST_F(WidgetTest, ModalFadesFollowTheFlagAndTheSecondWindowTakesTheComplement) {
  GuiFlags flags;
  flags.modalFades = 0;
  ServiceGuard options;
  options.Install(g_guiFlags, &flags);
  manager.PushModalWindow(std::make_unique<CWidgetModalWnd>());
  // With the flag at 0 a single step of 0.01 seconds opens the window completely.
  manager.Update(0.01f);
  manager.UpdateModalFades();
  EXPECT_TRUE(manager.TopModal()->fullyOpen());  // no fade: open at once
  flags.modalFades = 1;
  // Fetched before the second push, after which TopModal gives the new window.
  CWidgetModalWnd* lower = manager.TopModal();
  manager.PushModalWindow(std::make_unique<CWidgetModalWnd>());
  manager.Update(0.1f);
  manager.UpdateModalFades();
  // 0.1 of 0.4 seconds gives 255 * 0.25 = 63.75, rounded to 64; the lower window gets the rest,
  // 255 - 64 = 191.
  EXPECT_EQ(manager.TopModal()->alpha(), 64);
  EXPECT_EQ(lower->alpha(), 191);
}

}  // namespace
}  // namespace mvtest
