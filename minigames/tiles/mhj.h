#pragma once
// Tile pairs: square tiles stacked in up to eight layers, each with one of 20 symbols. The player takes
// free tiles away in matching pairs until the board is empty. One tile can be set aside in the side
// slot, where it can also swap its symbol with a selected tile; the last action can be undone; a hint
// button, recharged over 5 seconds, points at a free pair. No pair left with the slot full ends the
// game lost, with an offer to deal the level again.
#include <array>
#include <memory>

#include "minigames/minigame.h"
#include "minigames/tiles/mhj_board.h"
#include "minigames/tiles/mhj_deal.h"

class CSoundSample;
class CTextureInfo;
struct ParticleDescription;

enum class MhjSound {
  Good,
  Incorrect,
  Combo,
  Blocked,  // loaded, never played
  Click,
  Fanfare,
  HintAppears,
  Coin,  // loaded, never played
  Spawn,
  HintReady,
  Click2,
  Count
};

// The last action, for one step of undo.
struct MhjAction {
  int kind = 0;  // 0 none, 1 pair removed, 2 block put into the side slot, 3 symbols exchanged
  MhjBlock* first = nullptr;
  bool firstInSlot = false;
  MhjBlock* second = nullptr;
  bool secondInSlot = false;
  int layer = 0, x = 0, y = 0;  // kind 2: where the block lay
  double sx = 0, sy = 0;
};

class CMhj : public CMiniGame {
 public:
  CMhj();
  ~CMhj() override;

  // Opens the main dialog (the slide starts at once), gets the pictures and sounds and deals the level
  // (below 1 plays as 1). The music is left as it is until the opening ends.
  void Init(CMessage* owner, int level);
  // Resets the game and deals the level; also the restart after the no-more-moves dialog.
  void LoadLayout(int level);

  void OnMouseDown(double x, double y) override;
  void OnMouseMove(double x, double y) override;
  void Update(double dt) override;
  void Render() override;
  // The main dialog's post-render hook: the current game's Render.
  static void DrawHook();
  static CMhj* Current();

  // The rules, on the current game's board (false without one).
  static bool IsBlocked(const MhjBlock& b);
  static bool IsBlockedSides(const MhjBlock& b);
  static bool IsBlockedLeft(const MhjBlock& b);
  static bool IsCovered(const MhjBlock& b);
  static bool SymbolsMatch(int a, int b) { return MhjSymbolsMatch(a, b); }
  static int SymbolKindsForLevel(int level) { return MhjSymbolKindsForLevel(level); }

  // True when the block was locked (covered or side-blocked); whether the click was taken is in handled.
  bool ClickBlock(MhjBlock* b, double x, double y, bool* handled);
  // Counts the free matching pairs; the hint pair is the last found, the spare block a free one.
  int FindFreePair();
  void Undo();
  // The block under the stored mouse point, for the hover glow.
  MhjBlock* BlockAtPoint() const;
  // The click rectangle of a block.
  static bool ClickHits(const MhjBlock& b, double x, double y);

  // State, for tests.
  const MhjBoard& Board() const { return board_; }
  MhjBoard& Board() { return board_; }
  const MhjDealStats& DealStats() const { return deal_; }
  MhjBlock* Selected() const { return selected_; }
  MhjBlock* SideBlock() const { return side_; }
  MhjBlock* Hovered() const { return hovered_; }
  const MhjAction& LastAction() const { return last_; }
  MhjBlock* HintFirst() const { return hintA_; }
  MhjBlock* HintSecond() const { return hintB_; }
  MhjBlock* SpareBlock() const { return spare_; }
  int HintState() const { return hintState_; }
  double HintAlpha() const { return hintAlpha_; }
  double Charge() const { return charge_; }
  bool Opening() const { return opening_; }
  double OpeningTime() const { return openingTime_; }
  double Shade(int i) const { return shades_[static_cast<size_t>(i)]; }
  double ShadeFactor() const { return shadeFactor_; }
  double StuckTimer() const { return stuckTimer_; }
  double PlayTime() const { return playTime_; }
  bool Finished() const { return finished_; }
  bool Won() const { return won_; }
  bool Ended() const { return ended_; }
  bool Restarting() const { return restart_; }
  int LayersHolding() const { return layersHolding_; }
  CPicturesSet* NoMovesDialog() const { return noMoves_.get(); }
  CGameScreen* HelpScreen() const { return help_.get(); }
  int Played(MhjSound s) const { return played_[static_cast<size_t>(s)]; }

