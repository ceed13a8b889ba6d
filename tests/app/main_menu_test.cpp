// The screen controller's decisions: which screen follows Play and each screen's end, the offers, the
// idle slide-out and the ambient sounds. Screens are stand-ins registered with the factory; the
// dialogs are real picture sets over an empty program folder (they load nothing).
#include <gtest/gtest.h>

#include <map>
#include <vector>

#include "app/help_links.h"
#include "app/main_menu.h"
#include "gui/deferred_delete.h"
#include "gui/pictures_set.h"
#include "shell/profile_fixture.h"
#include "shell/screen_factory.h"
#include "support/service_guard.h"
#include "town/house.h"

namespace {

// One call to the factory: which kind was asked for and with what arguments.
struct Made {
  ScreenKind kind;
  ScreenArgs args;
};
// Every screen made since SetUp, oldest first. The tests read the menu's decisions from its length
// and its last entry.
std::vector<Made> g_made;
std::map<ScreenKind, CGameScreen*> g_last;

// A maker is not told which kind it is called for, so each kind gets its own instance of this
// template. The screen it returns is a plain base object that never ends by itself; the test ends
// it through End.
template <ScreenKind K>
std::unique_ptr<CGameScreen> MakeFake(CMessage*, const ScreenArgs& args) {
  g_made.push_back({K, args});
  auto s = std::make_unique<CGameScreen>();
  g_last[K] = s.get();
  return s;
}

void RegisterAll() {
  RegisterScreenMaker(ScreenKind::Match3, &MakeFake<ScreenKind::Match3>);
  RegisterScreenMaker(ScreenKind::Solitaire, &MakeFake<ScreenKind::Solitaire>);
  RegisterScreenMaker(ScreenKind::Mahjong, &MakeFake<ScreenKind::Mahjong>);
  RegisterScreenMaker(ScreenKind::Hog, &MakeFake<ScreenKind::Hog>);
  RegisterScreenMaker(ScreenKind::Ftd, &MakeFake<ScreenKind::Ftd>);
  RegisterScreenMaker(ScreenKind::Options, &MakeFake<ScreenKind::Options>);
  RegisterScreenMaker(ScreenKind::Help, &MakeFake<ScreenKind::Help>);
  RegisterScreenMaker(ScreenKind::Hint, &MakeFake<ScreenKind::Hint>);
  RegisterScreenMaker(ScreenKind::Story, &MakeFake<ScreenKind::Story>);
}

// Goes over the whole enumeration, so kinds that RegisterAll leaves out are cleared as well. One
// test also calls it midway to play without any screens.
void UnregisterAll() {
  for (int k = 0; k < static_cast<int>(ScreenKind::Count); ++k)
    RegisterScreenMaker(static_cast<ScreenKind>(k), nullptr);
}

// Drives a real CMainMenu with hand-sent messages over a real profile store and a twelve-entry
// sequence. The path is the same in most tests: set the profile's position, start a screen, end it
// with chosen values, then look at g_made, the position and the open dialogs.
class MainMenuTest : public mvtest::ProfileTest {
 protected:
  void SetUp() override {
    ProfileTest::SetUp();
    // Positions: 1-5 Level, 6 Solitaire, 7 Level, 8 Mahjong, 9 Hog, 10 Ftd, 11-12 Level.
    WriteLevels(
        "<Levels><Level number='1'/><Level number='2'/><Level number='3'/><Level number='4'/>"
        "<Level number='5'/><Solitaire number='1'/><Level number='6'/><Mahjong number='1'/><Hog number='1'/>"
        "<Ftd number='1'/><Level number='7'/><Level number='8'/></Levels>");
    // The menu finds the profile through the global manager, so the store is put there before the
    // menu is made and the old value comes back in TearDown.
    services_.Install(g_profileManager, store_.get());
    store_->Load();
    // The tests name positions by number, so a sequence that was read wrongly must stop them here.
    ASSERT_EQ(store_->Sequence().Count(), 12);
    store_->AddProfile("Ann", 0);
    store_->SetActive(0);
    g_made.clear();
    g_last.clear();
    RegisterAll();
    house_ = std::make_unique<CHouse>();
    // The house is in place before the menu exists and is removed only after it.
    g_house = house_.get();
    menu_ = std::make_unique<CMainMenu>();
    menu_->Init(&owner_);
  }
  void TearDown() override {
    // The menu goes first, then whatever it left in the deferred deletion, and the house last, so
    // nothing that might reach for the house outlives it.
    menu_.reset();
    FlushDeferredDeletes();
    g_house = nullptr;
    house_.reset();
    UnregisterAll();
    services_.Restore();
    ProfileTest::TearDown();
  }
  struct Owner : CMessage {
    std::vector<int> heard;
    void OnMessage(int m, CPicturesSet*) override { heard.push_back(m); }
  };
  // Sends the press on Play and then the end of the logo menu's fade-out, since no frames run here
  // to bring the fade about.
  void Play() {
    menu_->OnMessage(1, menu_->logoMenu());
    menu_->OnMessage(kMsgSetFadedOut, menu_->logoMenu());
  }
  // Ends the screen of this kind with these values and flushes the deferred deletion.
  void End(ScreenKind kind, int message, ScreenEnd end) {
    // The menu reads the end values when the message comes, so they must be set before it is sent.
    // The screen is only released by the flush, after the handler has returned.
    ASSERT_NE(menu_->screen(static_cast<int>(kind)), nullptr);
    menu_->screen(static_cast<int>(kind))->end = end;
    menu_->OnMessage(message, nullptr);
    FlushDeferredDeletes();
  }
  // Moves forward only: at or past the position it does nothing. Tests that need to go back write
  // the profile's level directly.
  void GoTo(int position) {
    while (store_->GetLevel() < position) store_->AdvanceLevel();
  }
  Owner owner_;
  std::unique_ptr<CHouse> house_;
  std::unique_ptr<CMainMenu> menu_;
  mvtest::ServiceGuard services_;
};

TEST_F(MainMenuTest, ANewPlayersPlayTellsTheIntroThenStartsTheFirstLevel) {
  // A fresh profile has a non-zero status, which is what sends Play to the introduction first.
  ASSERT_NE(store_->GetInitStatus(), 0);
  Play();
  ASSERT_EQ(g_made.size(), 1u);
  EXPECT_EQ(g_made[0].kind, ScreenKind::Story);
  EXPECT_EQ(g_made[0].args.name, "Intro");
  End(ScreenKind::Story, kMsgStoryEnded, {});
  EXPECT_EQ(store_->GetInitStatus(), 0);
  ASSERT_EQ(g_made.size(), 2u);
  EXPECT_EQ(g_made[1].kind, ScreenKind::Match3);
  EXPECT_EQ(g_made[1].args.number, 1);
  EXPECT_EQ(g_made[1].args.fileNumber, 1);
  EXPECT_EQ(menu_->screen(static_cast<int>(ScreenKind::Story)), nullptr);
}

TEST_F(MainMenuTest, ScreensNotBuiltYetAreSteppedOverOnceAndTheMenuComesBack) {
  // Undoes the registration from SetUp, so the factory has no maker for any kind.
  UnregisterAll();
  Play();
  // No story-teller: the introduction is over at once; no match-3 screen: its entry counts as played.
  EXPECT_EQ(store_->GetInitStatus(), 0);
  EXPECT_EQ(store_->GetLevel(), 2);
  EXPECT_FALSE(menu_->IsAnyScreenOpen());
  EXPECT_FALSE(menu_->idle());
  Play();
  // A second Play steps over one more entry, from 2 to 3, so a missing screen does not run through
  // the whole sequence.
  EXPECT_EQ(store_->GetLevel(), 3);
}

TEST_F(MainMenuTest, AWonLevelThatUnlocksATownStepBuildsInsteadOfGoingOn) {
  // Clears the status that asks for the introduction, so Play goes straight to the level. Most
  // tests below start the same way.
  store_->ClearInitStatus();
  Play();
  ASSERT_EQ(g_made.back().kind, ScreenKind::Match3);
  ScreenEnd end;
  end.continues = true;
  // Both values are set: the player chose to go on, but the town step takes precedence and no
  // second screen is made.
  end.houseElement = 2;
  End(ScreenKind::Match3, kMsgMatch3Ended, end);
  EXPECT_TRUE(house_->IsBuilding());
  EXPECT_EQ(g_made.size(), 1u);
  EXPECT_TRUE(menu_->IsAnyScreenOpen());  // the build counts as an open screen
}

TEST_F(MainMenuTest, AWonLevelGoesOnOnlyWhenThePlayerChoseTo) {
  store_->ClearInitStatus();
  Play();
  store_->AdvanceLevel();  // the screen advances the profile on a win
  ScreenEnd end;
  end.continues = true;
  End(ScreenKind::Match3, kMsgMatch3Ended, end);
  ASSERT_EQ(g_made.size(), 2u);
  EXPECT_EQ(g_made[1].args.number, 2);
  End(ScreenKind::Match3, kMsgMatch3Ended, {});  // lost or left: the menu stays
  EXPECT_EQ(g_made.size(), 2u);
  EXPECT_FALSE(menu_->IsAnyScreenOpen());
}

TEST_F(MainMenuTest, AFastStartOffersMoreChallengeOnceAndYesOpensOptionsAndTheHint) {
  store_->ClearInitStatus();
  for (int ordinal = 1; ordinal <= 4; ++ordinal) store_->RecordLevelResult(ordinal, 75, 37);  // 300 s, 148 moves
  // Position 5 is the last of the opening levels. Moving on to 6 while its screen is open does
  // what the screen itself would do on a win.
  GoTo(5);
  Play();
  GoTo(6);
  ScreenEnd end;
  end.continues = true;
  End(ScreenKind::Match3, kMsgMatch3Ended, end);
  ASSERT_NE(menu_->moreChallenge(), nullptr);
  EXPECT_EQ(g_made.size(), 1u);  // no next screen behind the offer
  // In this offer 2 is the yes; in the offer to skip solitaires it is 1.
  menu_->OnMessage(2, menu_->moreChallenge());
  // The answer is carried out once the dialog has faded out, so that message has to follow.
  menu_->OnMessage(kMsgSetFadedOut, menu_->moreChallenge());
  FlushDeferredDeletes();
  EXPECT_EQ(menu_->moreChallenge(), nullptr);
  // The level, then the options, then the hint; the hint is made last.
  ASSERT_EQ(g_made.size(), 3u);
  EXPECT_EQ(g_made[1].kind, ScreenKind::Options);
  EXPECT_EQ(g_made[2].kind, ScreenKind::Hint);
  EXPECT_EQ(g_made[2].args.name, "Hints\\for_bigger_challenge.xml");
}

TEST_F(MainMenuTest, ASlowStartOrANoGetsNoOptions) {
  store_->ClearInitStatus();
  // The same 37 moves a level as in the fast start but 200 s instead of 75, 800 s in all, so only
  // the time can make the difference.
  for (int ordinal = 1; ordinal <= 4; ++ordinal) store_->RecordLevelResult(ordinal, 200, 37);
  GoTo(5);
  Play();
  GoTo(6);
  ScreenEnd end;
  end.continues = true;
  End(ScreenKind::Match3, kMsgMatch3Ended, end);
  EXPECT_EQ(menu_->moreChallenge(), nullptr);
  // Over the time limit: the next entry (a solitaire) starts at once.
  EXPECT_EQ(g_made.back().kind, ScreenKind::Solitaire);
}

TEST_F(MainMenuTest, ThreeLostSolitairesOfferTheSkipAndYesStepsOverLaterOnes) {
  store_->ClearInitStatus();
  GoTo(6);
  for (int round = 0; round < 3; ++round) {
    menu_->StartNextScreen();
    ASSERT_EQ(g_made.back().kind, ScreenKind::Solitaire);
    ScreenEnd end;
    end.failed = true;
    End(ScreenKind::Solitaire, kMsgSolitaireEnded, end);
    // The offer comes with the third loss and not before.
    EXPECT_EQ(menu_->skipSolitaires() != nullptr, round == 2) << round;
    // Puts the player back on the solitaire at position 6 for the next round. After the third loss
    // the offer is open, so the level is left alone.
    if (round < 2) store_->Active()->level = 6;
  }
  menu_->OnMessage(1, menu_->skipSolitaires());
  menu_->OnMessage(kMsgSetFadedOut, menu_->skipSolitaires());
  FlushDeferredDeletes();
  EXPECT_EQ(menu_->skipSolitaires(), nullptr);
  EXPECT_FALSE(store_->ShouldPlaySolitaires());
  // Back on the solitaire entry once more, this time to see it passed over: the position goes from
  // 6 to 7 and the level there starts in the same call.
  store_->Active()->level = 6;
  const size_t before = g_made.size();
  menu_->StartNextScreen();
  ASSERT_EQ(g_made.size(), before + 1);
  EXPECT_EQ(g_made.back().kind, ScreenKind::Match3);  // position 7
  EXPECT_EQ(store_->GetLevel(), 7);
}

TEST_F(MainMenuTest, FindingGamesGoOnUnlessSkippedAndTilePairsAlwaysReturnToTheMenu) {
  store_->ClearInitStatus();
  GoTo(9);
  menu_->StartNextScreen();
  ASSERT_EQ(g_made.back().kind, ScreenKind::Hog);
  // All end values are at their defaults, so not skipped is enough for a finding game to go on to
  // the next entry.
  End(ScreenKind::Hog, kMsgHogEnded, {});
  ASSERT_EQ(g_made.back().kind, ScreenKind::Ftd);  // the next entry at once
  ScreenEnd skipped;
  skipped.skipped = true;
  End(ScreenKind::Ftd, kMsgFtdEnded, skipped);
  // Skipping still moves the position from 10 to 11; only the next screen is held back.
  EXPECT_EQ(store_->GetLevel(), 11);
  EXPECT_FALSE(menu_->IsAnyScreenOpen());

  store_->Active()->level = 8;
  menu_->StartNextScreen();
  ASSERT_EQ(g_made.back().kind, ScreenKind::Mahjong);
  // The entry after the tile pairs is a finding game, so an unchanged count shows that even a win
  // does not start it.
  const size_t made = g_made.size();
  ScreenEnd won;
  won.won = true;
  End(ScreenKind::Mahjong, kMsgMahjongEnded, won);
  EXPECT_EQ(g_made.size(), made);
  EXPECT_EQ(store_->Active()->MahjongCompleted, 1);
  EXPECT_EQ(store_->GetLevel(), 9);
}

TEST_F(MainMenuTest, IdleMenuSlidesOutAndMouseInputBringsItBack) {
  menu_->Update(10.0);
  EXPECT_FALSE(menu_->idle());
  // Time adds up over the calls: 10 s is not yet idle, 15.5 s is. The mouse move then sets the
  // timer back to zero.
  menu_->Update(5.5);
  EXPECT_TRUE(menu_->idle());
  menu_->OnMouseMove(10, 10);
  EXPECT_FALSE(menu_->idle());
  EXPECT_EQ(menu_->idleTimer(), 0.0);
}

TEST_F(MainMenuTest, TheAmbientSoundNeverRepeatsThePreviousOne) {
  int last = menu_->lastAmbient();
  for (int i = 0; i < 40; ++i) {
    // One step is long enough to send the menu into idle, and the move after it restarts the
    // timer, so each round brings one new sound. Only the sound just before is ruled out; older
    // ones may come back.
    menu_->Update(15.5);
    menu_->OnMouseMove(1, 1);
    EXPECT_NE(menu_->lastAmbient(), last) << i;
    last = menu_->lastAmbient();
  }
}

TEST_F(MainMenuTest, ExitConfirmationNoFadesOutAndReturns) {
  // 3 is the exit button of the logo menu; in the confirmation that follows, 2 is the no.
  menu_->OnMessage(3, menu_->logoMenu());
  ASSERT_NE(menu_->exitConfirm(), nullptr);
  EXPECT_FALSE(menu_->IsAnyScreenOpen());  // the confirmation does not count
  menu_->OnMessage(2, menu_->exitConfirm());
  menu_->OnMessage(kMsgSetFadedOut, menu_->exitConfirm());
  FlushDeferredDeletes();
  EXPECT_EQ(menu_->exitConfirm(), nullptr);
}

TEST(HelpLinks, RowsAreCutReadAndOnlyWebAddressesKept) {
  HelpLinks links;
  // 620 characters in all: 20 of address start and 600 letters. The cut at 511 leaves 109 letters
  // for the next row.
  const std::string longRow = "https://example.org/" + std::string(600, 'a');
  ParseHelpLinks("https://example.org/one\nNULL\nhttp://x.org/three\r\nfile:///etc/passwd\n/bin/sh\n"
                 "https://a b\n" + longRow + "\n",
                 &links);
  EXPECT_EQ(links.rows[0], "https://example.org/one");
  // A refused line leaves its row blank instead of closing the gap, so later addresses keep their
  // row numbers.
  EXPECT_EQ(links.rows[1], "");
  // The carriage return before the line feed is not part of the address.
  EXPECT_EQ(links.rows[2], "http://x.org/three");
  EXPECT_EQ(links.rows[3], "");  // other schemes, paths and blanks are never opened
  EXPECT_EQ(links.rows[4], "");
  EXPECT_EQ(links.rows[5], "");
  // A long line is cut after 511 characters; its rest is the next row.
  EXPECT_EQ(links.rows[6], longRow.substr(0, 511));
  EXPECT_EQ(links.rows[7], "");  // the rest ("aaa...") is no web address
  // Counts the addresses kept (rows 0, 2 and 6), not the rows used, so it is no upper bound for a
  // row index.
  EXPECT_EQ(links.count, 3);

  std::string many;
  for (int i = 0; i < 30; ++i) many += "https://example.org/" + std::to_string(i) + "\n";
  // Reuses the filled table: the count is 20 and not 23, so a new parse replaces the old rows. Of
  // the 30 lines the first 20 are kept and the rest dropped.
  ParseHelpLinks(many, &links);
  EXPECT_EQ(links.count, 20);
  EXPECT_EQ(links.rows[19], "https://example.org/19");
}

}  // namespace
