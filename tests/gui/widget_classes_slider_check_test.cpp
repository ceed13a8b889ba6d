// The slider (jump, drag, clamp, losing the drag, its layout and drawing) and the check box (toggling
// in its press rectangle, its picture centred and drawn only while checked).
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "gui/widget_check_box.h"
#include "gui/widget_slider.h"
#include "media/texture_info.h"
#include "widget_classes_fixture.h"

namespace mvtest {
namespace {

// 100, 500 .. 300, 540; margin 10, so the value is (x - 110) / 180; the knob 20 x 30.
const char kSlider[] =
    R"(<slider x="100" y="500" w="200" h="40" id="6" btntex="w\knob.png" bartex="w\bar.png" btnw="20" btnh="30" sidemarginw="10"/>)";

using WidgetClassesSlider = WidgetClassesTest;

TEST_F(WidgetClassesSlider, APressBesideTheKnobJumpsAndADragFollowsClampedUntilItStraysTooFar) {
  ASSERT_TRUE(Open(kSlider));
  auto* s = Find<CSliderWidget>(6);
  ASSERT_NE(s, nullptr);
  Down(50, 520);   // outside
  Down(200, 540);  // below the rectangle (its bottom edge is outside)
  EXPECT_EQ(s->value, 0.5);
  EXPECT_TRUE(log.Take().empty());

  Down(155, 510);
  EXPECT_DOUBLE_EQ(s->value, 0.25);
  EXPECT_FALSE(s->dragging);
  EXPECT_EQ(log.Take(), (std::vector<Command>{{kWindowId, 6, 1}}));

  Down(s->KnobCentre(), 520);  // on the knob: the drag starts, the value stays
  EXPECT_TRUE(s->dragging);
  EXPECT_TRUE(log.Take().empty());
  Move(245, 520);
  EXPECT_DOUBLE_EQ(s->value, 0.75);
  Move(399, 589);  // beyond the bar but inside its slack: clamped
  EXPECT_EQ(s->value, 1.0);
  Move(20, 460);
  EXPECT_EQ(s->value, 0.0);
  EXPECT_EQ(log.Take().size(), 3u);
  Move(450, 520);  // 150 pixels right of the bar: the drag ends
  EXPECT_FALSE(s->dragging);
  Move(245, 520);
  Up(245, 520);
  EXPECT_EQ(s->value, 0.0);
  EXPECT_TRUE(log.Take().empty());

  Down(s->KnobCentre(), 520);
  Up(200, 520);  // released: no more following
  Move(245, 520);
  EXPECT_EQ(s->value, 0.0);
}

struct SliderLayout {
  const char* size;  // w and h
  int margin, knob;
  double sideMargin, knobWidth;
};

const SliderLayout kLayouts[] = {
    {R"(w="200" h="40")", 10, 20, 10, 20},
    {R"(w="200" h="40")", 49, 20, 49, 20},
    {R"(w="200" h="40")", 50, 20, 50, 20},  // twice the margin reaches half the width: a quarter
    {R"(w="200" h="40")", 70, 20, 50, 20},
    {R"(w="200" h="40")", 0, 100, 0, 40},  // at most a fifth of the width
    {R"(w="203" h="40")", -5, -5, 0, 0},   // negative values count as 0
    {R"(w="0" h="0")", 10, 20, 0, 0},      // no bar at all
};

TEST_F(WidgetClassesSlider, MarginAndKnobAreLaidOutFromTheWidth) {
  for (const SliderLayout& c : kLayouts) {
    const std::string el = std::string(R"(<slider x="100" y="500" id="6" btntex="w\knob.png" btnh="30" )") + c.size +
                           " sidemarginw=\"" + std::to_string(c.margin) + "\" btnw=\"" + std::to_string(c.knob) +
                           "\"/>";
    ASSERT_TRUE(Open(el));
    auto* s = Find<CSliderWidget>(6);
    EXPECT_EQ(s->sideMargin, c.sideMargin) << el;
    EXPECT_EQ(s->knobWidth, c.knobWidth) << el;
    s->dragging = true;
    s->OnMouseMove(150, 500);
    EXPECT_TRUE(std::isfinite(s->value)) << el;
  }
}

TEST_F(WidgetClassesSlider, TheBarIsFilledUpToTheValueAndTheKnobSitsOnIt) {
  ASSERT_TRUE(Open(kSlider));
  auto* s = Find<CSliderWidget>(6);
  s->value = 0.25;
  DrawFrame();
  ASSERT_EQ(qor.quads.size(), 2u);
  const QorQuad& bar = qor.quads[0];
  EXPECT_EQ(bar.tex, s->bar->texture);
  EXPECT_EQ(bar.v[0].x, 100.0f);
  EXPECT_EQ(bar.v[2].x, 150.0f);
  EXPECT_EQ(bar.v[2].y, 540.0f);
  EXPECT_FLOAT_EQ(bar.v[1].tx, s->bar->tx0 + (s->bar->tx1 - s->bar->tx0) * 0.25f);
  const QorQuad& knob = qor.quads[1];
  EXPECT_EQ(knob.v[0].x, 145.0f);  // centre floor(110 + 0.25 * 180) = 155
  EXPECT_EQ(knob.v[0].y, 507.0f);  // 520 - 15 + 2
  EXPECT_EQ(knob.v[2].x, 165.0f);
  EXPECT_EQ(knob.v[2].y, 537.0f);
}

using WidgetClassesCheck = WidgetClassesTest;

TEST_F(WidgetClassesCheck, StartsCheckedAndAPressInItsRectangleToggles) {
  ASSERT_TRUE(Open(R"(<checkbox x="400" y="400" id="7" tex="w\check.png"/>)"));
  auto* c = Find<CCheckBoxWidget>(7);
  ASSERT_NE(c, nullptr);
  DrawFrame();
  ASSERT_EQ(qor.quads.size(), 1u);
  EXPECT_EQ(qor.quads[0].v[0].x, 400.0f);
  EXPECT_EQ(qor.quads[0].v[2].y, 424.0f);
  Down(410, 410);
  EXPECT_FALSE(c->checked);
  EXPECT_EQ(log.Take(), (std::vector<Command>{{kWindowId, 7, 1}}));
  DrawFrame();
  EXPECT_TRUE(qor.quads.empty());
  Down(424, 410);  // the right edge is outside
  EXPECT_FALSE(c->checked);
  Down(423, 423);
  EXPECT_TRUE(c->checked);
  EXPECT_EQ(log.Take().size(), 1u);
}

TEST_F(WidgetClassesCheck, APressRectangleOfItsOwnAndThePictureCentred) {
  ASSERT_TRUE(Open(R"(<checkbox x="400" y="400" w="100" h="50" id="7" pressx="380" pressy="390" pressw="20" pressh="20" tex="w\check.png"/>)"));
  auto* c = Find<CCheckBoxWidget>(7);
  Down(450, 420);  // in the widget, not in the press rectangle
  EXPECT_TRUE(c->checked);
  Down(385, 395);
  EXPECT_FALSE(c->checked);
  c->checked = true;
  DrawFrame();
  ASSERT_EQ(qor.quads.size(), 1u);
  EXPECT_EQ(qor.quads[0].v[0].x, 438.0f);  // floor(450 - 12 + 0.5)
  EXPECT_EQ(qor.quads[0].v[0].y, 413.0f);
  EXPECT_EQ(qor.quads[0].v[2].x, 462.0f);
  EXPECT_EQ(qor.quads[0].v[2].y, 437.0f);
}

}  // namespace
}  // namespace mvtest
