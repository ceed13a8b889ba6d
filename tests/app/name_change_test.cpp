// The change-player dialog: the list and its scrolling, selection, deletion with its confirmation and
// notice, new players, and what the owner hears when it closes.
#include <gtest/gtest.h>

#include <array>
#include <memory>
#include <string>
#include <vector>

#include "app/change_name.h"
#include "app/enter_name.h"
#include "name_fixture.h"
#include "shell/game_screen.h"

namespace mvtest {
namespace {

// Drives one CChangeName dialog the way the game would: messages for the ids in its set, keys, and
// frames that let fades run out. Each test fills the store first and then opens the dialog, since
// the list is built around whoever is active. What the player sees is read back from the set's
// texts and visible flags, and what was decided is read from the store. The recording owner shows
// when the dialog has closed, and Changed() then tells whether anything came of it.
class NameChange : public NameDialogTest {
 protected:
  // The frames outlast the 0.2 s fade-in of the fixture's files, so tests start with the dialog
  // fully shown.
  void Open() {
    dialog.Open(&owner);
    Frames(0.5);
  }
  void Main(int id) { dialog.OnMessage(id, dialog.mainSet()); }
  // Texts 10 to 14 are the five rows from top to bottom, whatever part of the list is scrolled
  // into them.
  std::vector<std::string> Rows() const {
    std::vector<std::string> v;
    for (int k = 0; k < 5; ++k) v.push_back(dialog.mainSet()->GetText(10 + k));
    return v;
  }
  std::vector<bool> Shown(std::vector<int> ids) const {
    std::vector<bool> v;
    for (int id : ids) v.push_back(dialog.mainSet()->FindElement(id)->visible);
    return v;
  }
  // Closes with the close button and says whether the owner was told the dialog changed things.
  bool CloseChanged() {
    // The owner is told only after the fade-out, hence the frames before the check. The whole list
    // of messages is compared, so a second closing message would fail too.
    Main(2);
    Frames(0.5);
    EXPECT_EQ(owner.got, std::vector<int>{kMsgChangeNameClosed});
    return dialog.Changed();
  }
  using Row = std::array<int, 5>;
  CChangeName dialog;
};

TEST_F(NameChange, OpensScrolledToTheActivePlayerAndScrollsWithinTheList) {
  Start();
  Players(Numbered(7), 5);
  Open();
  // With five rows, player 5 lands in the last one when the list starts at 5 - 4 = 1.
  EXPECT_EQ(dialog.firstRow(), 1);
  EXPECT_EQ(dialog.selected(), 5);
  EXPECT_EQ(Rows(), (std::vector<std::string>{"P1", "P2", "P3", "P4", "P5"}));
  // A row holds the index of the player a click on it would select. The selected player's own row
  // holds -1 and its touch area is hidden, though its name still shows.
  EXPECT_EQ(dialog.rowProfiles(), (Row{1, 2, 3, 4, -1}));
  EXPECT_EQ(Shown({20, 21, 22, 23, 24, 5, 6}),
            (std::vector<bool>{true, true, true, true, false, true, true}));

  Main(6);
  Main(6);  // already at the end
  // Seven players in five rows leave 7 - 5 = 2 as the last possible first row. The second press
  // must not go beyond it, and the down button goes away there.
  EXPECT_EQ(dialog.firstRow(), 2);
  EXPECT_EQ(Rows(), (std::vector<std::string>{"P2", "P3", "P4", "P5", "P6"}));
  EXPECT_EQ(dialog.rowProfiles(), (Row{2, 3, 4, -1, 6}));
  EXPECT_EQ(Shown({5, 6}), (std::vector<bool>{true, false}));
  // One press more than the two needed to get from 2 back to 0.
  for (int i = 0; i < 3; ++i) Main(5);
  EXPECT_EQ(dialog.firstRow(), 0);
  EXPECT_EQ(Shown({5, 6}), (std::vector<bool>{false, true}));

  // Only scrolling changes nothing.
  EXPECT_FALSE(CloseChanged());
  EXPECT_EQ(store->ActiveIndex(), 5);
}

TEST_F(NameChange, ARowClickSelectsAndOkMakesTheSelectedPlayerActive) {
  Start();
  Players(Numbered(3), 0);
  Open();
  // Rows past the end of the list show a single space and hold -1, like the selected row.
  EXPECT_EQ(Rows(), (std::vector<std::string>{"P0", "P1", "P2", " ", " "}));
  EXPECT_EQ(dialog.rowProfiles(), (Row{-1, 1, 2, -1, -1}));
  EXPECT_EQ(Shown({5, 6}), (std::vector<bool>{false, false}));
  Main(22);
  Main(24);  // an empty row
  EXPECT_EQ(dialog.selected(), 2);
  // Row 0 can be clicked again now that its player is no longer selected, and row 2 takes the -1.
  // The click on empty row 4 left the selection at 2.
  EXPECT_EQ(dialog.rowProfiles(), (Row{0, 1, -1, -1, -1}));
  Main(1);
  Frames(0.5);
  EXPECT_EQ(owner.got, std::vector<int>{kMsgChangeNameClosed});
  EXPECT_EQ(owner.senders, std::vector<CPicturesSet*>{nullptr});
  EXPECT_TRUE(dialog.Changed());
  EXPECT_EQ(store->GetName(), "P2");
}

// Selecting a row touches only the dialog. The store keeps its active player until OK.
TEST_F(NameChange, ASelectionClosedWithoutOkChangesNothing) {
  Start();
  Players(Numbered(3), 0);
  Open();
  Main(21);
  EXPECT_FALSE(CloseChanged());
  EXPECT_EQ(store->GetName(), "P0");
}

// The names agree for 150 characters, so comparing copies cut to 100, for example, would find them
// equal and report no change.
TEST_F(NameChange, TheChangeIsDecidedOnWholeNames) {
  // Two names that differ only far along.
  const std::string stem(150, 'n');
  Start();
  Players({stem + "1", stem + "2"}, 0);
  Open();
  EXPECT_EQ(Rows()[0], stem + "1");
  Main(21);
  Main(1);
  Frames(0.5);
  EXPECT_TRUE(dialog.Changed());
}

TEST_F(NameChange, LongerNamesAreListedSmaller) {
  Start();
  // These have 10, 11, 12 and 1 characters: ten still fit at full size, while eleven and twelve
  // are drawn at 0.85.
  Players({"abcdefghij", "abcdefghijk", "abcdefghijkl", "x"}, 3);
  Open();
  std::vector<double> scales;
  for (int k = 0; k < 4; ++k) scales.push_back(dialog.mainSet()->FindElement(10 + k)->scale);
  EXPECT_EQ(scales, (std::vector<double>{1.0, 0.85, 0.85, 1.0}));
}

// The indexes active and deleted count in the five players before the deletion, selectedAfter in
// the four that remain.
struct DeleteCase {
  const char* what;
  int active, deleted;
  std::string activeAfter;
  int selectedAfter;
  std::vector<std::string> rows;
};

// The selection keeps its index and is not moved to the new active player. Deleting P3 of five
// makes P2 active, but index 3 stays selected and is now P4. Only when the last player goes does
// the index step back, from 4 to 3.
TEST_F(NameChange, DeletingAPlayerKeepsAnActiveOne) {
  const std::vector<DeleteCase> cases = {
      {"the active one: the one before takes over", 3, 3, "P2", 3, {"P0", "P1", "P2", "P4", " "}},
      {"the active first one: the next takes over", 0, 0, "P1", 0, {"P1", "P2", "P3", "P4", " "}},
      {"the active last one", 4, 4, "P3", 3, {"P0", "P1", "P2", "P3", " "}},
      {"one before the active one", 3, 1, "P3", 1, {"P0", "P2", "P3", "P4", " "}},
  };
  Start();
  for (const DeleteCase& c : cases) {
    SCOPED_TRACE(c.what);
    store->Clear();
    Players(Numbered(5), c.active);
    owner.got.clear();
    CChangeName d;
    d.Open(&owner);
    Frames(0.5);
    // The active player is already selected on opening, so only another one needs a click.
    if (c.deleted != c.active) d.OnMessage(20 + c.deleted, d.mainSet());
    // This only asks. The player is removed by the confirmation's own OK.
    d.OnMessage(4, d.mainSet());
    ASSERT_NE(d.confirmSet(), nullptr);
    EXPECT_STREQ(d.confirmSet()->GetText(10), ("P" + std::to_string(c.deleted)).c_str());
    Frames(0.5);
    d.OnMessage(1, d.confirmSet());
    d.OnMessage(1, d.confirmSet());  // fading out: not a second deletion
    Frames(0.5);
    EXPECT_EQ(d.confirmSet(), nullptr);
    EXPECT_EQ(store->ProfileCount(), 4);
    EXPECT_EQ(store->GetName(), c.activeAfter);
    EXPECT_EQ(d.selected(), c.selectedAfter);
    std::vector<std::string> rows;
    for (int k = 0; k < 5; ++k) rows.push_back(d.mainSet()->GetText(10 + k));
    EXPECT_EQ(rows, c.rows);
    d.OnMessage(2, d.mainSet());
    Frames(0.5);
    EXPECT_EQ(owner.got, std::vector<int>{kMsgChangeNameClosed});
    // A deletion counts as a change even when the dialog is closed without OK, and even in the
    // last case, where P3 is active before and after.
    EXPECT_TRUE(d.Changed());
  }
}

TEST_F(NameChange, NoOnTheConfirmationKeepsEveryone) {
  Start();
  Players(Numbered(2), 1);
  Open();
  Main(4);
  Frames(0.5);
  dialog.OnMessage(2, dialog.confirmSet());
  Frames(0.5);
  EXPECT_EQ(dialog.confirmSet(), nullptr);
  EXPECT_EQ(store->ProfileCount(), 2);
  EXPECT_FALSE(CloseChanged());
}

// With a single profile the delete button leads straight to the notice. No confirmation is
// offered, so the store can't be emptied from here.
TEST_F(NameChange, TheLastPlayerCannotBeDeleted) {
  Start();
  Players({"Solo"}, 0);
  Open();
  Main(4);
  EXPECT_EQ(dialog.confirmSet(), nullptr);
  // The custom value tells which file was loaded. Custom gives an empty string for a null set, so
  // a missing notice fails here without a crash.
  EXPECT_EQ(Custom(dialog.noticeSet(), "notice"), "cannot");
  Frames(0.5);
  dialog.OnMessage(2, dialog.noticeSet());
  Frames(0.5);
  EXPECT_EQ(dialog.noticeSet(), nullptr);
  EXPECT_EQ(store->ProfileCount(), 1);
  EXPECT_FALSE(CloseChanged());
}

TEST_F(NameChange, ANewPlayerIsAddedAndSelected) {
  Start();
  Players(Numbered(5), 0);
  Open();
  Main(3);
  CEnterName* form = dialog.newName();
  ASSERT_NE(form, nullptr);
  EXPECT_EQ(Custom(form->picturesSet(), "form"), "new");
  Frames(0.5);
  // Clearing bit 0x20 turns a letter into its key code: 'e' (0x65) becomes 'E' (0x45), and 'Z'
  // stays as it is.
  for (int chr : {'Z', 'e', 'd'}) dialog.OnKey(chr & ~0x20, chr);
  // The dialog passes time on to its form: 0.6 s is in the half of the second in which the caret
  // shows.
  dialog.Update(0.6);
  EXPECT_EQ(form->DisplayText(), "Zed_");
  dialog.OnKey(13, 13);
  Frames(0.5);
  EXPECT_EQ(dialog.newName(), nullptr);
  EXPECT_EQ(dialog.noticeSet(), nullptr);
  EXPECT_EQ(store->ProfileCount(), 6);
  // The newcomer is sixth, index 5, so the list scrolls to 5 - 4 = 1 to bring it into the last
  // row.
  EXPECT_EQ(dialog.selected(), 5);
  EXPECT_EQ(dialog.firstRow(), 1);
  EXPECT_EQ(Rows(), (std::vector<std::string>{"P1", "P2", "P3", "P4", "Zed"}));
  EXPECT_EQ(dialog.rowProfiles(), (Row{1, 2, 3, 4, -1}));
  EXPECT_EQ(store->GetName(), "P0");  // not made active without OK
}

TEST_F(NameChange, ANameTakenAlreadyOrACancelledFormAddsNobody) {
  Start();
  Players(Numbered(2), 0);
  Open();
  Main(3);
  Frames(0.5);
  // P1 is the second player's name. The first key replaces the form's default name, so exactly
  // "P1" is confirmed.
  for (int chr : {'P', '1'}) dialog.OnKey(chr, chr);
  dialog.OnKey(13, 13);
  Frames(0.5);
  EXPECT_EQ(dialog.newName(), nullptr);
  EXPECT_EQ(Custom(dialog.noticeSet(), "notice"), "already");
  EXPECT_EQ(store->ProfileCount(), 2);
  dialog.OnMessage(2, dialog.noticeSet());
  Frames(0.5);
  EXPECT_EQ(dialog.noticeSet(), nullptr);

  Main(3);
  Frames(0.5);
  // Cancelling must leave no notice behind, unlike the refused name above.
  dialog.newName()->OnMessage(2, dialog.newName()->picturesSet());
  Frames(0.5);
  EXPECT_EQ(dialog.newName(), nullptr);
  EXPECT_EQ(dialog.noticeSet(), nullptr);
  EXPECT_EQ(store->ProfileCount(), 2);
  EXPECT_FALSE(CloseChanged());
}

TEST_F(NameChange, TheOwnerMayDeleteTheDialogWhenTold) {
  Write("dialogs/change_name.xml",
        List("0") + R"(<Touch id="20" tx1="0" ty1="0" tx2="9" ty2="9"/></ElementsList>)");
  Start();
  Players(Numbered(2), 0);
  auto d = std::make_unique<CChangeName>();
  // The dialog is destroyed inside its own OnMessage call, so it may not touch its members after
  // telling the owner. The file holds a single touch area, so the dialog also has to manage
  // without its texts and buttons.
  owner.react = [&](int message, CPicturesSet*) {
    if (message == kMsgChangeNameClosed) d.reset();
  };
  d->Open(&owner);
  Frames(0.5);
  d->OnMessage(1, d->mainSet());  // ends at once: no fade-out time
  EXPECT_EQ(d, nullptr);
  EXPECT_EQ(owner.got, std::vector<int>{kMsgChangeNameClosed});
}

// Nobody presses anything here: the dialog must end by itself and tell the owner once, or the
// owner would wait for a dialog that can't be seen.
TEST_F(NameChange, ADialogThatCannotBeReadClosesItselfUnchanged) {
  Write("dialogs/change_name.xml", "not xml");
  Start();
  Players(Numbered(2), 1);
  Open();
  Frames(0.5);
  EXPECT_EQ(owner.got, std::vector<int>{kMsgChangeNameClosed});
  EXPECT_FALSE(dialog.Changed());
  EXPECT_EQ(store->ActiveIndex(), 1);
}

}  // namespace
}  // namespace mvtest
