/*
 * Feeds made-up SDL events to a headless window and checks the Windows-style messages they turn
 * into. The fixture helpers push into SDL's own queue, and reading the pump translates the events
 * into WindowMessage values whose kind, parameters, character and modifiers are compared. Messages
 * passed to Dispatch go on to the window procedure and show up in `received`, which is how closing
 * and destroying are followed. A second fixture adds a scripted source that is read after posted
 * messages and SDL events. SDL's modifier state is shared by the whole process, so tests that
 * change it set it back to none.
 */
#include "platform/window.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <deque>

#include "platform/keyboard.h"
#include "platform/window_icon.h"
#include "platform/window_native.h"
#include "platform_fixture.h"

namespace {

using plat::Msg;
using plat::WindowMessage;

// Opens an 800 x 600 window for each test and offers one helper per kind of SDL event. Each helper
// fills in the window's id, because events that name another window are ignored.
class WindowTest : public HeadlessPlatform {
 protected:
  void SetUp() override {
    HeadlessPlatform::SetUp();
    OpenWindow(800, 600);
    ASSERT_NE(window, nullptr);
    // Creating a window already sends Create to its procedure; clearing here leaves a test with
    // the messages it caused itself.
    received.clear();
  }

  // SDL returns 1 only when the event was queued, 0 when a filter dropped it. A failed assertion
  // leaves this helper but does not stop the calling test.
  void Push(SDL_Event e) { ASSERT_EQ(SDL_PushEvent(&e), 1) << SDL_GetError(); }

  // `mod` goes into the event alone and leaves SDL's current modifier state as it is, so a test
  // can make the two disagree.
  void Key(bool down, SDL_Scancode sc, SDL_Keycode sym, uint16_t mod = 0, bool repeat = false) {
    SDL_Event e{};
    e.type = down ? SDL_KEYDOWN : SDL_KEYUP;
    e.key.windowID = window->Id();
    e.key.state = down ? SDL_PRESSED : SDL_RELEASED;
    e.key.repeat = repeat ? 1 : 0;
    e.key.keysym.scancode = sc;
    e.key.keysym.sym = sym;
    e.key.keysym.mod = mod;
    Push(e);
  }
  void Text(const char* utf8) {
    SDL_Event e{};
    e.type = SDL_TEXTINPUT;
    e.text.windowID = window->Id();
    // The event holds the text in a fixed array; the copy is cut to fit and always terminated.
    SDL_strlcpy(e.text.text, utf8, sizeof e.text.text);
    Push(e);
  }
  void Motion(int x, int y) {
    SDL_Event e{};
    e.type = SDL_MOUSEMOTION;
    e.motion.windowID = window->Id();
    e.motion.x = x;
    e.motion.y = y;
    Push(e);
  }
  // `clicks` is SDL's running count for quick presses at one place: 1 for a single click, 2 for a
  // double, 3 for a triple.
  void Button(bool down, int button, int clicks, int x, int y) {
    SDL_Event e{};
    e.type = down ? SDL_MOUSEBUTTONDOWN : SDL_MOUSEBUTTONUP;
    e.button.windowID = window->Id();
    e.button.button = static_cast<Uint8>(button);
    e.button.state = down ? SDL_PRESSED : SDL_RELEASED;
    e.button.clicks = static_cast<Uint8>(clicks);
    e.button.x = x;
    e.button.y = y;
    Push(e);
  }
  void Wheel(int y, bool flipped, int mouseX, int mouseY) {
    SDL_Event e{};
    e.type = SDL_MOUSEWHEEL;
    e.wheel.windowID = window->Id();
    e.wheel.y = y;
    e.wheel.direction = flipped ? SDL_MOUSEWHEEL_FLIPPED : SDL_MOUSEWHEEL_NORMAL;
    e.wheel.mouseX = mouseX;
    e.wheel.mouseY = mouseY;
    Push(e);
  }
  // A `windowId` of 0 means the fixture's own window; any other value addresses the event
  // elsewhere.
  void WindowEvent(SDL_WindowEventID id, uint32_t windowId = 0) {
    SDL_Event e{};
    e.type = SDL_WINDOWEVENT;
    e.window.windowID = windowId ? windowId : window->Id();
    e.window.event = static_cast<Uint8>(id);
    Push(e);
  }

