#pragma once
// What the four mini-game screens share toward the screen controller: the owner and level they were
// started with, the main dialog they are built from, the skip and complete dialogs, the one-off hint
// pop-up, the closing and skipped flags, and the finish message that tells the owner the screen is over.
// The controller deletes the screen when it hears that message; everything here that ends a dialog does
// so through the deferred deletion, since the dialog's own call chain is still running.
#include <memory>

#include "shell/game_screen.h"

class CPicturesSet;

class CMiniGame : public CGameScreen {
 public:
  ~CMiniGame() override;

  // The messages every mini-game handles alike; the rest go to OnGameMessage.
  void OnMessage(int message, CPicturesSet* sender) override;

  // State, for the games and for tests.
  CMessage* Owner() const { return owner_; }
  int Level() const { return level_; }
  CPicturesSet* MainDialog() const { return main_.get(); }
  CPicturesSet* SkipDialog() const { return skip_.get(); }
  CPicturesSet* CompleteDialog() const { return complete_.get(); }
  CGameScreen* HintPopup() const { return hint_.get(); }
  bool Closing() const { return closing_; }
  bool Skipped() const { return end.skipped; }
  bool FinishSent() const { return finishSent_; }

  static constexpr const char* kSkipFile = "dialogs\\skip_minigames.xml";
  static constexpr const char* kCompleteFile = "dialogs\\minigame_complete.xml";
  static constexpr int kEndDialogLayer = 130;
  // Element ids of the main dialog and of the end dialogs that every game uses.
  static constexpr int kSkipButton = 3;
  static constexpr int kAnswerYes = 1, kAnswerNo = 2, kAnswerOk = 1;

 protected:
  explicit CMiniGame(int finishMessage);

  // Makes the main dialog (this screen its owner), loads it, fades it in with the file's time and puts
  // its show slide in the slid-out state (1 s long); the game starts the slide when it wants.
  void OpenMainDialog(CMessage* owner, int level, const char* file, int layer);
  // The won dialog, faded in with its file's time.
  void OpenCompleteDialog();
  // A one-off hint pop-up with this screen as owner; nothing while one or the skip dialog is open,
  // while the screen is leaving, or when the game has no hint pop-ups. Placed: its picture set is
  // moved to (x, y).
  void ShowHint(const char* file, int mode, bool placed = false, double x = 0, double y = 0);
  // Starts leaving: the closing flag and the main dialog's hide slide.
  void BeginClosing();
  // The closing step of every frame: end dialogs that have faded out go; once the screen is closing
  // and the slide is over the main dialog fades out, and its fade-out tells the owner. A dialog with nothing
  // left to fade (it never showed, or its fade-out time is 0) tells the owner at once. True when the owner
  // has been told, so the frame must stop.
  bool UpdateClosing();
  // Tells the owner the finish message, once. The owner may delete this screen in that call: nothing
  // of the screen may be touched by the caller after it.
  void Finish();
  static void SetMusic(int mode, unsigned fadeOutMs);

  // Messages the shared table does not take.
  virtual void OnGameMessage(int message, CPicturesSet* sender) { (void)message, (void)sender; }
  // Whether the skip button opens the skip dialog now.
  virtual bool SkipAllowed() const { return true; }
  // The player confirmed the skip; the shared part has run.
  virtual void OnSkipped() {}

  CMessage* owner_ = nullptr;
  int level_ = 0;
  std::unique_ptr<CPicturesSet> main_;
  std::unique_ptr<CPicturesSet> skip_;
  std::unique_ptr<CPicturesSet> complete_;
  std::unique_ptr<CGameScreen> hint_;
  bool closing_ = false;

 private:
  void OnSkipDialog(int message);
  void OnCompleteDialog(int message);
  // An end dialog asked to fade out whose fade is over without telling (a fade-out time of 0) is
  // treated as faded out, so that it cannot stay in the way.
  void SettleEndDialogs();

  int finishMessage_;
  bool finishSent_ = false;
  bool skipFading_ = false, completeFading_ = false;
};
