/*
 * Turns one SDL event into zero or more messages laid out as Windows packs them in wParam and
 * lParam. TranslateEvent picks a helper by event type, and the helper appends to the caller's list
 * in delivery order. Some facts outlive the event and are kept in the window's native state:
 * focus, minimised, and the character each held key typed. NotePointer is separate, run on
 * finished messages to record the pointer there as well.
 */
#include "platform/message_translate.h"

#include <algorithm>

#include "platform/key_codes.h"
#include "platform/keyboard.h"
#include "platform/text.h"
#include "platform/window_native.h"

namespace plat {
namespace {

constexpr uint32_t kLParamTransition = 1u << 31;

// Key and button state as mouse messages carry it in wParam.
uint64_t MouseKeyFlags() {
  // Read when the event is translated, not taken from the event, so the flags show SDL's state at
  // that moment.
  const Uint32 buttons = SDL_GetMouseState(nullptr, nullptr);
  const SDL_Keymod mod = SDL_GetModState();
  uint64_t f = 0;
  if (buttons & SDL_BUTTON_LMASK) f |= 0x01;
  if (buttons & SDL_BUTTON_RMASK) f |= 0x02;
  if (mod & KMOD_SHIFT) f |= 0x04;
  if (mod & KMOD_CTRL) f |= 0x08;
  if (buttons & SDL_BUTTON_MMASK) f |= 0x10;
  return f;
}

// The character of the text event right behind a key press, consumed; -1 when there is none.
int TakeFollowingText() {
  SDL_Event next;
  // Looks at the head of the queue whatever its type, so text lying behind some other event is not
  // credited to this key. Only once the head is known to be text does the second call remove it.
  if (SDL_PeepEvents(&next, 1, SDL_PEEKEVENT, SDL_FIRSTEVENT, SDL_LASTEVENT) != 1) return -1;
  if (next.type != SDL_TEXTINPUT) return -1;
  if (SDL_PeepEvents(&next, 1, SDL_GETEVENT, SDL_TEXTINPUT, SDL_TEXTINPUT) != 1) return -1;
  return text::Utf8CharToCp1252(std::string_view(next.text.text));
}

void TranslateKey(const SDL_KeyboardEvent& k, Window* window, std::vector<WindowMessage>* out) {
  const SDL_Scancode sc = k.keysym.scancode;
  const uint16_t mod = k.keysym.mod;
  const int vk = keys::VirtualKey(sc, k.keysym.sym, mod);
  if (vk <= 0 || vk > 255) return;
  const bool down = k.type == SDL_KEYDOWN;
  // Alt makes system keys; Ctrl+Alt is AltGr and types characters.
  const bool ctrl = (mod & KMOD_CTRL) != 0;
  // Alt's own release can arrive with the Alt bit already cleared, so the key itself is checked
  // too.
  const bool sys = !ctrl && ((mod & KMOD_ALT) != 0 || keys::IsAltKey(sc));

  // The low word is a repeat count of 1 and the scan code sits in bits 16 to 23: the A key, 0x1E,
  // gives 0x001E0001.
  uint32_t lParam = 1u | static_cast<uint32_t>(keys::Set1ScanCode(sc) & 0xFF) << 16;
  if (down) {
    if (k.repeat) lParam |= kLParamPreviousState;
  } else {
    lParam |= kLParamPreviousState | kLParamTransition;
  }

  int chr = 0;
  // Guards the index into keyChr.
  const bool known = sc >= 0 && sc < SDL_NUM_SCANCODES;
  if (down) {
    chr = TakeFollowingText();
    if (chr < 0) chr = keys::UsCharacter(sc, k.keysym.sym, mod);
    // A release brings no text, so the character is stored per key at the press, handed back at
    // the release and then cleared. Auto-repeat stores it afresh.
    if (known && window) window->native().keyChr[sc] = chr;
  } else if (known && window) {
    chr = window->native().keyChr[sc];
    window->native().keyChr[sc] = 0;
  }

  WindowMessage m;
  m.msg = down ? (sys ? Msg::SysKeyDown : Msg::KeyDown) : (sys ? Msg::SysKeyUp : Msg::KeyUp);
  m.wParam = static_cast<uint64_t>(vk);
  m.lParam = lParam;
  m.chr = chr;
  m.modifiers = kbd::ModifierFlags(mod);
  out->push_back(m);
}

// Without a window the coordinates pass through unconverted.
int64_t ClientPoint(Window* window, int wx, int wy) {
  int cx = wx, cy = wy;
  if (window) WindowToClient(*window, wx, wy, &cx, &cy);
  return PackPoint(cx, cy);
}

void TranslateButton(const SDL_MouseButtonEvent& b, Window* window, std::vector<WindowMessage>* out) {
  Msg down, dbl, up;
  switch (b.button) {
    case SDL_BUTTON_LEFT:
      down = Msg::LButtonDown, dbl = Msg::LButtonDblClk, up = Msg::LButtonUp;
      break;
    case SDL_BUTTON_RIGHT:
      down = Msg::RButtonDown, dbl = Msg::RButtonDblClk, up = Msg::RButtonUp;
      break;
    case SDL_BUTTON_MIDDLE:
      down = Msg::MButtonDown, dbl = Msg::MButtonDblClk, up = Msg::MButtonUp;
      break;
    // Extra buttons, such as the side ones, produce no message.
    default:
      return;
  }
  WindowMessage m;
  // SDL counts clicks; the second of each pair is the double click (down, up, double click, up).
  if (b.type == SDL_MOUSEBUTTONDOWN)
    m.msg = (b.clicks >= 2 && b.clicks % 2 == 0) ? dbl : down;
  else
    m.msg = up;
  m.wParam = MouseKeyFlags();
  m.lParam = ClientPoint(window, b.x, b.y);
  out->push_back(m);
}

void TranslateWheel(const SDL_MouseWheelEvent& wh, Window* window, std::vector<WindowMessage>* out) {
  // A flipped wheel reports the opposite sign, which is undone here.
  int steps = wh.direction == SDL_MOUSEWHEEL_FLIPPED ? -wh.y : wh.y;
  if (steps == 0) return;  // sideways scrolling has no message
  // One notch counts 120, and the result must fit a signed 16-bit field: 300 steps would be 36000
  // and become 32767.
  const int delta = std::clamp(steps * 120, -32768, 32767);
  int px = 0, py = 0;
  // Wheel messages carry screen coordinates, unlike the button and move messages, so the window's
  // position is added to the pointer's place within it.
  if (window) SDL_GetWindowPosition(window->native().sdl, &px, &py);
  WindowMessage m;
  m.msg = Msg::MouseWheel;
  // The delta goes through 16 bits before widening, so a negative one does not spill over the
  // upper half: -120 becomes 0xFF88, giving 0xFF880000 plus the key flags.
  m.wParam =
      static_cast<uint64_t>(static_cast<uint16_t>(static_cast<int16_t>(delta))) << 16 | MouseKeyFlags();
  m.lParam = PackPoint(wh.mouseX + px, wh.mouseY + py);
  out->push_back(m);
}

WindowMessage Activate(bool active, bool minimised) {
  WindowMessage m;
  m.msg = Msg::Activate;
  // The low word says active and the high word minimised, so losing activation by minimising gives
  // 0x10000.
  m.wParam = (active ? 1u : 0u) | (minimised ? 1u << 16 : 0u);
  return m;
}

void TranslateWindowEvent(const SDL_WindowEvent& e, Window* window, std::vector<WindowMessage>* out) {
  // Events naming another window are dropped, leaving this window's state untouched.
  if (!window || e.windowID != window->Id()) return;
  Window::Native& n = window->native();
  switch (e.event) {
    case SDL_WINDOWEVENT_FOCUS_GAINED:
      n.focused = true;
      out->push_back(Activate(true, n.minimised));
      break;
    case SDL_WINDOWEVENT_FOCUS_LOST:
      n.focused = false;
      out->push_back(Activate(false, n.minimised));
      break;
    case SDL_WINDOWEVENT_MINIMIZED:
      n.minimised = true;
      out->push_back(Activate(false, true));
      break;
    case SDL_WINDOWEVENT_RESTORED:
      // A window brought back from the task bar is the active one.
      n.minimised = false;
      n.focused = true;
      out->push_back(Activate(true, false));
      break;
    case SDL_WINDOWEVENT_EXPOSED:
      out->push_back({Msg::Paint});
      break;
    case SDL_WINDOWEVENT_CLOSE:
      out->push_back({Msg::SysCommandClose});
      break;
    case SDL_WINDOWEVENT_MAXIMIZED: {
      // Only a double click on the title bar maximises a window that cannot be resized.
      WindowMessage m;
      m.msg = Msg::NcLButtonDblClk;
      m.wParam = kHitCaption;
      out->push_back(m);
      break;
    }
    default:
      break;
  }
}

}  // namespace

void TranslateEvent(const SDL_Event& ev, Window* window, std::vector<WindowMessage>* out) {
  switch (ev.type) {
    case SDL_KEYDOWN:
    case SDL_KEYUP:
      TranslateKey(ev.key, window, out);
      break;
    case SDL_MOUSEMOTION: {
      // SetCursor goes ahead of the move, so the window can settle the cursor's shape before it
      // handles the new position.
      WindowMessage cursor;
      cursor.msg = Msg::SetCursor;
      cursor.lParam = kHitClient;
      out->push_back(cursor);
      WindowMessage move;
      move.msg = Msg::MouseMove;
      move.wParam = MouseKeyFlags();
      move.lParam = ClientPoint(window, ev.motion.x, ev.motion.y);
      out->push_back(move);
      break;
    }
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP:
      TranslateButton(ev.button, window, out);
      break;
    case SDL_MOUSEWHEEL:
      TranslateWheel(ev.wheel, window, out);
      break;
    case SDL_WINDOWEVENT:
      TranslateWindowEvent(ev.window, window, out);
      break;
    default:
      break;
  }
}

// The wheel is left out of the list because its lParam holds screen coordinates, which would
// corrupt a position kept in client ones.
void NotePointer(Window* window, const WindowMessage& m) {
  if (!window) return;
  switch (m.msg) {
    case Msg::MouseMove:
    case Msg::LButtonDown:
    case Msg::LButtonUp:
    case Msg::LButtonDblClk:
    case Msg::RButtonDown:
    case Msg::RButtonUp:
    case Msg::RButtonDblClk:
    case Msg::MButtonDown:
    case Msg::MButtonUp:
    case Msg::MButtonDblClk: {
      Window::Native& n = window->native();
      n.havePointer = true;
      n.pointerX = PointX(m.lParam);
      n.pointerY = PointY(m.lParam);
      break;
    }
    default:
      break;
  }
}

}  // namespace plat
