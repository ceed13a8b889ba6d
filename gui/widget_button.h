#pragma once
// A push button of three pictures (normal, light under the mouse, pressed) that cross-fades between
// them and sends command 1 once a press has faded in.
#include <cstdint>
#include <memory>

#include "engine/qor_types.h"
#include "gui/widget.h"
#include "gui/widget_classes_util.h"

class CButtonWidget : public CWidget {
 public:
  enum State : int {
    kNormal = 0,
    kFadingToLight = 1,
    kLight = 2,
    kFadingToPress = 3,
    kPressed = 4,
    kFadingPressToNormal = 5,
    kFadingLightToNormal = 6,
  };
  static constexpr double kFadeTime = 0.18;

  // "button": "normal", "light" and "press" are required pictures; a w or h of 0 takes both from
  // "normal". Null when an attribute fails.
  static std::unique_ptr<CWidget> Make(const TiXmlElement& el, const WidgetCommon& common);

  void OnLButtonDown(double x, double y) override;
  void OnLButtonUp(double x, double y) override;
  void OnMouseMove(double x, double y) override;
  void Update(float dt, bool active) override;
  void Render() override;
  void Relayout() override;

  QorQuad quad{};  // corners of the rectangle; the texture coordinates are those of the picture drawn
  int32_t blend = QOR_BLEND_DEFAULT;
  int state = kNormal;
  double timer = 0;  // seconds into the current fade
  WidgetTexture normal, press, light;
  bool fire = false;  // a press waits to send its command

 private:
  bool Inside(double x, double y) const { return x1 <= x && x < x2 && y1 <= y && y < y2; }
  void Reverse() { timer = timer < kFadeTime ? kFadeTime - timer : 0; }
  void Go(int next) {
    state = next;
    timer = 0;
  }
  void Press();  // to "fading to pressed" with a click
  void DrawOne(const CTextureInfo& tex) const;
  void DrawBlend(const CTextureInfo& first, const CTextureInfo& second) const;
};
