/*
 * Runs a button as a small state machine of rest states and timed fades, and draws the picture, or
 * the blend of two, that the state calls for. The mouse handlers change state, timer and fire but
 * send nothing; Update moves the fades on and sends the command. Go starts a state from time zero,
 * while Reverse turns a running fade round at the point it has reached. Relayout has to follow a
 * change of the rectangle, because both drawing helpers take their corners from quad.
 */
#include "gui/widget_button.h"

#include <tinyxml.h>

#include "engine/qor.h"
#include "gui/gui_flags.h"
#include "gui/widget_wnd.h"
#include "media/texture_info.h"

std::unique_ptr<CWidget> CButtonWidget::Make(const TiXmlElement& el, const WidgetCommon& common) {
  auto b = std::make_unique<CButtonWidget>();
  b->SetCommon(common);
  // The first picture that fails ends the reading; those already held are given back when b is
  // destroyed.
  if (!TextureAttribute(el, "normal", &b->normal) || !TextureAttribute(el, "light", &b->light) ||
      !TextureAttribute(el, "press", &b->press))
    return nullptr;
  if (b->w == 0 || b->h == 0) {
    b->w = static_cast<int32_t>(b->normal->width);
    b->h = static_cast<int32_t>(b->normal->height);
  }
  b->state = kNormal;
  b->timer = 0;
  b->fire = false;
  return b;
}

// fire is set at once, so the command waits for the fade to finish but not for the mouse button to
// be released.
void CButtonWidget::Press() {
  Go(kFadingToPress);
  fire = true;
}

void CButtonWidget::OnMouseMove(double x, double y) {
  const bool in = Inside(x, y);
  switch (state) {
    case kNormal:
      if (in) Go(kFadingToLight);
      break;
    case kFadingToLight:
      if (!in) {
        state = kFadingLightToNormal;
        // Mirrors the time so the picture doesn't jump: 0.05 s into the fade to light becomes 0.13
        // s into the fade back, and both show about 28 % light.
        Reverse();
      }
      break;
    case kLight:
      if (!in) Go(kFadingLightToNormal);
      break;
    case kFadingToPress:
    case kPressed:
      if (!in) fire = true;
      break;
    case kFadingLightToNormal:
      if (in) {
        state = kFadingToLight;
        Reverse();
      }
      break;
    default:
      break;
  }
}

void CButtonWidget::OnLButtonDown(double x, double y) {
  const bool in = Inside(x, y);
  // Kept to tell a new press from one already under way, see the click below.
  const int before = state;
  switch (state) {
    case kNormal:
    case kLight:
      if (in) Press();
      break;
    case kFadingToLight:
      if (in) {
        Press();
      } else {
        state = kFadingLightToNormal;
        Reverse();
      }
      break;
    case kFadingToPress:
    case kPressed:
      fire = true;
      break;
    // A press during the fade back turns that fade round instead of starting over, so the pressed
    // picture returns from where it stood.
    case kFadingPressToNormal:
      if (in) {
        state = kFadingToPress;
        Reverse();
      }
      break;
    case kFadingLightToNormal:
      if (in) Go(kFadingToPress);
      break;
    default:
      break;
  }
  // One test covers all the ways into the press fade, whether through Press, Reverse or Go. A
  // second button-down during the same press makes no sound.
  if (state == kFadingToPress && before != kFadingToPress) PlayWidgetClick();
}

// A release moves no pressed state by itself; it marks the press as due and leaves the rest to
// Update.
void CButtonWidget::OnLButtonUp(double x, double y) {
  const bool in = Inside(x, y);
  switch (state) {
    case kFadingToLight:
      if (!in) {
        state = kFadingLightToNormal;
        Reverse();
      }
      break;
    case kLight:
      if (!in) Go(kFadingLightToNormal);
      break;
    case kFadingToPress:
    case kPressed:
      fire = true;
      break;
    case kFadingLightToNormal:
      if (in) {
        state = kFadingToLight;
        Reverse();
      }
      fire = true;
      break;
    default:
      break;
  }
}

