#include "engine_fixture.h"

namespace mvtest {
namespace {

// What the callbacks of one run saw; the callbacks are plain functions.
struct LoopRecord {
  plat::ManualClock* clock = nullptr;
  uint32_t stallMs = 0;  // the first frame takes this long
  int endAt = 3;         // the frame whose callback ends the loop
  int frames = 0;
  int renders = 0;
  std::vector<float> deltas;
};
LoopRecord g_run;

struct FocusCalls {
  int losses = 0, gains = 0;
};
FocusCalls g_calls;

bool CountingFrame() {
  ++g_run.frames;
  g_run.deltas.push_back(g_qor->Timer_GetDelta());
  if (g_run.frames == 1) g_run.clock->Advance(g_run.stallMs);
  return g_run.frames >= g_run.endAt;
}

bool CountingRender() {
  ++g_run.renders;
  return false;
}

class FrameLoopTest : public EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    g_run = LoopRecord{};
    g_run.clock = &clock;
  }
};

struct DeltaCase {
  int frameRate;  // state 24
  uint32_t stallMs;
  float firstDelta;
  float stallDelta;  // the delta of the frame after the stall
};
// Failures name the case, not its bytes.
void PrintTo(const DeltaCase& c, std::ostream* os) { *os << "frame rate " << c.frameRate << ", stall " << c.stallMs << " ms"; }

class DeltaRulesTest : public FrameLoopTest, public testing::WithParamInterface<DeltaCase> {};

TEST_P(DeltaRulesTest, FrameDeltas) {
  const DeltaCase& c = GetParam();
  ASSERT_TRUE(Initiate());
  g_qor->System_SetStateInt(QOR_FRAMERATE, c.frameRate);
  g_qor->System_SetStateFunc(QOR_FRAMEFUNC, &CountingFrame);
  g_qor->System_SetStateFunc(QOR_RENDERFUNC, &CountingRender);
  g_run.stallMs = c.stallMs;
  ASSERT_TRUE(g_qor->System_Start());
  ASSERT_EQ(g_run.deltas.size(), 3u);
  EXPECT_EQ(g_run.deltas[0], c.firstDelta);
  EXPECT_EQ(g_run.deltas[1], c.stallDelta);
  EXPECT_EQ(g_qor->Timer_GetTime(), g_run.deltas[0] + g_run.deltas[1] + g_run.deltas[2]);
  // The frame whose callback ends the loop is not rendered.
  EXPECT_EQ(g_run.renders, 2);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, DeltaRulesTest,
    testing::Values(DeltaCase{0, 250, 0.001f, 0.01f},  // a stall over 200 ms counts 0.01 s
                    DeltaCase{0, 201, 0.001f, 0.01f},
                    DeltaCase{0, 200, 0.001f, 0.2f},  // exactly 200 ms is no stall
                    DeltaCase{0, 150, 0.001f, 0.15f},
                    // Fixed step: 1000/60 truncated, and a stall counts one step.
                    DeltaCase{60, 250, 0.016f, 0.016f}, DeltaCase{60, 0, 0.016f, 0.016f},
                    DeltaCase{60, 100, 0.016f, 0.1f}, DeltaCase{-1, 300, 0.001f, 0.01f}));

TEST_F(FrameLoopTest, FramesPerSecondCountsTheLastWholeSecond) {
  ASSERT_TRUE(Initiate());
  g_qor->System_SetStateInt(QOR_FRAMERATE, 60);
  g_qor->System_SetStateFunc(QOR_FRAMEFUNC, &CountingFrame);
  g_run.endAt = 70;
  ASSERT_TRUE(g_qor->System_Start());
  // 16 ms frames: 62 of them fit into the first 1000 ms.
  EXPECT_NEAR(g_qor->Timer_GetFPS(), 62, 1);
}

TEST_F(FrameLoopTest, StartFailsWithoutInitiateOrFrameFunction) {
  g_qor->System_SetStateFunc(QOR_FRAMEFUNC, &CountingFrame);
  EXPECT_FALSE(g_qor->System_Start());
  EXPECT_STREQ(g_qor->System_GetErrorMessage(), "System_Start: System_Initiate wasn't called");
  EXPECT_EQ(g_qor->System_GetStateHwnd(QOR_WINDOW), nullptr);

  g_qor->System_SetStateFunc(QOR_FRAMEFUNC, nullptr);
  ASSERT_TRUE(Initiate());
  EXPECT_FALSE(g_qor->System_Start());
  EXPECT_STREQ(g_qor->System_GetErrorMessage(), "System_Start: No frame function defined");
  EXPECT_EQ(g_run.frames, 0);
}

