// Tile pairs: the screen's start, its pictures and sounds, the deal of a level and the messages of its
// dialogs.
#include "minigames/tiles/mhj.h"

#include <iterator>
#include <string>

#include "effects/particle_description.h"
#include "engine/qor.h"
#include "gui/deferred_delete.h"
#include "gui/pictures_set.h"
#include "media/resource_manager.h"
#include "media/sound_manager.h"
#include "media/sound_sample.h"
#include "minigames/tiles/mhj_layout.h"
#include "shell/profile_manager.h"
#include "shell/screen_factory.h"

namespace {

// Prepares the tile game and routes its dialogs' messages, with this pointer leading static
// callers to the running game. Init loads sounds, dialog and pictures and then calls LoadLayout,
// which resets the state, fills the board from the level's layout and deals symbols onto it. The
// answer in the no-more-moves dialog is stored first and acted on after the dialog has faded.
// Screens that go away during a message are handed to DeleteLater, not destroyed on the spot.
CMhj* g_currentMhj = nullptr;

// Indexed by MhjSound, so the order must follow the enum. The assertion below checks the number of
// names but not their order.
constexpr const char* kSoundNames[] = {"blocks_tile_good.ogg",
                                       "blocks_tile_incorrect.ogg",
                                       "blocks_complete_combo.ogg",
                                       "blocks_blocked_tile.ogg",
                                       "mouse_click.ogg",
                                       "LevelCompleteFanfares.ogg",
                                       "hint_appears.ogg",
                                       "blocks_coin_taked.ogg",
                                       "blocks_tile_spawn.ogg",
                                       "can_use_hint.ogg",
                                       "mouse_click.ogg"};
static_assert(std::size(kSoundNames) == static_cast<size_t>(MhjSound::Count));

constexpr const char* kSymbolFolder = "graph\\pyramid\\Symbols\\";
constexpr unsigned kMusicFadeMs = 1500;

CTextureInfo* Picture(const std::string& name) {
  return g_resourceManager ? g_resourceManager->GetTexture(name.c_str(), false) : nullptr;
}

}  // namespace

CMhj::CMhj() : CMiniGame(kMsgMahjongEnded) { shades_ = kShadeRow; }

CMhj::~CMhj() {
  // Cleared first, so that DrawHook and the static rules find no game while the members go. The
  // comparison spares a newer game that has taken the place.
  if (g_currentMhj == this) g_currentMhj = nullptr;
  main_.reset();
  noMoves_.reset();
  board_.Clear();
  hint_.reset();
  help_.reset();
  complete_.reset();
  skip_.reset();
}

CMhj* CMhj::Current() { return g_currentMhj; }

void CMhj::DrawHook() {
  // The hook is a plain static function without an object, hence the detour through the current
  // game.
  if (g_currentMhj) g_currentMhj->Render();
}

bool CMhj::IsBlocked(const MhjBlock& b) { return g_currentMhj && g_currentMhj->board_.IsBlocked(b); }
bool CMhj::IsBlockedSides(const MhjBlock& b) {
  return g_currentMhj && g_currentMhj->board_.IsBlockedSides(b);
}
bool CMhj::IsBlockedLeft(const MhjBlock& b) { return g_currentMhj && g_currentMhj->board_.IsBlockedLeft(b); }
bool CMhj::IsCovered(const MhjBlock& b) { return g_currentMhj && g_currentMhj->board_.IsCovered(b); }

void CMhj::Init(CMessage* owner, int level) {
  if (level < 1) level = 1;
  shadeFactor_ = 0;
  // Set before the render hook is installed, which draws through it.
  g_currentMhj = this;
  // Loaded ahead of LoadLayout, which plays the spawn sound.
  for (size_t i = 0; i < sounds_.size(); ++i)
    sounds_[i] = g_soundManager ? g_soundManager->GetSample(kSoundNames[i]) : nullptr;
  OpenMainDialog(owner, level, kDialogFile, kDialogLayer);
  main_->Show(-1);
  main_->SetPostRenderCallback(&CMhj::DrawHook);
  // Needs the open main dialog, for the spark's description is looked up by the name in its
  // element.
  LoadPictures();
  initialised_ = false;
  LoadLayout(level);
  initialised_ = true;
}

void CMhj::LoadPictures() {
  // The files count backwards: with 20 symbols, symbol 0 gets Item20 and symbol 19 gets Item1.
  for (int i = 0; i < kMhjSymbols; ++i)
    symbols_[static_cast<size_t>(i)] =
        Picture(std::string(kSymbolFolder) + "Item" + std::to_string(kMhjSymbols - i) + ".png");
  maskBlack_ = Picture(std::string(kSymbolFolder) + "MAHJONG_mask_black_common.png");
  topEffect_ = Picture(std::string(kSymbolFolder) + "TopEffect.png");
  gloss_ = Picture(std::string(kSymbolFolder) + "gloss.png");
  shadow_ = Picture(std::string(kSymbolFolder) + "MAHJONG_block_shadow_free_01.png");
  maskGreen_ = Picture(std::string(kSymbolFolder) + "MAHJONG_mask_green.png");
  arrow_ = Picture("graph\\i\\iFace_arrow_bottom.png");
  const PictureElement* spark = main_ ? main_->FindElement(kChargeSpark) : nullptr;
  // Stays unset unless element 8 is a particle element with a source name.
  if (g_resourceManager && spark && spark->kind == PictureElementKind::Ps && !spark->sourceName.empty())
    chargeSpark_ = g_resourceManager->GetParticleDescription(spark->sourceName.c_str());
}

