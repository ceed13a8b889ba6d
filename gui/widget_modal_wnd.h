#pragma once
// A dialog window stacked over the main window: fades in (0.4 s), is open, fades out (0.4 s) and is then
// closed and popped by the manager at the end of the frame. The lowest modal window draws a black
// backdrop under the dialogs, faded with it.
#include <cstdint>

#include "gui/widget_wnd.h"
#include "media/render_list.h"

class CWidgetModalWnd : public CRenderable, public CWidgetWnd {
 public:
  enum State : int { kOpening = 0, kClosing = 1, kOpen = 2 };
  static constexpr double kFadeTime = 0.4;

  CWidgetModalWnd();
  ~CWidgetModalWnd() override;

  // The render-list operation: param 0 is the backdrop, any other a widget.
  void Render(unsigned layer, unsigned param) override;
  // Starts the closing fade; ignored once closing or closed.
  virtual void RequestClose();
  virtual void Reserved() {}

  // Fade clock and the widgets' updates; active for the top window only.
  void Update(float dt, bool active);
  // Ends the fades whose time has come (at once while modal fades are off) and sets the alpha.
  // complementOf: the top window's alpha for a window second from the top, else -1.
  void UpdateFade(int complementOf);
  // The backdrop's entry, for the lowest modal window only.
  void SetBackdrop(bool on);

  State state() const { return state_; }
  bool closed() const { return closed_; }
  bool fullyOpen() const { return state_ == kOpen && !closed_; }
  // 0..255, for widgets that fade with their dialog.
  int alpha() const { return alpha_; }
  // The fade's own alpha from its clock, before any complement.
  int FadeAlpha() const;

 private:
  State state_ = kOpening;
  bool closed_ = false;
  double timer_ = 0;
  int alpha_ = 0;
  bool backdrop_ = false;
  unsigned backdropLayer_ = 0;
};
