// Drawing a picture set: every element in list order at its animated place, then the post-render call.
#include <algorithm>
#include <cmath>

#include "engine/logical_screen.h"
#include "gui/picture_colored_rect.h"
#include "gui/picture_effects.h"
#include "gui/pictures_set.h"
#include "gui/special_pictures_set.h"
#include "media/texture_info.h"

namespace {
constexpr double kScreenW = kLogicalScreenW, kScreenH = kLogicalScreenH;

// Where a picture of size w x h drawn at scale s sits when it scales about its centre.
void Centre(const PictureElement& e, double w, double h, double* x, double* y) {
  // Half of the lost size is added to each coordinate: a picture 100 wide at scale 0.5 moves right
  // by 25, so its middle stays at 50.
  if (e.centredScale && e.scale != 1) {
    *x += (w - w * e.scale) / 2;
    *y += (h - h * e.scale) / 2;
  }
}

// The slide-in fraction of an element at the set's show progress (a step when both times are equal).
double SlideFraction(const PictureElement& e, double progress) {
  // With times 0.2 and 0.6, progress 0.4 gives 0.5.
  const double span = e.shiftTime2 - e.shiftTime1;
  const double t = span != 0 ? (progress - e.shiftTime1) / span : (progress >= e.shiftTime1 ? 1.0 : 0.0);
  // clamp cannot order a NaN, so that case is taken out first and counts as fully arrived.
  return std::isnan(t) ? 1.0 : std::clamp(t, 0.0, 1.0);
}
}  // namespace

// Adds up the element's own place, the animation offset, the place of the element it is tied to,
// the slide-in and last the set's offset. Nothing is stored in the element, so each frame starts
// from its plain x and y.
void CPicturesSet::DrawPosition(const PictureElement& e, double* x, double* y) const {
  double px = e.x, py = e.y, dx, dy;
  if (e.animator.Offset(&dx, &dy)) {
    px += dx;
    py += dy;
  }
  // dx and dy are used again, now for the other element's position. If GetPosition finds none, the
  // element keeps its own place.
  if (e.relId != 0 && GetPosition(e.relId, &dx, &dy)) {
    px += dx;
    py += dy;
  }
  if (e.shiftX != 0 || e.shiftY != 0) {
    // Squaring the remaining fraction makes the slide start fast and slow down near its end:
    // halfway through, a shift of 200 has shrunk to 50, and at full progress it is 0.
    const double f = (1 - SlideFraction(e, showProgress_)) * (1 - SlideFraction(e, showProgress_));
    px += e.shiftX * f;
    py += e.shiftY * f;
  }
  *x = px + offsetX_;
  *y = py + offsetY_;
}

double CPicturesSet::DrawAngle(const PictureElement& e) const {
  double r;
  return e.animator.RotationAngle(&r) ? e.angle + r : e.angle;
}

void CPicturesSet::Render() {
  for (size_t i = 0; i < elements_.size(); ++i) RenderElement(elements_[i]);
  // Runs after the last element, so whatever it draws lies on top of the set.
  if (postRender_) postRender_();
}

void CPicturesSet::RenderPicture(const PictureElement& e, const CTextureInfo* picture, double x, double y,
                                 double a, bool cull, double alphaFactor, bool additive) {
  double w, h;
  picture->GetSize(&w, &h);
  // Must come before the cull test, which needs the final top-left corner of the scaled picture.
  Centre(e, w, h, &x, &y);
  const double s = e.scale;
  if (cull && (x >= kScreenW || y >= kScreenH || x + w * s < 0 || y + h * s < 0)) return;
  picture->Render(x, y, a * alphaFactor, s, DrawAngle(e), additive);
}

