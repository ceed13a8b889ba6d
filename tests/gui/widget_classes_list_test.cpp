// The selection list: rows picked by click and double click, the wheel scrolling a row at a time with
// the selection carried along, and what a frame draws (rows, marker, the thumb, the slide).
#include <gtest/gtest.h>

#include <string>

#include "gui/widget_selection_list.h"
#include "media/texture_info.h"
#include "widget_classes_fixture.h"

namespace mvtest {
namespace {

// 400, 100 .. 700, 300; rows of 20 under an empty top strip: 8 visible rows, row r's top at 120 + 20 r.
const char kList[] =
    R"(<list x="400" y="100" w="300" h="200" id="3" font="F" btntex="w\thumb.png" markertex="w\marker.png" btn_x="710" btn_y1="120" btn_y2="280" btn_w="16" btn_h="16" marker_x1="-4" marker_x2="4" marker_y1="-2" marker_y2="2" step="20" halign="left" fontcolor="FFFFFF00"/>)";

class WidgetClassesList : public WidgetClassesTest {
 protected:
  void SetUp() override {
    WidgetClassesTest::SetUp();
    ASSERT_TRUE(Open(kList));
    l = Find<CSelectionListWidget>(3);
    ASSERT_NE(l, nullptr);
    for (int i = 0; i < 12; ++i) l->items.push_back("I" + std::string(1, static_cast<char>('A' + i)));
  }
  CSelectionListWidget* l = nullptr;
};

TEST_F(WidgetClassesList, AClickPicksTheRowUnderItAndADoubleClickSendsTwo) {
  Down(500, 110);  // the empty strip
  Down(500, 285);  // below the last visible row
  Down(350, 125);  // left of the list
  EXPECT_EQ(l->selected, -1);
  EXPECT_TRUE(log.Take().empty());
  Down(500, 125);
  EXPECT_EQ(l->selected, 0);
  Down(699, 279);
  EXPECT_EQ(l->selected, 7);
  DoubleClick(500, 145);
  EXPECT_EQ(l->selected, 1);
  EXPECT_EQ(log.Take(), (std::vector<Command>{{kWindowId, 3, 1}, {kWindowId, 3, 1}, {kWindowId, 3, 2}}));
  l->first = 3;
  Down(500, 125);
  EXPECT_EQ(l->selected, 3);
  l->items.resize(5);
  Down(500, 185);  // row 4 would be item 6
  EXPECT_EQ(l->selected, 3);
}

struct WheelCase {
  const char* name;
  int first, selected, steps;
  int wantDirection, wantSelected;
  bool command;
};
// Failures name the case, not its bytes.
void PrintTo(const WheelCase& c, std::ostream* os) { *os << c.name; }

const WheelCase kWheel[] = {
    {"DownCarriesTheTopSelection", 0, 0, -1, 1, 1, true},
    {"DownLeavesAnotherSelection", 0, 3, -1, 1, 3, false},
    {"DownSelectsTheFirstItemWithoutASelection", 0, -1, -1, 1, 0, true},
    {"UpAtTheTopDoesNothing", 0, 2, 1, 0, 2, false},
    {"DownAtTheEndDoesNothing", 4, 4, -5, 0, 4, false},
    {"UpCarriesTheBottomSelection", 2, 9, 2, -1, 8, true},
    {"UpLeavesAnotherSelection", 2, 5, 1, -1, 5, false},
    {"NoStepsDoNothing", 2, 5, 0, 0, 5, false},
};

class WidgetClassesListWheel : public WidgetClassesList, public ::testing::WithParamInterface<WheelCase> {};

TEST_P(WidgetClassesListWheel, Scrolls) {
  const WheelCase& c = GetParam();
  l->first = c.first;
  l->selected = c.selected;
  Wheel(c.steps);
  EXPECT_EQ(l->scrollDirection, c.wantDirection);
  EXPECT_EQ(l->selected, c.wantSelected);
  EXPECT_EQ(log.Take().size(), c.command ? 1u : 0u);
  Frame(0.2);
  EXPECT_EQ(l->first, c.first);
  Frame(0.05);  // a quarter of a second
  EXPECT_EQ(l->first, c.first + c.wantDirection);
  EXPECT_FALSE(l->Scrolling());
}

INSTANTIATE_TEST_SUITE_P(Steps, WidgetClassesListWheel, ::testing::ValuesIn(kWheel),
                         [](const ::testing::TestParamInfo<WheelCase>& i) { return std::string(i.param.name); });

TEST_F(WidgetClassesList, WhileAScrollRunsClicksAndTheWheelAreIgnored) {
  Wheel(-1);
  ASSERT_TRUE(l->Scrolling());
  Wheel(-1);
  Down(500, 145);
  EXPECT_EQ(l->selected, 0);  // only the scroll's own selection
  Frame(0.25);
  EXPECT_EQ(l->first, 1);
}

TEST_F(WidgetClassesList, AFrameDrawsRowsMarkerAndThumb) {
  l->first = 2;
  l->selected = 3;
  DrawFrame();
  // Per visible row one quad per glyph (two), the marker before the selected row, the thumb last.
  ASSERT_EQ(qor.quads.size(), 8u * 2 + 2);
  const QorQuad& marker = qor.quads[2];  // before row 1's text
  EXPECT_EQ(marker.tex, l->marker->texture);
  EXPECT_EQ(marker.v[0].x, 396.0f);
  EXPECT_EQ(marker.v[0].y, 138.0f);
  EXPECT_EQ(marker.v[2].x, 704.0f);
  EXPECT_EQ(marker.v[2].y, 162.0f);
  EXPECT_EQ(qor.quads[3].v[0].x, 400.0f);  // left-aligned text of item 3 on row 1
  EXPECT_EQ(qor.quads[3].v[0].y, 140.0f);
  EXPECT_EQ(qor.quads[3].v[0].col, 0xFFFFFF00u);
  const QorQuad& thumb = qor.quads.back();
  EXPECT_EQ(thumb.tex, l->thumb->texture);
  EXPECT_EQ(thumb.v[0].x, 710.0f);
  EXPECT_EQ(thumb.v[0].y, 200.0f);  // first 2 of 4 hidden rows: half way from 120 to 280
  EXPECT_EQ(thumb.v[2].x, 726.0f);

  Wheel(-1);
  Frame(0.125);  // half way through the slide
  DrawFrame();
  ASSERT_EQ(qor.quads.size(), 9u * 2 + 2);  // one row more
  EXPECT_EQ(qor.quads[0].v[0].y, 110.0f);   // item 2 leaving, ten pixels up, half faded
  EXPECT_EQ(qor.quads[0].v[0].col, 0x7FFFFF00u);
  EXPECT_EQ(qor.quads[17].v[0].y, 270.0f);  // item 10 entering at the bottom
  EXPECT_EQ(qor.quads[17].v[0].col >> 24, 0x7Fu);
  EXPECT_EQ(qor.quads.back().v[0].y, 220.0f);  // between 2 / 4 and 3 / 4
}

TEST_F(WidgetClassesList, WithoutItemsOnlyTheThumbIsDrawnAtTheMiddle) {
  l->items.clear();
  DrawFrame();
  ASSERT_EQ(qor.quads.size(), 1u);
  EXPECT_EQ(qor.quads[0].v[0].y, 200.0f);
}

TEST_F(WidgetClassesList, ACentredTextTooWideShrinksAndMovesDown) {
  ASSERT_TRUE(Open(R"(<list x="400" y="100" w="100" h="200" id="3" font="F" btntex="w\thumb.png" markertex="w\marker.png" btn_x="0" btn_y1="0" btn_y2="0" btn_w="1" btn_h="1" step="0"/>)"));
  l = Find<CSelectionListWidget>(3);
  EXPECT_EQ(l->step, 20);  // a step of 0 takes the font's height
  EXPECT_EQ(l->visible, 8);
  l->items = {"ABCDEFGHIJKL"};  // 120 wide in a list 100 wide
  DrawFrame();
  ASSERT_EQ(qor.quads.size(), 12u + 1);
  const float left = qor.quads[0].v[0].x, right = qor.quads[11].v[1].x;
  EXPECT_GE(left, 400.0f);
  EXPECT_LE(right, 500.0f);
  const double scale = (right - left) / 120.0;
  EXPECT_NEAR(scale, 0.95 * 0.95 * 0.95 * 0.95, 1e-4);  // the first power of 0.95 that fits
  EXPECT_NEAR(qor.quads[0].v[0].y, 120 + 20 * (1 - scale) / 2, 1e-3);
}

}  // namespace
}  // namespace mvtest
