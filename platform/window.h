#pragma once
// The main window and its messages. SDL events are turned into window messages shaped like those the
// engine's window procedure expects (parameters packed as the engine reads them), so the procedure can
// be driven by synthetic messages in tests.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>

namespace plat {

enum class Msg : uint32_t {
  None = 0,
  Create,
  Destroy,
  Size,             // wParam: 0 restored, 1 minimised, 2 maximised; lParam: client w | h << 16
  Activate,         // wParam: low word 0 inactive / 1 active, high word 1 when minimised
  Paint,
  SetCursor,        // lParam low word: hit-test code (kHitClient over the client area)
  NcLButtonDblClk,  // wParam: hit-test code (kHitCaption on the title bar)
  KeyDown,          // wParam: virtual-key code (< 256); lParam: repeat count, scan code bits 16-23, bit 30 previous state
  KeyUp,
  SysKeyDown,       // as KeyDown, while Alt is held
  SysKeyUp,
  SysCommandClose,  // the window's close button or Alt+F4 through the default procedure
  MouseMove,        // lParam: client x | y << 16, each a signed 16-bit half
  LButtonDown,
  LButtonUp,
  LButtonDblClk,
  RButtonDown,
  RButtonUp,
  RButtonDblClk,
  MButtonDown,
  MButtonUp,
  MButtonDblClk,
  MouseWheel,       // wParam high word: signed delta (120 a notch); lParam: screen x | y << 16
  Quit,             // posted by PostQuitMessage; ends the message loop
};

constexpr int kHitClient = 1;
constexpr int kHitCaption = 2;
constexpr uint32_t kLParamPreviousState = 1u << 30;

struct WindowMessage {
  Msg msg = Msg::None;
  uint64_t wParam = 0;
  int64_t lParam = 0;
  int chr = 0;  // key messages: the 8-bit character the key gives under the current keyboard state, 0 when none
  // Key messages: the modifier flags (kbd::kShift ... kbd::kNumLock) of the key event itself, so a
  // quick Alt+Enter still has its Alt when the frame handles it after Alt is let go.
  int modifiers = 0;
};

// Packs a client position the way mouse messages carry it.
inline int64_t PackPoint(int x, int y) {
  return static_cast<int64_t>(static_cast<uint16_t>(static_cast<int16_t>(x)) |
                              (static_cast<uint32_t>(static_cast<uint16_t>(static_cast<int16_t>(y))) << 16));
}
inline int PointX(int64_t lParam) { return static_cast<int16_t>(lParam & 0xFFFF); }
inline int PointY(int64_t lParam) { return static_cast<int16_t>((lParam >> 16) & 0xFFFF); }

class Window;
// The engine's window procedure. It returns the message's result; unhandled messages go to DefWindowProc.
using WindowProc = std::function<int64_t(Window&, const WindowMessage&)>;

struct WindowDesc {
  std::string titleUtf8 = "QOR";
  int clientW = 800;
  int clientH = 600;
  bool fullscreen = false;
};

class Window {
 public:
  // Creates and shows the window; null with the reason in *error on failure. The procedure receives
  // Create before this returns.
  static std::unique_ptr<Window> Create(const WindowDesc& desc, WindowProc proc, std::string* error);
  ~Window();
  Window(const Window&) = delete;
  Window& operator=(const Window&) = delete;

  void SetTitle(std::string_view utf8);
  void SetIcon(int resourceId);                // the icon built into the program (one, id 101)
  void PlaceWindowed(int clientW, int clientH);  // leave full screen, size the client area, centre on screen 0
  bool PlaceFullscreen();                      // desktop full screen on screen 0
  bool IsFullscreen() const;
  void ClientSize(int* w, int* h) const;       // size of the client area in back-buffer pixels
  // The back buffer the window shows: messages carry positions in its pixels; it is scaled and centred
  // into the window.
  void SetBackBufferSize(int w, int h);
  void BackBufferSize(int* w, int* h) const;

  void ShowSystemPointer(bool show);
  void SetCapture(bool capture);
  void SetKeyboardFocus();
  void WarpPointer(int clientX, int clientY);  // move the system pointer to a client position
  bool PointerOver() const;                    // pointer inside the client area and this window under it
  void PointerPos(int* clientX, int* clientY) const;
  void ScreenToClient(int* x, int* y) const;
  void ClientToScreen(int* x, int* y) const;
  bool Active() const;                         // focused and not minimised

  // Sends the message to the procedure now, as the system would (used by the default procedure).
  int64_t Send(const WindowMessage& m);
  // Hides the window and sends Destroy; the window stays valid until deleted.
  void Destroy();
  bool Destroyed() const { return destroyed_; }

  struct Native;  // the SDL side, for the rest of the platform layer
  Native& native() { return *native_; }
  uint32_t Id() const;  // SDL window id

 private:
  Window();
  std::unique_ptr<Native> native_;
  WindowProc proc_;
  bool destroyed_ = false;
  int bbW_ = 0, bbH_ = 0;
};

// The default procedure: a close command destroys the window, Alt+F4 becomes a close command, the rest
// returns 0.
int64_t DefWindowProc(Window& w, const WindowMessage& m);

// The thread's message queue: posted messages first, then SDL's events translated, then the scripted
// source of the platform configuration. Never waits.
class MessagePump {
 public:
  bool Peek(WindowMessage* out);
  // Hands the message to the window it belongs to (the one main window), or drops it.
  void Dispatch(const WindowMessage& m);
};

void PostQuitMessage(int code);
void PostMessage(const WindowMessage& m);
// The one main window, when it exists (messages from SDL are delivered to it).
Window* MainWindow();

}  // namespace plat
