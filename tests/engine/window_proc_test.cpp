/*
 * Feeds window messages to the engine's window procedure and checks what comes out: queued input
 * events, the key and wheel state of the frame, pointer capture, and calls to the exit and focus
 * callbacks. Send passes a message in and Events takes what has queued since, so a second call
 * sees just the newer events. State of the frame lasts until ClearFrameInput. The callbacks count
 * into g_calls, which a test must reset before it relies on the counts.
 */
#include "engine_fixture.h"
#include "platform/keyboard.h"

namespace mvtest {
namespace {

using plat::Msg;

constexpr int64_t kScanA = 0x1E << 16;
constexpr int64_t kRepeatBit = int64_t{1} << 30;
constexpr uint64_t kVkF4 = 115;

// The wheel delta travels as a signed 16-bit value in the high word. Going through uint16_t keeps
// the sign from spreading into the bits above: -240 becomes 0xFF10 and the result 0xFF100000.
uint64_t WheelParam(int delta) {
  return static_cast<uint64_t>(static_cast<uint16_t>(static_cast<int16_t>(delta))) << 16;
}

class WindowProcTest : public EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    ASSERT_TRUE(Initiate(640, 480)) << g_qor->System_GetErrorMessage();
    // Opening the window may queue events; dropping them here lets the tests count from an empty
    // queue.
    Events();
  }
};

TEST_F(WindowProcTest, HeldKeyRepeatsWithFlag64AndMarksOnlyTheFirstPress) {
  Send(Msg::MouseMove, 0, plat::PackPoint(30, 40));
  EXPECT_EQ(Send(Msg::KeyDown, 65, kScanA, 'a'), 0);
  EXPECT_TRUE(g_qor->Input_KeyDown(65));
  EXPECT_EQ(g_qor->Input_GetKey(), 65);
  EXPECT_EQ(g_qor->Input_GetChar(), 'a');
  // Ends the frame. The pointer move and the first press leave the queue too, which is why just
  // two events are expected below.
  impl().ClearFrameInput();

  Send(Msg::KeyDown, 65, kScanA | kRepeatBit, 'a');
  EXPECT_FALSE(g_qor->Input_KeyDown(65));  // a repeat is no new press
  // Bit 30 says the key was down before the message, so a key-up carries it as well, yet its event
  // must not get the repeat flag.
  Send(Msg::KeyUp, 65, kScanA | kRepeatBit, 'a');
  EXPECT_TRUE(g_qor->Input_KeyUp(65));

  const std::vector<InputEvent> ev = Events();
  ASSERT_EQ(ev.size(), 2u);
  EXPECT_EQ(ev[0].type, QOR_INPUT_KEYDOWN);
  EXPECT_EQ(OwnFlags(ev[0]), QOR_INP_REPEAT);
  EXPECT_EQ(ev[0].chr, 'a');
  EXPECT_EQ(ev[0].x, 30.0f);  // key events take the last pointer position
  EXPECT_EQ(ev[0].y, 40.0f);
  EXPECT_EQ(ev[1].type, QOR_INPUT_KEYUP);
  EXPECT_EQ(OwnFlags(ev[1]), 0);
  EXPECT_EQ(ev[1].key, 65);
}

TEST_F(WindowProcTest, KeyEventsTakeTheModifiersTheirMessageCarries) {
  // Alt+Enter handled after Alt was let go still has its Alt; nothing held now is added to a key.
  const struct {
    Msg msg;
    int modifiers, flags;
  } cases[] = {{Msg::SysKeyDown, plat::kbd::kAlt, QOR_INP_ALT},
               {Msg::SysKeyUp, plat::kbd::kAlt, QOR_INP_ALT},
               {Msg::KeyDown, plat::kbd::kShift | plat::kbd::kCtrl, QOR_INP_SHIFT | QOR_INP_CTRL},
               {Msg::KeyDown, plat::kbd::kCapsLock | plat::kbd::kNumLock, QOR_INP_CAPSLOCK | QOR_INP_NUMLOCK},
               {Msg::KeyDown, 0, 0}};
  for (const auto& c : cases) {
    plat::WindowMessage m;
    m.msg = c.msg;
    m.wParam = 13;
    m.modifiers = c.modifiers;
    // The message goes straight to WindowProc with its own modifiers field. The flags are compared
    // whole, so a bit added from the keys held now would fail the case.
    impl().WindowProc(window(), m);
    const std::vector<InputEvent> ev = Events();
    ASSERT_EQ(ev.size(), 1u);
    EXPECT_EQ(ev[0].key, 13);
    EXPECT_EQ(ev[0].flags, c.flags) << c.modifiers;
  }
}

TEST_F(WindowProcTest, KeyCodesOutsideTheTableAreDropped) {
  EXPECT_EQ(Send(Msg::KeyDown, 256), 0);
  EXPECT_EQ(Send(Msg::KeyUp, 70000), 0);
  EXPECT_TRUE(Events().empty());
  EXPECT_FALSE(g_qor->Input_KeyDown(256));
  EXPECT_FALSE(g_qor->Input_KeyDown(-1));
}

