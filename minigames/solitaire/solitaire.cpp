// Card solitaire: setting up, the pictures and sounds, and the messages of its dialogs and pop-ups.
#include "minigames/solitaire/solitaire.h"

#include <algorithm>
#include <iterator>

#include "engine/qor.h"
#include "gui/deferred_delete.h"
#include "gui/pictures_set.h"
#include "media/resource_manager.h"
#include "media/sound_manager.h"
#include "media/sound_sample.h"
#include "media/texture_info.h"
#include "shell/profile_manager.h"
#include "shell/screen_factory.h"

namespace {

// The screen whose Init ran last, for Current(); it is not owned here, and that screen's
// destructor clears it.
CSolitaire* g_currentSolitaire = nullptr;

// In the order of SolitaireSound, whose values index both the samples and the play counts. The
// assertion below catches a difference in number, not in order.
constexpr const char* kSoundNames[] = {"sol_false.ogg", "sol_undo.ogg", "sol_take.ogg",
                                       "sol_take_from_deck.ogg", "LevelCompleteFanfares.ogg",
                                       "blocks_coin_taked.ogg"};
static_assert(std::size(kSoundNames) == static_cast<size_t>(SolitaireSound::Count));
constexpr int kMiniGameMusic = 3;
constexpr unsigned kMusicFadeMs = 1500;
constexpr double kRetryFadeSeconds = 1.0;

CTextureInfo* LoadCardPicture(const std::string& name) {
  CTextureInfo* t = g_resourceManager ? g_resourceManager->GetTexture(name.c_str(), false) : nullptr;
  // Cards turn about their top-left corner, as their hit boxes do.
  if (t) t->rotateAboutCentre = false;
  return t;
}

// Takes the pointer by reference and clears it, so a second call on the same picture does nothing.
void Unload(CTextureInfo*& t) {
  if (t && g_resourceManager) g_resourceManager->UnloadTexture(t);
  t = nullptr;
}

}  // namespace

// One default slot per level that Init can choose, so the list has its full size before the layout
// file is read.
CSolitaire::CSolitaire() : CMiniGame(kMsgSolitaireEnded) { slots_.assign(kSolitaireSlots, SolitaireLayoutSlot{}); }

CSolitaire::~CSolitaire() {
  // Another screen may have taken the pointer since, and its entry must stay.
  if (g_currentSolitaire == this) g_currentSolitaire = nullptr;
  // The dialogs only reference the pictures: they go first.
  help_.reset();
  noMoreCards_.reset();
  // This dialog and the three after it belong to the base class, whose destructor runs only after
  // this body, too late for ReleasePictures.
  main_.reset();
  complete_.reset();
  skip_.reset();
  hint_.reset();
  ReleasePictures();
}

std::unique_ptr<CGameScreen> CSolitaire::Make(CMessage* owner, const ScreenArgs& args) {
  auto screen = std::make_unique<CSolitaire>();
  screen->Init(owner, args.number);
  return screen;
}

CSolitaire* CSolitaire::Current() { return g_currentSolitaire; }

void CSolitaire::LoadPictures() {
  // The faces lie suit by suit: suit 2, rank 5 is at 2 * kCardRanks + 5.
  for (int s = 0; s < kCardSuits; ++s)
    for (int r = 0; r < kCardRanks; ++r)
      faces_[static_cast<size_t>(s * kCardRanks + r)] = LoadCardPicture(CardPictureName({s, r}));
  back_ = LoadCardPicture("graph\\Cards\\cards_back.png");
  joker_ = LoadCardPicture(CardPictureName({0, kJokerRank}));
  shadow_ = LoadCardPicture("graph\\Cards\\cards_shadow.png");
  face_ = LoadCardPicture("graph\\Cards\\cards_face.png");
  faceBlocked_ = LoadCardPicture("graph\\Cards\\cards_face_blocked.png");
  glow_ = LoadCardPicture("graph\\Cards\\cards_glow.png");
}

void CSolitaire::ReleasePictures() {
  for (CTextureInfo*& t : faces_) Unload(t);
  // A list of addresses, so that Unload clears the members themselves and not copies of them.
  for (CTextureInfo** t : {&back_, &joker_, &shadow_, &face_, &faceBlocked_, &glow_}) Unload(*t);
}

void CSolitaire::Init(CMessage* owner, int level) {
  // From here on the level lies in 1..kSolitaireSlots; OpenMainDialog stores this value in level_,
  // which a restart uses again.
  level = std::clamp(level, 1, kSolitaireSlots);
  inputTimer_ = playTime_ = 0;
  for (size_t i = 0; i < sounds_.size(); ++i)
    sounds_[i] = g_soundManager ? g_soundManager->GetSample(kSoundNames[i]) : nullptr;
  LoadPictures();
  OpenMainDialog(owner, level, kDialogFile, kDialogLayer);
  g_currentSolitaire = this;
  // A failed read is only logged, and the level starts with what slots_ then holds.
  if (!LoadLayouts() && g_qor) g_qor->System_Log("solitaire: the layout file cannot be read");
  StartLevel(level, false);
  // OpenMainDialog left the dialog slid out; it slides in only once the level is set up.
  if (main_) main_->Show(-1);
  SetMusic(kMiniGameMusic, kMusicFadeMs);
  // Every later deal of this screen is an easy one.
  easyDeal_ = true;
}

bool CSolitaire::LoadLayouts() { return LoadSolitaireLayouts(&slots_); }

