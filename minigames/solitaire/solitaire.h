#pragma once
// Card solitaire: a hand-made tableau of cards (some face down, some turned, some lying on others), an
// open card, a stock of face-down cards and one put-aside slot. A free tableau card goes onto the open
// card when the ranks are one apart (2 and A wrap round, anything goes onto the joker); the stock is
// drawn from when stuck; the last take can be undone. An empty tableau wins; an empty stock with no
// fitting free card loses, and the player may deal the level again or give up.
#include <array>
#include <memory>
#include <vector>

#include "minigames/minigame.h"
#include "minigames/solitaire/solitaire_cards.h"
#include "minigames/solitaire/solitaire_editor.h"

class CSoundSample;
class CTextureInfo;
struct ScreenArgs;

// One card dealt onto the tableau, or drawn from the stock onto the open pile.
struct SolitaireDealtCard {
  enum State { kUnordered = 0, kOrdered = 1, kTableau = 2, kOpen = 3, kToOpen = 4, kFromStock = 5,
               kToSlot = 6, kInSlot = 7, kBack = 8 };
  CardValue value;
  int state = kUnordered, previousState = kUnordered;
  int num = 0;
  std::vector<int> blockedWith;
  int firstId = 0;  // seven consecutive element ids: +2 shadow, +3 face or back, +4 value, +6 glow
  double x = 0, y = 0, angle = 0;  // angle in radians
  bool faceDown = false;
  bool fromStock = false;  // reached the open pile from the stock
  double t = 0;            // flight time 0..1
  double startX = 0, startY = 0, startAngle = 0, targetX = 0, targetY = 0, targetAngle = 0;
  bool coin = false;
  bool hasFixed = false;
  CardValue fixedValue;
  double shake = 0;  // after a refused click
};

enum class SolitaireSound { False, Undo, Take, TakeFromDeck, Fanfare, Coin, Count };

class CSolitaire : public CMiniGame {
 public:
  CSolitaire();
  ~CSolitaire() override;

  // The screen factory's maker: a screen started with Init.
  static std::unique_ptr<CGameScreen> Make(CMessage* owner, const ScreenArgs& args);
  static CSolitaire* Current();

  // Loads the sounds and pictures, the main dialog and the layouts, deals the level (clamped to
  // 1..50) and starts the music.
  void Init(CMessage* owner, int level);
  // Reads every layout of the file into the slots; false when it cannot be read.
  bool LoadLayouts();
  // Deals the level's layout; restart sets the easy deal (more value attempts, more stock tries).
  void StartLevel(int level, bool restart);
  // Coin of a card: unreachable, since dealt cards carry none.
  void TakeCoin(SolitaireDealtCard& card);

  void OnMessage(int message, CPicturesSet* sender) override;
  void OnMouseDown(double x, double y) override;
  void OnMouseUp(double x, double y) override;
  void OnMouseMove(double x, double y) override;
  void Update(double dt) override;

  // Advances one card's flight (states 4, 6 and 8); true at arrival.
  void UpdateCardFlight(SolitaireDealtCard& card, double dt);
  // Puts the card's four elements at its place and angle.
  void MoveCardElements(const SolitaireDealtCard& card);

  // State, for tests and the editor.
  std::vector<SolitaireLayoutSlot>& Slots() { return slots_; }
  const std::vector<SolitaireDealtCard>& Cards() const { return cards_; }
  std::vector<SolitaireDealtCard>& Cards() { return cards_; }
  const SolitaireDealtCard* OpenCard() const;
  const std::vector<CardValue>& Stock() const { return stock_; }
  int FinishValue() const { return finishRank_; }
  const std::vector<int>& TakingOrder() const { return order_; }
  double StockX() const { return stockX_; }
  double OpenX() const { return openX_; }
  int Moves() const { return moves_; }
  int Draws() const { return draws_; }
  int JokerDraw() const { return jokerDraw_; }
  bool JokerGiven() const { return jokerGiven_; }
  bool EasyDeal() const { return easyDeal_; }
  bool UndoAvailable() const { return undoAvailable_; }
  bool UndoRunning() const { return undoRunning_; }
  bool Finished() const { return finished_; }
  bool Won() const { return won_; }
  bool PutAsideMode() const { return putAsideMode_; }
  int PutAsideCard() const { return putAside_; }
  int OopsState() const { return oops_; }
  CPicturesSet* NoMoreCardsDialog() const { return noMoreCards_.get(); }
  CGameScreen* HelpScreen() const { return help_.get(); }
  bool AnyFlying() const;
  // A card on the tableau or in the slot that no card still on the tableau covers.
  bool IsFree(const SolitaireDealtCard& card) const;
  // A free card that fits the open card.
  bool AnyFreeFits() const;
  CSolitaireEditor& Editor() { return editor_; }
  int Played(SolitaireSound s) const { return played_[static_cast<size_t>(s)]; }
  CTextureInfo* FacePicture(bool blocked) const { return blocked ? faceBlocked_ : face_; }