TEST_F(WindowProcTest, DoubleClickIsAPressWithFlag64ThatCaptures) {
  // Windows sends a double click in place of the second button press, so unless it counts as a
  // press that click would be lost.
  Send(Msg::LButtonDblClk, 0, plat::PackPoint(10, 20));
  const std::vector<InputEvent> ev = Events();
  ASSERT_EQ(ev.size(), 1u);
  EXPECT_EQ(ev[0].type, QOR_INPUT_MBUTTONDOWN);
  EXPECT_EQ(ev[0].key, QOR_BUTTON_LEFT);
  EXPECT_EQ(OwnFlags(ev[0]), QOR_INP_REPEAT);
  EXPECT_EQ(ev[0].x, 10.0f);
  EXPECT_EQ(ev[0].y, 20.0f);
  EXPECT_TRUE(impl().MouseCaptured());
  EXPECT_TRUE(g_qor->Input_KeyDown(QOR_BUTTON_LEFT));
}

TEST_F(WindowProcTest, ButtonsMapToKeys124) {
  const struct {
    Msg down, up;
    int key;
  } cases[] = {{Msg::LButtonDown, Msg::LButtonUp, 1},
               {Msg::RButtonDown, Msg::RButtonUp, 2},
               {Msg::MButtonDown, Msg::MButtonUp, 4}};
  for (const auto& c : cases) {
    Send(c.down, 0, plat::PackPoint(5, 6));
    Send(c.up, 0, plat::PackPoint(5, 6));
    const std::vector<InputEvent> ev = Events();
    ASSERT_EQ(ev.size(), 2u);
    EXPECT_EQ(ev[0].type, QOR_INPUT_MBUTTONDOWN);
    EXPECT_EQ(ev[0].key, c.key);
    EXPECT_EQ(OwnFlags(ev[0]), 0);
    EXPECT_EQ(ev[1].type, QOR_INPUT_MBUTTONUP);
    EXPECT_EQ(ev[1].key, c.key);
  }
}

TEST_F(WindowProcTest, WheelGivesTruncatedNotchesSummedOverTheFrame) {
  // A notch is 120 and the division truncates towards zero: 119 gives 0 and -121 gives -1. The
  // frame's sum is -2 + 1 + 0 - 1 + 3 = 1.
  const struct { int delta, notches; } cases[] = {{-240, -2}, {120, 1}, {119, 0}, {-121, -1}, {360, 3}};
  int sum = 0;
  for (const auto& c : cases) {
    Send(Msg::MouseWheel, WheelParam(c.delta), 0);
    sum += c.notches;
  }
  EXPECT_EQ(g_qor->Input_GetMouseWheel(), sum);
  const std::vector<InputEvent> ev = Events();
  // The delta of 119 queues an event too, with a wheel of 0.
  ASSERT_EQ(ev.size(), std::size(cases));
  for (size_t i = 0; i < ev.size(); ++i) {
    EXPECT_EQ(ev[i].type, QOR_INPUT_MOUSEWHEEL);
    EXPECT_EQ(ev[i].wheel, cases[i].notches) << cases[i].delta;
    EXPECT_EQ(ev[i].key, 0);
  }
  impl().ClearFrameInput();
  EXPECT_EQ(g_qor->Input_GetMouseWheel(), 0);
}

TEST_F(WindowProcTest, ReleaseAfterDragOutsideWarpsBackToTheClampedPosition) {
  Send(Msg::LButtonDown, 0, plat::PackPoint(100, 100));
  // The window is 640 by 480, so (-30, 700) is clamped to (0, 479), the nearest point inside.
  Send(Msg::MouseMove, 0, plat::PackPoint(-30, 700));
  Send(Msg::LButtonUp, 0, plat::PackPoint(-30, 700));
  EXPECT_FALSE(impl().MouseCaptured());
  const std::vector<InputEvent> ev = Events();
  ASSERT_EQ(ev.size(), 3u);
  EXPECT_EQ(ev[1].type, QOR_INPUT_MOUSEMOVE);
  EXPECT_EQ(ev[1].x, 0.0f);
  EXPECT_EQ(ev[1].y, 479.0f);
  EXPECT_EQ(ev[2].type, QOR_INPUT_MBUTTONUP);
  EXPECT_EQ(ev[2].x, 0.0f);
  EXPECT_EQ(ev[2].y, 479.0f);
  int px = -1, py = -1;
  // Asks the window, not the engine: the pointer itself must have moved, not just the reported
  // position.
  window().PointerPos(&px, &py);
  EXPECT_EQ(px, 0);
  EXPECT_EQ(py, 479);
  float mx = 0, my = 0;
  g_qor->Input_GetMousePos(&mx, &my);
  EXPECT_EQ(mx, 0.0f);
  EXPECT_EQ(my, 479.0f);
}