  static constexpr const char* kDialogFile = "dialogs\\mahjong.xml";
  static constexpr int kDialogLayer = 126;
  static constexpr const char* kNoMovesFile = "dialogs\\no_more_moves.xml";
  static constexpr int kNoMovesLayer = 128;
  static constexpr const char* kLockedHint = "Hints\\mhj_tile_locked.xml";
  static constexpr const char* kFindPairsHint = "Hints\\mhj_find_pairs.xml";
  static constexpr const char* kStuckHint = "Hints\\ftd_hint_stuck.xml";
  static constexpr const char* kSubstituteHint = "Hints\\substitute_leaves.xml";
  static constexpr const char* kUseSlotHint = "Hints\\mhj_use_slot.xml";
  static constexpr int kHelpPage = 9;
  static constexpr int kSubstituteHintStatus = 9;  // the profile's one-off hint of the substitution
  // Main dialog ids.
  static constexpr int kHintButton = 4, kChargeBar = 5, kReadyBurst = 6, kReadyGlow = 7, kChargeSpark = 8;
  static constexpr int kSlotButton = 101, kUndoButton = 102, kHelpButton = 104;
  static constexpr int kAnswerRetry = 1, kAnswerGiveUp = 2;
  static constexpr double kSlotX = 1244, kSlotY = 210;  // the side block's place
  static constexpr double kOpeningSeconds = 4.0, kStuckSeconds = 10.0, kNoMovesDelay = 2.0;
  static constexpr double kChargeSeconds = 5.0, kShakeSeconds = 1.0, kInputLock = 0.02;
  // The depth shades of the layers below the highest, from the top down, at every deal.
  static constexpr std::array<double, kMhjLayers> kShadeRow = {0.0, 0.2, 0.3, 0.4, 0.45, 0.55, 0.6, 0.65};

 protected:
  void OnGameMessage(int message, CPicturesSet* sender) override;
  bool SkipAllowed() const override { return !finished_; }
  void OnSkipped() override;

 private:
  void LoadPictures();
  void PutIntoSlot();
  void UseHint();
  void OnNoMovesDialog(int message);
  void RemovePair(MhjBlock* a, MhjBlock* s);
  void Exchange(MhjBlock* a, MhjBlock* s);
  bool HintsWanted() const;
  void ShowHintAt(const char* file, double x, double y);

  // The steps of the frame update.
  void UpdateShades(double dt);
  void UpdateStuckHint(double dt);
  void UpdateOpening(double dt);
  void UpdateBlocks(double dt);
  void UpdateOneOffHints(int pairs);
  void UpdateEnd(int pairs, double dt);
  void UpdateHint(double dt);
  void UpdateCharge(double dt);
  void UpdateHover(double dt);
  void SettleNoMovesDialog();

  void CountLayersHolding();
  void RenderBlock(const MhjBlock& b) const;
  void Play(MhjSound s);

  MhjBoard board_;
  MhjDealStats deal_;
  int remaining_ = 0;
  int layersHolding_ = 0;
  std::array<double, kMhjLayers> shades_{};
  MhjBlock* selected_ = nullptr;
  MhjBlock* side_ = nullptr;
  MhjBlock* hovered_ = nullptr;
  MhjAction last_;

  bool initialised_ = false;
  bool opening_ = true;
  double openingTime_ = 0, shadeFactor_ = 0;
  double closeAlpha_ = 1.0, restartAlpha_ = 1.0;
  int hintState_ = 0;
  double hintAlpha_ = 0, hintTime_ = 0;
  MhjBlock* hintA_ = nullptr;
  MhjBlock* hintB_ = nullptr;
  MhjBlock* spare_ = nullptr;
  double charge_ = 1.0;
  double inputLock_ = 0, stuckTimer_ = 0, noMovesTimer_ = 0, idleTime_ = 0, hoverGlow_ = 0;
  int hoverState_ = 0;
  double playTime_ = 0;
  double mouseX_ = -1, mouseY_ = -1;
  bool finished_ = false, won_ = false, ended_ = false, restart_ = false, retry_ = false;
  bool firstClick_ = false, updatedOnce_ = false, substituteShown_ = false, slotUsed_ = false;
  bool endDialogOpened_ = false, musicOff_ = false, noMovesFading_ = false;

  std::unique_ptr<CPicturesSet> noMoves_;
  std::unique_ptr<CGameScreen> help_;

  std::array<CTextureInfo*, kMhjSymbols> symbols_{};
  CTextureInfo* maskBlack_ = nullptr;
  CTextureInfo* topEffect_ = nullptr;
  CTextureInfo* gloss_ = nullptr;
  CTextureInfo* shadow_ = nullptr;
  CTextureInfo* maskGreen_ = nullptr;
  CTextureInfo* arrow_ = nullptr;
  ParticleDescription* chargeSpark_ = nullptr;  // element 8's description, whose spread follows the charge
  std::array<CSoundSample*, static_cast<size_t>(MhjSound::Count)> sounds_{};
  std::array<int, static_cast<size_t>(MhjSound::Count)> played_{};
};