void CSolitaire::TakeCoin(SolitaireDealtCard& card) {
  // The flag is cleared on the first take, so each card pays at most once.
  if (!card.coin) return;
  card.coin = false;
  ++coins_;
  Play(SolitaireSound::Coin);
}

// Without a profile manager hints count as off.
bool CSolitaire::HintsOn() const { return g_profileManager && !g_profileManager->HintsDisabled(); }

void CSolitaire::Play(SolitaireSound s) {
  // Counted whether or not a sample was loaded.
  ++played_[static_cast<size_t>(s)];
  PlaySample(sounds_[static_cast<size_t>(s)]);
}

void CSolitaire::OnSkipped() {
  // The base class has begun the closing already; this flag makes OnMessage drop the board's
  // remaining messages.
  finished_ = true;
  ShiftOpenPile();
  if (main_) {
    main_->RemoveElement(kPointerId);
    main_->RemoveElement(kGlowId);
  }
}

void CSolitaire::OnMessage(int message, CPicturesSet* sender) {
  // Taken before the base class sees it, because on level 1 the pop-up that closes after exactly
  // one move also sets the tutorial timer.
  if (!sender && message == kMsgHintClosed0) {
    DeleteLater(std::move(hint_));
    if (level_ == 1 && moves_ == 1 && HintsOn()) tutorialTimer_ = 4.0;
    return;
  }
  // Once the game is over only the fade-outs matter.
  if (finished_ && message != kMsgSetFadedOut && message != kMsgHelpClosed && sender != skip_.get() && sender != complete_.get() &&
      sender != noMoreCards_.get())
    return;
  // Without the null test a message with no sender would match noMoreCards_ while that dialog is
  // not open.
  if (sender && sender == noMoreCards_.get()) {
    OnNoMoreCards(message);
    return;
  }
  // The base class answers this fade-out with Finish, which would end the screen, so a pending
  // retry has to take it first.
  if (sender && sender == main_.get() && message == kMsgSetFadedOut && restart_) {
    RestartFromDialog();
    return;
  }
  CMiniGame::OnMessage(message, sender);
}

void CSolitaire::OnGameMessage(int message, CPicturesSet* sender) {
  if (!sender) {
    if (message == kMsgHelpClosed) {
      DeleteLater(std::move(help_));
    } else if (message == kMsgHintClosed1) {
      // The oops pop-up: the draw it complained about is taken back.
      DeleteLater(std::move(hint_));
      oops_ = 0;
      // The undo touch plays its own click sound; this undo has no click.
      if (undoAvailable_ && !undoRunning_ && !AnyFlying()) {
        Undo();
        Play(SolitaireSound::Undo);
      }
    }
    return;
  }
  // The base class also passes on messages from senders it does not recognise; they stop here.
  if (sender != main_.get()) return;
  if (message == kUndoTouch) {
    if (undoAvailable_ && !help_ && !AnyFlying() && !undoRunning_) Undo();
  } else if (message == kPutAsideButton) {
    // During the tutorial the button works only when moves_ is 1 or 7. Elsewhere it toggles the
    // mode, as long as putAside_ is negative.
    const bool restricted = Tutorial() && moves_ != 1 && moves_ != 7;
    if (putAside_ < 0 && !restricted) putAsideMode_ = !putAsideMode_;
  } else if (message == kHelpButton) {
    if (!help_) {
      ScreenArgs args;
      args.number = kHelpPage;
      args.overBoard = true;  // over the cards' layers
      help_ = MakeScreen(ScreenKind::Help, this, args);
    }
  }
}

void CSolitaire::OnNoMoreCards(int message) {
  if (message == kGiveUp || message == kRetry) {
    // The first answer stands: a second click during the fade must not turn a retry into giving
    // up.
    if (noMoreCardsFading_) return;
    restart_ = message == kRetry;
    noMoreCardsFading_ = true;
    noMoreCards_->FadeOut(-1);
    return;
  }
  if (message != kMsgSetFadedOut) return;
  DeleteLater(std::move(noMoreCards_));
  noMoreCardsFading_ = false;
  ShiftOpenPile();
  // A retry leaves closing_ unset, so UpdateClosing keeps away from the main dialog; its faded-out
  // message reaches OnMessage, which calls RestartFromDialog. Giving up takes the shared way out
  // through BeginClosing.
  if (restart_) {
    if (main_) {
      main_->FadeOut(kRetryFadeSeconds);
      main_->Hide();
    }
  } else {
    end.failed = true;
    BeginClosing();
  }
  SetMusic(-1, kMusicFadeMs);
}

void CSolitaire::RestartFromDialog() {
  // The main dialog is still in its own call: it goes later, and a new one takes its place.
  restart_ = false;
  // Moved out before the new dialog is made, so the old one is not destroyed by the assignment
  // below.
  DeleteLater(std::move(main_));
  ClearDeal();
  // The same steps as in OpenMainDialog, except that owner_ and level_ stay as they are.
  main_ = std::make_unique<CPicturesSet>(this, kDialogLayer);
  main_->Load(kDialogFile);
  main_->FadeIn(-1);
  main_->SetShown(false, 1.0);
  StartLevel(level_, true);
  main_->Show(-1);
  // OnNoMoreCards changed the music when its dialog went; this sets the game's own again.
  SetMusic(kMiniGameMusic, kMusicFadeMs);
}