  // The one message the queue holds now.
  WindowMessage Only() {
    std::vector<WindowMessage> all = PumpAll();
    EXPECT_EQ(all.size(), 1u);
    // An empty queue has already failed the size check; the blank message avoids calling front()
    // on an empty vector. PumpAll has drained the queue, so calls to Only can follow one another.
    return all.empty() ? WindowMessage{} : all.front();
  }
};

std::vector<Msg> Kinds(const std::vector<WindowMessage>& v) {
  std::vector<Msg> k;
  for (const WindowMessage& m : v) k.push_back(m.msg);
  return k;
}

TEST_F(WindowTest, CreateReachesTheProcedureAndMakesTheMainWindow) {
  std::vector<Msg> seen;
  std::string error;
  auto second = plat::Window::Create(
      {},
      [&](plat::Window& w, const WindowMessage& m) {
        seen.push_back(m.msg);
        // `second` is not assigned until Create returns, so the window can be compared only
        // through the reference given to the procedure.
        EXPECT_EQ(plat::MainWindow(), &w);  // already the main window while Create is handled
        return int64_t{0};
      },
      &error);
  ASSERT_NE(second, nullptr) << error;
  EXPECT_EQ(seen, std::vector<Msg>{Msg::Create});
  EXPECT_EQ(plat::MainWindow(), second.get());
  second.reset();
  // The fixture's first window is still open, yet it does not become the main window again.
  EXPECT_EQ(plat::MainWindow(), nullptr);
}

TEST_F(WindowTest, KeyMessagesCarryVirtualKeyScanCodeAndPreviousState) {
  Key(true, SDL_SCANCODE_A, SDLK_a);
  Key(true, SDL_SCANCODE_A, SDLK_a, 0, true);
  Key(false, SDL_SCANCODE_A, SDLK_a);
  const std::vector<WindowMessage> m = PumpAll();
  ASSERT_EQ(m.size(), 3u);
  EXPECT_EQ(m[0].msg, Msg::KeyDown);
  EXPECT_EQ(m[0].wParam, 'A');
  // Laid out as in Windows: the low word is the repeat count, 1, and bits 16 to 23 hold the scan
  // code, 0x1E for the A key.
  EXPECT_EQ(m[0].lParam, 0x001E0001);
  EXPECT_EQ(m[0].chr, 'a');
  EXPECT_EQ(m[1].msg, Msg::KeyDown);
  EXPECT_EQ(m[1].lParam, 0x401E0001);  // a repeat: the key was already down
  EXPECT_EQ(m[2].msg, Msg::KeyUp);
  // A release sets bit 30, the key was down, and bit 31, it is going up: 0xC0000000 on top of
  // 0x001E0001. The value stays positive in 64 bits, without sign extension.
  EXPECT_EQ(m[2].lParam, int64_t{0xC01E0001});
  EXPECT_EQ(m[2].chr, 'a');
}

TEST_F(WindowTest, AltMakesSystemKeysButCtrlAltTypes) {
  Key(true, SDL_SCANCODE_LALT, SDLK_LALT, KMOD_LALT);
  Key(true, SDL_SCANCODE_RETURN, SDLK_RETURN, KMOD_LALT);
  Key(false, SDL_SCANCODE_RETURN, SDLK_RETURN, KMOD_LALT);
  Key(false, SDL_SCANCODE_LALT, SDLK_LALT, 0);  // the modifier is already gone at its own release
  // Ctrl with the right Alt is how AltGr arrives on many layouts. It types characters, so it has
  // to stay an ordinary KeyDown.
  Key(true, SDL_SCANCODE_Q, SDLK_q, KMOD_LCTRL | KMOD_RALT);
  const std::vector<WindowMessage> m = PumpAll();
  ASSERT_EQ(m.size(), 5u);
  EXPECT_EQ(m[0].msg, Msg::SysKeyDown);
  // 18 is the Windows virtual key for Alt, and 13 below is Enter.
  EXPECT_EQ(m[0].wParam, 18u);
  EXPECT_EQ(m[1].msg, Msg::SysKeyDown);
  EXPECT_EQ(m[1].wParam, 13u);
  EXPECT_EQ(m[1].chr, 13);
  EXPECT_EQ(m[2].msg, Msg::SysKeyUp);
  EXPECT_EQ(m[3].msg, Msg::SysKeyUp);
  EXPECT_EQ(m[3].wParam, 18u);
  EXPECT_EQ(m[4].msg, Msg::KeyDown);
}

TEST_F(WindowTest, KeyMessagesCarryTheModifiersOfTheirEvent) {
  // The state of now (Alt already let go, or just pressed) is not the state of the event.
  SDL_SetModState(KMOD_NONE);
  Key(true, SDL_SCANCODE_RETURN, SDLK_RETURN, KMOD_LALT | KMOD_CAPS);
  Key(false, SDL_SCANCODE_RETURN, SDLK_RETURN, KMOD_RALT | KMOD_LSHIFT | KMOD_NUM);
  std::vector<WindowMessage> m = PumpAll();
  ASSERT_EQ(m.size(), 2u);
  EXPECT_EQ(m[0].modifiers, plat::kbd::kAlt | plat::kbd::kCapsLock);
  EXPECT_EQ(m[1].modifiers, plat::kbd::kAlt | plat::kbd::kShift | plat::kbd::kNumLock);
  // The opposite case: Alt and Ctrl are down now but absent from the event, so neither may appear
  // in the message.
  SDL_SetModState(static_cast<SDL_Keymod>(KMOD_LALT | KMOD_LCTRL));
  Key(true, SDL_SCANCODE_A, SDLK_a, KMOD_SCROLL);
  m = PumpAll();
  // Reset before the assertion, which would leave the test on failure and pass the modifiers on to
  // later tests.
  SDL_SetModState(KMOD_NONE);
  ASSERT_EQ(m.size(), 1u);
  EXPECT_EQ(m[0].modifiers, plat::kbd::kScrollLock);
}

TEST_F(WindowTest, CharactersComeFromTheKeyStateWithoutATextEvent) {
  Key(true, SDL_SCANCODE_A, SDLK_a, KMOD_LCTRL);
  // Ctrl with a letter gives its control character, the capital's code less 64: 'A' is 65, so 1.
  EXPECT_EQ(Only().chr, 1);
  Key(true, SDL_SCANCODE_B, SDLK_b, KMOD_LSHIFT);
  EXPECT_EQ(Only().chr, 'B');
  // The release gives the character of the press even when Shift has been let go.
  Key(false, SDL_SCANCODE_B, SDLK_b, 0);
  EXPECT_EQ(Only().chr, 'B');
  Key(true, SDL_SCANCODE_1, SDLK_1, KMOD_RSHIFT);
  EXPECT_EQ(Only().chr, '!');
}

TEST_F(WindowTest, TextEventRightBehindAKeyIsItsCharacter) {
  Key(true, SDL_SCANCODE_E, SDLK_e);
  Text("\xC3\xA9");  // é
  std::vector<WindowMessage> m = PumpAll();
  ASSERT_EQ(m.size(), 1u);  // the text event is used up
  EXPECT_EQ(m[0].msg, Msg::KeyDown);
  EXPECT_EQ(m[0].chr, 0xE9);
  Key(false, SDL_SCANCODE_E, SDLK_e);
  // The release has no text event of its own, so its character is the one remembered from the
  // press.
  EXPECT_EQ(Only().chr, 0xE9);
  // Text the code page lacks gives no character rather than the US key's.
  Key(true, SDL_SCANCODE_Q, SDLK_q);
  Text("\xD0\xB9");  // Cyrillic short i
  EXPECT_EQ(Only().chr, 0);
  // Text on its own (an input method) has no key to go with.
  Text("x");
  EXPECT_TRUE(PumpAll().empty());
}

TEST_F(WindowTest, KeysWithoutAVirtualKeyAreDropped) {
  Key(true, SDL_SCANCODE_AUDIONEXT, SDLK_AUDIONEXT);
  Key(true, SDL_SCANCODE_UNKNOWN, SDLK_UNKNOWN);
  Key(true, SDL_SCANCODE_F1, SDLK_F1);
  const std::vector<WindowMessage> m = PumpAll();
  ASSERT_EQ(m.size(), 1u);
  // 112 is the virtual key of F1, the only one of the three keys that has one here.
  EXPECT_EQ(m[0].wParam, 112u);
}

TEST_F(WindowTest, MouseMessagesCarryBackBufferPixels) {
  window->SetBackBufferSize(400, 300);  // shown at twice its size
  Motion(401, 301);
  std::vector<WindowMessage> m = PumpAll();
  // Each motion gives two messages, SetCursor before MouseMove, with the hit-test code in the low
  // word of the first one's lParam.
  ASSERT_EQ(Kinds(m), (std::vector<Msg>{Msg::SetCursor, Msg::MouseMove}));
  EXPECT_EQ(m[0].lParam & 0xFFFF, plat::kHitClient);
  // At twice the size, window pixel (401, 301) lies in back-buffer pixel (200, 150), as 401 / 2
  // and 301 / 2 round down.
  EXPECT_EQ(plat::PointX(m[1].lParam), 200);
  EXPECT_EQ(plat::PointY(m[1].lParam), 150);

  // SDL counts clicks; Windows gives down, up, double click, up.
  Button(true, SDL_BUTTON_LEFT, 1, 10, 20);
  Button(false, SDL_BUTTON_LEFT, 1, 10, 20);
  Button(true, SDL_BUTTON_LEFT, 2, 10, 20);
  Button(false, SDL_BUTTON_LEFT, 2, 10, 20);
  Button(true, SDL_BUTTON_LEFT, 3, 10, 20);
  Button(true, SDL_BUTTON_RIGHT, 2, 0, 0);
  Button(false, SDL_BUTTON_RIGHT, 1, 0, 0);
  Button(true, SDL_BUTTON_MIDDLE, 1, 0, 0);
  Button(true, SDL_BUTTON_X1, 1, 0, 0);
  m = PumpAll();
  // Nine events give eight messages. A count of 2 is a double click and 3 a plain press again, the
  // right button's 2 is a double click without an earlier press, and the X1 button has no message.
  EXPECT_EQ(Kinds(m),
            (std::vector<Msg>{Msg::LButtonDown, Msg::LButtonUp, Msg::LButtonDblClk, Msg::LButtonUp,
                              Msg::LButtonDown, Msg::RButtonDblClk, Msg::RButtonUp, Msg::MButtonDown}));
  ASSERT_FALSE(m.empty());
  EXPECT_EQ(plat::PointX(m[0].lParam), 5);
  EXPECT_EQ(plat::PointY(m[0].lParam), 10);

  // On the black bars the position runs off the back buffer.
  window->SetBackBufferSize(400, 400);  // 600 x 600 in the middle of 800 x 600
  // The 600-pixel picture is centred in 800, so it starts at x = 100, and window x = 0 lies to its
  // left. PointX has to keep the sign for this to show.
  Motion(0, 0);
  m = PumpAll();
  ASSERT_EQ(m.size(), 2u);
  EXPECT_LT(plat::PointX(m[1].lParam), 0);
}

TEST_F(WindowTest, WheelDeltaIsNotchesTimes120AtTheScreenPosition) {
  int px = 0, py = 0;
  // Wheel messages carry screen positions, unlike the other mouse messages, so the window's place
  // on the screen is asked for, not assumed.
  SDL_GetWindowPosition(window->native().sdl, &px, &py);
  Wheel(-2, false, 30, 40);
  Wheel(1, true, 0, 0);
  Wheel(0, false, 0, 0);  // sideways only
  const std::vector<WindowMessage> m = PumpAll();
  ASSERT_EQ(m.size(), 2u);
  EXPECT_EQ(m[0].msg, Msg::MouseWheel);
  // The delta is the signed high word of wParam: -2 notches * 120 = -240. The flipped event below
  // turns +1 into -120.
  EXPECT_EQ(static_cast<int16_t>(m[0].wParam >> 16), -240);
  EXPECT_EQ(plat::PointX(m[0].lParam), px + 30);
  EXPECT_EQ(plat::PointY(m[0].lParam), py + 40);
  EXPECT_EQ(static_cast<int16_t>(m[1].wParam >> 16), -120);
}

TEST_F(WindowTest, WindowEventsBecomeActivatePaintAndClose) {
  EXPECT_TRUE(window->Active());  // headless windows start focused
  WindowEvent(SDL_WINDOWEVENT_FOCUS_LOST);
  WindowMessage m = Only();
  EXPECT_EQ(m.msg, Msg::Activate);
  EXPECT_EQ(m.wParam, 0u);
  EXPECT_FALSE(window->Active());
  WindowEvent(SDL_WINDOWEVENT_FOCUS_GAINED);
  EXPECT_EQ(Only().wParam, 1u);
  EXPECT_TRUE(window->Active());
  WindowEvent(SDL_WINDOWEVENT_MINIMIZED);
  // The low word tells whether the window is active and the high word whether it is minimised:
  // here 0 and 1.
  EXPECT_EQ(Only().wParam, 1u << 16);
  EXPECT_FALSE(window->Active());
  WindowEvent(SDL_WINDOWEVENT_RESTORED);
  EXPECT_EQ(Only().wParam, 1u);
  EXPECT_TRUE(window->Active());

  WindowEvent(SDL_WINDOWEVENT_EXPOSED);
  WindowEvent(SDL_WINDOWEVENT_CLOSE);
  WindowEvent(SDL_WINDOWEVENT_MAXIMIZED);
  WindowEvent(SDL_WINDOWEVENT_MOVED);
  WindowEvent(SDL_WINDOWEVENT_CLOSE, window->Id() + 100);  // some other window
  const std::vector<WindowMessage> all = PumpAll();
  // Five events leave three messages: the move has none, and the close meant for another window is
  // dropped. Maximising arrives as a double click on the caption.
  ASSERT_EQ(Kinds(all), (std::vector<Msg>{Msg::Paint, Msg::SysCommandClose, Msg::NcLButtonDblClk}));
  EXPECT_EQ(all[2].wParam, static_cast<uint64_t>(plat::kHitCaption));
}

// Hands out its list front to back. Once the list is empty, Next returns false and leaves `out`
// untouched.
class ListSource : public plat::MessageSource {
 public:
  bool Next(WindowMessage* out) override {
    if (list.empty()) return false;
    *out = list.front();
    list.pop_front();
    return true;
  }
  std::deque<WindowMessage> list;
};

class ScriptedPumpTest : public HeadlessPlatform {
 protected:
  void SetUp() override {
    HeadlessPlatform::SetUp();
    // The config keeps a pointer, not a copy, so messages a test adds to the list later are still
    // seen.
    config.scriptedInput = &script;
    OpenWindow();
    received.clear();
  }
  ListSource script;
};

TEST_F(ScriptedPumpTest, PostedMessagesFirstThenSdlThenScripted) {
  WindowMessage posted;
  posted.msg = Msg::KeyDown;
  posted.wParam = 'Z';
  SDL_Event e{};
  e.type = SDL_WINDOWEVENT;
  e.window.windowID = window->Id();
  e.window.event = SDL_WINDOWEVENT_CLOSE;
  // The sources are filled in the reverse of the expected order, so the result shows their
  // priority and not the time of arrival.
  script.list.push_back({Msg::Paint});
  ASSERT_EQ(SDL_PushEvent(&e), 1);
  plat::PostMessage(posted);
  // Quit keeps its place behind the key message posted before it, and its wParam carries the exit
  // code.
  plat::PostQuitMessage(3);
  const std::vector<WindowMessage> m = PumpAll();
  ASSERT_EQ(Kinds(m), (std::vector<Msg>{Msg::KeyDown, Msg::Quit, Msg::SysCommandClose, Msg::Paint}));
  EXPECT_EQ(m[1].wParam, 3u);
  // Quit ends the loop and reaches no window.
  plat::MessagePump().Dispatch(m[1]);
  EXPECT_TRUE(received.empty());
}

TEST_F(ScriptedPumpTest, ScriptedMousePositionsStandInForThePointer) {
  if (!Offscreen()) GTEST_SKIP() << "the driver has a pointer of its own";
  WindowMessage move;
  move.msg = Msg::LButtonDown;
  move.lParam = plat::PackPoint(12, 34);
  script.list.push_back(move);
  // Reading the scripted message is enough to move the pointer; nothing is dispatched here.
  PumpAll();
  EXPECT_TRUE(window->PointerOver());
  int x = 0, y = 0;
  window->PointerPos(&x, &y);
  EXPECT_EQ(x, 12);
  EXPECT_EQ(y, 34);
}

TEST_F(WindowTest, AltF4ThroughTheDefaultProcedureDestroysTheWindow) {
  plat::MessagePump pump;
  WindowMessage f4;
  f4.msg = Msg::SysKeyDown;
  // 115 is the virtual key of F4. The single Dispatch below runs the whole chain: the unhandled
  // system key becomes a close command, and that in turn destroys the window.
  f4.wParam = 115;
  pump.Dispatch(f4);
  EXPECT_EQ(Kinds(received), (std::vector<Msg>{Msg::SysKeyDown, Msg::SysCommandClose, Msg::Destroy}));
  EXPECT_TRUE(window->Destroyed());
  EXPECT_FALSE(window->Active());
  // A destroyed window gets nothing more, and a second Destroy sends nothing.
  received.clear();
  pump.Dispatch({Msg::Paint});
  window->Destroy();
  EXPECT_TRUE(received.empty());
}

TEST_F(WindowTest, CloseButtonAndSystemQuitEndInDestroy) {
  WindowEvent(SDL_WINDOWEVENT_CLOSE);
  plat::MessagePump pump;
  WindowMessage m;
  ASSERT_TRUE(pump.Peek(&m));
  pump.Dispatch(m);
  EXPECT_EQ(Kinds(received), (std::vector<Msg>{Msg::SysCommandClose, Msg::Destroy}));

  // SDL_QUIT (a signal) goes to the window as Destroy while the queue is read.
  OpenWindow();
  // Drops the first half's messages and the new window's Create, so that Destroy can be expected
  // alone.
  received.clear();
  SDL_Event q{};
  q.type = SDL_QUIT;
  SDL_PushEvent(&q);
  // Nothing is dispatched here, so the Destroy found in `received` can only have been sent while
  // the queue was being read. It must not be returned as a message as well.
  for (const WindowMessage& m : PumpAll()) EXPECT_NE(m.msg, Msg::Destroy);
  EXPECT_EQ(Kinds(received), std::vector<Msg>{Msg::Destroy});
  EXPECT_TRUE(window->Destroyed());
}

TEST_F(WindowTest, HeadlessPointerFollowsTheMessages) {
  if (!Offscreen()) GTEST_SKIP() << "the driver has a pointer of its own";
  window->SetBackBufferSize(400, 300);
  EXPECT_FALSE(window->PointerOver());  // no pointer has been seen
  Motion(200, 100);
  PumpAll();
  EXPECT_TRUE(window->PointerOver());
  int x = 0, y = 0;
  window->PointerPos(&x, &y);
  // Window position (200, 100) at twice the size is back-buffer pixel (100, 50). WarpPointer below
  // takes back-buffer pixels too, so (399, 299) is the last one inside.
  EXPECT_EQ(x, 100);
  EXPECT_EQ(y, 50);
  window->WarpPointer(399, 299);
  window->PointerPos(&x, &y);
  EXPECT_EQ(x, 399);
  EXPECT_EQ(y, 299);
  window->WarpPointer(400, 10);  // just off the right edge
  EXPECT_FALSE(window->PointerOver());
  // While the mouse is captured, the pointer counts as over the window even outside it.
  window->SetCapture(true);
  EXPECT_TRUE(window->PointerOver());
  window->SetCapture(false);
  EXPECT_FALSE(window->PointerOver());
}

TEST_F(WindowTest, ScreenAndClientPositionsGoThroughTheWindowPositionAndScale) {
  window->SetBackBufferSize(400, 300);
  int px = 0, py = 0;
  SDL_GetWindowPosition(window->native().sdl, &px, &py);
  int x = 100, y = 50;
  window->ClientToScreen(&x, &y);
  // Back-buffer pixel 100 covers window pixels 200 and 201, and the conversion picks its middle,
  // 201. Going back, 201 / 2 rounds down to 100, so the pixel is kept.
  EXPECT_EQ(x, px + 201);
  EXPECT_EQ(y, py + 101);
  window->ScreenToClient(&x, &y);
  EXPECT_EQ(x, 100);
  EXPECT_EQ(y, 50);
  int w = 0, h = 0;
  window->ClientSize(&w, &h);
  EXPECT_EQ(w, 400);
  EXPECT_EQ(h, 300);
}

TEST_F(WindowTest, PlacementSwitchesBetweenFullScreenAndACentredWindow) {
  EXPECT_FALSE(window->IsFullscreen());
  ASSERT_TRUE(window->PlaceFullscreen());
  EXPECT_TRUE(window->IsFullscreen());
  SDL_DisplayMode desktop;
  ASSERT_EQ(SDL_GetDesktopDisplayMode(0, &desktop), 0);
  int w = 0, h = 0;
  SDL_GetWindowSize(window->native().sdl, &w, &h);
  // Full screen takes the desktop's own size, without a change of display mode to the window's
  // earlier 800 x 600.
  EXPECT_EQ(w, desktop.w);
  EXPECT_EQ(h, desktop.h);

  window->PlaceWindowed(640, 480);
  EXPECT_FALSE(window->IsFullscreen());
  SDL_GetWindowSize(window->native().sdl, &w, &h);
  EXPECT_EQ(w, 640);
  EXPECT_EQ(h, 480);
  int x = 0, y = 0;
  SDL_GetWindowPosition(window->native().sdl, &x, &y);
  // The centre is worked out from the whole desktop: 640 in a width of 1920, say, gives x = 640.
  EXPECT_EQ(x, (desktop.w - 640) / 2);
  EXPECT_EQ(y, (desktop.h - 480) / 2);
}

TEST_F(WindowTest, ProgramIconIsAnOpaqueEmblemOnATransparentSquare) {
  const std::vector<uint32_t> px = plat::ProgramIconPixels();
  const int n = plat::kProgramIconSize;
  ASSERT_EQ(px.size(), static_cast<size_t>(n * n));
  // Alpha is the top byte of each pixel. The first and last pixels are opposite corners and must
  // be clear, while the one at row n / 2, column n / 2 belongs to the emblem.
  EXPECT_EQ(px[0] >> 24, 0u);
  EXPECT_EQ(px[static_cast<size_t>(n * n - 1)] >> 24, 0u);
  EXPECT_EQ(px[static_cast<size_t>(n / 2 * n + n / 2)] >> 24, 0xFFu);
  window->SetIcon(plat::kProgramIconId);
  // An unknown id has to be tolerated; there is no result to compare, so the test only makes the
  // call.
  window->SetIcon(7);  // the program carries no other icon
}

TEST_F(WindowTest, KeyboardModifiersFollowSdlState) {
  // Mixes left and right keys because both sides have to fold into one flag.
  SDL_SetModState(static_cast<SDL_Keymod>(KMOD_LSHIFT | KMOD_RALT | KMOD_NUM | KMOD_CAPS));
  EXPECT_EQ(plat::kbd::Modifiers(),
            plat::kbd::kShift | plat::kbd::kAlt | plat::kbd::kNumLock | plat::kbd::kCapsLock);
  SDL_SetModState(static_cast<SDL_Keymod>(KMOD_RCTRL | KMOD_SCROLL));
  EXPECT_EQ(plat::kbd::Modifiers(), plat::kbd::kCtrl | plat::kbd::kScrollLock);
  SDL_SetModState(KMOD_NONE);
  // With no modifier set and no key pressed, a mouse button (1), a letter and Shift (16) must all
  // read as released.
  EXPECT_FALSE(plat::kbd::IsHeld(1));
  EXPECT_FALSE(plat::kbd::IsHeld('A'));
  EXPECT_FALSE(plat::kbd::IsHeld(16));
}

}  // namespace
