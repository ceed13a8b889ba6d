// The shipped main menu and dialog files read from the generated data tree: every element loads (no
// missing picture or font), the ids the menu listens for are there as the right kinds, decor takes no
// id of its own, buttons sit on the screen apart from each other and texts fit their boxes; a dialog's
// buttons lie on its panel, and those it hides at times show their disabled picture.
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "gui/pictures_set.h"
#include "support/dialog_checks.h"
#include "support/shipped_tree_fixture.h"

namespace mvtest {
namespace {

using Kind = PictureElementKind;

struct DialogFile {
  const char* name;
  std::map<int, Kind> ids;  // every positive id the file may carry
  bool panel;               // a dialog on a panel (the menu lies over the town)
  std::vector<int> hidden;  // the buttons the dialog hides at times
};
void PrintTo(const DialogFile& d, std::ostream* os) { *os << d.name; }

const DialogFile kFiles[] = {
    {"dialogs\\logomenu.xml",
     {{33, Kind::Mask}, {8, Kind::Texture}, {6, Kind::Text}, {5, Kind::Button}, {1, Kind::Button},
      {2, Kind::Button}, {4, Kind::Button}, {3, Kind::Button}},
     false,
     {}},
    {"dialogs\\exit_confirm.xml", {{1, Kind::Button}, {2, Kind::Button}}, true, {}},
    {"dialogs\\more_challenge.xml", {{1, Kind::Button}, {2, Kind::Button}}, true, {}},
    {"dialogs\\try_more_games.xml", {{1, Kind::Button}, {2, Kind::Button}}, true, {}},
    {"dialogs\\skip_solitaires.xml", {{1, Kind::Button}, {2, Kind::Button}}, true, {}},
    {"dialogs\\skip_mahjongs.xml", {{1, Kind::Button}, {2, Kind::Button}}, true, {}},
    {"dialogs\\no_audio.xml", {{2, Kind::Button}}, true, {}},
    {"dialogs\\change_name.xml",
     {{1, Kind::Button},  {2, Kind::Button},  {3, Kind::Button},  {4, Kind::Button},  {5, Kind::Button},
      {6, Kind::Button},  {10, Kind::Text},   {11, Kind::Text},   {12, Kind::Text},   {13, Kind::Text},
      {14, Kind::Text},   {20, Kind::Button}, {21, Kind::Button}, {22, Kind::Button}, {23, Kind::Button},
      {24, Kind::Button}},
     true,
     {5, 6, 20, 21, 22, 23, 24}},  // the scroll buttons at the list's ends, the selected player's row
    {"dialogs\\confirm_delete.xml", {{1, Kind::Button}, {2, Kind::Button}, {10, Kind::Text}}, true, {}},
    {"dialogs\\cannot_delete.xml", {{2, Kind::Button}}, true, {}},
    {"dialogs\\already_name.xml", {{2, Kind::Button}}, true, {}},
};

class DialogTree : public ShippedTreeTest {
 protected:
  const char* Probe() const override { return "dialogs/logomenu.xml"; }
};

class DialogFiles : public DialogTree, public ::testing::WithParamInterface<DialogFile> {};

TEST_P(DialogFiles, LoadWholeWithTheirIdsAndFitTheScreen) {
  const DialogFile& file = GetParam();
  CPicturesSet set;
  ASSERT_TRUE(set.Load(file.name));
  ASSERT_NO_FATAL_FAILURE(ExpectScreenDialog(set, file.name, file.ids, "the menu listens for"));
  if (file.panel) ExpectButtonsOnPanel(set);
  ExpectHiddenButtonsDrawn(set, file.hidden);
  ShotIfAsked(set, file.name, {33});  // the curtain, once lifted
}

INSTANTIATE_TEST_SUITE_P(Shipped, DialogFiles, ::testing::ValuesIn(kFiles),
                         [](const auto& info) { return FileStem(info.param.name); });

// The menu writes the player's name into text 6: the text must be the set's own, and the longest name
// a player can type must fit the plate.
TEST_F(DialogTree, TheLogoMenuTakesTheLongestPlayerName) {
  CPicturesSet set;
  ASSERT_TRUE(set.Load("dialogs\\logomenu.xml"));
  const std::string name(12, 'W');
  set.SetText(6, name.c_str());
  ASSERT_STREQ(set.GetText(6), name.c_str());
  EXPECT_EQ(TextMisfit(*set.FindElement(6)), "");
  EXPECT_EQ(set.GetAlpha(33), 1.0);  // the curtain starts closed
  EXPECT_EQ(set.GetAlpha(8), 0.0);   // the name's highlight starts dark
}

// Slid out (the menu during a level, or idle), every element but the curtain lies wholly off the screen:
// at the start of the slide each is moved by its whole shift.
TEST_F(DialogTree, TheLogoMenuSlidOutLeavesTheScreen) {
  CPicturesSet set;
  ASSERT_TRUE(set.Load("dialogs\\logomenu.xml"));
  const Rect screen{0, 0, 1366, 768};
  for (const PictureElement& e : set.Elements()) {
    if (e.kind == Kind::Mask) continue;
    const Rect at = e.kind == Kind::Text ? Rect{e.x, e.y, e.right, e.bottom} : PictureRect(e.Picture(), e.x, e.y);
    const Rect out{at.x1 + e.shiftX, at.y1 + e.shiftY, at.x2 + e.shiftX, at.y2 + e.shiftY};
    EXPECT_FALSE(out.Overlaps(screen)) << "element " << e.id << " slid out at (" << out.x1 << "," << out.y1
                                       << ")-(" << out.x2 << "," << out.y2 << ")";
  }
}

}  // namespace
}  // namespace mvtest
