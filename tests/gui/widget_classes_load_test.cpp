// Each widget class read from a window file: what loads, the sizes taken from pictures, and the
// attributes whose absence or damage fails the window.
#include <gtest/gtest.h>

#include <string>

#include "gui/widget_button.h"
#include "gui/widget_check_box.h"
#include "gui/widget_edit_box.h"
#include "gui/widget_image.h"
#include "gui/widget_label.h"
#include "gui/widget_selection_list.h"
#include "gui/widget_slider.h"
#include "widget_classes_fixture.h"

namespace mvtest {
namespace {

// Raw strings keep the backslash of the picture paths. In an ordinary literal the \n of
// "w\normal.png" would become a line break and the \t of "w\thumb.png" a tab. The button gives no
// w or h, so its size has to come from a picture.
const char kButton[] = R"(<button x="100" y="100" id="1" normal="w\normal.png" light="w\light.png" press="w\press.png"/>)";
const char kEdit[] = R"(<edit x="100" y="200" w="200" h="20" id="2" font="F"/>)";
// The thumb's rectangle is given by attributes of its own, btn_x to btn_h, beside the list's x, y,
// w and h. The failing list cases further down each spoil one such attribute or leave one out.
const char kList[] =
    R"(<list x="400" y="100" w="300" h="200" id="3" font="F" btntex="w\thumb.png" markertex="w\marker.png" btn_x="710" btn_y1="120" btn_y2="280" btn_w="16" btn_h="16"/>)";
const char kLabel[] = R"(<label x="100" y="300" w="300" h="40" id="4" font="F" text="Hello"/>)";
const char kImage[] = R"(<image x="100" y="400" id="5" tex="w\pic.png"/>)";
const char kSlider[] = R"(<slider x="100" y="500" w="200" h="40" id="6" btntex="w\knob.png" btnw="20" btnh="30"/>)";
const char kCheck[] = R"(<checkbox x="400" y="400" id="7" tex="w\check.png"/>)";

using WidgetClassesLoad = WidgetClassesTest;

// The alias gives these tests a suite name of their own while they run on the shared fixture. One
// window holds an element of each class, and the ids 1 to 7 let each widget be found again and
// cast to its class.
TEST_F(WidgetClassesLoad, EveryClassLoadsWithItsDefaultsAndPictureSizes) {
  // The first literal is wrapped in std::string because two character arrays cannot be joined with
  // +. If the window fails to load, the assertion ends the test before a lookup is tried.
  ASSERT_TRUE(Open(std::string(kButton) + kEdit + kList + kLabel + kImage + kSlider + kCheck));
  EXPECT_EQ(Window().WidgetCount(), 7u);
  auto* b = Find<CButtonWidget>(1);
  // ASSERT, not EXPECT, before a pointer is used: a missing widget or one of another class ends
  // the test here instead of crashing on the next line.
  ASSERT_NE(b, nullptr);
  EXPECT_EQ(b->x2 - b->x1, 100);  // from "normal"
  EXPECT_EQ(b->y2 - b->y1, 40);
  EXPECT_EQ(b->state, CButtonWidget::kNormal);
  EXPECT_FALSE(b->fire);
  auto* e = Find<CEditBoxWidget>(2);
  ASSERT_NE(e, nullptr);
  EXPECT_EQ(e->halign, 1);
  EXPECT_EQ(e->valign, 1);
  EXPECT_EQ(e->fontColour, 0xFFFFFFFFu);
  auto* l = Find<CSelectionListWidget>(3);
  ASSERT_NE(l, nullptr);
  EXPECT_EQ(l->step, 20);  // the font's height
  // The list is 200 high, which would hold ten rows of 20, so the expected 8 shows that part of
  // the height does not go to rows.
  EXPECT_EQ(l->visible, 8);
  // No row has the index -1, so a freshly loaded list starts without a selection.
  EXPECT_EQ(l->selected, -1);
  EXPECT_EQ(l->halign, 1);
  auto* lab = Find<CLabelWidget>(4);
  ASSERT_NE(lab, nullptr);
  EXPECT_EQ(lab->text, "Hello");
  // Defaults differ between classes: halign is 0 for a label but 1 for the edit box and the list,
  // while valign is 1 for both the label and the edit box.
  EXPECT_EQ(lab->halign, 0);
  EXPECT_EQ(lab->valign, 1);
  auto* img = Find<CImageWidget>(5);
  ASSERT_NE(img, nullptr);
  EXPECT_EQ(img->x2 - img->x1, 50);
  EXPECT_EQ(img->y2 - img->y1, 30);
  EXPECT_EQ(img->colour, 0xFFFFFFFFu);
  auto* s = Find<CSliderWidget>(6);
  ASSERT_NE(s, nullptr);
  EXPECT_EQ(s->value, 0.5);
  // kSlider names no bartex, so the slider loads without a bar picture; the knob picture is the
  // one it cannot do without, as the cases below show.
  EXPECT_FALSE(s->bar);
  auto* c = Find<CCheckBoxWidget>(7);
  ASSERT_NE(c, nullptr);
  EXPECT_TRUE(c->checked);
  EXPECT_EQ(c->x2 - c->x1, 24);
  EXPECT_EQ(c->px2 - c->px1, 24);  // the press rectangle takes the picture's size too
}

// One row of the table: elements is the content handed to Open and loads the result expected from
// it. The name also becomes part of the test's name, so it must be unique and made of letters,
// digits or underscores.
struct LoadCase {
  const char* name;
  const char* elements;
  bool loads;
};
// Failures name the case, not its bytes.
void PrintTo(const LoadCase& c, std::ostream* os) { *os << c.name; }

// A picture that cannot be found fails a button or a slider's knob, but not a slider's bar or an
// image. Damaged colours and alignment still load, while a bad thumb number fails the list;
// 99999999999 is a number but exceeds the 2147483647 a 32-bit int can hold. Two images may share
// an id; two labels may not, nor may a checkbox and a button, so the check reaches across classes.
const LoadCase kLoadCases[] = {
    {"ButtonWithoutPress", R"(<button x="1" y="1" id="1" normal="w\normal.png" light="w\light.png"/>)", false},
    {"ButtonWithUnknownPicture",
     R"(<button x="1" y="1" id="1" normal="w\normal.png" light="w\nothing.png" press="w\press.png"/>)", false},
    {"EditWithoutFont", R"(<edit x="1" y="1" id="1"/>)", false},
    {"EditWithUnknownFont", R"(<edit x="1" y="1" id="1" font="f"/>)", false},  // fonts match exactly
    {"EditWithDamagedColours", R"(<edit x="1" y="1" id="1" font="F" fontcolor="" cursorrgb1="-" halign="?"/>)", true},
    {"ListWithoutThumbHeight",
     R"(<list x="1" y="1" w="9" h="99" id="1" font="F" btntex="w\thumb.png" markertex="w\marker.png" btn_x="0" btn_y1="0" btn_y2="0" btn_w="1"/>)",
     false},
    {"ListWithThumbXNotANumber",
     R"(<list x="1" y="1" w="9" h="99" id="1" font="F" btntex="w\thumb.png" markertex="w\marker.png" btn_x="x" btn_y1="0" btn_y2="0" btn_w="1" btn_h="1"/>)",
     false},
    {"ListWithThumbWidthOutOfRange",
     R"(<list x="1" y="1" w="9" h="99" id="1" font="F" btntex="w\thumb.png" markertex="w\marker.png" btn_x="0" btn_y1="0" btn_y2="0" btn_w="99999999999" btn_h="1"/>)",
     false},
    {"ListWithoutMarker",
     R"(<list x="1" y="1" w="9" h="99" id="1" font="F" btntex="w\thumb.png" btn_x="0" btn_y1="0" btn_y2="0" btn_w="1" btn_h="1"/>)",
     false},
    {"LabelWithoutText", R"(<label x="1" y="1" id="1" font="F"/>)", false},
    {"LabelWithoutFont", R"(<label x="1" y="1" id="1" text="x"/>)", false},
    {"LabelWithEmptyText", R"(<label x="1" y="1" id="1" font="F" text=""/>)", true},
    {"SliderWithoutKnobWidth", R"(<slider x="1" y="1" w="99" h="9" id="1" btntex="w\knob.png" btnh="3"/>)", false},
    {"SliderWithUnknownKnob", R"(<slider x="1" y="1" w="99" h="9" id="1" btntex="w\no.png" btnw="3" btnh="3"/>)", false},
    {"SliderWithUnknownBar",
     R"(<slider x="1" y="1" w="99" h="9" id="1" btntex="w\knob.png" bartex="w\no.png" btnw="3" btnh="3"/>)", true},
    {"CheckboxWithoutPicture", R"(<checkbox x="1" y="1" id="1"/>)", false},
    {"ImageWithoutPicture", R"(<image x="1" y="1" w="5" h="5" id="1"/>)", true},
    {"ImageWithUnknownPicture", R"(<image x="1" y="1" id="1" tex="w\no.png"/>)", true},
    {"ImagesShareAnId", R"(<image x="1" y="1" id="9" tex="w\pic.png"/><image x="5" y="5" id="9"/>)", true},
    {"LabelsShareAnId",
     R"(<label x="1" y="1" id="9" font="F" text="a"/><label x="1" y="1" id="9" font="F" text="b"/>)", false},
    {"ButtonSharesAnIdWithACheckbox",
     R"(<checkbox x="1" y="1" id="3" tex="w\check.png"/><button x="1" y="1" id="3" normal="w\normal.png" light="w\light.png" press="w\press.png"/>)",
     false},
};

// Joins the window fixture with the parameter interface, so each row of the table runs as a test
// of its own with a freshly made fixture.
class WidgetClassesLoadCases : public WidgetClassesTest, public ::testing::WithParamInterface<LoadCase> {};

TEST_P(WidgetClassesLoadCases, Loads) {
  // Compares in both directions: a window that loads although it should fail is reported just like
  // one that fails although it should load.
  EXPECT_EQ(Open(GetParam().elements), GetParam().loads);
}

// Without the name function the cases would be numbered, and a row put in the middle would shift
// the names of those after it.
INSTANTIATE_TEST_SUITE_P(Files, WidgetClassesLoadCases, ::testing::ValuesIn(kLoadCases),
                         [](const ::testing::TestParamInfo<LoadCase>& i) { return std::string(i.param.name); });

}  // namespace
}  // namespace mvtest
