// The edit box typing through the window: accepted characters, letters from key codes with Shift,
// Backspace and Delete, the 12-character limit, refused characters; the caret's colours and blink.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "gui/widget_edit_box.h"
#include "widget_classes_fixture.h"

namespace mvtest {
namespace {

// Put into qor.held, this makes the recording engine's Input_GetKeyState report Shift as down.
constexpr int kShift = 16;

// Key code and character are separate so that a case can make them disagree: {65, 1} is the A key
// arriving with character 1.
struct Stroke {
  int key, chr;
};
struct TypingCase {
  const char* name;
  std::vector<Stroke> strokes;
  bool shift;
  const char* text;
  // Removals count as well as typed characters: three letters, Backspace and Delete give 5
  // commands though only "a" is left.
  size_t commands;  // command 1 of the edit box
};
// Failures name the case, not its bytes.
void PrintTo(const TypingCase& c, std::ostream* os) { *os << c.name; }

// Upper and lower case share a key code and differ only in chr, so "Ab1" needs no Shift. A sign
// other than '-' and '.' goes out with key 0, which leaves its character as the only thing the box
// can go by.
std::vector<Stroke> Letters(const std::string& s) {
  std::vector<Stroke> out;
  for (char c : s) {
    int key = 0;  // signs: keys the box does not read, but for these two
    if ((c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9')) key = c;
    if (c >= 'a' && c <= 'z') key = c - 32;
    if (c == '-') key = 189;
    if (c == '.') key = 190;
    out.push_back({key, c});
  }
  return out;
}

// Refused strokes must leave neither text nor a command: of the 13 letters in TwelveAtMost the
// last changes nothing, hence 12. The blank is refused only while the text is empty, so the second
// one counts. 0xE9 comes both as 233 and as -23, the same byte read as a signed char.
const TypingCase kTyping[] = {
    {"LettersAndDigits", Letters("Ab1"), false, "Ab1", 3},
    {"TheNineSigns", Letters("x-!$ @&*+."), false, "x-!$ @&*+.", 10},
    {"ALeadingBlankIsRefused", {{32, ' '}, {65, 'a'}, {32, ' '}}, false, "a ", 2},
    {"TwelveAtMost", Letters("abcdefghijklm"), false, "abcdefghijkl", 12},
    {"CtrlLetterFromTheKeyCode", {{65, 1}, {90, 26}}, false, "az", 2},
    {"CtrlLetterWithShiftIsUpperCase", {{65, 1}}, true, "A", 1},
    {"ShiftKeepsATypedCharacter", {{65, 'a'}, {49, '!'}}, true, "a!", 2},
    {"MinusAndFullStopFromTheirKeys", {{189, 0}, {190, 0}}, false, "-.", 2},
    {"ControlCharactersAreRefused", {{9, 9}, {13, 13}, {27, 27}, {0, 127}, {50, 0x7F}}, false, "", 0},
    {"CharactersAboveAsciiAreRefused", {{50, 0xE9}, {50, -23}, {222, 0xC4}, {0, 300}}, false, "", 0},
    {"BackspaceAndDeleteRemoveTheLast", {{65, 'a'}, {66, 'b'}, {67, 'c'}, {8, 8}, {46, 127}}, false, "a", 5},
    {"BackspaceOnEmptySendsNothing", {{8, 8}, {46, 0}}, false, "", 0},
};

class WidgetClassesEditTyping : public WidgetClassesTest, public ::testing::WithParamInterface<TypingCase> {};

TEST_P(WidgetClassesEditTyping, Types) {
  const TypingCase& c = GetParam();
  ASSERT_TRUE(Open(R"(<edit x="100" y="200" w="200" h="40" id="2" font="F"/>)"));
  if (c.shift) qor.held.insert(kShift);
  for (const Stroke& s : c.strokes) Key(s.key, s.chr);
  EXPECT_EQ(Find<CEditBoxWidget>(2)->text, c.text);
  // Enter and Escape in the control character case make the window send commands under other
  // widget ids, so only those of widget 2 are counted.
  size_t own = 0;
  for (const Command& cmd : log.Take())
    if (cmd.widget == 2) {
      EXPECT_EQ(cmd.param, 1);
      ++own;
    }
  EXPECT_EQ(own, c.commands);
}

// The case names become part of the test names, so they must be unique and made of letters and
// digits.
INSTANTIATE_TEST_SUITE_P(Keys, WidgetClassesEditTyping, ::testing::ValuesIn(kTyping),
                         [](const ::testing::TestParamInfo<TypingCase>& i) { return std::string(i.param.name); });

using WidgetClassesEdit = WidgetClassesTest;

TEST_F(WidgetClassesEdit, EnterAndEscapeAreTheWindowsCommandsAndTypeNothing) {
  ASSERT_TRUE(Open(R"(<edit x="100" y="200" w="200" h="40" id="2" font="F"/>)"));
  Key(65, 'a');
  Key(13, 13);
  Key(27, 27);
  EXPECT_EQ(log.Take(), (std::vector<Command>{{kWindowId, 2, 1}, {kWindowId, 1000, 0}, {kWindowId, 1001, 0}}));
  EXPECT_EQ(Find<CEditBoxWidget>(2)->text, "a");
}

struct CaretCase {
  const char* attributes;
  uint32_t corners[4];
};

// The attributes apply in corner order, not in the order written: cursorrgb3 stands before
// cursorrgb1 in the fourth case, yet corners 3 and 4 keep its colour. A value that is not hex,
// like "zz", changes nothing.
const CaretCase kCarets[] = {
    {"", {0xFF0000, 0xFF0000, 0xFF00FF, 0xFF00FF}},
    {R"(cursorrgb1="00FF00")", {0x00FF00, 0x00FF00, 0x00FF00, 0x00FF00}},
    {R"(cursorrgb2="123456")", {0xFF0000, 0x123456, 0x123456, 0x123456}},
    {R"(cursorrgb3="FF000003" cursorrgb1="1")", {0x000001, 0x000001, 0x000003, 0x000003}},  // alpha dropped
    {R"(cursorrgb4="0x0000AA" cursorrgb2="zz")", {0xFF0000, 0xFF0000, 0xFF00FF, 0x0000AA}},
};

TEST_F(WidgetClassesEdit, EachCaretAttributeColoursItsCornerAndTheLaterOnes) {
  for (const CaretCase& c : kCarets) {
    ASSERT_TRUE(Open(std::string(R"(<edit x="0" y="0" id="2" font="F" )") + c.attributes + "/>"));
    const auto* e = Find<CEditBoxWidget>(2);
    for (int i = 0; i < 4; ++i) EXPECT_EQ(e->caret[i], c.corners[i]) << c.attributes << " corner " << i + 1;
  }
}

struct PlaceCase {
  const char* align;
  double x, y;  // of the text "AB" (20 x 20) in 100, 200 .. 300, 240
};

// Centred, the text starts at 100 + (200 - 20) / 2 = 190 and 200 + (40 - 20) / 2 = 210.
const PlaceCase kPlaces[] = {
    {"", 190, 210},
    {R"(halign="left" valign="top")", 100, 200},
    {R"(halign="right" valign="bottom")", 280, 220},
    {R"(halign="middle" valign="centre")", 190, 210},  // unknown words keep the defaults
};

TEST_F(WidgetClassesEdit, TheTextSitsByItsAlignmentsAndTheCaretBlinksAfterIt) {
  for (const PlaceCase& p : kPlaces) {
    ASSERT_TRUE(Open(std::string(R"(<edit x="100" y="200" w="200" h="40" id="2" font="F" fontcolor="FF00FF00" )") +
                     p.align + "/>"));
    Key(65, 'A');
    Key(66, 'B');
    // The blink of a newly opened box starts at 0, so each case draws its caret at exactly 0.25 s.
    Frame(0.25);
    DrawFrame();
    ASSERT_EQ(qor.quads.size(), 3u) << p.align;  // two glyphs and the caret
    EXPECT_EQ(qor.quads[0].v[0].x, p.x) << p.align;
    EXPECT_EQ(qor.quads[0].v[0].y, p.y) << p.align;
    EXPECT_EQ(qor.quads[0].v[0].col, 0xFF00FF00u);
    const QorQuad& caret = qor.quads[2];
    EXPECT_EQ(caret.tex, 0u);
    EXPECT_EQ(caret.v[0].x, p.x + 20) << p.align;
    EXPECT_EQ(caret.v[1].x, p.x + 23);
    EXPECT_EQ(caret.v[0].y, 200.0f);  // from the rectangle's top, one font height down
    EXPECT_EQ(caret.v[2].y, 220.0f);
    EXPECT_EQ(caret.v[0].col, 0x80FF0000u);  // 0.25 s: 2 * 0.25 * 255 + 0.5
    EXPECT_EQ(caret.v[2].col, 0x80FF00FFu);
  }
  // Goes on with the last case's window, whose blink stands at 0.25.
  Frame(0.5);  // 0.75 s: fading out again
  DrawFrame();
  EXPECT_EQ(qor.quads.back().v[0].col >> 24, 127u);
  // 0.75 + 0.3 is 1.05, and the blink restarts at 0 rather than keeping the 0.05 left over.
  Frame(0.3);  // past 1 s: back to 0
  EXPECT_EQ(Find<CEditBoxWidget>(2)->blink, 0);
}

}  // namespace
}  // namespace mvtest
