// The main window's procedure and the events it queues.
#include <algorithm>
#include <climits>

#include "engine/qor_impl.h"
#include "platform/keyboard.h"

namespace {

constexpr int kVkF4 = 115;
// Key events have no position of their own and take the last pointer position. (A mouse message at
// client x = -1 is a real position and is clamped like any other.)
constexpr int kNoPos = INT_MIN;

int LowWord(uint64_t v) { return static_cast<int>(v & 0xFFFF); }
int HighWord(uint64_t v) { return static_cast<int>((v >> 16) & 0xFFFF); }
int ScanCode(int64_t lParam) { return static_cast<int>((static_cast<uint64_t>(lParam) >> 16) & 0xFF); }

// BuildEvent uses the code as an index into keyTable_, so key messages with a code of 256 or more
// are dropped before they get there.
bool IsKey(uint64_t vk) { return vk < 256; }

constexpr int kModifierFlags =
    QOR_INP_SHIFT | QOR_INP_CTRL | QOR_INP_ALT | QOR_INP_CAPSLOCK | QOR_INP_SCROLLLOCK | QOR_INP_NUMLOCK;

}  // namespace

int64_t Qor_Impl::WindowProc(plat::Window& window, const plat::WindowMessage& m) {
  using plat::Msg;
  const int x = plat::PointX(m.lParam);
  const int y = plat::PointY(m.lParam);
  switch (m.msg) {
    case Msg::Create:
      return 0;
    case Msg::Destroy:
      // The window our own shutdown destroys ends no loop, unless a frame loop is running.
      if (!inShutdown_ || loopDepth_ > 0) plat::PostQuitMessage(0);
      return 0;
    case Msg::Size:
      if (parentWindow_ && m.wParam == 0) {
        // Width is in the low 16 bits and height in the next 16: 0x02580320 gives 800 by 600. Both
        // are stored before GfxRestore so that it runs with the new size.
        screenWidth_ = LowWord(static_cast<uint64_t>(m.lParam));
        screenHeight_ = HighWord(static_cast<uint64_t>(m.lParam));
        GfxRestore();
      }
      return plat::DefWindowProc(window, m);
    case Msg::Activate:
      if (device_) {
        // The high word is non-zero for a minimised window, which counts as inactive even while
        // being activated. Comparing with active_ keeps the focus callbacks to real changes.
        const bool active = LowWord(m.wParam) != 0 && HighWord(m.wParam) == 0;
        if (active != active_) FocusChange(active);
      }
      return 0;
    case Msg::Paint:
      if (device_ && windowed_ && renderFunc_) renderFunc_();
      return plat::DefWindowProc(window, m);
    case Msg::SetCursor:
      window.ShowSystemPointer(
          !(active_ && LowWord(static_cast<uint64_t>(m.lParam)) == plat::kHitClient && hidePointer_));
      return 0;
    case Msg::NcLButtonDblClk:
      if (m.wParam == static_cast<uint64_t>(plat::kHitCaption))
        BuildEvent(QOR_INPUT_TITLEDBLCLICK, 0, 0, 0, 0, 0, 0);
      return 0;
    case Msg::KeyDown:
    case Msg::SysKeyDown:
      if (m.msg == Msg::SysKeyDown && m.wParam == kVkF4) {
        if (exitFunc_ && !exitFunc_()) return 0;
        closeApproved_ = true;  // the close command that follows needs no second answer
        const int64_t r = plat::DefWindowProc(window, m);
        // Cleared here too, so that the approval cannot carry over to a later close if no close
        // command came.
        closeApproved_ = false;
        return r;
      }
      if (!IsKey(m.wParam)) return 0;
      BuildEvent(QOR_INPUT_KEYDOWN, static_cast<int>(m.wParam), ScanCode(m.lParam),
                 ((static_cast<uint64_t>(m.lParam) & plat::kLParamPreviousState) ? QOR_INP_REPEAT : 0) |
                     (m.modifiers & kModifierFlags),
                 kNoPos, kNoPos, m.chr);
      return 0;
    case Msg::KeyUp:
    case Msg::SysKeyUp:
      if (!IsKey(m.wParam)) return 0;
      BuildEvent(QOR_INPUT_KEYUP, static_cast<int>(m.wParam), ScanCode(m.lParam),
                 m.modifiers & kModifierFlags, kNoPos, kNoPos, m.chr);
      return 0;
    case Msg::SysCommandClose:
      if (!closeApproved_ && exitFunc_ && !exitFunc_()) return 0;
      closeApproved_ = false;
      // Set directly, not through FocusChange: focusLostFunc_ is not called, and a later
      // deactivation message sees no change.
      active_ = false;
      return plat::DefWindowProc(window, m);
    case Msg::MouseMove:
      BuildEvent(QOR_INPUT_MOUSEMOVE, 0, 0, 0, x, y, 0);
      return 0;
    case Msg::LButtonDown:
    case Msg::RButtonDown:
    case Msg::MButtonDown: {
      const int key = m.msg == Msg::LButtonDown   ? QOR_BUTTON_LEFT
                      : m.msg == Msg::RButtonDown ? QOR_BUTTON_RIGHT
                                                  : QOR_BUTTON_MIDDLE;
      window.SetKeyboardFocus();
      BuildEvent(QOR_INPUT_MBUTTONDOWN, key, 0, 0, x, y, 0);
      return 0;
    }
    case Msg::LButtonUp:
    case Msg::RButtonUp:
    case Msg::MButtonUp: {
      const int key = m.msg == Msg::LButtonUp   ? QOR_BUTTON_LEFT
                      : m.msg == Msg::RButtonUp ? QOR_BUTTON_RIGHT
                                                : QOR_BUTTON_MIDDLE;
      BuildEvent(QOR_INPUT_MBUTTONUP, key, 0, 0, x, y, 0);
      return 0;
    }
    case Msg::LButtonDblClk:
    case Msg::RButtonDblClk:
    case Msg::MButtonDblClk: {
      const int key = m.msg == Msg::LButtonDblClk   ? QOR_BUTTON_LEFT
                      : m.msg == Msg::RButtonDblClk ? QOR_BUTTON_RIGHT
                                                    : QOR_BUTTON_MIDDLE;
      // A double click stands in for the second press, so it takes the same path as a button down,
      // with the repeat flag to tell them apart.
      BuildEvent(QOR_INPUT_MBUTTONDOWN, key, 0, QOR_INP_REPEAT, x, y, 0);
      return 0;
    }
    case Msg::MouseWheel: {
      // The cast to 16 bits restores the sign: 0xFF88 becomes -120, which is one notch back, -1.
      // The division drops any part of a notch.
      const int delta = static_cast<int16_t>(HighWord(m.wParam));
      BuildEvent(QOR_INPUT_MOUSEWHEEL, 0, 0, 0, x, y, delta / 120);
      return 0;
    }
    default:
      return plat::DefWindowProc(window, m);
  }
}

