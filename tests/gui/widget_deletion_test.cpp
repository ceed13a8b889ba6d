// Widgets and owners deleted, removed and added from inside the window's walks (run under ASan).
#include <gtest/gtest.h>

#include "gui/widget_main_wnd.h"
#include "widget_probe.h"

namespace mvtest {
namespace {

class DeletionTest : public WidgetTest {
 protected:
  void SetUp() override {
    WidgetTest::SetUp();
    OpenEmpty();
    a = Add("a");
    b = Add("b");
    c = Add("c");
    Take();
  }
  // A widget that removes itself, deletes the next one and adds a new one, all from inside one call.
  void Rampage() {
    DeleteLater(a);
    delete b;
    d = Add("d");
  }
  ProbeWidget *a = nullptr, *b = nullptr, *c = nullptr, *d = nullptr;
};

TEST_F(DeletionTest, FromInsideAPress) {
  a->onDown = [this] { Rampage(); };
  EXPECT_TRUE(manager.OnInput(Event(QOR_INPUT_MBUTTONDOWN, QOR_BUTTON_LEFT, 0, 100, 0)));
  // b went at once, a when the walk was over; d is first visited by the next walk.
  EXPECT_EQ(Take(), Log({"a: down 0 0", "b: ~", "c: down 0 0", "a: ~"}));
  EXPECT_EQ(manager.MainWindow()->Widgets(), std::vector<CWidget*>({c, d}));
  EXPECT_EQ(renderList.Count(), 2u);
  manager.OnInput(Event(QOR_INPUT_MOUSEWHEEL, 0, 0, 0, 0, 0, 1));
  EXPECT_EQ(Take(), Log({"c: wheel 1", "d: wheel 1"}));
}

// Walked by the window itself, outside the manager: the deletion waits for the frame's flush.
TEST_F(DeletionTest, FromInsideAnUpdate) {
  a->onUpdate = [this] { Rampage(); };
  manager.MainWindow()->UpdateWidgets(0.1f, true);
  EXPECT_EQ(Take(), Log({"a: update active", "b: ~", "c: update active"}));
  EXPECT_EQ(PendingDeleteCount(), 1u);
  FlushDeferredDeletes();
  manager.Update(0.1f);
  renderList.RenderAll();
  EXPECT_EQ(Take(), Log({"a: ~", "c: update active", "d: update active", "c: render", "d: render"}));
}

// A dialog owning a picture-set-like widget schedules its own deletion from inside the widget's update,
// as a screen's dialog does when its set has faded out.
class Dialog {
 public:
  explicit Dialog(Log* log) : set_(log, "set") {
    set_.external = true;
    set_.onUpdate = [this] { OnFadedOut(); };
    g_widgetManager->MainWindow()->AddWidget(&set_);
  }
  ~Dialog() { ++deleted; }
  void OnFadedOut() {
    ++messages;
    DeleteLater(this);
  }
  ProbeWidget set_;
  static inline int deleted = 0, messages = 0;
};

TEST_F(DeletionTest, AnOwnerThatSchedulesItsOwnDeletion) {
  Dialog::deleted = Dialog::messages = 0;
  new Dialog(&log);
  manager.Update(0.1f);
  EXPECT_EQ(Dialog::messages, 1);
  EXPECT_EQ(Dialog::deleted, 1);
  EXPECT_EQ(PendingDeleteCount(), 0u);
  manager.Update(0.1f);
  EXPECT_EQ(Dialog::messages, 1);
  EXPECT_EQ(manager.MainWindow()->Widgets(), std::vector<CWidget*>({a, b, c}));
  EXPECT_EQ(renderList.Count(), 3u);
}

TEST_F(DeletionTest, ClosingTheWindowFromInsideItsWalk) {
  CWidgetMainWnd* wnd = manager.MainWindow();
  b->onUpdate = [wnd] {
    EXPECT_EQ(PendingDeleteCount(), 0u);
    wnd->LoadFromFile("empty.txt");
  };
  manager.Update(0.1f);
  // The owned widgets are deleted once the walk is over, since b's call was still running; c is not
  // walked any more.
  EXPECT_EQ(Take(), Log({"a: update active", "b: update active", "c: ~", "b: ~", "a: ~"}));
  EXPECT_EQ(wnd->WidgetCount(), 0u);
  EXPECT_EQ(renderList.Count(), 0u);
}

// Deleting a screen deletes its picture sets, which leave the window that is closing.
TEST_F(WidgetTest, AnOwnedWidgetDeletingExternalOnesWhileTheWindowCloses) {
  OpenEmpty();
  class Screen : public ProbeWidget {
   public:
    Screen(Log* log, CWidgetWnd* wnd) : ProbeWidget(log, "screen") {
      for (const char* n : {"set1", "set2"}) {
        sets.push_back(std::make_unique<ProbeWidget>(log, n));
        sets.back()->external = true;
        wnd->AddWidget(sets.back().get());
      }
    }
    std::vector<std::unique_ptr<ProbeWidget>> sets;
  };
  CWidgetMainWnd* wnd = manager.MainWindow();
  wnd->AddWidget(new Screen(&log, wnd));
  Add("last");
  manager.RetireMainWindow();
  manager.DeleteRetiredWindows();
  EXPECT_EQ(Take(), Log({"last: ~", "set1: ~", "set2: ~", "screen: ~"}));
}

TEST(DeferredDelete, DeletionsThatScheduleMoreAreRunInTheSameFlush) {
  struct Node {
    explicit Node(int n, int* count) : left(n), count(count) {}
    ~Node() {
      ++*count;
      if (left > 0) DeleteLater(std::make_unique<Node>(left - 1, count));
      DeleteLater(this);  // already being deleted: ignored
    }
    int left;
    int* count;
  };
  int count = 0;
  Node* n = new Node(3, &count);
  DeleteLater(n);
  DeleteLater(n);
  EXPECT_TRUE(IsPendingDelete(n));
  EXPECT_EQ(PendingDeleteCount(), 1u);
  FlushDeferredDeletes();
  EXPECT_EQ(count, 4);
  EXPECT_EQ(PendingDeleteCount(), 0u);
  DeleteLater(static_cast<Node*>(nullptr));
  EXPECT_EQ(PendingDeleteCount(), 0u);
}

}  // namespace
}  // namespace mvtest
