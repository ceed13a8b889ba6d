#pragma once
// What the match-3 screen keeps for the flow of a level: the dialogs and shell screens it owns, the
// coin transfer of a won level, the level-complete dialog's number templates and the results handed to
// the owner at the end. Dialogs that end inside their own messages are handed to the deferred deletion.
#include <cstdint>
#include <memory>
#include <string>

#include "shell/game_screen.h"

class CPicturesSet;
class CTextureInfo;

// Files and element ids the flow drives.
namespace m3flow {
constexpr const char* kGameFile = "dialogs\\m3_game.xml";
constexpr const char* kGameLimitsFile = "dialogs\\m3_game_limits.xml";
constexpr const char* kMenuFile = "dialogs\\m3_menu.xml";
constexpr const char* kCompleteFile = "dialogs\\level_complete.xml";
constexpr const char* kFailedFile = "dialogs\\level_failed.xml";
constexpr const char* kSkipFile = "dialogs\\skip_m3.xml";
constexpr const char* kCounterFrame = "graph\\i\\iface_m3_field_smallest.png";
constexpr const char* kCounterFont = "FONT_match3";

// The board is drawn with the root screen on layer 110, above the game bar (the default layer 100);
// every other dialog of a level (menu, results, skip, the options and help opened from it) draws
// above the board.
constexpr int kDialogLayer = 130;

// Game dialog.
constexpr int kLevelText = 8, kLimitPanel = 10, kLimitBar = 11, kTimedMarker = 12, kMovesMarker = 13;
constexpr int kLimitText = 14, kCoinText = 15, kCoinGoalA = 16, kCoinGoalB = 17;
constexpr int kCounterBase[2] = {200, 300};  // +0 tile, +1 removing type, +2 frame, +3 count
constexpr int kMenuButton = 1, kPauseButton = 2, kHelpButton = 4, kHintButton = 87, kHintHighlight = 88;
// Menu.
constexpr int kResume = 1, kResumeToo = 6, kRestart = 2, kOptions = 3, kQuit = 4;
// Level complete.
constexpr int kTransferText = 12, kResultText = 13, kCoinsText = 34, kNextElementText = 35;
constexpr int kTimedResult = 131, kMovesResult = 132, kProgressBar = 38;
constexpr int kCollect = 1, kPlayAgain = 2;
// Level failed.
constexpr int kOutOfMoves = 10, kOutOfTime = 11;
constexpr int kRetry = 1, kFailedQuit = 2;
// Skip.
constexpr int kSkip = 1, kKeepPlaying = 2;

// Built-in templates for texts that do not fit their numbers.
constexpr const char* kCoinsTemplate = "%d";
constexpr const char* kNextElementTemplate = "%d";
constexpr const char* kTimedTemplate = "%d:%02d / %d:%02d";
constexpr const char* kMovesTemplate = "%d / %d";

constexpr double kSkipOfferSeconds = 1200.0;
constexpr double kTimeWarningSeconds = 10.0;
constexpr int kCoinsPerLevel = 20;
}  // namespace m3flow

struct M3Flow {
  M3Flow();
  ~M3Flow();
  M3Flow(const M3Flow&) = delete;
  M3Flow& operator=(const M3Flow&) = delete;

  std::unique_ptr<CPicturesSet> gameDialog, menu, complete, failed, skip;
  std::unique_ptr<CGameScreen> help, options, hint;
  CTextureInfo* counterFrame = nullptr;  // the resource manager's

  bool rebuildPending = false;  // the options changed the game mode: the game dialog is rebuilt
  bool neverOfferSkip = false;

  // The coin transfer of the level-complete dialog.
  int32_t coinsToTransfer = 0;
  double stepTimer = 0, pause = 0;
  bool transferStarted = false;
  bool finished = false;  // the won level's result is in the profile

  // The level-complete dialog's texts 34, 35, 131 and 132 as checked templates.
  std::string coinsTemplate, nextElementTemplate, timedTemplate, movesTemplate;

  int32_t houseElement = 0;
  bool completed = false;       // the profile was completed when the level was won
  bool newlyCompleted = false;  // this win completed it
  bool ended = false;           // the owner was told
  double startupWatchdog = 0;
};