void CButtonWidget::Update(float dt, bool active) {
  // Without the input no mouse move will come to end the highlight, so it is faded out here. A
  // press that is already full fades back without sending its command.
  if (!active) {
    if (state == kLight) Go(kFadingLightToNormal);
    if (state == kPressed) Go(kFadingPressToNormal);
  }
  switch (state) {
    case kFadingToLight:
    case kFadingToPress:
    case kFadingPressToNormal:
    case kFadingLightToNormal:
      timer += dt;
      // Time beyond the end of the fade is dropped, since Go restarts the timer at 0.
      if (timer >= kFadeTime) {
        if (state == kFadingToLight) Go(kLight);
        else if (state == kFadingToPress) Go(kPressed);
        else Go(kNormal);
      }
      break;
    default:
      break;
  }
  // Tested after the fades, so a press whose fade ends in this call is sent in this call: with dt
  // 0.1 that is the second update (0.2 >= 0.18). If the window is inactive by then, the button
  // still fades back but the command is lost.
  if (state == kPressed && fire) {
    // The state changes before the command goes out, so whoever handles it finds the button
    // already on its way back.
    Go(kFadingPressToNormal);
    if (active && window) window->SendCommand(id, 1);
  }
}

// Only the corners matter here: DrawOne replaces the texture coordinates in its copy, and
// DrawBlend reads nothing but the positions.
void CButtonWidget::Relayout() {
  const float l = static_cast<float>(x1), t = static_cast<float>(y1);
  const float r = static_cast<float>(x2), b = static_cast<float>(y2);
  quad = QorQuad{};
  quad.v[0] = QorVertex{l, t, 0, 0xFFFFFFFFu, 0, 0};
  quad.v[1] = QorVertex{r, t, 0, 0xFFFFFFFFu, 1, 0};
  quad.v[2] = QorVertex{r, b, 0, 0xFFFFFFFFu, 1, 1};
  quad.v[3] = QorVertex{l, b, 0, 0xFFFFFFFFu, 0, 1};
  quad.blend = blend;
}

void CButtonWidget::DrawOne(const CTextureInfo& tex) const {
  QorQuad q = quad;
  // The picture may fill just part of its texture, so its own range is used, in the corner order
  // of quad: top-left, top-right, bottom-right, bottom-left.
  const float u[4] = {tex.tx0, tex.tx1, tex.tx1, tex.tx0};
  const float v[4] = {tex.ty0, tex.ty0, tex.ty1, tex.ty1};
  for (int i = 0; i < 4; ++i) {
    q.v[i].col = 0xFFFFFFFFu;
    q.v[i].tx = u[i];
    q.v[i].ty = v[i];
  }
  q.tex = tex.texture;
  q.blend = blend;
  g_qor->Gfx_RenderQuad(&q);
}

// The second picture over the first by the fade's alpha.
void CButtonWidget::DrawBlend(const CTextureInfo& first, const CTextureInfo& second) const {
  // The alpha is the share of the second picture: halfway, at 0.09 s, FadeAlpha gives 128 and the
  // colour is 0x80FFFFFF.
  const uint32_t col = (FadeAlpha(timer, kFadeTime) << 24) | 0x00FFFFFFu;
  const float u1[4] = {first.tx0, first.tx1, first.tx1, first.tx0};
  const float v1[4] = {first.ty0, first.ty0, first.ty1, first.ty1};
  const float u2[4] = {second.tx0, second.tx1, second.tx1, second.tx0};
  const float v2[4] = {second.ty0, second.ty0, second.ty1, second.ty1};
  QorQuad2 q{};
  for (int i = 0; i < 4; ++i)
    q.v[i] = QorVertex2{quad.v[i].x, quad.v[i].y, quad.v[i].z, col, u1[i], v1[i], u2[i], v2[i]};
  q.tex1 = first.texture;
  q.tex2 = second.texture;
  q.blend = blend;
  g_qor->Gfx_RenderQuadBlend2(&q);
}

void CButtonWidget::Render() {
  if (!g_qor || !normal || !light || !press) return;
  // With cross-fades off each fade shows a single picture: on the way in the one being entered, on
  // the way back the one being left, so normal appears only once the fade is over. The press fade
  // blends from light even when the press began in the normal state.
  const bool fades = CurrentGuiFlags().buttonCrossFades != 0;
  switch (state) {
    case kFadingToLight:
      fades ? DrawBlend(*normal.get(), *light.get()) : DrawOne(*light.get());
      break;
    case kLight:
      DrawOne(*light.get());
      break;
    case kFadingToPress:
      fades ? DrawBlend(*light.get(), *press.get()) : DrawOne(*press.get());
      break;
    case kPressed:
      DrawOne(*press.get());
      break;
    case kFadingPressToNormal:
      fades ? DrawBlend(*press.get(), *normal.get()) : DrawOne(*press.get());
      break;
    case kFadingLightToNormal:
      fades ? DrawBlend(*light.get(), *normal.get()) : DrawOne(*light.get());
      break;
    default:
      DrawOne(*normal.get());
      break;
  }
}
