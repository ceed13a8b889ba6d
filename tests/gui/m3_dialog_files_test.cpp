// The shipped dialogs of a match-3 level read from the generated data tree: every element loads, the
// ids the board drives are there as the right kinds, the elements the board lights start dark, the
// widest values the board writes fit their boxes, the number patterns take exactly the values the
// board gives them, and the game bar leaves the tile counters' stretch free.
#include <gtest/gtest.h>

#include <cstdio>
#include <map>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "gui/pictures_set.h"
#include "media/texture_info.h"
#include "support/dialog_checks.h"
#include "support/shipped_tree_fixture.h"

namespace mvtest {
namespace {

using Kind = PictureElementKind;

struct DialogFile {
  const char* name;
  std::map<int, Kind> ids;                          // every positive id the file may carry
  std::set<int> dark;                               // the board lights these: they start at alpha 0
  std::vector<std::pair<int, std::string>> widest;  // the widest texts the board writes
};
void PrintTo(const DialogFile& d, std::ostream* os) { *os << d.name; }

const std::map<int, Kind> kGameBar = {{8, Kind::Text},    {12, Kind::Texture}, {13, Kind::Texture},
                                      {15, Kind::Text},   {16, Kind::Texture}, {17, Kind::Texture},
                                      {1, Kind::Button},  {2, Kind::Button},   {4, Kind::Button},
                                      {87, Kind::Button}, {88, Kind::Texture}};
std::map<int, Kind> WithLimit() {
  std::map<int, Kind> ids = kGameBar;
  ids.insert({{10, Kind::Texture}, {11, Kind::Texture}, {14, Kind::Text}});
  return ids;
}

const DialogFile kFiles[] = {
    {"dialogs\\m3_game.xml", kGameBar, {12, 13, 88}, {{8, "200"}, {15, "20"}}},
    {"dialogs\\m3_game_limits.xml",
     WithLimit(),
     {12, 13, 88},
     {{8, "200"}, {15, "20"}, {14, "1000"}, {14, "59:59"}}},
    {"dialogs\\m3_menu.xml",
     {{1, Kind::Button}, {2, Kind::Button}, {3, Kind::Button}, {4, Kind::Button}, {6, Kind::Button}},
     {},
     {}},
    {"dialogs\\level_complete.xml",
     {{12, Kind::Text},
      {13, Kind::Text},
      {34, Kind::Text},
      {35, Kind::Text},
      {131, Kind::Text},
      {132, Kind::Text},
      {38, Kind::Texture},
      {1, Kind::Button},
      {2, Kind::Button}},
     {131, 132},
     {{12, "- 20"}, {13, "59:59"}}},
    {"dialogs\\level_failed.xml",
     {{10, Kind::Text}, {11, Kind::Text}, {1, Kind::Button}, {2, Kind::Button}},
     {10, 11},
     {}},
    {"dialogs\\skip_m3.xml", {{1, Kind::Button}, {2, Kind::Button}}, {}, {}},
};

// The number of conversions of a pattern for ints, or -1 when it has one that is not d, i or u with
// flags and a width (a precision, a length or any other conversion would read what is not passed).
int IntConversions(const std::string& pattern) {
  int n = 0;
  for (size_t i = 0; i < pattern.size(); ++i) {
    if (pattern[i] != '%') continue;
    if (++i < pattern.size() && pattern[i] == '%') continue;
    while (i < pattern.size() && std::string("-+ #0").find(pattern[i]) != std::string::npos) ++i;
    while (i < pattern.size() && pattern[i] >= '0' && pattern[i] <= '9') ++i;
    if (i == pattern.size() || std::string("diu").find(pattern[i]) == std::string::npos) return -1;
    ++n;
  }
  return n;
}

// Where an element draws, in set coordinates, before any slide.
Rect Place(const PictureElement& e) {
  if (e.kind == Kind::Text) return {e.x, e.y, e.right, e.bottom};
  if (e.kind == Kind::Button || e.kind == Kind::Touch) return HitRect(e);
  double w = 0, h = 0;
  if (const CTextureInfo* p = e.Picture()) p->GetSize(&w, &h);
  return {e.x, e.y, e.x + w * e.scale, e.y + h * e.scale};
}

class M3DialogTree : public ShippedTreeTest {
 protected:
  const char* Probe() const override { return "dialogs/m3_game.xml"; }
};

class M3DialogFiles : public M3DialogTree, public ::testing::WithParamInterface<DialogFile> {};

TEST_P(M3DialogFiles, LoadWholeWithTheIdsTheBoardDrives) {
  const DialogFile& file = GetParam();
  CPicturesSet set;
  ASSERT_TRUE(set.Load(file.name));
  ASSERT_NO_FATAL_FAILURE(ExpectScreenDialog(set, file.name, file.ids, "the board drives"));
  for (const auto& [id, kind] : file.ids)
    EXPECT_EQ(set.FindElement(id)->alpha, file.dark.count(id) ? 0.0 : 1.0) << "id " << id;
  for (const auto& [id, text] : file.widest)
    EXPECT_EQ(TextMisfit(*set.FindElement(id), text), "") << "id " << id;
  ShotIfAsked(set, file.name);
}

INSTANTIATE_TEST_SUITE_P(Shipped, M3DialogFiles, ::testing::ValuesIn(kFiles),
                         [](const auto& info) { return FileStem(info.param.name); });

// The board adds its tile counters into the game bar: at x 585 to 800, and 171 or 175 pixels further
// left when a limit runs. Nothing the bar shows, but its strip, may lie there.
TEST_F(M3DialogTree, TheGameBarLeavesTheTileCountersRoom) {
  const struct {
    const char* name;
    bool limit;
    Rect counters;
  } kBars[] = {{"dialogs\\m3_game.xml", false, {585, 5, 800, 45}},
               {"dialogs\\m3_game_limits.xml", true, {585 - 175, 5, 800 - 171, 45}}};
  for (const auto& bar : kBars) {
    CPicturesSet set;
    ASSERT_TRUE(set.Load(bar.name));
    for (const PictureElement& e : set.Elements()) {
      const bool lit =
          e.alpha > 0 || (bar.limit && (e.id == 12 || e.id == 13));  // a caption is lit in limit mode
      const Rect at = Place(e);
      if (!lit || at.x2 - at.x1 >= 1366) continue;
      EXPECT_FALSE(at.Overlaps(bar.counters)) << bar.name << ": element " << e.id << " at x " << at.x1;
    }
  }
}

// The level-complete dialog's patterns are filled with ints: one for 34 and 35, minutes and seconds of
// the time taken and allowed for 131, the moves made and allowed for 132. Another count, or a
// conversion for anything but an int, would make the board fall back to its own pattern.
TEST_F(M3DialogTree, TheLevelCompletePatternsTakeTheBoardsNumbers) {
  CPicturesSet set;
  ASSERT_TRUE(set.Load("dialogs\\level_complete.xml"));
  const struct { int id, conversions; } kPatterns[] = {{34, 1}, {35, 1}, {131, 4}, {132, 2}};
  for (const auto& p : kPatterns) {
    ASSERT_NE(set.GetText(p.id), nullptr) << p.id;
    EXPECT_EQ(IntConversions(set.GetText(p.id)), p.conversions) << p.id << ": " << set.GetText(p.id);
  }
  EXPECT_EQ(IntConversions("%d%% of %-3d, %02u %i"), 4);
  for (const char* bad : {"%s", "%ld", "%.2d", "%n", "%*d", "%d %"})
    EXPECT_EQ(IntConversions(bad), -1) << bad;

  // Filled with the widest values the board writes, each still fits its box.
  char text[200];
  const PictureElement& result = *set.FindElement(13);
  if (IntConversions(set.GetText(131)) == 4) {
    std::snprintf(text, sizeof text, set.GetText(131), 99, 59, 99, 59);
    EXPECT_EQ(TextMisfit(result, text), "");
  }
  if (IntConversions(set.GetText(132)) == 2) {
    std::snprintf(text, sizeof text, set.GetText(132), 999, 999);
    EXPECT_EQ(TextMisfit(result, text), "");
  }
  for (const int id : {34, 35}) {
    if (IntConversions(set.GetText(id)) != 1) continue;
    std::snprintf(text, sizeof text, set.GetText(id), 99999);
    EXPECT_EQ(TextMisfit(*set.FindElement(id), text), "") << id;
  }
  // The coin transfer steps at these paces; 0 would stand for "not given".
  EXPECT_GT(set.GetCustomDouble("transfer_down_delay"), 0);
  EXPECT_GT(set.GetCustomDouble("pause_after_transfer_down"), 0);
}

}  // namespace
}  // namespace mvtest
