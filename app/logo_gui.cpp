/*
 * Plays full-screen pictures that fade in from black and out again, then a closing picture, as a
 * state machine driven by time. CLogoGUI opens the window and fills the widget; CollectLogos has
 * to run before Begin, which picks the first state by whether there are logos. Update moves alpha_
 * and the state, and Render draws the picture of that state under a black veil. The end of the
 * show or a click on a shown picture sends command 100, on which OnCommand clears running.
 */
#include "app/logo_gui.h"

#include <algorithm>
#include <memory>

#include "engine/qor.h"
#include "gui/picture_colored_rect.h"
#include "gui/widget_manager.h"
#include "media/resource_manager.h"
#include "media/settings.h"
#include "media/texture_info.h"

namespace {

struct Phase {
  double duration;
  bool fadeIn;  // alpha rises (else falls, or holds at 1 for the shown phases)
  bool hold;
};

// Indexed by the state numbers 0 to 5, so the order must follow the State enum. A logo takes 1.0 +
// 0.9 + 1.0 = 2.9 seconds, the publisher picture 1.75 + 0.85 + 1.25 = 3.85.
constexpr Phase kPhases[6] = {
    {1.0, true, false}, {0.9, false, true},  {1.0, false, false},
    {1.75, true, false}, {0.85, false, true}, {1.25, false, false},
};

// Rounds to the nearest byte: 0.5 gives 128. The clamp keeps the result within 8 bits, which the
// shift in Render relies on.
uint32_t AlphaByte(double opacity) {
  opacity = std::clamp(opacity, 0.0, 1.0);
  return static_cast<uint32_t>(opacity * 255.0 + 0.5);
}

// The picture stretched over x, y, w, h, opaque and untinted.
void DrawStretched(const CTextureInfo& pic, double x, double y, double w, double h) {
  QorQuad q{};
  const float xs[4] = {float(x), float(x + w), float(x + w), float(x)};
  const float ys[4] = {float(y), float(y), float(y + h), float(y + h)};
  const float us[4] = {pic.tx0, pic.tx1, pic.tx1, pic.tx0};
  const float vs[4] = {pic.ty0, pic.ty0, pic.ty1, pic.ty1};
  for (int i = 0; i < 4; ++i) q.v[i] = {xs[i], ys[i], 0.5f, 0xFFFFFFFFu, us[i], vs[i]};
  q.tex = pic.texture;
  q.blend = 2;
  g_qor->Gfx_RenderQuad(&q);
}

}  // namespace

CLogoWidget::CLogoWidget() {
  id = 100;
  layer = 100;
  w = CSettings::kLogicalWidth;
  h = CSettings::kLogicalHeight;
  x2 = w;
  y2 = h;
}

CLogoWidget::~CLogoWidget() {
  if (!g_resourceManager) return;
  for (Logo& l : logos_)
    if (l.picture) g_resourceManager->UnloadTexture(l.picture);
  if (publisher_) g_resourceManager->UnloadTexture(publisher_);
}

void CLogoWidget::CollectLogos() {
  if (!g_qor || !g_resourceManager) return;
  // The engine's scan lists plain files only, case-blind, relative to the program folder.
  std::vector<std::string> names;
  for (const char* pattern : {"logo\\*.png", "logo\\*.jpg"}) {
    // A call with a pattern starts a scan and a null call continues it, so one scan has to end
    // before the next begins. Loading waits until both are over, and no other engine call comes
    // between the steps.
    for (const char* n = g_qor->Resource_EnumFiles(pattern); n; n = g_qor->Resource_EnumFiles(nullptr)) {
      const std::string file(n);
      if (file.empty() || file == "." || file == "..") continue;
      names.push_back("logo\\" + file);
    }
  }
  for (const std::string& name : names) {
    if (CTextureInfo* pic = g_resourceManager->GetTexture(name.c_str(), false))
      logos_.push_back({name, pic});
  }
  // Both file types are mixed in one order, and digits compare as characters: "logo\10.png" comes
  // before "logo\2.jpg".
  std::sort(logos_.begin(), logos_.end(), [](const Logo& a, const Logo& b) { return a.name < b.name; });
}

