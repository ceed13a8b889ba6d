// What the match-3 screen does with the messages of its dialogs and shell screens. A dialog or screen
// that ends is handed to the deferred deletion, since its own call chain is still running; the screen
// itself ends by telling its owner, and touches nothing of itself after that.
#include <string>

#include "gui/deferred_delete.h"
#include "gui/pictures_set.h"
#include "match3/m3.h"
#include "shell/profile_manager.h"
#include "shell/screen_factory.h"

namespace {

// Options and help over the board.
ScreenArgs Args(int number) {
  ScreenArgs a;
  a.number = number;
  a.overBoard = true;
  return a;
}

constexpr int kMovesLeftForExtra = 7;
constexpr double kTimeLeftForExtra = 20.0;

}  // namespace

void CM3::OnMessage(int message, CPicturesSet* sender) {
  if (!sender) {
    OnScreenClosed(message);
    return;
  }
  if (sender == flow.gameDialog.get())
    OnGameDialogMessage(message);
  else if (sender == flow.menu.get())
    OnMenuMessage(message);
  else if (sender == flow.complete.get())
    OnCompleteMessage(message);
  else if (sender == flow.failed.get())
    OnFailedMessage(message);
  else if (sender == flow.skip.get())
    OnSkipMessage(message);
}

void CM3::OnScreenClosed(int message) {
  switch (message) {
    case kMsgHelpClosed:
      DeleteLater(std::move(flow.help));
      break;
    case kMsgOptionsClosed: {
      if (flow.options && flow.options->End().modeChanged) {
        flow.rebuildPending = true;
        if (flow.menu) flow.menu->FadeOut(1.0);
        ScatterItems(true);
      }
      DeleteLater(std::move(flow.options));
      break;
    }
    case kMsgHintClosed0:
    case kMsgHintClosed1:
    case kMsgHintClosed2:
      if (flow.hint && flow.hint->End().helpPage != 0) helpPage = flow.hint->End().helpPage;
      DeleteLater(std::move(flow.hint));
      break;
    default:
      break;
  }
}

void CM3::OpenHelp() {
  if (flow.help) return;
  const int page = helpPage != 0 ? helpPage : 1;
  helpPage = 0;
  flow.help = MakeScreen(ScreenKind::Help, this, Args(page));
}

void CM3::OnGameDialogMessage(int message) {
  switch (message) {
    case m3flow::kMenuButton:
      // A board that never loaded has no opening fade to wait for; its menu still lets the player out.
      if (levelStart.running && levelLoaded) break;
      if (flow.hint || levelOver || flow.menu) break;
      flow.gameDialog->Hide();
      flow.menu = std::make_unique<CPicturesSet>(this, m3flow::kDialogLayer);
      flow.menu->Load(m3flow::kMenuFile);
      flow.menu->FadeIn(-1);
      break;
    case m3flow::kPauseButton:
      bannerState = 1;
      bannerFade = 1.0;
      flow.gameDialog->Hide();
      break;
    case m3flow::kHelpButton:
      OpenHelp();
      break;
    case m3flow::kHintButton:
      if (hints) hints->RequestHint();
      break;
    case kMsgSetFadedOut:
      EndScreen();
      return;
    default:
      break;
  }
}