TEST_F(WindowProcTest, TitleBarDoubleClickOnly) {
  Send(Msg::NcLButtonDblClk, plat::kHitClient);
  EXPECT_TRUE(Events().empty());
  Send(Msg::NcLButtonDblClk, plat::kHitCaption);
  const std::vector<InputEvent> ev = Events();
  ASSERT_EQ(ev.size(), 1u);
  EXPECT_EQ(ev[0].type, QOR_INPUT_TITLEDBLCLICK);
  EXPECT_EQ(ev[0].x, 0.0f);
  EXPECT_EQ(ev[0].y, 0.0f);
}

// Exit and focus callbacks.
struct Calls {
  bool exitAnswer = true;
  int exits = 0, gains = 0, losses = 0, frames = 0;
};
// The callbacks are plain functions without an argument to carry state, so the counts are global
// and outlive a test.
Calls g_calls;
bool ExitFunc() {
  ++g_calls.exits;
  return g_calls.exitAnswer;
}
bool GainFunc() { return ++g_calls.gains, false; }
bool LostFunc() { return ++g_calls.losses, false; }
bool FrameFunc() { return ++g_calls.frames >= 5; }

struct CloseCase {
  const char* name;
  Msg msg;
  uint64_t wParam;
  bool withCallback;
  // Has no effect without a callback; those cases leave it false and still expect the window to
  // close.
  bool answer;
  bool closes;
};
// Failures name the case, not its bytes.
void PrintTo(const CloseCase& c, std::ostream* os) { *os << c.name; }

// WithParamInterface adds just the parameter; TestWithParam would bring in a second testing::Test
// base beside the fixture's.
class CloseTest : public WindowProcTest, public testing::WithParamInterface<CloseCase> {};

TEST_P(CloseTest, ExitCallbackDecides) {
  const CloseCase& c = GetParam();
  g_calls = Calls{};
  g_calls.exitAnswer = c.answer;
  g_qor->System_SetStateFunc(QOR_EXITFUNC, c.withCallback ? &ExitFunc : nullptr);
  g_qor->System_SetStateFunc(QOR_FRAMEFUNC, &FrameFunc);
  EXPECT_EQ(Send(c.msg, c.wParam), 0);
  EXPECT_EQ(g_calls.exits, c.withCallback ? 1 : 0);  // asked once per close
  EXPECT_EQ(window().Destroyed(), c.closes);
  if (c.closes) {
    // Destroy posted the quit message: the loop ends before any frame.
    EXPECT_TRUE(g_qor->System_Start());
    EXPECT_EQ(g_calls.frames, 0);
  } else {
    EXPECT_TRUE(Events().empty());  // Alt+F4 queues no key event
  }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, CloseTest,
    testing::Values(CloseCase{"AltF4NoCallback", Msg::SysKeyDown, kVkF4, false, false, true},
                    CloseCase{"AltF4Vetoed", Msg::SysKeyDown, kVkF4, true, false, false},
                    CloseCase{"AltF4Allowed", Msg::SysKeyDown, kVkF4, true, true, true},
                    CloseCase{"CloseNoCallback", Msg::SysCommandClose, 0, false, false, true},
                    CloseCase{"CloseVetoed", Msg::SysCommandClose, 0, true, false, false},
                    CloseCase{"CloseAllowed", Msg::SysCommandClose, 0, true, true, true}),
    [](const testing::TestParamInfo<CloseCase>& i) { return std::string(i.param.name); });

TEST_F(WindowProcTest, PostedCloseEndsARunningLoop) {
  g_calls = Calls{};
  g_qor->System_SetStateFunc(QOR_FRAMEFUNC, [] {
    if (++g_calls.frames == 2) {
      // Posted, not handled at once: this frame still finishes, then the message ends the loop
      // before a third frame.
      plat::WindowMessage m;
      m.msg = Msg::SysCommandClose;
      plat::PostMessage(m);
    }
    return g_calls.frames >= 100;
  });
  EXPECT_TRUE(g_qor->System_Start());
  EXPECT_EQ(g_calls.frames, 2);
}

TEST_F(WindowProcTest, ActivationRunsTheFocusCallbacks) {
  g_calls = Calls{};
  g_qor->System_SetStateFunc(QOR_FOCUSGAINFUNC, &GainFunc);
  g_qor->System_SetStateFunc(QOR_FOCUSLOSTFUNC, &LostFunc);
  // The low word tells active from inactive, the high word is set when minimised, and minimised
  // wins: 1 | (1 << 16) counts as a loss. The counts add up over the steps. The first step expects
  // a gain, so the window must start out inactive.
  const struct {
    uint64_t wParam;
    bool active;
    int gains, losses;
  } steps[] = {
      {1, true, 1, 0},
      {2, true, 1, 0},                // still active: no change, no call
      {1 | (1u << 16), false, 1, 1},  // minimised
      {0, false, 1, 1},
      {2, true, 2, 1},
      {0, false, 2, 2},
  };
  for (const auto& s : steps) {
    EXPECT_EQ(Send(Msg::Activate, s.wParam), 0);
    EXPECT_EQ(impl().Active(), s.active) << s.wParam;
    EXPECT_EQ(g_calls.gains, s.gains) << s.wParam;
    EXPECT_EQ(g_calls.losses, s.losses) << s.wParam;
  }
}

}  // namespace
}  // namespace mvtest
