/*
 * Carries a mini-game screen from its main dialog to the finish message. Dialog messages enter
 * through OnMessage, which routes them by sender. A confirmed skip or a faded-out complete dialog
 * leads to BeginClosing; UpdateClosing, run every frame, then waits for the slide and fades the
 * main dialog. Its faded-out message, or a fade value of 0, leads to Finish.
 */
#include "minigames/minigame.h"

#include "gui/deferred_delete.h"
#include "gui/pictures_set.h"
#include "media/sound_manager.h"
#include "shell/screen_factory.h"

namespace {
constexpr double kSlideSeconds = 1.0;
constexpr unsigned kSkipMusicFadeMs = 1500;
}  // namespace

CMiniGame::CMiniGame(int finishMessage) : finishMessage_(finishMessage) {}

CMiniGame::~CMiniGame() {
  // Left to themselves the members would go in reverse order of declaration, with the pop-up first
  // and the main dialog last.
  main_.reset();
  complete_.reset();
  skip_.reset();
  hint_.reset();
}

void CMiniGame::SetMusic(int mode, unsigned fadeOutMs) {
  if (g_soundManager) g_soundManager->SetMusic(mode, fadeOutMs);
}

void CMiniGame::OpenMainDialog(CMessage* owner, int level, const char* file, int layer) {
  owner_ = owner;
  level_ = level;
  main_ = std::make_unique<CPicturesSet>(this, layer);
  main_->Load(file);
  main_->FadeIn(-1);
  main_->SetShown(false, kSlideSeconds);
}

void CMiniGame::OpenCompleteDialog() {
  if (complete_) return;
  complete_ = std::make_unique<CPicturesSet>(this, kEndDialogLayer);
  complete_->Load(kCompleteFile);
  completeFading_ = false;
  complete_->FadeIn(-1);
}

void CMiniGame::ShowHint(const char* file, int mode, bool placed, double x, double y) {
  if (hint_ || skip_ || closing_ || finishSent_) return;
  ScreenArgs args;
  args.name = file;
  args.number = mode;
  args.placed = placed;
  args.x = x;
  args.y = y;
  hint_ = MakeScreen(ScreenKind::Hint, this, args);
}

void CMiniGame::BeginClosing() {
  closing_ = true;
  if (main_) main_->Hide();
}

void CMiniGame::SettleEndDialogs() {
  // The flag tells a finished fade-out from a fade-in that still stands at 0.
  if (skip_ && skipFading_ && skip_->FadeValue() == 0) OnSkipDialog(kMsgSetFadedOut);
  if (complete_ && completeFading_ && complete_->FadeValue() == 0) OnCompleteDialog(kMsgSetFadedOut);
}

bool CMiniGame::UpdateClosing() {
  // Finish may already have run from OnMessage, on the main dialog's fade-out.
  if (finishSent_) return true;
  SettleEndDialogs();
  if (!closing_) return false;
  if (!main_) {
    Finish();
    return true;
  }
  if (main_->Sliding()) return false;
  if (main_->FadeValue() > 0) {
    // Reached again on each frame of the fade, so the request is repeated until the value is 0 or
    // the faded-out message has come.
    main_->FadeOut(-1);
    return false;
  }
  Finish();
  return true;
}

void CMiniGame::Finish() {
  if (finishSent_) return;
  // Set before the call, because the owner may delete this screen inside it.
  finishSent_ = true;
  if (owner_) owner_->OnMessage(finishMessage_, nullptr);
}

void CMiniGame::OnMessage(int message, CPicturesSet* sender) {
  // Null is handled before the comparisons below, where it would equal the pointer of a dialog
  // that is not open.
  if (!sender) {
    if (message == kMsgHintClosed0) {
      DeleteLater(std::move(hint_));
      return;
    }
    OnGameMessage(message, sender);
    return;
  }
  if (sender == main_.get()) {
    if (message == kSkipButton) {
      if (!skip_ && !closing_ && SkipAllowed()) {
        skip_ = std::make_unique<CPicturesSet>(this, kEndDialogLayer);
        skipFading_ = false;
        skip_->Load(kSkipFile);
        skip_->FadeIn(-1);
      }
      return;
    }
    if (message == kMsgSetFadedOut) {
      Finish();
      return;
    }
    OnGameMessage(message, sender);
  } else if (sender == skip_.get()) {
    OnSkipDialog(message);
  } else if (sender == complete_.get()) {
    OnCompleteDialog(message);
  } else {
    OnGameMessage(message, sender);
  }
}

void CMiniGame::OnSkipDialog(int message) {
  if (message == kAnswerYes) {
    skip_->FadeOut(-1);
    skipFading_ = true;
    // Already leaving for another reason: the dialog still goes, but the game is not marked as
    // skipped.
    if (closing_) return;
    end.skipped = true;
    BeginClosing();
    SetMusic(-1, kSkipMusicFadeMs);
    OnSkipped();
  } else if (message == kAnswerNo) {
    skip_->FadeOut(-1);
    skipFading_ = true;
  } else if (message == kMsgSetFadedOut) {
    DeleteLater(std::move(skip_));
  }
}

void CMiniGame::OnCompleteDialog(int message) {
  if (message == kAnswerOk) {
    complete_->FadeOut(-1);
    completeFading_ = true;
  } else if (message == kMsgSetFadedOut) {
    DeleteLater(std::move(complete_));
    // A skip confirmed in the meantime has already started the closing.
    if (!closing_) BeginClosing();
  }
}
