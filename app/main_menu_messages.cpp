// What the controller does with the answers of its dialogs and the ends of its screens.
#include "app/change_name.h"
#include "app/main_menu.h"
#include "engine/program_control.h"
#include "gui/deferred_delete.h"
#include "gui/pictures_set.h"
#include "media/sound_manager.h"
#include "shell/profile_manager.h"
#include "shell/screen_factory.h"
#include "town/house.h"

namespace {
constexpr const char* kExitConfirmFile = "dialogs\\exit_confirm.xml";
constexpr const char* kMoreChallengeFile = "dialogs\\more_challenge.xml";
constexpr const char* kTryMoreGamesFile = "dialogs\\try_more_games.xml";
constexpr const char* kSkipSolitairesFile = "dialogs\\skip_solitaires.xml";
constexpr const char* kSkipMahjongsFile = "dialogs\\skip_mahjongs.xml";
constexpr const char* kBiggerChallengeHint = "Hints\\for_bigger_challenge.xml";
constexpr int kLinksPage = 10;
// OnMatch3End compares both with GetLevel() for equality, so each offer can come up only while the
// profile stands at exactly that level.
constexpr int kChallengeLevel = 6, kMoreGamesLevel = 39;
// Inclusive ceilings for the sums over level records 1 to 4: totals of 500 and 212 still qualify,
// while 501 or 213 rules the offer out.
constexpr int kChallengeMaxTime = 500, kChallengeMaxMoves = 212;

ScreenArgs Args(int number, const char* name = "") {
  ScreenArgs a;
  a.number = number;
  a.name = name;
  return a;
}
}  // namespace

// A null sender means a screen or the name dialog is reporting. Splitting here also protects the
// pointer comparisons in OnSetMessage, where a null sender would equal the first dialog member
// that happens to be empty.
void CMainMenu::OnMessage(int message, CPicturesSet* sender) {
  if (sender)
    OnSetMessage(message, sender);
  else
    OnScreenMessage(message);
}

// A button's message starts the fade-out, and kMsgSetFadedOut arrives later as a separate call, in
// which the dialog is dropped. Its member must stay set until then, or that last message would
// match no branch. The logo menu is the exception: it is kept, and its fade-out starts the next
// screen.
void CMainMenu::OnSetMessage(int message, CPicturesSet* sender) {
  const bool fadedOut = message == kMsgSetFadedOut;
  if (sender == noAudio_.get()) {
    if (message == 2) sender->FadeOut(-1);
    if (fadedOut) Drop(noAudio_);
  } else if (sender == logoMenu_.get()) {
    switch (message) {
      case 1:
        if (g_profileManager && !g_profileManager->GetInitStatus() && g_soundManager)
          g_soundManager->SetMusic(-1, 1500);
        sender->Hide();
        sender->FadeOut(-1);
        break;
      case 2:
        options_ = MakeScreen(ScreenKind::Options, this, Args(0));
        break;
      case 3:
        exitConfirm_ = OpenDialog(kExitConfirmFile);
        break;
      case 4:
        help_ = MakeScreen(ScreenKind::Help, this, Args(kLinksPage));
        break;
      case 5:
        changeName_ = std::make_unique<CChangeName>();
        changeName_->Open(this);
        break;
      case kMsgSetFadedOut:
        StartNextScreen();
        break;
      default:
        break;
    }
  } else if (sender == moreChallenge_.get()) {
    // The answer is remembered because the end of the fade is another message, which no longer
    // tells the button. The flag is cleared there so that the next showing starts undecided.
    if (message == 2) moreChallengeAccepted_ = true;
    if (message == 1 || message == 2) sender->FadeOut(-1);
    if (fadedOut) {
      if (moreChallengeAccepted_) {
        options_ = MakeScreen(ScreenKind::Options, this, Args(0));
        hint_ = MakeScreen(ScreenKind::Hint, this, Args(0, kBiggerChallengeHint));
      }
      moreChallengeAccepted_ = false;
      Drop(moreChallenge_);
    }
  } else if (sender == tryMoreGames_.get()) {
    if (message == 2) tryMoreGamesAccepted_ = true;
    if (message == 1 || message == 2) sender->FadeOut(-1);
    if (fadedOut) {
      if (tryMoreGamesAccepted_) help_ = MakeScreen(ScreenKind::Help, this, Args(kLinksPage));
      tryMoreGamesAccepted_ = false;
      Drop(tryMoreGames_);
    }
  } else if (sender == exitConfirm_.get()) {
    if (message == 1) PostQuit();
    if (message == 2) sender->FadeOut(-1);
    if (fadedOut) {
      Drop(exitConfirm_);
      LeaveIdle();
    }
  } else if (sender == skipSolitaires_.get() || sender == skipMahjongs_.get()) {
    // Both skip offers share this branch. The choice is stored on the click, 1 as true and 2 as
    // false, without waiting for the fade.
    const bool solitaires = sender == skipSolitaires_.get();
    if ((message == 1 || message == 2) && g_profileManager) {
      if (solitaires)
        g_profileManager->SetSkipSolitaires(message == 1);
      else
        g_profileManager->SetSkipMahjong(message == 1);
    }
    if (message == 1 || message == 2) sender->FadeOut(-1);
    if (fadedOut) {
      Drop(solitaires ? skipSolitaires_ : skipMahjongs_);
      LeaveIdle();
    }
  }
}