// The window loses the focus after the second frame and gets it back 300 ms later, through the
// message queue as the platform would deliver it.
struct FocusScript final : plat::MessageSource {
  plat::ManualClock* clock = nullptr;
  uint32_t lostAt = 0;
  bool lost = false, regained = false;
  int framesAfter = 0;
  bool Next(plat::WindowMessage* out) override {
    if (!lost && g_run.frames == 2) {
      lost = true;
      lostAt = clock->Peek();
      *out = {plat::Msg::Activate, 0};
      return true;
    }
    if (lost && !regained && clock->Peek() - lostAt >= 300) {
      regained = true;
      *out = {plat::Msg::Activate, 1};
      return true;
    }
    return false;
  }
};
FocusScript g_focus;
int g_inactiveFrames = 0;

bool FocusFrame() {
  ++g_run.frames;
  if (!Qor_Impl::Instance()->Active()) ++g_inactiveFrames;
  g_run.deltas.push_back(g_qor->Timer_GetDelta());
  return g_focus.regained && ++g_focus.framesAfter >= 2;
}

class InactiveWindowTest : public FrameLoopTest, public testing::WithParamInterface<bool> {
 protected:
  InactiveWindowTest() { scriptedInput = &g_focus; }
};

TEST_P(InactiveWindowTest, AnInactiveWindowPausesTheFramesUnlessRunInactiveIsOn) {
  const bool runInactive = GetParam();
  g_focus = FocusScript{};
  g_focus.clock = &clock;
  g_inactiveFrames = 0;
  ASSERT_TRUE(Initiate());
  g_qor->System_SetStateBool(QOR_RUNINACTIVE, runInactive);
  g_qor->System_SetStateFunc(QOR_FRAMEFUNC, &FocusFrame);
  g_calls = {};
  g_qor->System_SetStateFunc(QOR_FOCUSLOSTFUNC, [] { return ++g_calls.losses, false; });
  g_qor->System_SetStateFunc(QOR_FOCUSGAINFUNC, [] { return ++g_calls.gains, false; });
  ASSERT_TRUE(g_qor->System_Start());
  ASSERT_TRUE(g_focus.regained);
  EXPECT_EQ(g_calls.losses, 1);
  EXPECT_EQ(g_calls.gains, 1);
  if (runInactive) {
    // One frame a millisecond all through the 300 ms.
    EXPECT_GE(g_inactiveFrames, 250);
    return;
  }
  // Paused: the loop slept through the 300 ms without a frame, and the frame after the pause counts
  // it as a stall, not as 300 ms of play.
  EXPECT_EQ(g_inactiveFrames, 0);
  ASSERT_EQ(g_run.frames, 4);
  EXPECT_EQ(g_run.deltas[2], 0.01f);
}

INSTANTIATE_TEST_SUITE_P(Cases, InactiveWindowTest, testing::Values(false, true),
                         [](const testing::TestParamInfo<bool>& i) {
                           return std::string(i.param ? "RunInactive" : "Paused");
                         });

bool QueueingFrame() {
  ++g_run.frames;
  if (g_run.frames == 1) {
    // Input the frame does not take is dropped before the next one.
    Qor_Impl& q = *Qor_Impl::Instance();
    plat::WindowMessage m;
    m.msg = plat::Msg::KeyDown;
    m.wParam = 65;
    q.WindowProc(*g_qor->System_GetStateHwnd(QOR_WINDOW), m);
    return false;
  }
  InputEvent e;
  g_run.deltas.push_back(g_qor->Input_GetEvent(&e) ? 1.0f : 0.0f);
  g_run.deltas.push_back(g_qor->Input_KeyDown(65) ? 1.0f : 0.0f);
  return true;
}

TEST_F(FrameLoopTest, InputIsClearedBetweenFrames) {
  ASSERT_TRUE(Initiate());
  g_qor->System_SetStateFunc(QOR_FRAMEFUNC, &QueueingFrame);
  ASSERT_TRUE(g_qor->System_Start());
  EXPECT_EQ(g_run.deltas, (std::vector<float>{0.0f, 0.0f}));
}

}  // namespace
}  // namespace mvtest
