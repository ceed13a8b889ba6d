// The name form: the default name, typing rules, the caret, confirming and cancelling, and what the
// owner hears.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "app/enter_name.h"
#include "media/font.h"
#include "name_fixture.h"
#include "shell/game_screen.h"

namespace mvtest {
namespace {

using Keys = std::vector<std::pair<int, int>>;  // key code, character

// Feeds CEnterName forms key codes with characters, button messages and time, then compares the
// name, the displayed text and the set's element. Name() is the bare name, while DisplayText()
// adds one caret character, a space or an underscore. Confirming and cancelling both fade the form
// out and send the owner the same message, so done() is what tells them apart. The fade runs in
// Frames, while the caret moves with the form's own Update.
class NameEntry : public NameDialogTest {
 protected:
  // Clearing done first means that a true value seen later was set during this opening.
  void Open(bool first = true) {
    form.set_done(false);
    form.Open(&owner, first);
    Frames(0.5);
  }
  void Type(const Keys& keys) {
    for (const auto& [key, chr] : keys) form.OnChar(key, chr);
  }
  // The name is centred on x 513 without its caret, so it doesn't shift as the caret blinks. A
  // name 100 wide starts at 463.
  double NameX(const std::string& name) {
    return 513 - resources->GetFont("F")->GetStringWidth(name.c_str(), 1.0) / 2;
  }
  CEnterName form;
};

TEST_F(NameEntry, OpensWithTheDefaultNameCentredOnItWithTheCaretBehind) {
  Start();
  Open();
  CPicturesSet* set = form.picturesSet();
  EXPECT_EQ(Custom(set, "form"), "first");
  EXPECT_EQ(form.Name(), "Player1");
  EXPECT_TRUE(form.fresh());
  EXPECT_EQ(form.DisplayText(), "Player1 ");
  // Two pointers are compared here, not two strings. The element must be pointed at the buffer
  // again whenever typing moves it.
  EXPECT_EQ(set->GetText(10), form.DisplayText().c_str());  // the element shows the buffer itself
  const PictureElement* e = set->FindElement(10);
  // The file places the text at 0, 0, so this position comes from the form, which works it out
  // again after typing.
  EXPECT_DOUBLE_EQ(e->x, NameX("Player1"));
  EXPECT_DOUBLE_EQ(e->y, 280);
  Type({{'A', 'a'}, {'B', 'b'}});
  EXPECT_DOUBLE_EQ(e->x, NameX("ab"));
  EXPECT_EQ(std::string(set->GetText(10)), "ab ");

  // The new-name form takes the next free default name.
  store->AddProfile("Player1", 0);
  CEnterName other;
  other.Open(&owner, false);
  EXPECT_EQ(Custom(other.picturesSet(), "form"), "new");
  EXPECT_EQ(other.Name(), "Player2");
}

// Shift is held for all the keys of a case, and want is the name without its caret.
struct TypingCase {
  const char* what;
  Keys keys;
  bool shift;
  std::string want;
};

TEST_F(NameEntry, TypingFollowsTheKeyRules) {
  Start();
  Keys emptied(8, {8, 0});  // one more than the default name has
  // Seven Backspaces empty "Player1" and the eighth finds nothing. The space is then refused as a
  // first character, and the letter gives "q".
  emptied.insert(emptied.end(), {{' ', ' '}, {'Q', 'q'}});
  // A letter replaces the default name only while it is untouched: a space or Backspace first
  // makes it ordinary text, hence "Player1 b" and "Playerx". The -12 is 0xF4 read as a signed byte
  // (244 - 256), so it is treated like the other script's letter above it and the key decides.
  const std::vector<TypingCase> cases = {
      {"a letter replaces the default name", {{'A', 'a'}}, false, "a"},
      {"a space first is added to the default name", {{' ', ' '}, {'B', 'b'}}, false, "Player1 b"},
      {"another script's letter comes from the key", {{'A', 0xF4}}, false, "a"},
      {"with Shift it is upper case", {{'A', 0xF4}}, true, "A"},
      {"a character given as a signed byte", {{'D', -12}}, false, "d"},
      {"the minus and full-stop keys", {{189, 0}, {190, 0}}, false, "-."},
      {"the marks allowed",
       {{0, '!'}, {0, '$'}, {0, '@'}, {0, '&'}, {0, '*'}, {0, '+'}, {0, '.'}, {0, '-'}},
       false,
       "!$@&*+.-"},
      {"other characters are ignored", {{'3', '#'}, {0, '~'}, {0, 0xE9}}, false, "Player1"},
      {"twelve characters at most", Keys(14, {'X', 'x'}), false, "xxxxxxxxxxxx"},
      {"Backspace and Delete take the last one",
       {{'A', 'a'}, {'B', 'b'}, {8, 0}, {'C', 'c'}, {46, 0}},
       false,
       "a"},
      {"Backspace on the default name keeps the rest", {{8, 0}, {'X', 'x'}}, false, "Playerx"},
      {"no space first; Backspace on nothing", emptied, false, "q"},
  };
  for (const TypingCase& c : cases) {
    SCOPED_TRACE(c.what);
    // Each case needs a new form, because the default name can be replaced just once. Keys are
    // sent without waiting for the fade-in, so typing works from the start.
    CEnterName f;
    f.Open(&owner, true);
    {
      // Shift is held by swapping the whole engine for a null one, so the block ends, and the real
      // engine returns, right after the keys.
      std::unique_ptr<ScopedShift> shift = c.shift ? std::make_unique<ScopedShift>() : nullptr;
      for (const auto& [key, chr] : c.keys) f.OnChar(key, chr);
    }
    EXPECT_EQ(f.Name(), c.want);
    EXPECT_EQ(f.DisplayText().substr(0, f.Name().size()), f.Name());
  }
}

// The times add up to 0.3, 0.6, 0.9, 1.1 and 1.7 s. The caret is blank in the first half of each
// second and an underscore in the second half.
TEST_F(NameEntry, TheCaretBlinksOncePerSecond) {
  Start();
  Open();
  const std::vector<std::pair<double, char>> steps = {
      {0.3, ' '}, {0.3, '_'}, {0.3, '_'}, {0.2, ' '}, {0.6, '_'}};
  for (const auto& [dt, caret] : steps) {
    form.Update(dt);
    EXPECT_EQ(form.DisplayText(), std::string("Player1") + caret);
    EXPECT_STREQ(form.picturesSet()->GetText(10), form.DisplayText().c_str());
  }
}

TEST_F(NameEntry, EnterOrOkConfirmsOnceAndTheOwnerHearsTheEnd) {
  Start();
  Open();
  Type({{'A', 'a'}, {13, 13}, {'B', 'b'}});  // nothing is typed while the form fades out
  EXPECT_TRUE(form.done());
  EXPECT_EQ(form.Name(), "a");
  // OK arrives after Enter has already confirmed, and the owner must still hear only one message.
  form.OnMessage(1, form.picturesSet());
  Frames(0.5);
  EXPECT_EQ(owner.got, std::vector<int>{kMsgFirstNameDone});
  EXPECT_EQ(owner.senders, std::vector<CPicturesSet*>{nullptr});

  CEnterName other;
  other.Open(&owner, false);
  Frames(0.5);
  // The unedited default name is good enough to confirm. done() is true at once, before the
  // fade-out has run.
  other.OnMessage(1, other.picturesSet());
  EXPECT_TRUE(other.done());
}

TEST_F(NameEntry, CancelIsNotUndoneByEnterAndAnEmptyNameIsNotConfirmed) {
  Start();
  Open();
  form.OnMessage(2, form.picturesSet());
  // The form is still fading out, so Enter and OK do reach it, but they must not turn the cancel
  // into a confirmation.
  form.OnChar(13, 13);
  form.OnMessage(1, form.picturesSet());
  Frames(0.5);
  EXPECT_FALSE(form.done());
  EXPECT_EQ(owner.got, std::vector<int>{kMsgFirstNameDone});

  CEnterName empty;
  empty.Open(&owner, true);
  Frames(0.5);
  // Exactly the seven characters of "Player1".
  for (int i = 0; i < 7; ++i) empty.OnChar(8, 0);
  empty.OnChar(13, 13);
  empty.OnMessage(1, empty.picturesSet());
  Frames(0.5);
  EXPECT_FALSE(empty.done());
  // Still fully shown: the refused confirmation started no fade-out, and the form goes on taking
  // keys.
  EXPECT_EQ(empty.picturesSet()->FadeValue(), 1);
  empty.OnChar('K', 'k');
  empty.OnChar(13, 13);
  EXPECT_TRUE(empty.done());
  EXPECT_EQ(empty.Name(), "k");
}

TEST_F(NameEntry, TheOwnerMayDeleteTheFormWhenTold) {
  // A fade-out of no time ends inside the key's own call: the owner's deletion must be the last thing.
  Write("dialogs/first_name.xml", List("0") + R"(<Text id="10" font="F"/></ElementsList>)");
  Start();
  auto f = std::make_unique<CEnterName>();
  // The lambda holds f by reference and empties it while f->OnChar is still running.
  owner.react = [&](int message, CPicturesSet*) {
    if (message == kMsgFirstNameDone) f.reset();
  };
  f->Open(&owner, true);
  Frames(0.5);
  f->OnChar(13, 13);
  EXPECT_EQ(f, nullptr);
  EXPECT_EQ(owner.got, std::vector<int>{kMsgFirstNameDone});
}

// An owner that checks done() sees this as a cancel, so a broken file can't pass the default name
// off as the player's choice.
TEST_F(NameEntry, AFormThatCannotBeReadClosesItselfUnconfirmed) {
  Write("dialogs/first_name.xml", "<ElementsList");
  Start();
  form.Open(&owner, true);
  Frames(1.0);
  EXPECT_EQ(owner.got, std::vector<int>{kMsgFirstNameDone});
  EXPECT_FALSE(form.done());
}

TEST_F(NameEntry, AVeryLongDefaultNameIsKeptWhole) {
  const std::string player(300, 'x');
  Start(player);
  Open();
  // The limit of twelve applies to typing only. The translated default of 301 characters must
  // survive whole, in the name and in the displayed text.
  EXPECT_EQ(form.Name(), player + "1");
  EXPECT_EQ(form.DisplayText(), player + "1 ");
  EXPECT_STREQ(form.picturesSet()->GetText(10), (player + "1 ").c_str());
  form.OnChar(' ', ' ');  // past twelve: not added
  EXPECT_EQ(form.Name(), player + "1");
  // The refused space changed nothing, so the name still counts as untouched and the next letter
  // replaces all of it.
  EXPECT_TRUE(form.fresh());
  form.OnChar('A', 'a');
  EXPECT_EQ(form.Name(), "a");
  EXPECT_STREQ(form.picturesSet()->GetText(10), "a ");
}

}  // namespace
}  // namespace mvtest