void CM3::OnMenuMessage(int message) {
  CProfileManager* pm = g_profileManager;
  switch (message) {
    case m3flow::kResume:
    case m3flow::kResumeToo:
      flow.menu->FadeOut(-1);
      break;
    case m3flow::kRestart:
      flow.menu->FadeOut(1.0);
      ScatterItems(true);
      if (!pm) break;
      if (movesLimitMode) {
        if (MovesLeft() < kMovesLeftForExtra) pm->AddExtraMoves();
      } else if (timedMode && TimeLeft() < kTimeLeftForExtra) {
        pm->AddExtraTime();
      }
      break;
    case m3flow::kOptions:
      if (!flow.options) flow.options = MakeScreen(ScreenKind::Options, this, Args(0));
      break;
    case m3flow::kQuit:
      flow.menu->FadeOut(-1);
      if (flow.gameDialog) flow.gameDialog->Hide();
      ScatterItems(false);
      break;
    case kMsgSetFadedOut:
      DeleteLater(std::move(flow.menu));
      if (flow.rebuildPending && flow.gameDialog) {
        flow.rebuildPending = false;
        CPicturesSet* d = flow.gameDialog.get();
        d->Clear();
        const bool limit = pm && (pm->IsTimedMode() || pm->IsMovesLimitMode());
        d->Load(limit ? m3flow::kGameLimitsFile : m3flow::kGameFile);
        ShowGameDialogState();
      }
      ScatterTail();
      break;
    default:
      break;
  }
}

void CM3::OnCompleteMessage(int message) {
  if (g_profileManager) g_profileManager->ResetTimeInLevel();
  switch (message) {
    case m3flow::kCollect:
      if (flow.transferStarted) break;
      flow.transferStarted = true;
      flow.coinsToTransfer = levelCoinTotal;
      UpdateCompleteProgress(1);
      // Nothing to count down: only the pause before the finish.
      if (flow.coinsToTransfer <= 0) {
        flow.coinsToTransfer = 0;
        flow.pause = flow.complete->GetCustomDouble("pause_after_transfer_down");
      }
      break;
    case m3flow::kPlayAgain:
      if (flow.transferStarted) break;
      if (g_profileManager) g_profileManager->CountGreatTiming(true);
      flow.complete->FadeOut(-1);
      ScatterItems(true);
      break;
    case kMsgSetFadedOut:
      DeleteLater(std::move(flow.complete));
      ScatterTail();
      break;
    default:
      break;
  }
}

void CM3::OnFailedMessage(int message) {
  switch (message) {
    case m3flow::kRetry:
    case m3flow::kFailedQuit:
      flow.failed->FadeOut(-1);
      ScatterItems(message == m3flow::kRetry);
      break;
    case kMsgSetFadedOut:
      DeleteLater(std::move(flow.failed));
      ScatterTail();
      break;
    default:
      break;
  }
}

void CM3::OnSkipMessage(int message) {
  CProfileManager* pm = g_profileManager;
  switch (message) {
    case m3flow::kSkip:
      flow.skip->FadeOut(-1);
      flow.neverOfferSkip = true;
      break;
    case m3flow::kKeepPlaying:
      if (pm) pm->ResetTimeInLevel();
      flow.skip->FadeOut(-1);
      break;
    case kMsgSetFadedOut:
      // Skipping wins the level at once, with the whole limits used.
      if (pm && pm->GetTimeInLevel() > 0) {
        forceWin = true;
        movesMade = MovesLimit;
        elapsed = TimeLimit;
      }
      DeleteLater(std::move(flow.skip));
      break;
    default:
      break;
  }
}

void CM3::ScatterTail() {
  if (!flow.gameDialog) return;
  if (scatter.active && !scatter.restartAfter)
    flow.gameDialog->FadeOut(-1);
  else
    flow.gameDialog->Show(-1);
}

void CM3::EndScreen() {
  if (flow.ended) return;
  flow.ended = true;
  CProfileManager* pm = g_profileManager;
  end.continues = won && flow.finished;
  end.houseElement = flow.finished ? flow.houseElement : 0;
  end.replay = flow.finished ? flow.completed : (pm && pm->IsCompleted());
  end.justCompleted = flow.newlyCompleted;
  // The owner deletes this screen after the frame and may start the next board first: the pieces go
  // now, while this is still the board their destructors report to.
  ClearBoard();
  // The owner deletes this screen in its answer: nothing of it may be touched after the call.
  if (CMessage* o = owner) o->OnMessage(kMsgMatch3Ended, nullptr);
}