void CMainMenu::OnScreenMessage(int message) {
  switch (message) {
    case kMsgHintClosed0:
      Drop(hint_);
      break;
    case kMsgChangeNameClosed: {
      // Must be read before the move below empties changeName_.
      const bool changed = changeName_ && changeName_->Changed();
      DeleteLater(std::move(changeName_));
      if (changed) {
        // The root screen rebuilds everything, this menu included: nothing of it may run after this.
        if (owner_) owner_->OnMessage(kMsgPlayerChanged, nullptr);
        return;
      }
      LeaveIdle();
      break;
    }
    case kMsgOptionsClosed:
      Drop(options_);
      break;
    case kMsgHelpClosed:
      Drop(help_);
      break;
    case kMsgHogEnded:
      OnMiniGameEnd(hog_, true);
      break;
    case kMsgFtdEnded:
      OnMiniGameEnd(ftd_, true);
      break;
    case kMsgSolitaireEnded:
    case kMsgMahjongEnded:
      OnMiniGameEnd(message == kMsgSolitaireEnded ? solitaire_ : mahjong_, false);
      break;
    case kMsgMatch3Ended:
      OnMatch3End();
      break;
    case kMsgStoryEnded:
      OnStoryEnd();
      break;
    default:
      break;
  }
}

// The order matters: the result is copied while the screen still exists, the failure is counted,
// the screen is dropped and the profile advanced, and only then is the next step chosen. An empty
// pointer returns before the level could advance.
void CMainMenu::OnMiniGameEnd(ScreenPtr& screen, bool findingGame) {
  if (!screen) return;
  const ScreenEnd end = screen->End();
  // The game is recognised by the address of the member, so callers must pass the member itself
  // and not a local pointer.
  const bool solitaire = &screen == &solitaire_;
  const bool mahjong = &screen == &mahjong_;
  bool offer = false;
  if (g_profileManager && solitaire) offer = g_profileManager->CountSolitaireFailure(end.failed);
  if (g_profileManager && mahjong) offer = g_profileManager->CountMahjongFailure(end.failed);
  Drop(screen);
  if (g_profileManager) g_profileManager->AdvanceLevel();
  LeaveIdle();
  MenuMusic();
  // Asked after AdvanceLevel, so it takes the game just ended into account.
  const bool completed = g_profileManager && g_profileManager->IsCompleted();
  if (findingGame) {
    if (!completed && !end.skipped) StartNextScreen();
  } else if (solitaire) {
    // The offer takes the place of the next screen. Without one, a failed game leaves the player
    // at the menu.
    if (offer)
      skipSolitaires_ = OpenDialog(kSkipSolitairesFile);
    else if (!completed && !end.failed)
      StartNextScreen();
  } else if (mahjong) {
    // After tile pairs the menu stays, won or not.
    if (offer) skipMahjongs_ = OpenDialog(kSkipMahjongsFile);
    if (end.won && g_profileManager) g_profileManager->IncMahjongCompleted();
  }
}

// The first case that applies wins: a town build, the challenge offer, the more-games offer, then
// the next screen. Unlike OnMiniGameEnd, this does not advance the level itself; it tests the
// level the profile already holds.
void CMainMenu::OnMatch3End() {
  if (!m3_) return;
  const ScreenEnd end = m3_->End();
  Drop(m3_);
  LeaveIdle();
  CProfileManager* pm = g_profileManager;
  if (!pm) return;
  // True at the last entry of the sequence while the outro is still due; the menu music is then
  // held back. With 60 entries, only level 60 qualifies.
  const bool closingAhead =
      pm->GetLevel() == pm->Sequence().Count() && !pm->IsOutroShown() && end.continues;
  if (!closingAhead) MenuMusic();
  // A replay on a completed profile builds nothing. Otherwise a nonzero house element hands over
  // to the town, and the return keeps the next screen from starting during the build.
  if (!(pm->IsCompleted() && end.replay) && end.houseElement != 0 && end.continues) {
    if (g_house) g_house->StartBuilding(end.houseElement);
    return;
  }
  bool offered = false;
  if (pm->GetLevel() == kChallengeLevel) {
    int timeSum = 0, movesSum = 0;
    for (int ordinal = 1; ordinal <= 4; ++ordinal) {
      int t = 0, m = 0;
      if (pm->GetLevelRecord(ordinal, &t, &m)) {
        timeSum += t;
        movesSum += m;
      }
    }
    if (!end.continues) return;
    // UseChallengeMode is asked last, only when both sums fit: 480 and 200 pass, while 480 and 220
    // fail on moves.
    if (!pm->IsCompleted() && timeSum <= kChallengeMaxTime && movesSum <= kChallengeMaxMoves &&
        !pm->UseChallengeMode(false)) {
      moreChallenge_ = OpenDialog(kMoreChallengeFile);
      offered = true;
    }
  }
  if (end.continues && !pm->IsCompleted() && pm->GetLevel() == kMoreGamesLevel) {
    tryMoreGames_ = OpenDialog(kTryMoreGamesFile);
    return;
  }
  // Without the test of offered, the next screen would start while the challenge dialog still
  // waits for its answer.
  if (end.continues && !offered) StartNextScreen();
}

void CMainMenu::OnStoryEnd() {
  if (!story_) return;
  const bool closing = story_->End().closing;
  Drop(story_);
  // Taken before ClearInitStatus resets it; only a story that ends in the initial status leads
  // straight on to the next screen.
  const bool initStatus = g_profileManager && g_profileManager->GetInitStatus();
  if (g_profileManager) g_profileManager->ClearInitStatus();
  if (initStatus) StartNextScreen();
  if (closing) help_ = MakeScreen(ScreenKind::Help, this, Args(kLinksPage));
}
