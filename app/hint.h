#pragma once
// A hint pop-up: one picture set from a file under "Hints\" on the top layer. It fades in and tells its
// owner, once it has faded out again, kMsgHintClosed0, 1 or 2 by its mode; the owner deletes it then
// (later, not inside the call).
// - Mode 0 covers the screen with a touch area, so any click after its first second closes it.
// - Modes 1 and 2 close through Hide, or through an element of the file's own with id 1000.
#include <memory>
#include <string>

#include "shell/game_screen.h"

class CPicturesSet;
class CSoundSample;

class CHint : public CGameScreen {
 public:
  static constexpr int kLayer = 1000;
  static constexpr int kCloseId = 1000;         // the touch area, or the file's own close element
  static constexpr double kClickDelay = 1.0;    // seconds of the set's life before a click counts
  static constexpr int kTouchReach = 10000;     // mode 0's touch area spans +-this
  static constexpr const char* kAppearSample = "hint_appears.ogg";

  CHint();
  ~CHint() override;

  void Show(CMessage* owner, const std::string& file, int mode);
  // Fades the pop-up out; the owner hears of it at the end of the fade.
  void Hide();
  void OnMessage(int message, CPicturesSet* sender) override;

  // A help page to offer once the pop-up has closed (0: none); the match-3 hints set it.
  int helpPage() const { return end.helpPage; }
  void setHelpPage(int page) { end.helpPage = page; }
  // Mode 0 holds the input of the screen below; mode 1 closes at the player's move.
  bool HoldsInput() const override { return mode_ == 0; }
  void CloseOnMove() override {
    if (mode_ == 1) Hide();
  }

  // State, for owners and tests.
  int mode() const { return mode_; }
  const std::string& fileName() const { return fileName_; }
  CPicturesSet* picturesSet() const { return set_.get(); }
  CSoundSample* appearSample() const { return appear_; }

 private:
  std::unique_ptr<CPicturesSet> set_;
  int mode_ = 0;
  CMessage* owner_ = nullptr;
  CSoundSample* appear_ = nullptr;  // the sound manager's
  std::string fileName_;
};
