/*
 * Update advances the fade clock, and UpdateFade, called by the manager at the end of the frame,
 * changes the state and sets the alpha that the backdrop is drawn with. RequestClose only starts
 * the closing fade; the window counts as closed once UpdateFade has seen it finish.
 */
#include "gui/widget_modal_wnd.h"

#include <algorithm>
#include <climits>

#include "engine/logical_screen.h"
#include "engine/qor.h"
#include "gui/gui_flags.h"
#include "gui/widget.h"

CWidgetModalWnd::CWidgetModalWnd() : CWidgetWnd(static_cast<CRenderable*>(this)) {}

CWidgetModalWnd::~CWidgetModalWnd() {
  // Takes the backdrop's entry off the render list, which would otherwise keep pointing at a
  // deleted window.
  SetBackdrop(false);
  Close();
}

// Closing 0.1 s into the opening, at alpha 64, sets the clock to 0.3 s, where the closing fade
// also gives 255 - 191 = 64.
void CWidgetModalWnd::RequestClose() {
  if (closed_ || state_ == kClosing) return;
  // From the middle of the opening fade the closing one starts at the alpha reached.
  timer_ = state_ == kOpening ? std::max(0.0, kFadeTime - timer_) : 0.0;
  state_ = kClosing;
}

void CWidgetModalWnd::Update(float dt, bool active) {
  if (closed_) return;
  if (state_ != kOpen && CurrentGuiFlags().modalFades) timer_ += dt;
  UpdateWidgets(dt, active);
}

int CWidgetModalWnd::FadeAlpha() const {
  if (closed_) return 0;
  if (state_ == kOpen) return 255;
  const int a = std::min(255, static_cast<int>(timer_ / kFadeTime * 255 + 0.5));
  return state_ == kOpening ? a : 255 - a;
}

void CWidgetModalWnd::UpdateFade(int complementOf) {
  const bool fades = CurrentGuiFlags().modalFades;
  if (state_ == kOpening && (!fades || timer_ >= kFadeTime)) {
    state_ = kOpen;
    timer_ = 0;
  } else if (state_ == kClosing && !closed_ && (!fades || timer_ >= kFadeTime)) {
    closed_ = true;
  }
  alpha_ = FadeAlpha();
  if (complementOf >= 0 && state_ == kOpen && !closed_) alpha_ = 255 - complementOf;
}

// Under the lowest widget of the dialog, so it covers the main window but not the dialog.
void CWidgetModalWnd::SetBackdrop(bool on) {
  // The manager calls this every frame, so an unchanged state must not add a second entry.
  if (on == backdrop_) return;
  backdrop_ = on;
  if (!g_renderList) return;
  if (on) {
    int lowest = INT_MAX;
    for (CWidget* w : Widgets()) lowest = std::min(lowest, w->layer);
    // One below the lowest widget, so 5 gives 4; without widgets, or at 0 and below, layer 0 is
    // used, as subtracting would wrap. The layer is stored so that the removal names the same
    // entry.
    backdropLayer_ = lowest == INT_MAX || lowest <= 0 ? 0u : static_cast<unsigned>(lowest - 1);
    g_renderList->Add(this, backdropLayer_, 0);
  } else {
    g_renderList->Remove(this, backdropLayer_, 0);
  }
}

void CWidgetModalWnd::Render(unsigned, unsigned param) {
  if (closed_) return;
  if (param != 0) {
    if (CWidget* w = RegisteredWidget(param)) w->Render();
    return;
  }
  if (!backdrop_ || !g_qor || alpha_ <= 0) return;
  // Only the alpha byte is set, which leaves the colour black.
  const uint32_t col = static_cast<uint32_t>(alpha_) << 24;
  QorQuad q{};
  const float r = kLogicalScreenW, b = kLogicalScreenH;
  q.v[0] = {0, 0, 0.5f, col, 0, 0};
  q.v[1] = {r, 0, 0.5f, col, 1, 0};
  q.v[2] = {r, b, 0.5f, col, 1, 1};
  q.v[3] = {0, b, 0.5f, col, 0, 1};
  q.tex = 0;
  q.blend = QOR_BLEND_DEFAULT;
  g_qor->Gfx_RenderQuad(&q);
}