void CPicturesSet::RenderElement(const PictureElement& e) {
  // Taken out before DrawPosition, as a slider is drawn from its plain place plus the set's
  // offset, the same place SliderByMouse tests against.
  if (e.kind == PictureElementKind::Slider) {
    RenderSlider(e, e.alpha * fadeValue_);
    return;
  }
  double x, y;
  DrawPosition(e, &x, &y);
  const double a = e.alpha * fadeValue_;
  const double s = e.scale;
  switch (e.kind) {
    case PictureElementKind::Texture: {
      const CTextureInfo* picture = e.Picture();
      if (!picture) return;
      // A partial picture is drawn without scale, angle or extra copies, hence the early return.
      if (e.subRect) {
        picture->RenderPart(x, y, a, e.fx0, e.fx1, e.fy0, e.fy1);
        return;
      }
      RenderPicture(e, picture, x, y, a, true, e.alphaMultiplier, e.additive);
      const int copies = e.animator.ExtraCopies();
      if (copies <= 0) return;
      // The extra copies take their strength from the animator and the set's fade, not from the
      // element's alpha. They are added onto the picture just drawn, at the same place.
      const double ea = e.animator.ExtraFactor() * fadeValue_;
      for (int k = 0; k < copies; ++k) RenderPicture(e, picture, x, y, ea, true, 1.0, true);
      return;
    }
    case PictureElementKind::Text:
      // Passes the displacement, not the place: x - e.x holds animation, slide and set offset
      // together.
      RenderText(e, x - e.x, y - e.y, a);
      return;
    case PictureElementKind::Mask: {
      const double clamped = std::isnan(a) ? 0 : std::clamp(a, 0.0, 1.0);
      // Adding 0.5 rounds to the nearest step: alpha 0.5 gives 128. The byte goes into the top 8
      // bits, and the colour is cut to 24 bits so that the sum cannot disturb it.
      const uint32_t alphaByte = static_cast<uint32_t>(clamped * 255 + 0.5);
      DrawColoredRect(0, 0, kScreenW, kScreenH, (alphaByte << 24) + (e.maskColour & 0xFFFFFFu));
      return;
    }
    case PictureElementKind::Button: {
      // Visible here means usable. An unusable button without a disabled picture still shows its
      // normal one, but without the glow.
      if (!e.visible && e.disabled) {
        e.disabled->Render(x, y, a, s, DrawAngle(e), e.additive);
      } else if (const CTextureInfo* normal = e.Picture()) {
        RenderPicture(e, normal, x, y, a, false, 1.0, e.additive);
        if (e.visible && e.glowPicture && e.glow != 0)
          RenderPicture(e, e.glowPicture, x, y, a * e.glow, false, 1.0, e.additive);
      }
      // The title keeps its own place, moved like the button.
      if (e.title)
        e.title->Render(e.titleX + (x - e.x), e.titleY + (y - e.y), a, s, DrawAngle(e), e.additive);
      return;
    }
    case PictureElementKind::Checkbox: {
      const CTextureInfo* picture = e.checked ? e.Picture() : e.unchecked;
      if (picture) picture->Render(x, y, a, s, DrawAngle(e), e.additive);
      return;
    }
    case PictureElementKind::Sequence: {
      const FrameSequence* seq = e.sequence.get();
      // Covers an empty sequence too, where even index 0 is out of range.
      if (!seq || seq->current < 0 || seq->current >= static_cast<int>(seq->frames.size())) return;
      const CTextureInfo* frame = seq->frames[static_cast<size_t>(seq->current)];
      if (frame) RenderPicture(e, frame, x, y, a, false, 1.0, false);
      return;
    }
    case PictureElementKind::Special:
      if (CSpecialPicturesSet* hosted = e.Hosted()) hosted->Render(x, y, a, s, e.angle);
      return;
    case PictureElementKind::Scn:
    case PictureElementKind::Ps:
    case PictureElementKind::Psb:
      picture_effects::Render(e, x, y, a, DrawAngle(e));
      return;
    default:
      // Touch and Ghost draw nothing.
      return;
  }
}

void CPicturesSet::RenderSlider(const PictureElement& e, double a) {
  const CTextureInfo* bar = e.Picture();
  if (!bar) return;
  const double value = std::clamp(e.sliderValue, 0.0, 1.0);
  // The bar is revealed from the left up to the value: 0.3 draws its first 30 percent at full
  // height.
  bar->RenderPart(e.x + offsetX_, e.y + offsetY_, a, 0, value, 0, 1);
  if (!e.knob) return;
  double barW, barH;
  bar->GetSize(&barW, &barH);
  // The same measure as in SliderByMouse, so the knob is drawn where the mouse finds it; change
  // both together. A bar 200 wide with margin 10 and value 0.5 puts the knob 100 from the bar's
  // left edge, before knobX.
  const double left = e.x + e.SideMargin(), range = barW - 2 * e.SideMargin();
  e.knob->Render(left + value * range + e.knobX + offsetX_, e.y + e.knobY + offsetY_, fadeValue_ * fadeValue_,
                 1.0, 0.0, false);
}