  static constexpr const char* kDialogFile = "dialogs\\solitaire.xml";
  static constexpr const char* kNoMoreCardsFile = "dialogs\\no_more_cards.xml";
  static constexpr int kDialogLayer = 126, kNoMoreCardsLayer = 140;
  static constexpr int kUndoTouch = 4, kPutAsideButton = 5, kHelpButton = 6, kUndoOn = 10, kUndoOff = 11,
                       kPutAsideArmed = 13, kPutAsideLook = 14, kUndoLook = 16, kStatusText = 37,
                       kCoinsText = 38;
  static constexpr int kGiveUp = 1, kRetry = 2;
  static constexpr int kFirstCardId = 70, kIdsPerCard = 7, kStockId = 1001, kGlowId = 3000,
                       kPointerId = 74000;
  static constexpr double kCentreX = 683, kCentreY = 290, kPileY = 525, kSlotX = 408, kSlotY = 525;
  static constexpr double kSlideShiftY = 300;
  static constexpr int kMaxOrderPasses = 10000, kPicksPerPass = 20;
  static constexpr const char* kBlockedProblem = "Problem with blocked card";
  static constexpr int kHelpPage = 8;
  static constexpr const char* kClickCardHint = "Hints\\solit_click_card.xml";
  static constexpr const char* kPutAsideTooHint = "Hints\\you_can_pu_aside_too.xml";
  static constexpr const char* kPutAsideToo2Hint = "Hints\\you_can_pu_aside_too2.xml";
  static constexpr const char* kTakeACardHint = "Hints\\you_can_take_a_card.xml";
  static constexpr const char* kUseSlotHint = "Hints\\use_slot_to_put_aside.xml";
  static constexpr const char* kSequenceHint = "Hints\\look_you_would_have_sequence.xml";
  static constexpr const char* kNoSuitableHint = "Hints\\solit_no_suitable.xml";
  static constexpr const char* kAceHint = "Hints\\solit_ace.xml";
  static constexpr const char* kOopsHint = "Hints\\solit_oops.xml";

 protected:
  void OnGameMessage(int message, CPicturesSet* sender) override;
  bool SkipAllowed() const override { return !finished_; }
  void OnSkipped() override;

 private:
  friend class CSolitaireEditor;

  void LoadPictures();
  void ReleasePictures();
  void ClearDeal();
  void AddCardElements(SolitaireDealtCard& card, int layer);
  void ShowFace(const SolitaireDealtCard& card, bool blocked);
  void RaiseCard(SolitaireDealtCard& card);
  void AddStockElements();
  void RemoveTopStockElement();
  void Shuffle(std::vector<CardValue>& values);
  int Index(int num) const;  // the dealt card with the number, or -1
  // Leaves the numbers of tableau cards in a dealt card's list, each once.
  void KeepTableauBlockers(std::vector<int>& blockedWith) const;
  bool HintsOn() const;
  bool Tutorial() const { return level_ == 1 && HintsOn(); }
  void Play(SolitaireSound s);
  int HitCard(double x, double y) const;
  void ClickCard(int index);
  void ClickStock();
  void Draw();
  void StartFlight(SolitaireDealtCard& card, int state, double tx, double ty, double ta);
  void Arrive(SolitaireDealtCard& card);
  void Undo();
  void TurnUpUncovered();
  void ShiftOpenPile();
  void OnNoMoreCards(int message);
  void RestartFromDialog();
  void UpdateTutorial(double dt);
  void UpdateLooks(double dt);
  void UpdateOneOffHints(double dt);
  void UpdateEnd(double dt);
  void UpdateStockGlow();

  std::vector<SolitaireLayoutSlot> slots_;
  std::vector<SolitaireDealtCard> cards_;
  std::vector<int> openPile_;  // indices into cards_, bottom first
  std::vector<int> order_;     // the taking order
  std::vector<CardValue> stock_, fixedDeck_;
  int finishRank_ = -1;  // the stock's last card as a value index (suit * 13 + rank), -1 none
  int nextId_ = kFirstCardId, nextLayer_ = 1;
  int shiftX_ = 0, shiftY_ = 0;  // the centring of the tableau
  double stockX_ = 0, openX_ = 0;
  int putAside_ = -1;  // index of the card in (or flying to) the slot
  bool putAsideMode_ = false;
  int moves_ = 0, draws_ = 0, jokerDraw_ = 1;
  int lastTaken_ = -1;
  bool easyDeal_ = false, jokerGiven_ = false, undoAvailable_ = false, undoRunning_ = false;
  bool finished_ = false, won_ = false, restart_ = false;
  int oops_ = 0;
  double inputTimer_ = 0, playTime_ = 0, tutorialTimer_ = 0, blinkTimer_ = 0, sequenceTimer_ = 20;
  double stuckTimer_ = 0, winTimer_ = -1;
  bool slotHintShown_ = false, noSuitableShown_ = false, aceShown_ = false, sequenceArmed_ = false;
  std::unique_ptr<CPicturesSet> noMoreCards_;
  bool noMoreCardsFading_ = false;
  std::unique_ptr<CGameScreen> help_;
  std::array<CTextureInfo*, kCardSuits * kCardRanks> faces_{};
  CTextureInfo *back_ = nullptr, *joker_ = nullptr, *shadow_ = nullptr, *face_ = nullptr,
               *faceBlocked_ = nullptr, *glow_ = nullptr;
  std::array<CSoundSample*, static_cast<size_t>(SolitaireSound::Count)> sounds_{};
  std::array<int, static_cast<size_t>(SolitaireSound::Count)> played_{};
  int coins_ = 0;
  CSolitaireEditor editor_;
};
