// The options dialog's messages, through clicks on a small options file of our own: what it reads when
// it opens, the three mode boxes as one choice, what OK stores and what Cancel leaves alone, the
// full-screen box on a screen that holds no window, and dialogs without a profile or a readable file.
#include <cmath>
#include <limits>

#include "options_fixture.h"
#include "shell/screen_factory.h"

namespace mvtest {
namespace {

TEST(OptionsPercent, RoundsSliderValuesAndKeepsThemWithinRange) {
  const double inf = std::numeric_limits<double>::infinity();
  struct Case {
    double value;
    int percent;
  } cases[] = {{0, 0},   {0.0625, 6}, {0.125, 13},  {0.375, 38}, {0.5, 50},         {1, 100},
               {1.7, 100}, {-0.3, 0},  {inf, 100}, {-inf, 0},   {std::nan(""), 0}, {1e300, 100}};
  for (const Case& c : cases) EXPECT_EQ(COptions::Percent(c.value), c.percent) << c.value;
}

TEST_F(OptionsTest, OpensWithTheStoredValuesAndTheProfilesModeAndHints) {
  // Out-of-range volumes in the file reach the sliders clamped; moves limit wins over timed.
  WriteSettings(-5, 250, false, false);
  settings->Load();
  store->Active()->TimedMode = 1;
  store->Active()->MovesLimitMode = 1;
  store->Active()->EnabledHints = 0;
  Open();
  EXPECT_EQ(set()->GetSliderValue(COptions::kSoundSlider), 0.0);
  EXPECT_EQ(set()->GetSliderValue(COptions::kMusicSlider), 1.0);
  EXPECT_EQ(options->storedSoundVolume(), 0.0);
  EXPECT_EQ(options->storedMusicVolume(), 100.0);
  EXPECT_FALSE(set()->IsChecked(COptions::kFullScreenBox));
  EXPECT_FALSE(set()->IsChecked(COptions::kCursorBox));
  EXPECT_FALSE(set()->IsChecked(COptions::kHintsBox));
  EXPECT_EQ(options->selectedMode(), COptions::kModeMovesLimit);
  EXPECT_EQ(ModeBoxesOn(), std::vector<int>{COptions::kMovesLimitBox});
  EXPECT_NE(options->testSample(), nullptr);
}

// Each row: the profile's flags, the box clicked, the mode then chosen. OK stores it in both flags.
TEST_F(OptionsTest, TheModeBoxesActAsOneChoiceAndOkStoresItInTheTwoFlags) {
  struct Case {
    int timed, movesLimit;
    int box;
    int mode;
  } cases[] = {
      {0, 0, COptions::kTimedBox, COptions::kModeTimed},
      {0, 0, COptions::kMovesLimitBox, COptions::kModeMovesLimit},
      {0, 0, COptions::kNoModeBox, COptions::kModeNone},  // the selected box stays selected
      {1, 0, COptions::kTimedBox, COptions::kModeTimed},
      {1, 0, COptions::kNoModeBox, COptions::kModeNone},
      {0, 1, COptions::kTimedBox, COptions::kModeTimed},
      {1, 1, COptions::kNoModeBox, COptions::kModeNone},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "flags " << c.timed << c.movesLimit << ", box " << c.box);
    store->Active()->TimedMode = c.timed;
    store->Active()->MovesLimitMode = c.movesLimit;
    ASSERT_TRUE(store->Save());
    owner.got.clear();
    Open();
    const int before = options->selectedMode();
    ClickBox(c.box);
    EXPECT_EQ(options->selectedMode(), c.mode);
    EXPECT_EQ(ModeBoxesOn(), std::vector<int>{COptions::ModeBox(c.mode)});
    EXPECT_EQ(store->Active()->TimedMode, c.timed);  // nothing stored before OK
    ClickOk();
    Frames(0.3);
    ASSERT_EQ(owner.got, std::vector<int>{kMsgOptionsClosed});
    EXPECT_EQ(options, nullptr);  // dropped by the owner
    const bool changed = c.mode != before;
    EXPECT_EQ(modeChangedAtClose, changed);
    if (changed) {
      EXPECT_EQ(SavedProfileInt("TimedMode"), c.mode == COptions::kModeTimed ? 1 : 0);
      EXPECT_EQ(SavedProfileInt("MovesLimitMode"), c.mode == COptions::kModeMovesLimit ? 1 : 0);
    } else {
      EXPECT_EQ(SavedProfileInt("TimedMode"), c.timed);  // an unchanged mode is not rewritten
      EXPECT_EQ(SavedProfileInt("MovesLimitMode"), c.movesLimit);
    }
  }
}

TEST_F(OptionsTest, EveryMessageOfTheSetRedrawsTheModeBoxes) {
  Open();
  for (int message : {COptions::kCursorBox, 5, 8, 9, COptions::kHintsBox}) {
    for (int id : {COptions::kMovesLimitBox, COptions::kTimedBox, COptions::kNoModeBox}) set()->SetChecked(id, true);
    options->OnMessage(message, set());
    EXPECT_EQ(ModeBoxesOn(), std::vector<int>{COptions::kNoModeBox}) << message;
  }
  // Messages from other sets do nothing here.
  CPicturesSet other;
  set()->SetChecked(COptions::kTimedBox, true);
  options->OnMessage(COptions::kMovesLimitBox, &other);
  options->OnMessage(COptions::kOk, nullptr);
  EXPECT_EQ(options->selectedMode(), COptions::kModeNone);
  EXPECT_TRUE(set()->IsChecked(COptions::kTimedBox));
  EXPECT_EQ(set()->FadeValue(), 1);
}

TEST_F(OptionsTest, OkStoresVolumesScreenAndCursorAndTheHintsFlagWithoutAModeChange) {
  const std::string before = SettingsBytes();
  Open();
  ClickSlider(kSoundY, 0.25);
  ClickSlider(kMusicY, 0.75);
  ClickBox(COptions::kCursorBox);
  ClickBox(COptions::kHintsBox);
  ClickBox(COptions::kFullScreenBox);  // windowed mode is allowed here
  EXPECT_EQ(settings->SoundVol(), 80);  // nothing stored yet
  EXPECT_EQ(SettingsBytes(), before);
  ClickOk();
  EXPECT_EQ(settings->SoundVol(), 25);
  EXPECT_EQ(settings->MusicVol(), 75);
  EXPECT_FALSE(settings->CustomCursor());
  EXPECT_TRUE(settings->Pending());  // the frame applies the new display mode
  EXPECT_FALSE(settings->Fullscreen());
  EXPECT_TRUE(settings->Widescreen());
  CSettings reread;
  reread.Load();
  EXPECT_EQ(reread.SoundVol(), 25);
  EXPECT_EQ(reread.MusicVol(), 75);
  EXPECT_FALSE(reread.CustomCursor());
  EXPECT_FALSE(reread.Fullscreen());
  EXPECT_EQ(SavedProfileInt("EnabledHints"), 0);
  Frames(0.3);
  EXPECT_EQ(owner.got, std::vector<int>{kMsgOptionsClosed});
  EXPECT_FALSE(modeChangedAtClose);
}

TEST_F(OptionsTest, OkWithTheFullScreenBoxAsItWasLeavesTheDisplayMode) {
  Open();
  ClickBox(COptions::kFullScreenBox);
  ClickBox(COptions::kFullScreenBox);
  ClickOk();
  EXPECT_FALSE(settings->Pending());
  EXPECT_TRUE(settings->Fullscreen());
}

TEST_F(OptionsTest, CancelStoresNothingAndBringsTheMusicBack) {
  const std::string settingsBefore = SettingsBytes(), profilesBefore = ProfilesBytes();
  Open();
  const int32_t stored = MusicVolume();
  EXPECT_EQ(stored, PercentToVolume(40));
  ClickSlider(kMusicY, 0);
  EXPECT_EQ(MusicVolume(), kSilentVolume);  // heard at once
  ClickSlider(kSoundY, 1);
  ClickBox(COptions::kTimedBox);
  ClickBox(COptions::kHintsBox);
  ClickBox(COptions::kCursorBox);
  ClickCancel();
  EXPECT_EQ(MusicVolume(), stored);
  Frames(0.3);
  EXPECT_EQ(owner.got, std::vector<int>{kMsgOptionsClosed});
  EXPECT_EQ(options, nullptr);
  EXPECT_FALSE(modeChangedAtClose);
  EXPECT_EQ(SettingsBytes(), settingsBefore);
  EXPECT_EQ(ProfilesBytes(), profilesBefore);
  EXPECT_EQ(settings->SoundVol(), 80);
  EXPECT_EQ(settings->MusicVol(), 40);
  EXPECT_EQ(store->Active()->TimedMode, 0);
}

TEST_F(OptionsTest, WithoutRoomForAWindowTheFullScreenBoxShowsTheNoticeAndStaysOn) {
  CanWorkInWindowedMode = false;
  Open();
  ClickBox(COptions::kFullScreenBox);
  EXPECT_TRUE(set()->IsChecked(COptions::kFullScreenBox));
  CPicturesSet* notice = options->noWindowedSet();
  ASSERT_NE(notice, nullptr);
  EXPECT_EQ(*notice->GetCustom("notice"), "no window");
  Frames(0.3);
  EXPECT_FALSE(set()->TakesClicks());  // the notice is on top
  ClickOk();
  EXPECT_EQ(set()->FadeValue(), 1);
  Click(510, 510);  // the notice's OK
  Frames(0.3);
  EXPECT_EQ(options->noWindowedSet(), nullptr);
  EXPECT_TRUE(set()->TakesClicks());
  EXPECT_TRUE(owner.got.empty());  // the notice's messages stay with the dialog
  ClickOk();
  EXPECT_FALSE(settings->Pending());
  EXPECT_TRUE(settings->Fullscreen());
}

TEST_F(OptionsTest, WithoutAnActiveProfileTheModeIsNoneHintsAreOnAndOkChangesNoProfile) {
  store->Active()->TimedMode = 1;
  store->Active()->EnabledHints = 0;
  ASSERT_TRUE(store->Save());
  const std::string profilesBefore = ProfilesBytes();
  store->Clear();
  ASSERT_TRUE(store->AddProfile("Ann", 1) >= 0);  // a player, but none active
  RegisterOptionsScreen();
  std::unique_ptr<CGameScreen> screen = MakeScreen(ScreenKind::Options, &owner, {});
  RegisterScreenMaker(ScreenKind::Options, nullptr);
  options.reset(dynamic_cast<COptions*>(screen.release()));
  ASSERT_NE(options, nullptr);
  Frames(0.3);
  EXPECT_EQ(options->selectedMode(), COptions::kModeNone);
  EXPECT_EQ(ModeBoxesOn(), std::vector<int>{COptions::kNoModeBox});
  EXPECT_TRUE(set()->IsChecked(COptions::kHintsBox));
  ClickBox(COptions::kMovesLimitBox);
  ClickBox(COptions::kHintsBox);
  ClickOk();
  Frames(0.3);
  EXPECT_EQ(owner.got, std::vector<int>{kMsgOptionsClosed});
  EXPECT_FALSE(modeChangedAtClose);
  EXPECT_EQ(store->NameAt(0), "Ann");
  EXPECT_EQ(ProfilesBytes(), profilesBefore);
}

// A file that cannot be read still gives a dialog the player can leave; one without its sliders and
// boxes stores the values it found rather than zeros and cleared flags.
TEST_F(OptionsTest, AMissingOrIncompleteFileNeitherTrapsThePlayerNorClearsTheSettings) {
  const std::string settingsBefore = SettingsBytes();
  std::filesystem::remove(folder / "dialogs" / "options.xml");
  plat::fs::ClearNoCaseCache();
  Open();
  Click(1000, 700);
  Frames(0.6);  // the default fade time
  EXPECT_EQ(owner.got, std::vector<int>{kMsgOptionsClosed});
  EXPECT_EQ(SettingsBytes(), settingsBefore);

  owner.got.clear();
  Write("dialogs/options.xml", R"(<ElementsList fadein="0.2" fadeout="0.2"><Button id="7" fname="btn.png" x="200" y="300"/></ElementsList>)");
  Open();
  ClickOk();
  Frames(0.3);
  EXPECT_EQ(owner.got, std::vector<int>{kMsgOptionsClosed});
  EXPECT_EQ(settings->SoundVol(), 80);
  EXPECT_EQ(settings->MusicVol(), 40);
  EXPECT_TRUE(settings->Fullscreen());
  EXPECT_FALSE(settings->Pending());
  EXPECT_TRUE(settings->CustomCursor());
  EXPECT_EQ(SavedProfileInt("EnabledHints"), 1);
}

}  // namespace
}  // namespace mvtest
