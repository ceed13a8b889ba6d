#pragma once
// The options dialog: sound and music sliders, check boxes for full screen, the custom cursor and
// hints, and three boxes that choose one game mode. Slider moves are heard at once; everything else
// takes effect with OK: volumes, full screen and cursor go to "Settings.dat", hints and the mode to the
// active profile. Once faded out the dialog tells its owner kMsgOptionsClosed; the owner reads
// ModeChanged() and then deletes it (later, not inside the call).
#include <memory>

#include "shell/game_screen.h"

class CPicturesSet;
class CSoundSample;

class COptions : public CGameScreen {
 public:
  static constexpr const char* kFile = "dialogs\\options.xml";
  static constexpr const char* kNoWindowedFile = "dialogs\\no_windowed_mode.xml";
  static constexpr const char* kTestSound = "volume_adjust.ogg";

  // Elements of the options file.
  static constexpr int kSoundSlider = 1, kMusicSlider = 2;
  static constexpr int kFullScreenBox = 3, kCursorBox = 4;
  static constexpr int kCancel = 6, kOk = 7;
  static constexpr int kMovesLimitBox = 10, kTimedBox = 11, kNoModeBox = 12;
  static constexpr int kHintsBox = 13;
  // The notice's button.
  static constexpr int kNoticeOk = 2;
  // The layer of the dialog and its notice when opened over a match-3 board (as the help's high layers).
  static constexpr int kOverBoardLayer = 130;

  // Game modes, as the profile keeps them in two flags (moves limit wins when both are set).
  static constexpr int kModeNone = 0, kModeTimed = 1, kModeMovesLimit = 2;

  COptions();
  ~COptions() override;

  // Loads the dialog and fades it in, with the boxes and sliders from the settings store and the
  // active profile; its picture sets are drawn on `layer` (0: the default layer).
  void Init(CMessage* owner, int layer = 0);
  void OnMessage(int message, CPicturesSet* sender) override;

  // A slider value as a percentage: rounded, and kept within 0..100 whatever the value.
  static int Percent(double sliderValue);
  // The check box that shows a mode.
  static int ModeBox(int mode);

  // True once OK has changed the active profile's game mode.
  bool ModeChanged() const { return end.modeChanged; }

  // State, for owners and tests.
  CPicturesSet* picturesSet() const { return set_.get(); }
  CPicturesSet* noWindowedSet() const { return noWindowed_.get(); }
  CSoundSample* testSample() const { return testSample_; }
  int selectedMode() const { return selectedMode_; }
  int initialMode() const { return initialMode_; }
  bool storedFullScreen() const { return fullScreen_; }
  double storedSoundVolume() const { return soundVolume_; }
  double storedMusicVolume() const { return musicVolume_; }

 private:
  void OnOptionsMessage(int message);
  void OnNoticeMessage(int message);
  void PreviewSound();
  void ToggleFullScreen();
  void Accept();
  void ShowMode();
  int SoundPercent() const;
  int MusicPercent() const;

  std::unique_ptr<CPicturesSet> set_;
  std::unique_ptr<CPicturesSet> noWindowed_;  // only while the notice is shown
  CMessage* owner_ = nullptr;
  int layer_ = 0;
  bool fullScreen_ = false;    // as stored when the dialog opened
  bool customCursor_ = false;  // likewise
  double soundVolume_ = 0, musicVolume_ = 0;  // percent, likewise
  CSoundSample* testSample_ = nullptr;
  int selectedMode_ = kModeNone;
  int initialMode_ = kModeNone;
};

// Registers the options dialog's maker with the screen factory.
void RegisterOptionsScreen();
