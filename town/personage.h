#pragma once
// The story-teller: a short illustrated story over the town. The dialog "dialogs\personage.xml" shows one
// text page at a time, taken from the story of this name in "graph\city\personage.xml"; a click turns the
// page, and after the last page the dialog fades out and the owner hears kMsgStoryEnded. A page whose text
// is "2" is a thunder page: no text, a thunder clap, sparks, a swap of the narrator's picture, and the page
// turns by itself. "Outro" is the closing story: passing its last page records it in the profile.
#include <memory>
#include <string>

#include "shell/game_screen.h"

class CPicturesSet;
class CSoundSample;

class CPersonage : public CGameScreen {
 public:
  // Thunder sequence: the storm (flash, clap, sparks), the picture swap, the wait before the page turns,
  // and done.
  enum ThunderState {
    kThunderNone = 0,
    kThunderStorm = 1,
    kThunderSwap = 2,
    kThunderAfterSwap = 3,
    kThunderDone = 4,
  };

  CPersonage();
  ~CPersonage() override;

  // Loads the dialog (not faded in yet: that waits for the story's pause) and adds the story's pages.
  void Init(CMessage* owner, const std::string& name);
  void OnMessage(int message, CPicturesSet* sender) override;
  // Every frame, from the screen controller: the thunder sequence and the pause before the fade-in.
  void Update(double dt) override;

  // State, for the controller and tests.
  CPicturesSet* set() const { return set_.get(); }
  int page() const { return page_; }
  int pageCount() const { return pageCount_; }
  double pause() const { return pause_; }
  bool closing() const { return closing_; }
  bool thunderBlocksClicks() const { return thunderBlocks_; }
  int thunderState() const { return thunderState_; }
  double thunderTimer() const { return thunderTimer_; }
  bool ending() const { return ending_; }

  static constexpr const char* kDialogFile = "dialogs\\personage.xml";
  static constexpr const char* kStoriesFile = "graph\\city\\personage.xml";
  static constexpr const char* kThunderSample = "thunder.ogg";
  static constexpr const char* kFont = "FONT_text_italic";
  static constexpr const char* kClosingStory = "Outro";
  static constexpr const char* kThunderText = "2";

  // Element ids of the dialog.
  static constexpr int kTurnPage = 1000;  // the click that turns the page
  static constexpr int kFrame = 2;        // the frame the text sits on, hidden on thunder pages
  static constexpr int kPictureA = 4;     // the narrator's pictures the thunder swaps
  static constexpr int kPictureB = 5;
  static constexpr int kPictureC = 6;
  static constexpr int kSparks = 7;  // particle elements the thunder fires
  static constexpr int kFlash = 9;
  static constexpr int kFirstPageId = 10;  // page i is the text element 10 + i
  // Page ids stay below the click's id.
  static constexpr int kMaxPages = kTurnPage - kFirstPageId;

  // The text box of every page.
  static constexpr double kTextX1 = 352, kTextY1 = 256, kTextX2 = 902, kTextY2 = 451;
  static constexpr double kPageFade = 0.5;

 private:
  void ReadStory(const std::string& name);
  void StartThunder();
  void UpdateThunder(double dt);
  bool ParticlesRunning(int id) const;
  static int PageId(int page) { return kFirstPageId + page; }

  int page_ = 0;
  int pageCount_ = 0;
  std::unique_ptr<CPicturesSet> set_;
  double pause_ = 0;
  bool closing_ = false;
  bool thunderBlocks_ = false;
  int thunderState_ = kThunderNone;
  double thunderTimer_ = 0;
  bool flashed_ = false;  // this thunder page's flash and clap have happened
  int thunderPage_ = 0;   // the page the running thunder belongs to
  bool ending_ = false;   // the last page was passed and the dialog fades out
  CMessage* owner_ = nullptr;
  CSoundSample* thunder_ = nullptr;
};

// Registers the story-teller with the controller's factory of screens.
void RegisterStoryScreen();
