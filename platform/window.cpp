/*
 * Creates and drives an SDL window whose messages go to a window procedure, and translates between
 * desktop, window and back-buffer positions. Create registers the window as the main one before
 * sending it the first message; Send passes a message to the procedure, or to DefWindowProc when
 * none was given. The position mappings meet in View, which refits the back buffer into the
 * current window size at each call, so no stored rectangle can go stale. Destroy hides the window
 * and tells the procedure, while the SDL window itself lives until the destructor.
 */
#include "platform/window.h"

#include <SDL.h>

#include "platform/keep_modules.h"
#include "platform/platform_config.h"
#include "platform/viewport.h"
#include "platform/window_icon.h"
#include "platform/window_native.h"

namespace plat {
namespace {

Window* g_mainWindow = nullptr;

// The drawing device makes a GL 3.3 core context on the window; the attributes must be set before the
// window exists.
void SetGlAttributes() {
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
  SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
  SDL_GL_SetAttribute(SDL_GL_RED_SIZE, 8);
  SDL_GL_SetAttribute(SDL_GL_GREEN_SIZE, 8);
  SDL_GL_SetAttribute(SDL_GL_BLUE_SIZE, 8);
  SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 0);  // the back buffer has its own depth buffer
  SDL_GL_SetAttribute(SDL_GL_STENCIL_SIZE, 0);
}

// The SDL window of a window that is only being looked at.
SDL_Window* SdlOf(const Window& w) { return const_cast<Window&>(w).native().sdl; }

// Hands back the back-buffer size along with the fit, because the mapping that follows must use
// the same values. With an 800 x 600 back buffer in a 1920 x 1080 window the height is the limit:
// the picture is 1440 x 1080 with its left edge at x = 240, so window pixel (960, 540) is client
// (400, 300).
ViewRect View(const Window& w, int* bbW, int* bbH) {
  int winW = 0, winH = 0;
  SDL_GetWindowSize(SdlOf(w), &winW, &winH);
  w.BackBufferSize(bbW, bbH);
  return FitBackBuffer(*bbW, *bbH, winW, winH);
}

// The right and bottom edges are exclusive. A pointer over the black bars maps below zero or to at
// least the size, so it counts as outside: in the 1920 x 1080 case, window x = 100 gives client x
// = -78.
bool InsideClient(const Window& w, int cx, int cy) {
  int bw = 0, bh = 0;
  w.BackBufferSize(&bw, &bh);
  return cx >= 0 && cy >= 0 && cx < bw && cy < bh;
}

}  // namespace

void WindowToClient(const Window& w, int wx, int wy, int* cx, int* cy) {
  int bbW = 0, bbH = 0;
  const ViewRect v = View(w, &bbW, &bbH);
  WindowToBackBuffer(v, bbW, bbH, wx, wy, cx, cy);
}

void ClientToWindow(const Window& w, int cx, int cy, int* wx, int* wy) {
  int bbW = 0, bbH = 0;
  const ViewRect v = View(w, &bbW, &bbH);
  BackBufferToWindow(v, bbW, bbH, cx, cy, wx, wy);
}

Window::Window() : native_(std::make_unique<Native>()) {}

// The main-window pointer is cleared only when it names this window, so deleting an older window
// leaves a newer one registered.
Window::~Window() {
  if (g_mainWindow == this) g_mainWindow = nullptr;
  if (native_->sdl) SDL_DestroyWindow(native_->sdl);
}

