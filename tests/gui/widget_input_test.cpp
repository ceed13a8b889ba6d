// Input routing in a window and through the manager: commands of Enter and Escape, buttons, positions.
#include <gtest/gtest.h>

#include "gui/widget_main_wnd.h"
#include "widget_probe.h"

namespace mvtest {
namespace {

// The expected log is compared as a whole, so an extra entry, a missing one or a changed order
// fails the case. An empty list means that neither a widget nor the sink hears of the event.
struct RouteCase {
  const char* name;
  InputEvent event;
  Log expected;
};
// Failures name the case, not its bytes.
void PrintTo(const RouteCase& c, std::ostream* os) { *os << c.name; }

// Builds the event from the zeroed struct, so fields without an argument are 0. It is a free
// function because the table below is filled before a fixture exists.
InputEvent Ev(int type, int key = 0, int flags = 0, float x = 0, float y = 0, int chr = 0, int wheel = 0) {
  InputEvent e{};
  e.type = type;
  e.key = key;
  e.flags = flags;
  e.x = x;
  e.y = y;
  e.chr = chr;
  e.wheel = wheel;
  return e;
}

// The double maps client (x, y) to logical ((x - 100) * 2, y * 2).
const RouteCase kRouteCases[] = {
    {"Enter", Ev(QOR_INPUT_KEYDOWN, 13, 0, 0, 0, 13), {"command 7 1000 0", "a: key 13 13", "b: key 13 13"}},
    {"Escape", Ev(QOR_INPUT_KEYDOWN, 27, 0, 0, 0, 27), {"command 7 1001 0", "a: key 27 27", "b: key 27 27"}},
    {"OtherKey", Ev(QOR_INPUT_KEYDOWN, 65, 0, 0, 0, 'a'), {"a: key 65 97", "b: key 65 97"}},
    {"LeftPress",
     Ev(QOR_INPUT_MBUTTONDOWN, QOR_BUTTON_LEFT, 0, 150, 60),
     {"a: down 100 120", "b: down 100 120"}},
    {"MiddlePressIsALeftPress",
     Ev(QOR_INPUT_MBUTTONDOWN, QOR_BUTTON_MIDDLE, 0, 100.5f, 0),
     {"a: down 1 0", "b: down 1 0"}},
    {"DoubleClick",
     Ev(QOR_INPUT_MBUTTONDOWN, QOR_BUTTON_LEFT, QOR_INP_REPEAT | QOR_INP_SHIFT, 110, 5),
     {"a: dbl 20 10", "b: dbl 20 10"}},
    {"RightPress",
     Ev(QOR_INPUT_MBUTTONDOWN, QOR_BUTTON_RIGHT, QOR_INP_REPEAT, 101, 1),
     {"a: rdown 2 2", "b: rdown 2 2"}},
    {"Release", Ev(QOR_INPUT_MBUTTONUP, QOR_BUTTON_RIGHT, 0, 300, 300), {"a: up 400 600", "b: up 400 600"}},
    {"Move", Ev(QOR_INPUT_MOUSEMOVE, 0, 0, 100, 384), {"a: move 0 768", "b: move 0 768"}},
    {"Wheel", Ev(QOR_INPUT_MOUSEWHEEL, 0, 0, 0, 0, 0, -2), {"a: wheel -2", "b: wheel -2"}},
    {"KeyUpIgnored", Ev(QOR_INPUT_KEYUP, 13), {}},
    {"TitleDoubleClickIgnored", Ev(QOR_INPUT_TITLEDBLCLICK), {}},
};

// Each case gets its own fixture, so a window or log entry cannot leak from one event into the
// next.
class RouteTest : public WidgetTest, public ::testing::WithParamInterface<RouteCase> {};

// Two widgets are enough to show the order: they are reached as they were added. For Enter and
// Escape the window's command comes before either widget sees the key.
TEST_P(RouteTest, ReachesEveryWidgetInOrder) {
  OpenEmpty(7);
  Add("a");
  Add("b");
  Take();
  // Holds for the ignored events too: with a window open they count as taken although nobody
  // receives them.
  EXPECT_TRUE(manager.OnInput(GetParam().event));
  EXPECT_EQ(Take(), GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(Events, RouteTest, ::testing::ValuesIn(kRouteCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(WidgetTest, WithoutAWindowInputIsNotTakenAndNoSinkMeansNoCommand) {
  EXPECT_FALSE(manager.OnInput(Event(QOR_INPUT_KEYDOWN, 13)));
  OpenEmpty();
  Add("a");
  // Without a sink Escape sends no command, yet the key still reaches the widget.
  manager.MainWindow()->sink = nullptr;
  Take();
  EXPECT_TRUE(manager.OnInput(Event(QOR_INPUT_KEYDOWN, 27)));
  EXPECT_EQ(Take(), Log({"a: key 27 0"}));
  manager.RetireMainWindow();
  EXPECT_FALSE(manager.OnInput(Event(QOR_INPUT_KEYDOWN, 27)));
  // The retired window is no longer offered input, but its widget lives on until retired windows
  // are deleted, so the log shows no "a: ~" here.
  EXPECT_EQ(Take(), Log());
}

TEST_F(WidgetTest, ModalWindowTakesInputOnlyOnceOpenAndHoldsTheMainWindowInactive) {
  OpenEmpty();
  Add("main");
  auto modal = std::make_unique<CWidgetModalWnd>();
  // The manager takes over the window in the push; this pointer stays good only until
  // PopClosedModal deletes it near the end.
  CWidgetModalWnd* m = modal.get();
  m->AddWidget(new ProbeWidget(&log, "dlg"));
  manager.PushModalWindow(std::move(modal));
  Take();
  const InputEvent press = Event(QOR_INPUT_MBUTTONDOWN, QOR_BUTTON_LEFT, 0, 100, 0);
  EXPECT_TRUE(manager.OnInput(press));  // swallowed while opening
  EXPECT_EQ(Take(), Log());
  manager.Update(0.2f);
  manager.UpdateModalFades();
  // The modal window is updated before the main one, which goes on being updated but as inactive.
  EXPECT_EQ(Take(), Log({"dlg: update active", "main: update inactive"}));
  // The values fit a linear fade of 0.4 seconds: after 0.2 the alpha is half of 255, 127.5 rounded
  // to 128.
  EXPECT_EQ(m->alpha(), 128);
  manager.Update(0.2f);
  manager.UpdateModalFades();
  EXPECT_TRUE(m->fullyOpen());
  EXPECT_EQ(m->alpha(), 255);
  Take();
  EXPECT_TRUE(manager.OnInput(press));
  EXPECT_EQ(Take(), Log({"dlg: down 0 0"}));

  m->RequestClose();
  manager.Update(0.1f);
  manager.PopClosedModal();
  manager.UpdateModalFades();
  // A quarter of the fade is gone after 0.1 seconds: 255 * 0.75 = 191.25, which gives 191.
  EXPECT_EQ(m->alpha(), 191);
  EXPECT_TRUE(manager.OnInput(press));  // closing: swallowed
  manager.Update(0.3f);
  manager.PopClosedModal();
  manager.UpdateModalFades();  // the fade ends here; the window goes at the next end of frame
  EXPECT_TRUE(m->closed());
  EXPECT_EQ(manager.ModalCount(), 1u);
  Take();
  manager.PopClosedModal();
  EXPECT_EQ(manager.ModalCount(), 0u);
  EXPECT_EQ(Take(), Log({"dlg: ~"}));
  // With the modal window gone the main window is updated as active again.
  manager.Update(0.1f);
  EXPECT_EQ(Take(), Log({"main: update active"}));
}

// A running transition keeps keys, updates and drawing from the widget, so the log stays empty
// until the clock has run out.
TEST_F(WidgetTest, TransitionHoldsInputAndDrawingUntilTheMorphTime) {
  OpenEmpty();
  Add("a");
  manager.StartTransition();
  Take();
  EXPECT_FALSE(manager.OnInput(Event(QOR_INPUT_KEYDOWN, 65)));
  renderList.RenderAll();
  manager.Update(0.3f);
  // Were the clock not held, the full second passed next would end the transition.
  manager.HoldTransition();
  manager.Update(1.0f);  // held: the clock stands
  EXPECT_TRUE(manager.TransitionRunning());
  manager.Render(0, 0);  // the manager's render operation releases the hold and restarts the clock
  // After the release 0.45 seconds leave the transition running, and the 0.1 after that ends it.
  manager.Update(0.45f);
  EXPECT_TRUE(manager.TransitionRunning());
  EXPECT_EQ(Take(), Log());
  manager.Update(0.1f);
  EXPECT_FALSE(manager.TransitionRunning());
  renderList.RenderAll();
  // Only the drawing is recorded: the update that ended the transition was not passed on to the
  // widget.
  EXPECT_EQ(Take(), Log({"a: render"}));
}

}  // namespace
}  // namespace mvtest
