#pragma once
// The screen controller: the logo menu over the town, every dialog opened from it, and at most one game
// screen at a time, chosen from the active profile's level-sequence entry. When a screen ends it
// advances the profile and decides what follows: the next screen, an offer, a town build or the menu.
#include <array>
#include <memory>
#include <string>

#include "shell/game_screen.h"

class CPicturesSet;
class CSoundSample;
class CChangeName;

class CMainMenu : public CMessage {
 public:
  CMainMenu();
  ~CMainMenu() override;

  void Init(CMessage* owner);
  void OnMessage(int message, CPicturesSet* sender) override;
  void StartNextScreen();
  void Update(double dt);
  void Render();
  void ShowLogoMenu();
  bool IsAnyScreenOpen() const;
  void LeaveIdle();
  // Opens the story-teller with this story (the town, after a build step).
  void StartStory(const std::string& name);

  void OnLButtonDown(double x, double y);
  void OnLButtonDblClk(double x, double y);
  void OnLButtonUp(double x, double y);
  void OnMouseMove(double x, double y);
  void OnKey(int key, int chr);

  // State, for the root screen and tests.
  CPicturesSet* logoMenu() const { return logoMenu_.get(); }
  CPicturesSet* noAudio() const { return noAudio_.get(); }
  CPicturesSet* exitConfirm() const { return exitConfirm_.get(); }
  CPicturesSet* moreChallenge() const { return moreChallenge_.get(); }
  CPicturesSet* tryMoreGames() const { return tryMoreGames_.get(); }
  CPicturesSet* skipSolitaires() const { return skipSolitaires_.get(); }
  CPicturesSet* skipMahjongs() const { return skipMahjongs_.get(); }
  CChangeName* changeName() const { return changeName_.get(); }
  CGameScreen* screen(int kind) const;  // a ScreenKind as int
  bool idle() const { return idle_; }
  double idleTimer() const { return idleTimer_; }
  int lastAmbient() const { return lastAmbient_; }

  static constexpr const char* kLogoMenuFile = "dialogs\\logomenu.xml";
  static constexpr double kIdleSeconds = 15.0;

 private:
  using SetPtr = std::unique_ptr<CPicturesSet>;
  using ScreenPtr = std::unique_ptr<CGameScreen>;
  // Opens a dialog file (owner this menu, layer 0) and fades it in with its file's time.
  SetPtr OpenDialog(const char* file);
  // Hands a dialog or screen to the end-of-frame deletion (its own call chain may still be running).
  void Drop(SetPtr& set);
  void Drop(ScreenPtr& screen);
  void OnSetMessage(int message, CPicturesSet* sender);
  void OnScreenMessage(int message);
  void OnMiniGameEnd(ScreenPtr& screen, bool startNext);
  void OnMatch3End();
  void OnStoryEnd();
  void MenuMusic();

  std::unique_ptr<CChangeName> changeName_;
  SetPtr tryMoreGames_;
  SetPtr moreChallenge_;
  ScreenPtr help_;
  SetPtr logoMenu_;
  SetPtr noAudio_;
  SetPtr exitConfirm_;
  ScreenPtr options_;
  SetPtr skipSolitaires_;
  SetPtr skipMahjongs_;
  ScreenPtr story_;
  ScreenPtr m3_;
  ScreenPtr solitaire_;
  ScreenPtr mahjong_;
  ScreenPtr ftd_;
  ScreenPtr hog_;
  ScreenPtr hint_;
  double idleTimer_ = 0;
  bool idle_ = false;
  CMessage* owner_ = nullptr;
  std::array<CSoundSample*, 5> samples_{};  // click, coin, ambient 1-3
  int lastAmbient_ = 0;
  double ambientTimer_ = 0;
  bool moreChallengeAccepted_ = false;
  bool tryMoreGamesAccepted_ = false;
};

// The controller of the current root screen; null when none.
extern CMainMenu* g_mainMenu;
// Set at start: the logo menu's first show lifts the curtain over the town.
extern bool g_logoMenuFirstShow;
