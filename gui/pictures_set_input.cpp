// Mouse input of a picture set: presses on buttons, touch areas, check boxes and sliders, hover and
// slider dragging. Only the newest set alive takes the mouse, and only while fully faded in.
#include <algorithm>

#include "gui/deferred_delete.h"
#include "gui/message.h"
#include "gui/pictures_set.h"
#include "media/sound_sample.h"
#include "media/texture_info.h"

namespace {
bool Inside(const PictureElement& e, double x, double y) {
  return e.tx1 <= x && x <= e.tx2 && e.ty1 <= y && y <= e.ty2;
}
}  // namespace

bool CPicturesSet::TakesClicks() const { return fadeValue_ == 1 && !showRunning_ && IsTop(); }

bool CPicturesSet::Tell(int message) {
  if (!owner_) return true;
  const std::shared_ptr<bool> alive = alive_;
  owner_->OnMessage(message, this);
  // A set its owner deleted, or scheduled for deletion, tells nothing more.
  return *alive && !IsPendingDelete(this);
}

void CPicturesSet::SliderByMouse(PictureElement& e, double x, double y, bool* changed) {
  *changed = false;
  double barW = 0, barH = 0, kw = 0, kh = 0;
  if (const CTextureInfo* bar = e.Picture()) bar->GetSize(&barW, &barH);
  if (e.knob) e.knob->GetSize(&kw, &kh);
  const double margin = e.SideMargin();
  const double left = e.x + margin, range = barW - 2 * margin;
  const double knobLeft = left + e.sliderValue * range + e.knobX, knobTop = e.y + e.knobY;
  const bool onKnob = knobLeft < x && x < knobLeft + kw && knobTop < y && y < knobTop + kh;
  if (!onKnob && !Inside(e, x, y)) return;
  // A bar no wider than its margins has only its two ends.
  const double v = range > 0 ? (x - left) / range : (x >= left ? 1.0 : 0.0);
  e.sliderValue = std::clamp(v, 0.0, 1.0);
  *changed = true;
}

void CPicturesSet::OnLButtonDblClk(double x, double y) { OnLButtonDown(x, y); }

void CPicturesSet::OnLButtonDown(double x, double y) {
  if (!TakesClicks()) return;
  x -= offsetX_;
  y -= offsetY_;
  mouseDown_ = true;
  // The owner's reaction may change the list: the visit goes on by index with the list as it then is.
  for (size_t i = 0; i < elements_.size(); ++i) {
    PictureElement& e = elements_[i];
    int tell = 0;
    bool told = false;
    switch (e.kind) {
      case PictureElementKind::Button:
        e.hover = false;
        if (e.visible && Inside(e, x, y)) {
          PlaySample(e.clickSound, 0, -1.0);
          e.hover = true;
          tell = e.id;
          told = true;
        }
        break;
      case PictureElementKind::Touch:
        if (e.visible && Inside(e, x, y)) {
          PlaySample(e.clickSound, 0, -1.0);
          tell = e.id;
          told = true;
        }
        break;
      case PictureElementKind::Checkbox:
        if (e.visible && Inside(e, x, y)) {
          PlaySample(e.clickSound, 0, -1.0);
          e.checked = !e.checked;
          tell = e.id;
          told = true;
        }
        break;
      case PictureElementKind::Slider:
        if (e.visible) {
          SliderByMouse(e, x, y, &told);
          tell = e.id;
        }
        break;
      default:
        break;
    }
    if (told && !Tell(tell)) return;  // the owner deleted the set
  }
}

void CPicturesSet::OnLButtonUp(double, double) { mouseDown_ = false; }

void CPicturesSet::OnMouseMove(double x, double y) {
  if (fadeValue_ != 1 || !IsTop()) return;
  x -= offsetX_;
  y -= offsetY_;
  for (size_t i = 0; i < elements_.size(); ++i) {
    PictureElement& e = elements_[i];
    if (e.kind == PictureElementKind::Button || e.kind == PictureElementKind::Touch) {
      e.hover = e.visible && Inside(e, x, y);
    } else if (e.kind == PictureElementKind::Slider && mouseDown_ && e.visible) {
      bool changed = false;
      SliderByMouse(e, x, y, &changed);
      if (changed && !Tell(e.id)) return;
    }
  }
}
