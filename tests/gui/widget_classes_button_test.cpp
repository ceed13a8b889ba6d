// The button's states: hover, press and release through the window, the command once the press has
// faded in, the reversed fades, and the pictures each state draws with cross-fades on and off.
#include <gtest/gtest.h>

#include "gui/gui_flags.h"
#include "gui/widget_button.h"
#include "media/texture_info.h"
#include "support/service_guard.h"
#include "widget_classes_fixture.h"

namespace mvtest {
namespace {

constexpr double kInX = 150, kInY = 120;  // inside the button at (100, 100), 100 x 40
constexpr double kOutX = 50, kOutY = 50;

// Opens a window with a single button and keeps a pointer to it, so the tests can drive it with
// mouse events and frames or set its fields directly. The pointer is good while that window is
// open.
class WidgetClassesButton : public WidgetClassesTest {
 protected:
  void SetUp() override {
    WidgetClassesTest::SetUp();
    ASSERT_TRUE(Open(R"(<button x="100" y="100" id="1" z="50" normal="w\normal.png" light="w\light.png" press="w\press.png"/>)"));
    b = Find<CButtonWidget>(1);
    ASSERT_NE(b, nullptr);
  }
  // The engine's handle of a widget picture, which is what the recorded quads and blends carry.
  QorTexture Tex(const WidgetTexture& t) const { return t->texture; }
  CButtonWidget* b = nullptr;
};

// A fade lasts 0.18 seconds, so one frame of 0.1 leaves it unfinished and a second one ends it.
// The same holds for the way back to normal, which starts by itself although the mouse button is
// still down.
TEST_F(WidgetClassesButton, APressHeldSendsTheCommandOnceFadedInThenFadesBack) {
  Move(kInX, kInY);
  EXPECT_EQ(b->state, CButtonWidget::kFadingToLight);
  Down(kInX, kInY);
  EXPECT_EQ(b->state, CButtonWidget::kFadingToPress);
  Frame(0.1);
  EXPECT_TRUE(log.Take().empty());
  Frame(0.1);  // 0.2 s: pressed, and the command goes out while the button is still held
  EXPECT_EQ(log.Take(), (std::vector<Command>{{kWindowId, 1, 1}}));
  EXPECT_EQ(b->state, CButtonWidget::kFadingPressToNormal);
  Frame(0.1);
  EXPECT_EQ(b->state, CButtonWidget::kFadingPressToNormal);
  Frame(0.1);
  EXPECT_EQ(b->state, CButtonWidget::kNormal);
  Up(kInX, kInY);
  Frame(0.5);
  EXPECT_TRUE(log.Take().empty());  // one command per press
}

TEST_F(WidgetClassesButton, AHoverLeftEarlyFadesBackFromTheMixItReached) {
  Move(kInX, kInY);
  Frame(0.1);
  DrawFrame();
  ASSERT_EQ(qor.blends.size(), 1u);
  EXPECT_EQ(qor.blends[0].tex1, Tex(b->normal));
  EXPECT_EQ(qor.blends[0].tex2, Tex(b->light));
  EXPECT_EQ(qor.blends[0].v[0].col >> 24, 142u);  // 0.1 / 0.18 of the light picture
  // The third corner is the button's place plus its size, 100 + 100 and 100 + 40, so the blend
  // covers the whole button.
  EXPECT_EQ(qor.blends[0].v[2].x, 200.0f);
  EXPECT_EQ(qor.blends[0].v[2].y, 140.0f);

  Move(kOutX, kOutY);
  EXPECT_EQ(b->state, CButtonWidget::kFadingLightToNormal);
  // Turning a fade round sets the timer to what was left of it, 0.18 - 0.1 = 0.08. The mix on
  // screen stays the same and does not jump.
  EXPECT_NEAR(b->timer, 0.08, 1e-6);
  const plat::Image img = DrawFrame();
  ASSERT_EQ(qor.blends.size(), 1u);
  EXPECT_EQ(qor.blends[0].tex1, Tex(b->light));
  EXPECT_EQ(qor.blends[0].tex2, Tex(b->normal));
  EXPECT_EQ(qor.blends[0].v[0].col >> 24, 113u);  // the same mix seen from the other side
  // Red 0x71 is 113, the share of the normal picture, and green 0x8E is 142, the share of the
  // light one. Together they make 255.
  EXPECT_TRUE(NearRgb(img.At(150, 120), 0xFF718E00));
  // The timer goes on from 0.08: it reaches 0.17 here, just short of 0.18, and 0.181 with the next
  // frame.
  Frame(0.09);
  EXPECT_EQ(b->state, CButtonWidget::kFadingLightToNormal);
  Frame(0.011);  // 0.1 s after leaving
  EXPECT_EQ(b->state, CButtonWidget::kNormal);
}

// A press from normal or light sets the fire flag at once, but one that interrupts the fade back
// to normal does not. The button then stays pressed without a command until the release sets the
// flag.
TEST_F(WidgetClassesButton, APressStartedWhileFadingOutFiresOnRelease) {
  Move(kInX, kInY);
  Move(kOutX, kOutY);
  ASSERT_EQ(b->state, CButtonWidget::kFadingLightToNormal);
  Down(kInX, kInY);  // no fire flag from this road
  EXPECT_EQ(b->state, CButtonWidget::kFadingToPress);
  Frame(0.2);
  EXPECT_EQ(b->state, CButtonWidget::kPressed);
  EXPECT_TRUE(log.Take().empty());
  Up(kInX, kInY);
  // The mouse event only sets the flag; the command goes out in the next update, so a frame has to
  // follow.
  Frame(0.01);
  EXPECT_EQ(log.Take(), (std::vector<Command>{{kWindowId, 1, 1}}));
}

// The fire flag is set on purpose: a pressed button with it would send its command in an active
// window. An inactive one must start the fade back and send nothing.
TEST_F(WidgetClassesButton, AnInactiveWindowDropsLightAndPressWithoutACommand) {
  b->state = CButtonWidget::kPressed;
  b->fire = true;
  b->Update(0.01f, false);
  EXPECT_EQ(b->state, CButtonWidget::kFadingPressToNormal);
  b->state = CButtonWidget::kLight;
  b->Update(0.01f, false);
  EXPECT_EQ(b->state, CButtonWidget::kFadingLightToNormal);
  EXPECT_TRUE(log.Take().empty());
}

// One mouse event on a button put into a given state, and what has to come out. States run from 0
// to 6: normal, fading to light, light, fading to press, pressed, fading from press to normal,
// fading from light to normal.
struct Transition {
  const char* name;
  int state;
  double timer;
  int event;  // QOR_INPUT_MOUSEMOVE, _MBUTTONDOWN or _MBUTTONUP
  bool inside;
  int wantState;
  double wantTimer;
  bool wantFire;
};
// Failures name the case, not its bytes.
void PrintTo(const Transition& c, std::ostream* os) { *os << c.name; }

constexpr int kMove = QOR_INPUT_MOUSEMOVE, kDown = QOR_INPUT_MBUTTONDOWN, kUp = QOR_INPUT_MBUTTONUP;

// Turning back within the same pair of pictures mirrors the timer, 0.18 - 0.05 = 0.13, and one
// already past the end gives 0 instead of a negative time. Going from the light fade to the press
// fade changes the pair, so the timer starts at 0. In states 3 and 4 the listed events set the
// fire flag even when the mouse is outside the button.
const Transition kTransitions[] = {
    {"MoveNormalIn", 0, 0, kMove, true, 1, 0, false},
    {"MoveFadingInOut", 1, 0.05, kMove, false, 6, 0.13, false},
    {"MoveFadingInOutPastTheEnd", 1, 0.2, kMove, false, 6, 0, false},
    {"MoveLightOut", 2, 0, kMove, false, 6, 0, false},
    {"MovePressingOut", 3, 0.05, kMove, false, 3, 0.05, true},
    {"MovePressedOut", 4, 0, kMove, false, 4, 0, true},
    {"MoveFadingOutIn", 6, 0.05, kMove, true, 1, 0.13, false},
    {"MoveReleasingIn", 5, 0.05, kMove, true, 5, 0.05, false},
    {"DownNormalIn", 0, 0, kDown, true, 3, 0, true},
    {"DownNormalOut", 0, 0, kDown, false, 0, 0, false},
    {"DownLightIn", 2, 0, kDown, true, 3, 0, true},
    {"DownFadingInIn", 1, 0.05, kDown, true, 3, 0, true},
    {"DownFadingInOut", 1, 0.05, kDown, false, 6, 0.13, false},
    {"DownPressingOut", 3, 0.05, kDown, false, 3, 0.05, true},
    {"DownReleasingIn", 5, 0.05, kDown, true, 3, 0.13, false},
    {"DownFadingOutIn", 6, 0.05, kDown, true, 3, 0, false},
    {"UpFadingInOut", 1, 0.05, kUp, false, 6, 0.13, false},
    {"UpLightOut", 2, 0, kUp, false, 6, 0, false},
    {"UpPressedIn", 4, 0, kUp, true, 4, 0, true},
    {"UpFadingOutIn", 6, 0.05, kUp, true, 1, 0.13, true},
    {"UpFadingOutOut", 6, 0.05, kUp, false, 6, 0.05, true},
};

class WidgetClassesButtonTransitions : public WidgetClassesButton,
                                       public ::testing::WithParamInterface<Transition> {};

// The event is sent without a frame after it, so the timer shows the transition alone. The fire
// flag is cleared first, so a true one can only come from the event.
TEST_P(WidgetClassesButtonTransitions, Go) {
  const Transition& t = GetParam();
  b->state = t.state;
  b->timer = t.timer;
  b->fire = false;
  Mouse(t.event, t.inside ? kInX : kOutX, t.inside ? kInY : kOutY);
  EXPECT_EQ(b->state, t.wantState);
  EXPECT_NEAR(b->timer, t.wantTimer, 1e-9);
  EXPECT_EQ(b->fire, t.wantFire);
}

// The row names become part of the test names, so each has to be unique and made of letters,
// digits and underscores.
INSTANTIATE_TEST_SUITE_P(States, WidgetClassesButtonTransitions, ::testing::ValuesIn(kTransitions),
                         [](const ::testing::TestParamInfo<Transition>& i) { return std::string(i.param.name); });

// Per state: the pictures drawn with cross-fades (first, second; second 0 = one picture) and without.
struct Drawn {
  int state;
  int first, second, withoutFades;  // 0 normal, 1 light, 2 press, -1 none
};

// Without cross-fades a fade towards light or press shows its target at once, and a fade back to
// normal keeps the old picture until it ends. State 5 blends press into normal with fades on and
// draws press alone with them off.
const Drawn kDrawn[] = {
    {0, 0, -1, 0}, {1, 0, 1, 1}, {2, 1, -1, 1}, {3, 1, 2, 2}, {4, 2, -1, 2}, {5, 2, 0, 2}, {6, 1, 0, 1},
};

TEST_F(WidgetClassesButton, EachStateDrawsItsPicturesWithAndWithoutCrossFades) {
  const QorTexture tex[3] = {Tex(b->normal), Tex(b->light), Tex(b->press)};
  // Declared before the guard and so destroyed after it, which keeps the flags alive for as long
  // as the guard has them installed.
  GuiFlags flags;
  ServiceGuard options;
  options.Install(g_guiFlags, &flags);
  for (const Drawn& d : kDrawn) {
    b->state = d.state;
    // Half of the 0.18 second fade, so both pictures of a blend have equal weight. States that
    // draw one picture have to ignore the timer.
    b->timer = 0.09;
    flags.buttonCrossFades = 1;
    DrawFrame();
    if (d.second < 0) {
      ASSERT_EQ(qor.quads.size(), 1u) << d.state;
      EXPECT_TRUE(qor.blends.empty()) << d.state;
      EXPECT_EQ(qor.quads[0].tex, tex[d.first]) << d.state;
      EXPECT_EQ(qor.quads[0].blend, 2);
    } else {
      ASSERT_EQ(qor.blends.size(), 1u) << d.state;
      EXPECT_TRUE(qor.quads.empty()) << d.state;
      EXPECT_EQ(qor.blends[0].tex1, tex[d.first]) << d.state;
      EXPECT_EQ(qor.blends[0].tex2, tex[d.second]) << d.state;
      EXPECT_EQ(qor.blends[0].v[3].col, 0x80FFFFFFu) << d.state;  // half way: 127.5 + 0.5
    }
    flags.buttonCrossFades = 0;
    DrawFrame();
    ASSERT_EQ(qor.quads.size(), 1u) << d.state;
    EXPECT_TRUE(qor.blends.empty());
    EXPECT_EQ(qor.quads[0].tex, tex[d.withoutFades]) << d.state;
  }
}

}  // namespace
}  // namespace mvtest
