/*
 * Checks the engine's life from creation to release, and what a start does in a window, in full
 * screen, with sound and with the splash. The first tests run on a bare platform and call
 * QorCreate themselves; the later ones use g_qor as their fixture supplies it, set states and then
 * call System_Initiate. States have to be set before that call to shape the start. Message boxes
 * are collected in sink and time is read from the test clock, so both can be checked.
 */
#include <cstring>

#include "engine_fixture.h"

namespace mvtest {
namespace {

using QorCreateTest = PlatformOnly;

TEST_F(QorCreateTest, OnlyVersion180CreatesAndReferencesAreCounted) {
  // The direct neighbours of the accepted version and zero. A refused create must not leave an
  // instance behind either.
  for (int v : {0x17F, 0x181, 0}) {
    EXPECT_EQ(QorCreate(v), nullptr) << v;
    EXPECT_EQ(Qor_Impl::Instance(), nullptr) << v;
  }
  Qor* a = QorCreate(QOR_VERSION);
  Qor* b = QorCreate(QOR_VERSION);
  ASSERT_NE(a, nullptr);
  EXPECT_EQ(a, b);
  // Moved away from the default of 800, so that the instance created later shows whether an old
  // setting leaked into it.
  a->System_SetStateInt(QOR_SCREENWIDTH, 1024);
  a->Release();
  EXPECT_EQ(Qor_Impl::Instance(), a);  // one reference left
  EXPECT_TRUE(plat::Initialised());
  b->Release();
  EXPECT_EQ(Qor_Impl::Instance(), nullptr);
  EXPECT_FALSE(plat::Initialised());  // the last release stops the platform

  // A later create builds a new instance with the defaults.
  ASSERT_TRUE(StartPlatform());
  Qor* c = QorCreate(QOR_VERSION);
  ASSERT_NE(c, nullptr);
  EXPECT_EQ(c->System_GetStateInt(QOR_SCREENWIDTH), 800);
  EXPECT_STREQ(c->System_GetStateString(QOR_TITLE), "QOR");
  c->Release();
}

TEST_F(QorCreateTest, ReleaseClearsTheProgramPointer) {
  g_qor = QorCreate(QOR_VERSION);
  // The test never assigns null itself; the release has to clear the global, so that code testing
  // g_qor sees the engine is gone.
  g_qor->Release();
  EXPECT_EQ(g_qor, nullptr);
}

using InitiateTest = EngineTest;

TEST_F(InitiateTest, WindowedStartMakesWindowAndDevice) {
  ASSERT_TRUE(Initiate(640, 480)) << g_qor->System_GetErrorMessage();
  ASSERT_NE(g_qor->System_GetStateHwnd(QOR_WINDOW), nullptr);
  EXPECT_TRUE(g_qor->System_IsWindowed());
  EXPECT_TRUE(g_qor->Gfx_BeginScene(nullptr));
  // A scene is already open, so this call fails, but it must leave that scene usable for the Clear
  // and EndScene below.
  EXPECT_FALSE(g_qor->Gfx_BeginScene(nullptr));
  EXPECT_STREQ(g_qor->System_GetErrorMessage(), "Gfx_BeginScene: Scene is already being rendered");
  g_qor->Gfx_Clear(0xFF102030u);
  g_qor->Gfx_EndScene();
  g_qor->System_Shutdown();
  EXPECT_EQ(g_qor->System_GetStateHwnd(QOR_WINDOW), nullptr);
  g_qor->System_Shutdown();  // a second shutdown is harmless
}

TEST_F(InitiateTest, FullScreenStartNeedsNoFallback) {
  g_qor->System_SetStateBool(QOR_USESOUND, false);
  g_qor->System_SetStateBool(QOR_SHOWSPLASH, false);
  // With the mapping on, the logical 1366 x 768 is scaled onto the desktop's mode, so no mode of
  // that exact size is needed and no message box may appear.
  g_qor->System_SetStateBool(QOR_WIDESCREEN, true);
  g_qor->System_SetStateInt(QOR_SCREENWIDTH, 1366);
  g_qor->System_SetStateInt(QOR_SCREENHEIGHT, 768);
  ASSERT_TRUE(g_qor->System_Initiate()) << g_qor->System_GetErrorMessage();
  EXPECT_FALSE(g_qor->System_IsWindowed());
  EXPECT_TRUE(window().IsFullscreen());
  EXPECT_TRUE(sink.boxes.empty());
}

// Without the widescreen mapping a full screen needs an adapter mode of exactly the logical size; the
// desktop offers none, so the engine starts windowed and says so.
TEST_F(InitiateTest, FullScreenWithoutAMatchingModeFallsBackToAWindow) {
  g_qor->System_SetStateBool(QOR_USESOUND, false);
  g_qor->System_SetStateBool(QOR_SHOWSPLASH, false);
  g_qor->System_SetStateInt(QOR_SCREENWIDTH, 1366);
  g_qor->System_SetStateInt(QOR_SCREENHEIGHT, 768);
  // Falling back still counts as a successful start; only the window state and the box tell the
  // caller about it.
  ASSERT_TRUE(g_qor->System_Initiate()) << g_qor->System_GetErrorMessage();
  EXPECT_TRUE(g_qor->System_IsWindowed());
  EXPECT_FALSE(window().IsFullscreen());
  ASSERT_EQ(sink.boxes.size(), 1u);
  EXPECT_EQ(sink.boxes[0].caption, "Problem launching");
}

TEST_F(InitiateTest, SoundLayerStartsWithStateFourAndStopsAtShutdown) {
  g_qor->System_SetStateBool(QOR_WINDOWED, true);
  g_qor->System_SetStateBool(QOR_SHOWSPLASH, false);
  ASSERT_TRUE(g_qor->System_Initiate()) << g_qor->System_GetErrorMessage();  // state 4 is on by default
  EXPECT_NE(static_cast<Qor_Impl*>(g_qor)->SoundMixer(), nullptr);
  g_qor->System_Shutdown();
  EXPECT_EQ(static_cast<Qor_Impl*>(g_qor)->SoundMixer(), nullptr);
}

// Only its address matters here: it is the callback the splash has to put back.
bool OuterFrame() { return true; }

TEST_F(InitiateTest, SplashRunsItsOwnLoopAndRestoresTheCallbacks) {
  g_qor->System_SetStateFunc(QOR_FRAMEFUNC, &OuterFrame);
  g_qor->System_SetStateBool(QOR_WINDOWED, true);
  g_qor->System_SetStateBool(QOR_USESOUND, false);
  // 1000 / 60 gives whole frames of 16 ms, so 1.25 s takes about 78 of them.
  g_qor->System_SetStateInt(QOR_FRAMERATE, 60);  // 16 ms frames keep the run short
  const uint32_t before = clock.Peek();
  ASSERT_TRUE(g_qor->System_Initiate());
  // 1.25 s of frames (the 200 ms pause before them counts as the first frame's delta).
  EXPECT_GE(clock.Peek() - before, 1250u);
  EXPECT_EQ(g_qor->System_GetStateFunc(QOR_FRAMEFUNC), &OuterFrame);
  // No render callback was set before the start, so the splash must restore null and not leave its
  // own behind.
  EXPECT_EQ(g_qor->System_GetStateFunc(QOR_RENDERFUNC), nullptr);
}

TEST_F(InitiateTest, FullscreenFailureBoxIsTranslated) {
  EngineHooks hooks;
  hooks.translate = [](const std::string& s) { return "<" + s + ">"; };
  SetEngineHooks(hooks);
  g_qor->System_ShowFullscreenFailure();
  // The hooks are global. Clearing them makes the second box show the untranslated text, which the
  // last two checks compare in full.
  SetEngineHooks({});
  g_qor->System_ShowFullscreenFailure();
  ASSERT_EQ(sink.boxes.size(), 2u);
  EXPECT_EQ(sink.boxes[0].caption, "<Problem launching>");
  EXPECT_EQ(sink.boxes[0].text.front(), '<');
  EXPECT_EQ(sink.boxes[0].icon, plat::BoxIcon::Warning);
  EXPECT_EQ(sink.boxes[1].caption, "Problem launching");
  EXPECT_EQ(
      sink.boxes[1].text,
      "Game cannot be opened in fullscreen mode because some problems with driver of videoadapter. Game "
      "launched in windowed mode.");
}

TEST_F(InitiateTest, ErrorTextIsCutToTheBuffer) {
  const std::string name(1000, 'x');
  EXPECT_EQ(g_qor->Resource_Load(name.c_str(), nullptr), nullptr);
  const char* e = g_qor->System_GetErrorMessage();
  // 255 characters and the terminator fill 256 bytes. The prefix takes 21, so 234 of the 1000 x's
  // remain.
  EXPECT_EQ(std::strlen(e), 255u);
  EXPECT_EQ(std::strncmp(e, "Can't load resource: xxx", 24), 0);
}

}  // namespace
}  // namespace mvtest
