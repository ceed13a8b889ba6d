// The label's text placed by its alignments, and the image's colour, picture and flat rectangle.
#include <gtest/gtest.h>

#include <string>

#include "gui/widget_image.h"
#include "gui/widget_label.h"
#include "media/texture_info.h"
#include "widget_classes_fixture.h"

namespace mvtest {
namespace {

struct LabelCase {
  const char* align;
  float x, y;  // "AB" (20 x 20) in 100, 300 .. 401, 341
};

// The odd sizes give half pixels: centred, 100 + (301 - 20) / 2 is 240.5 and becomes 240. Right
// and bottom need no rounding: 401 - 20 = 381 and 341 - 20 = 321.
const LabelCase kLabels[] = {
    {"", 100, 310},  // left, centre: 320.5 - 10 floored
    {R"(halign="center")", 240, 310},
    {R"(halign="right" valign="top")", 381, 300},
    {R"(valign="bottom")", 100, 321},
    {R"(halign="Right" valign="middle")", 100, 310},  // words are exact; others keep the defaults
};

using WidgetClassesLabel = WidgetClassesTest;

TEST_F(WidgetClassesLabel, TheTextSitsOnWholePixelsByItsAlignments) {
  for (const LabelCase& c : kLabels) {
    ASSERT_TRUE(Open(std::string(R"(<label x="100" y="300" w="301" h="41" id="4" font="F" text="AB" fontcolor="80FFFFFF" )") +
                     c.align + "/>"));
    EXPECT_EQ(Find<CLabelWidget>(4)->text, "AB");
    DrawFrame();
    ASSERT_EQ(qor.quads.size(), 2u) << c.align;
    EXPECT_EQ(qor.quads[0].v[0].x, c.x) << c.align;
    EXPECT_EQ(qor.quads[0].v[0].y, c.y) << c.align;
    // The letters are 10 wide with no tracking, so the second glyph starts 10 further on.
    EXPECT_EQ(qor.quads[1].v[0].x, c.x + 10) << c.align;
    EXPECT_EQ(qor.quads[0].v[0].col, 0x80FFFFFFu);
  }
}

struct ImageCase {
  const char* name;
  const char* attributes;
  uint32_t colour;
};

// The channels are decimal and end up as AARRGGBB: a 64, r 16, g 32, b 48 give 40102030. Out of
// range values are clamped, 300 to FF and -5 to 00, while "x" leaves its channel at FF. A valid
// color replaces the alpha too; an invalid one leaves the channels as they were, here a="1".
const ImageCase kImages[] = {
    {"Default", "", 0xFFFFFFFF},
    {"HalfTransparent", R"(a="128")", 0x80FFFFFF},
    {"Channels", R"(r="16" g="32" b="48" a="64")", 0x40102030},
    {"ChannelsClamped", R"(r="300" g="-5" b="x")", 0xFFFF00FF},
    {"ColourReplacesChannels", R"(a="1" color="FF00FF00")", 0xFF00FF00},
    {"ColourMustBeWhollyHex", R"(a="1" color="12zz")", 0x01FFFFFF},
};

TEST_F(WidgetClassesLabel, AnImageIsDrawnInItsColour) {
  for (const ImageCase& c : kImages) {
    ASSERT_TRUE(Open(std::string(R"(<image x="100" y="400" id="5" tex="w\pic.png" )") + c.attributes + "/>"));
    auto* img = Find<CImageWidget>(5);
    EXPECT_EQ(img->colour, c.colour) << c.name;
    DrawFrame();
    ASSERT_EQ(qor.quads.size(), 1u) << c.name;
    const QorQuad& q = qor.quads[0];
    EXPECT_EQ(q.tex, img->texture->texture);
    EXPECT_EQ(q.blend, 2);
    for (const QorVertex& v : q.v) EXPECT_EQ(v.col, c.colour) << c.name;
    // Without w and h the image takes the picture's 50 x 30, so its far corner is at 100 + 50 and
    // 400 + 30.
    EXPECT_EQ(q.v[2].x, 150.0f);
    EXPECT_EQ(q.v[2].y, 430.0f);
    // The right edge is compared with the tx1 of the texture info rather than with a fixed 1.
    EXPECT_FLOAT_EQ(q.v[2].tx, img->texture->tx1);
  }
}

// Checks real pixels, not just the recorded colour: 128 / 255 of white over black is 128, or 80 in
// hex.
TEST_F(WidgetClassesLabel, AHalfTransparentImageShowsHalfWhiteOnBlack) {
  ASSERT_TRUE(Open(R"(<image x="100" y="400" id="5" tex="w\pic.png" a="128"/>)"));
  const plat::Image img = DrawFrame();
  EXPECT_TRUE(NearRgb(img.At(120, 410), 0xFF808080));
  EXPECT_TRUE(NearRgb(img.At(160, 410), 0xFF000000));  // beyond its 50 pixels
}

// Both images are in one window, so the single quad shows two things: the one without tex is drawn
// flat, with texture 0, and the one whose file is missing adds nothing, although it has a size.
TEST_F(WidgetClassesLabel, WithoutAPictureAFlatRectangleAndWithAMissingOneNothing) {
  ASSERT_TRUE(Open(R"(<image x="10" y="20" w="30" h="40" id="5" color="FF102030"/><image x="0" y="0" w="9" h="9" id="5" tex="w\gone.png"/>)"));
  DrawFrame();
  ASSERT_EQ(qor.quads.size(), 1u);
  EXPECT_EQ(qor.quads[0].tex, 0u);
  EXPECT_EQ(qor.quads[0].v[0].x, 10.0f);
  // The bottom edge: y 20 plus h 40.
  EXPECT_EQ(qor.quads[0].v[2].y, 60.0f);
  EXPECT_EQ(qor.quads[0].v[1].col, 0xFF102030u);
}

}  // namespace
}  // namespace mvtest
