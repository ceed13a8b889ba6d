#pragma once
// What the screen controller drives: a game screen (match-3, a mini-game) or a dialog that draws
// and hit-tests by itself (options, help, hint pop-up, story-teller). Each screen reports its end to
// its owner with its ScreenMessage and leaves its end values here for the owner to read.
#include "gui/message.h"

// Values of CMessage::OnMessage that cross classes (sender null unless said).
enum ScreenMessage {
  kMsgPlayerChanged = 1,       // menu -> root screen: rebuild
  kMsgChangeNameClosed = 172,  // change-player dialog -> menu
  kMsgFirstNameDone = 173,     // first-name dialog -> root screen
  kMsgHintClosed0 = 531,       // hint pop-up closed, modes 0, 1, 2
  kMsgHintClosed1 = 532,
  kMsgHintClosed2 = 533,
  kMsgOptionsClosed = 1000,
  kMsgHelpClosed = 1031,
  kMsgHogEnded = 1112,
  kMsgSolitaireEnded = 1113,
  kMsgMahjongEnded = 1114,
  kMsgMatch3Ended = 1115,
  kMsgFtdEnded = 1116,
  kMsgStoryReady = 9997,  // town -> root screen: a build finished and its story should start
  kMsgStoryEnded = 9998,
  kMsgSetFadedOut = 10000,  // sender = the picture set
  kMsgSetFadedIn = 10001,
};

// The values a screen hands its owner when it ends.
struct ScreenEnd {
  bool skipped = false;        // mini-games: the player skipped the game
  bool failed = false;         // solitaire, tile pairs: the game was lost
  bool won = false;            // tile pairs: the game was won
  bool continues = false;      // match-3: won, and the player chose to go on
  int houseElement = 0;        // match-3: the town step this level unlocked (0 none)
  bool replay = false;         // match-3: the profile was completed when the level ended
  bool justCompleted = false;  // match-3: this win completed the whole sequence
  bool closing = false;        // story-teller: the closing story was shown
  bool modeChanged = false;    // options: OK changed the active profile's game mode
  int helpPage = 0;            // hint pop-up: a help page to offer once it has closed (0 none)
};

class CGameScreen : public CMessage {
 public:
  virtual void Update(double dt) { (void)dt; }
  virtual void Render() {}
  virtual void OnMouseDown(double x, double y) { (void)x, (void)y; }
  virtual void OnMouseUp(double x, double y) { (void)x, (void)y; }
  virtual void OnMouseMove(double x, double y) { (void)x, (void)y; }
  virtual void OnKey(int key, int chr) { (void)key, (void)chr; }
  void OnMessage(int message, CPicturesSet* sender) override { (void)message, (void)sender; }
  // A pop-up over another screen (the hint pop-up) may hold that screen's input while it is shown, and
  // may close at the player's first move.
  virtual bool HoldsInput() const { return false; }
  virtual void CloseOnMove() {}

  const ScreenEnd& End() const { return end; }
  ScreenEnd end;
};