void CMhj::LoadLayout(int level) {
  if (level < 1) level = 1;
  if (g_profileManager) g_profileManager->ClearHintStatus(kSubstituteHintStatus);
  end.won = false;
  if (hint_) DeleteLater(std::move(hint_));
  stuckTimer_ = 0;
  inputLock_ = 0;
  substituteShown_ = slotUsed_ = false;
  Play(MhjSound::Spawn);
  charge_ = 1.0;
  closeAlpha_ = restartAlpha_ = 1.0;
  hintState_ = 0;
  hintAlpha_ = hintTime_ = 0;
  restart_ = finished_ = won_ = ended_ = closing_ = false;
  endDialogOpened_ = musicOff_ = false;
  noMovesTimer_ = 0;
  // The undo record and the pointers below refer to blocks of the old board, so they are reset
  // before it is cleared.
  last_ = MhjAction{};
  opening_ = true;
  openingTime_ = 0;
  firstClick_ = false;
  playTime_ = 0;
  selected_ = side_ = hovered_ = hintA_ = hintB_ = spare_ = nullptr;
  hoverState_ = 0;
  hoverGlow_ = 0;
  level_ = level;

  board_.Clear();
  shades_ = kShadeRow;
  MhjLayoutData layout;
  if (!LoadMhjLayout(level, &layout) && g_qor)
    g_qor->System_Log("tile pairs: the layout file cannot be read");
  int refused = layout.skipped;
  // Blocks the board refuses are counted together with those the loader skipped, and the rest of
  // the layout is still used.
  for (const MhjLayoutBlock& b : layout.blocks)
    if (!board_.Add(b.x, b.y, b.h, b.t)) ++refused;
  // Tested after the refusals, since they can change the parity: 46 blocks with one refused leave
  // 45, and dropping one more gives 22 pairs.
  if (board_.Count() % 2 != 0) {
    board_.DropLast();  // no partner for it
    ++refused;
  }
  if (refused > 0 && g_qor) g_qor->System_Log("tile pairs: %d blocks of the layout left out", refused);
  // Deals to the finished board, so it must come after the last block is added or dropped.
  deal_ = DealMhj(&board_, MhjSymbolKindsForLevel(level));
  if (!deal_.clearable && g_qor) g_qor->System_Log("tile pairs: no clearing order found; dealt at random");
  // Both figures are taken from the board as dealt, not from the layout file.
  remaining_ = board_.Count();
  layersHolding_ = board_.highest;
}

bool CMhj::HintsWanted() const {
  return level_ == 1 && g_profileManager && !g_profileManager->HintsDisabled();
}

void CMhj::ShowHintAt(const char* file, double x, double y) { ShowHint(file, 0, true, x, y); }

void CMhj::Play(MhjSound s) {
  // Counts requests, including those for which no sample was loaded.
  ++played_[static_cast<size_t>(s)];
  PlaySample(sounds_[static_cast<size_t>(s)]);
}

void CMhj::OnSkipped() {
  finished_ = true;
  end.failed = true;
}

void CMhj::OnGameMessage(int message, CPicturesSet* sender) {
  if (!sender) {
    if (message == kMsgHelpClosed) DeleteLater(std::move(help_));
    return;
  }
  // Comes before the finished_ test, so the answers get through even when the main dialog's
  // buttons no longer do.
  if (sender == noMoves_.get()) {
    OnNoMovesDialog(message);
    return;
  }
  if (sender != main_.get() || finished_) return;
  switch (message) {
    case kHelpButton:
      if (!help_) {
        ScreenArgs args;
        args.number = kHelpPage;
        args.overBoard = true;  // the pages draw above the board
        help_ = MakeScreen(ScreenKind::Help, this, args);
      }
      break;
    case kHintButton:
      UseHint();
      break;
    case kSlotButton:
      PutIntoSlot();
      break;
    case kUndoButton:
      // Kind 0 means there is no action to take back.
      if (last_.kind != 0) Undo();
      break;
    default:
      break;
  }
}

void CMhj::OnNoMovesDialog(int message) {
  // Both answers just record the choice and start the fade; the faded-out message comes later and
  // carries it out.
  if (message == kAnswerRetry) {
    retry_ = true;
    noMoves_->FadeOut(-1);
    noMovesFading_ = true;
  } else if (message == kAnswerGiveUp) {
    retry_ = false;
    noMoves_->FadeOut(-1);
    noMovesFading_ = true;
    SetMusic(-1, kMusicFadeMs);
  } else if (message == kMsgSetFadedOut) {
    const bool retry = retry_;  // read before the dialog goes
    DeleteLater(std::move(noMoves_));
    noMovesFading_ = false;
    if (retry) {
      // Raises a flag instead of dealing here; the new deal is left to a later step.
      restart_ = true;
      restartAlpha_ = 1.0;
    } else {
      end.failed = true;  // lost, and given up
      BeginClosing();
    }
  }
}

// The handler clears noMovesFading_ and gives up noMoves_, so the message made up here is not
// acted on twice. A null sender is no obstacle, as the handler is called directly.
void CMhj::SettleNoMovesDialog() {
  // A dialog whose fade-out is over without telling (a fade time of 0) has faded out all the same.
  if (noMoves_ && noMovesFading_ && noMoves_->FadeValue() == 0) OnNoMovesDialog(kMsgSetFadedOut);
}