std::unique_ptr<Window> Window::Create(const WindowDesc& desc, WindowProc proc, std::string* error) {
  auto fail = [&](const std::string& why) {
    if (error) *error = why;
    return nullptr;
  };
  if (SDL_WasInit(SDL_INIT_VIDEO) == 0) return fail("the platform layer is not initialised");
  if (desc.clientW <= 0 || desc.clientH <= 0) return fail("window size must be positive");

  SetGlAttributes();
  Uint32 flags = SDL_WINDOW_OPENGL;
  if (desc.fullscreen) flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
  SDL_Window* sdl = SDL_CreateWindow(desc.titleUtf8.c_str(), SDL_WINDOWPOS_CENTERED_DISPLAY(0),
                                     SDL_WINDOWPOS_CENTERED_DISPLAY(0), desc.clientW, desc.clientH, flags);
  if (!sdl) return fail(std::string("cannot create the window: ") + SDL_GetError());
  if (Config().headless) KeepLoadedModules();

  std::unique_ptr<Window> w(new Window());
  w->native_->sdl = sdl;
  w->proc_ = std::move(proc);
  w->bbW_ = desc.clientW;
  w->bbH_ = desc.clientH;
  // Drivers without a window system never report focus; headless runs count the window as focused.
  w->native_->focused = (SDL_GetWindowFlags(sdl) & SDL_WINDOW_INPUT_FOCUS) != 0 || Config().headless;
  SDL_StartTextInput();
  // Registered before Create is sent, so the procedure can already use MainWindow() while handling
  // it.
  g_mainWindow = w.get();
  w->Send({Msg::Create});
  return w;
}

void Window::SetTitle(std::string_view utf8) { SDL_SetWindowTitle(native_->sdl, std::string(utf8).c_str()); }

void Window::SetIcon(int resourceId) {
  if (resourceId != kProgramIconId) return;
  std::vector<uint32_t> px = ProgramIconPixels();
  // The surface borrows the pixels of px, so px must outlive it. SDL keeps its own copy of the
  // icon, which is why the surface can be freed straight after.
  SDL_Surface* s = SDL_CreateRGBSurfaceWithFormatFrom(px.data(), kProgramIconSize, kProgramIconSize, 32,
                                                      kProgramIconSize * 4, SDL_PIXELFORMAT_ARGB8888);
  if (!s) return;
  SDL_SetWindowIcon(native_->sdl, s);
  SDL_FreeSurface(s);
}

// Full screen is left first so that the size and the centring apply to the normal window. The
// back-buffer size stays as it was, so the picture is rescaled to the new window.
void Window::PlaceWindowed(int clientW, int clientH) {
  if (clientW <= 0 || clientH <= 0) return;
  SDL_SetWindowFullscreen(native_->sdl, 0);
  SDL_SetWindowSize(native_->sdl, clientW, clientH);
  SDL_SetWindowPosition(native_->sdl, SDL_WINDOWPOS_CENTERED_DISPLAY(0), SDL_WINDOWPOS_CENTERED_DISPLAY(0));
}

bool Window::PlaceFullscreen() {
  // Full screen goes to the display the window is on: move it to screen 0 first.
  if (!IsFullscreen())
    SDL_SetWindowPosition(native_->sdl, SDL_WINDOWPOS_CENTERED_DISPLAY(0), SDL_WINDOWPOS_CENTERED_DISPLAY(0));
  return SDL_SetWindowFullscreen(native_->sdl, SDL_WINDOW_FULLSCREEN_DESKTOP) == 0;
}

// The desktop full-screen flag contains the SDL_WINDOW_FULLSCREEN bit, so this test catches both
// kinds.
bool Window::IsFullscreen() const { return (SDL_GetWindowFlags(native_->sdl) & SDL_WINDOW_FULLSCREEN) != 0; }

// The engine draws the back buffer and positions arrive in its pixels, so that is the client area.
void Window::ClientSize(int* w, int* h) const { BackBufferSize(w, h); }

void Window::SetBackBufferSize(int w, int h) {
  if (w <= 0 || h <= 0) return;
  bbW_ = w;
  bbH_ = h;
}

void Window::BackBufferSize(int* w, int* h) const {
  if (w) *w = bbW_;
  if (h) *h = bbH_;
}

void Window::ShowSystemPointer(bool show) { SDL_ShowCursor(show ? SDL_ENABLE : SDL_DISABLE); }

void Window::SetCapture(bool capture) {
  // Some drivers cannot capture; the window still counts as holding the pointer.
  native_->captured = capture;
  SDL_CaptureMouse(capture ? SDL_TRUE : SDL_FALSE);
}