void CLogoWidget::LoadPublisher() {
  if (g_resourceManager && !publisher_) publisher_ = g_resourceManager->GetTexture(kPublisherFile, false);
}

void CLogoWidget::Begin() {
  alpha_ = 0;
  timer_ = 0;
  logoIndex_ = 0;
  state_ = logos_.empty() ? kPublisherIn : kLogoIn;
}

// Time past the end of a phase is dropped, not carried over, so one slow frame cannot skip a whole
// phase.
void CLogoWidget::Enter(int state) {
  state_ = state;
  timer_ = 0;
}

void CLogoWidget::Finish() {
  if (window) window->SendCommand(100, 1);
}

void CLogoWidget::OnLButtonDown(double, double) {
  // Clicks during a fade are dropped. A click on any shown logo ends the whole show, not just that
  // picture.
  if (state_ == kLogoShown || state_ == kPublisherShown) Finish();
}

void CLogoWidget::Update(float dt, bool) {
  // Keeps state_ a valid index into kPhases and, at kOver, stops the end command from being sent
  // again.
  if (state_ < 0 || state_ >= kOver) return;
  timer_ += dt;
  const Phase& p = kPhases[state_];
  if (timer_ < p.duration) {
    alpha_ = p.hold ? 1.0 : p.fadeIn ? timer_ / p.duration : 1.0 - timer_ / p.duration;
    return;
  }
  switch (state_) {
    case kLogoIn:
    case kPublisherIn:
      alpha_ = 1;
      Enter(state_ + 1);
      break;
    case kLogoShown:
    case kPublisherShown:
      Enter(state_ + 1);
      break;
    case kLogoOut:
      alpha_ = 0;
      ++logoIndex_;
      // With two logos, index 1 starts the second one and index 2 goes on to the publisher
      // picture.
      Enter(logoIndex_ < static_cast<int>(logos_.size()) ? kLogoIn : kPublisherIn);
      break;
    case kPublisherOut:
      alpha_ = 0;
      Enter(kOver);
      Finish();
      break;
    default:
      break;
  }
}

void CLogoWidget::Render() {
  if (!g_qor) return;
  if (state_ <= kLogoOut) {
    if (logoIndex_ >= 0 && logoIndex_ < static_cast<int>(logos_.size()) && logos_[logoIndex_].picture)
      DrawStretched(*logos_[logoIndex_].picture, x1, y1, x2 - x1, y2 - y1);
  } else if (publisher_) {
    DrawStretched(*publisher_, 0, 0, CSettings::kLogicalWidth, CSettings::kLogicalHeight);
  } else {
    DrawColoredRect(0, 0, CSettings::kLogicalWidth, CSettings::kLogicalHeight, 0xFFFFFFFFu);
  }
  // The picture itself is drawn opaque; the fade is this black rectangle over it. At alpha_ 0.25
  // the veil's alpha byte is 191, giving 0xBF000000.
  if (alpha_ < 1) DrawColoredRect(x1, y1, x2 - x1, y2 - y1, AlphaByte(1.0 - alpha_) << 24);
}

bool CLogoGUI::Start() {
  running = false;
  if (!g_widgetManager) return false;
  if (!g_widgetManager->OpenMainWindow(kWindowFile, this)) return false;
  CWidgetMainWnd* wnd = g_widgetManager->MainWindow();
  if (!wnd) return false;
  running = true;
  auto widget = std::make_unique<CLogoWidget>();
  if (g_qor) g_qor->System_SetStateBool(QOR_RUNINACTIVE, true);
  widget->LoadPublisher();
  widget->CollectLogos();
  widget->Begin();
  wnd->AddWidget(std::move(widget));
  return true;
}

void CLogoGUI::OnCommand(int, int widgetId, int, CWidgetWnd* wnd) {
  if (widgetId != 100 && widgetId != kGuiCommandEscape) return;
  // Escape during the first fade-in is ignored.
  if (wnd) {
    // The widget never sends its own command in state 0, so this holds back only Escape. Without
    // logos the show begins in state 3, and even its first fade-in can be ended.
    if (auto* logo = dynamic_cast<CLogoWidget*>(wnd->FindWidget(100)); logo && logo->state() == 0) return;
  }
  running = false;
}