// Marks the key table, settles the position, queues the event and then updates the last-input
// fields. chrOrWheel is the character for key events and the notches for the wheel; other types
// ignore it.
void Qor_Impl::BuildEvent(int type, int key, int /*scan*/, int flags, int x, int y, int chrOrWheel) {
  // Key characters come with the message (the platform reads the layout); the scan code is not needed.
  InputEvent ev{};
  ev.type = type;
  // Key messages bring the modifiers of their own event in flags; the others take the state of now.
  const bool keyEvent = type == QOR_INPUT_KEYDOWN || type == QOR_INPUT_KEYUP;
  const int modifiers = keyEvent ? 0 : plat::kbd::Modifiers();

  if (type == QOR_INPUT_KEYDOWN) {
    // Bit 1 marks a press and bit 2 a release. They are ORed in, so a press followed by a release
    // leaves both set. Repeats do not count as new presses.
    if (!(flags & QOR_INP_REPEAT)) keyTable_[key] |= 1;
  } else if (type == QOR_INPUT_KEYUP) {
    keyTable_[key] |= 2;
  } else if (type == QOR_INPUT_MOUSEWHEEL) {
    ev.wheel = chrOrWheel;
    ev.key = 0;
    // Wheel messages carry screen coordinates, unlike the other mouse messages, and must be
    // converted before the clamp.
    if (window_) window_->ScreenToClient(&x, &y);
  }

  if (type != QOR_INPUT_MOUSEWHEEL) {
    if (keyEvent) ev.chr = chrOrWheel;
    ev.key = key;
    ev.wheel = 0;
    if (type == QOR_INPUT_MBUTTONDOWN) {
      keyTable_[key] |= 1;
      // Capture keeps mouse messages coming to this window when the pointer is dragged outside, so
      // the release is not lost.
      if (window_) window_->SetCapture(true);
      captured_ = true;
    } else if (type == QOR_INPUT_MBUTTONUP) {
      keyTable_[key] |= 2;
      if (window_) {
        window_->SetCapture(false);
        window_->WarpPointer(static_cast<int>(mouseX_), static_cast<int>(mouseY_));
      }
      captured_ = false;
      // The release is reported at the last recorded move, the point the pointer is warped to, not
      // at the message's own position.
      x = static_cast<int>(mouseX_);
      y = static_cast<int>(mouseY_);
    }
  }

  ev.flags = flags | (modifiers & kModifierFlags);

  if (x == kNoPos) {
    ev.x = mouseX_;
    ev.y = mouseY_;
  } else {
    int w = 0, h = 0;
    InputArea(&w, &h);
    // With a width of 800, x = -5 becomes 0 and x = 900 becomes 799. The inner max keeps the upper
    // bound at 0 for an empty area, since std::clamp needs low <= high.
    ev.x = static_cast<float>(std::clamp(x, 0, std::max(w - 1, 0)));
    ev.y = static_cast<float>(std::clamp(y, 0, std::max(h - 1, 0)));
  }

  queue_.push_back(ev);

  if (type == QOR_INPUT_KEYDOWN || type == QOR_INPUT_MBUTTONDOWN) {
    lastKey_ = key;
    lastChar_ = ev.chr;
  } else if (type == QOR_INPUT_MOUSEMOVE) {
    // Only moves update this position, already clamped; later key events and button releases take
    // it.
    mouseX_ = ev.x;
    mouseY_ = ev.y;
  } else if (type == QOR_INPUT_MOUSEWHEEL) {
    wheelSum_ += ev.wheel;
  }
}

void Qor_Impl::InputArea(int* w, int* h) const {
  if (wsActive_) {
    *w = wsW_;
    *h = wsH_;
  } else {
    *w = screenWidth_;
    *h = screenHeight_;
  }
}

void Qor_Impl::FocusChange(bool active) {
  // Set before the callback runs, so code called from it already sees the new state.
  active_ = active;
  if (active) {
    if (focusGainFunc_) focusGainFunc_();
  } else if (focusLostFunc_) {
    focusLostFunc_();
  }
}