void Window::SetKeyboardFocus() { SDL_RaiseWindow(native_->sdl); }

void Window::WarpPointer(int clientX, int clientY) {
  int wx = 0, wy = 0;
  ClientToWindow(*this, clientX, clientY, &wx, &wy);
  SDL_WarpMouseInWindow(native_->sdl, wx, wy);
  // The target is also recorded in client pixels, so that PointerPos and PointerOver can answer
  // from it in a headless run without pointer focus.
  native_->havePointer = true;
  native_->pointerX = clientX;
  native_->pointerY = clientY;
}

bool Window::PointerOver() const {
  if (native_->captured) return true;
  SDL_Window* focus = SDL_GetMouseFocus();
  int x = 0, y = 0;
  if (focus == native_->sdl) {
    PointerPos(&x, &y);
    return InsideClient(*this, x, y);
  }
  // Without a window system there is no pointer focus; the positions the messages carried stand in.
  if (!focus && Config().headless && native_->havePointer)
    return InsideClient(*this, native_->pointerX, native_->pointerY);
  return false;
}

// Over this window SDL's window-relative position is used; otherwise the desktop position less the
// window's origin, which also works when the pointer is outside. The headless fallback is already
// in client pixels and so returns before the final mapping, which would scale it a second time.
void Window::PointerPos(int* clientX, int* clientY) const {
  int wx = 0, wy = 0;
  SDL_Window* focus = SDL_GetMouseFocus();
  if (focus == native_->sdl) {
    SDL_GetMouseState(&wx, &wy);
  } else if (!focus && Config().headless && native_->havePointer) {
    *clientX = native_->pointerX;
    *clientY = native_->pointerY;
    return;
  } else {
    int sx = 0, sy = 0, px = 0, py = 0;
    SDL_GetGlobalMouseState(&sx, &sy);
    SDL_GetWindowPosition(native_->sdl, &px, &py);
    wx = sx - px;
    wy = sy - py;
  }
  WindowToClient(*this, wx, wy, clientX, clientY);
}

void Window::ScreenToClient(int* x, int* y) const {
  int px = 0, py = 0;
  SDL_GetWindowPosition(native_->sdl, &px, &py);
  WindowToClient(*this, *x - px, *y - py, x, y);
}

void Window::ClientToScreen(int* x, int* y) const {
  int px = 0, py = 0, wx = 0, wy = 0;
  SDL_GetWindowPosition(native_->sdl, &px, &py);
  ClientToWindow(*this, *x, *y, &wx, &wy);
  *x = wx + px;
  *y = wy + py;
}

bool Window::Active() const {
  if (destroyed_) return false;
  const bool minimised = native_->minimised || (SDL_GetWindowFlags(native_->sdl) & SDL_WINDOW_MINIMIZED) != 0;
  return native_->focused && !minimised;
}

int64_t Window::Send(const WindowMessage& m) { return proc_ ? proc_(*this, m) : DefWindowProc(*this, m); }

void Window::Destroy() {
  if (destroyed_) return;
  destroyed_ = true;  // before the procedure runs, so a Destroy from inside it does not recurse
  SDL_HideWindow(native_->sdl);
  Send({Msg::Destroy});
}

uint32_t Window::Id() const { return SDL_GetWindowID(native_->sdl); }

Window* MainWindow() { return g_mainWindow; }

int64_t DefWindowProc(Window& w, const WindowMessage& m) {
  constexpr uint64_t kVkF4 = 115;
  if (m.msg == Msg::SysCommandClose) {
    w.Destroy();
  } else if (m.msg == Msg::SysKeyDown && m.wParam == kVkF4) {
    // Goes through the procedure instead of calling Destroy, so the procedure can handle the close
    // itself; the window is destroyed here only if that message is passed back to this function.
    w.Send({Msg::SysCommandClose});
  }
  return 0;
}

}  // namespace plat
