// Card solitaire: the frame update (tutorial, flights, looks, hints, the end).
#include <cmath>
#include <cstdio>

#include "gui/pictures_set.h"
#include "minigames/solitaire/solitaire.h"
#include "shell/profile_manager.h"

namespace {

// Each frame advances the flights first and then derives looks, hints and the end of the game from
// where the cards now are. The steps share the card states, moves_ and a set of timers, and hints
// hold the tutorial's timers still while they show. UpdateEnd decides on a win or loss once
// nothing flies, and UpdateClosing comes late because nothing of the screen may be touched after
// it reports true. With the editor enabled none of this runs.
constexpr double kPi = 3.14159265f;
// UpdateTutorial takes the cosine of ten times the remaining time: 10 * 6 pi / 10 = 6 pi, three
// whole blinks that start and end at full alpha.
constexpr double kBlinkSeconds = 6 * kPi / 10;
constexpr double kShakeFall = 44, kShakeAmplitude = 1.5;
constexpr double kGlowFade = 0.2;
constexpr double kFanfareDelay = 0.5;
constexpr double kNoSuitableAfter = 0.5;
constexpr unsigned kMusicFadeMs = 1500;

using Card = SolitaireDealtCard;

// Shown or hidden: pictures by their alpha, buttons and touch areas also for the mouse.
void Show(CPicturesSet& set, int id, bool on) {
  set.SetVisible(id, on);
  set.SetAlpha(id, on ? 1.0 : 0.0);
}

}  // namespace

void CSolitaire::Update(double dtIn) {
  const double dt = static_cast<float>(dtIn);
  if (editor_.enabled) {
    editor_.Update(*this);
    return;
  }
  UpdateTutorial(dt);
  inputTimer_ = std::max(0.0, inputTimer_ - dt);
  if (moves_ > 0) playTime_ += dt;
  // Arrive leaves the length of cards_ alone, so the loop is undisturbed; cards returned to the
  // stock are dropped after it.
  for (size_t i = 0; i < cards_.size(); ++i) UpdateCardFlight(cards_[i], dt);
  // A drawn card that went back onto the stock is gone; it was the last one drawn.
  while (!cards_.empty() && cards_.back().state == Card::kFromStock) cards_.pop_back();
  UpdateLooks(dt);
  UpdateOneOffHints(dt);
  UpdateEnd(dt);
  if (UpdateClosing()) return;  // the owner has been told; it may have deleted this screen
  UpdateStockGlow();
  if (main_) {
    main_->SetText(kStatusText, " ");
    char text[16];
    std::snprintf(text, sizeof text, "%d", g_profileManager ? g_profileManager->GetCoins() : 0);
    main_->SetText(kCoinsText, text);
  }
}

void CSolitaire::UpdateTutorial(double dt) {
  if (!main_) return;
  const bool tutorial = Tutorial();
  // The put-aside button's looks: armed or not; hidden before the first take of the tutorial.
  const bool hidden = tutorial && moves_ == 0;
  Show(*main_, kPutAsideArmed, !hidden && putAsideMode_);
  Show(*main_, kPutAsideLook, !hidden && !putAsideMode_);
  Show(*main_, kPutAsideButton, !hidden);
  if (!tutorial || hint_ || help_) return;
  if (moves_ == 1 && !slotHintShown_) {
    slotHintShown_ = true;
    ShowHint(kUseSlotHint, 0);
  }
  // The pointer sits on the card the script wants next.
  const int wanted = moves_ == 1 ? 3 : (moves_ == 7 ? 8 : -1);
  int target = -1;
  for (size_t i = 0; i < cards_.size() && wanted >= 0; ++i)
    if (cards_[i].state == Card::kTableau && IsFree(cards_[i]) && cards_[i].value.rank == wanted) target = static_cast<int>(i);
  // Removed and added anew, so the pointer follows the wanted card and vanishes when there is
  // none.
  main_->RemoveElement(kPointerId);
  if (target >= 0 && !closing_) {
    const Card& c = cards_[static_cast<size_t>(target)];
    main_->AddTexture(glow_, kPointerId, c.x, c.y, 9001);
    main_->SetAngle(kPointerId, c.angle);
    main_->SetAlpha(kPointerId, 0.5 + 0.5 * std::sin(main_->TotalTime() * 6));
  }
  // Set by a refused click in ClickCard. It runs down once the hint has closed, and then the
  // put-aside button blinks.
  if (tutorialTimer_ > 0) {
    tutorialTimer_ -= dt;
    if (tutorialTimer_ <= 0) blinkTimer_ = kBlinkSeconds;
  }
  if (blinkTimer_ > 0) {
    blinkTimer_ = std::max(0.0, blinkTimer_ - dt);
    main_->SetAlpha(kPutAsideLook, 0.5 + 0.5 * std::cos(blinkTimer_ * 10));
  }
  // Starting at 14 brings the first hint about one second after the seventh take; the reset to 0
  // makes later ones wait 15 seconds.
  if (moves_ == 6) sequenceArmed_ = true, sequenceTimer_ = 14;
  if (moves_ == 7 && sequenceArmed_) {
    sequenceTimer_ += dt;
    if (sequenceTimer_ > 15) {
      ShowHint(kSequenceHint, 0);
      sequenceTimer_ = 0;
    }
  }
}

void CSolitaire::UpdateLooks(double dt) {
  if (!main_) return;
  const bool flying = AnyFlying();
  const bool undoUsable = undoAvailable_ && !undoRunning_ && !flying;
  main_->SetVisible(kUndoTouch, undoUsable);
  Show(*main_, kUndoOn, undoUsable);
  Show(*main_, kUndoLook, undoUsable);
  Show(*main_, kUndoOff, !undoUsable);
  // Of the open pile only the top card shows, and the one below it while an undo flies.
  for (size_t k = 0; k < openPile_.size(); ++k) {
    // A card in flight is not in the pile, so the one below the top is shown as well until it
    // lands.
    const bool show = k + 1 == openPile_.size() || (undoRunning_ && k + 2 == openPile_.size()) ||
                      (flying && k + 2 == openPile_.size());
    for (int e : {2, 3, 4}) Show(*main_, cards_[static_cast<size_t>(openPile_[k])].firstId + e, show);
  }
  const Card* open = OpenCard();
  for (Card& c : cards_) {
    if (c.state != Card::kTableau && c.state != Card::kInSlot) continue;
    const bool free = IsFree(c);
    ShowFace(c, !free);
    // The glow pulses while the card can be taken. Afterwards its alpha falls by 5 per second,
    // gone within 0.2 seconds.
    const bool glow = Tutorial() && free && !flying && open && CardFits(c.value.rank, open->value.rank);
    if (glow)
      main_->SetAlpha(c.firstId + 6, 0.5 + 0.5 * std::sin(main_->TotalTime() * 8));
    else if (main_->GetAlpha(c.firstId + 6) > 0)
      main_->SetAlpha(c.firstId + 6, std::max(0.0, main_->GetAlpha(c.firstId + 6) - dt / kGlowFade));
    // The phase drops from 2 pi at 44 per second, about 0.14 seconds. It ends at exactly 0, where
    // the sine is 0 and the card is back at c.x; c.x itself is untouched, so hit tests do not
    // shake along.
    if (c.shake > 0) {
      c.shake = std::max(0.0, c.shake - kShakeFall * dt);
      const double dx = kShakeAmplitude * std::sin(c.shake);
      for (int e : {2, 3, 4, 6}) main_->SetPosition(c.firstId + e, c.x + dx, c.y);
    }
  }
}

void CSolitaire::UpdateOneOffHints(double dt) {
  const bool flying = AnyFlying();
  // Measures how long nothing has flown, so that the hint does not appear the moment a card lands.
  stuckTimer_ = flying ? 0 : stuckTimer_ + dt;
  if (!Tutorial() || (oops_ >= 1 && oops_ <= 9) || help_ || hint_ || finished_) return;
  const bool fits = AnyFreeFits();
  if (!noSuitableShown_ && moves_ > 1 && !fits && stuckTimer_ > kNoSuitableAfter) {
    noSuitableShown_ = true;
    ShowHint(kNoSuitableHint, 0);
  } else if (!aceShown_ && fits && OpenCard() && OpenCard()->value.rank == kAceRank) {
    aceShown_ = true;
    ShowHint(kAceHint, 0);
  }
}

void CSolitaire::UpdateEnd(double dt) {
  if (winTimer_ >= 0) {
    winTimer_ += dt;
    if (winTimer_ >= kFanfareDelay) {
      // -1 means off. Cleared before the dialog opens, so the fanfare and the completed count come
      // once per win.
      winTimer_ = -1;
      Play(SolitaireSound::Fanfare);
      if (g_profileManager) g_profileManager->IncSolitaireCompleted();
      OpenCompleteDialog();
    }
    return;
  }
  // A flying card is in neither the tableau nor the slot. Judging now could call the game won
  // while an undo is carrying the last card back.
  if (finished_ || closing_ || AnyFlying() || undoRunning_) return;
  bool left = false;
  for (const Card& c : cards_)
    if (c.state == Card::kTableau || c.state == Card::kInSlot) left = true;
  if (!left) {
    finished_ = won_ = true;
    SetMusic(-1, kMusicFadeMs);
    if (main_) main_->Hide();
    ShiftOpenPile();
    winTimer_ = 0;
    return;
  }
  // A lost game needs both: no stock to draw from and no free card, the put-aside one included,
  // that fits the open card.
  if (stock_.empty() && !AnyFreeFits()) {
    finished_ = true;
    won_ = false;
    noMoreCards_ = std::make_unique<CPicturesSet>(this, kNoMoreCardsLayer);
    noMoreCards_->Load(kNoMoreCardsFile);
    noMoreCards_->FadeIn(-1);
    SetMusic(-1, kMusicFadeMs);
  }
}

void CSolitaire::UpdateStockGlow() {
  if (!main_) return;
  const bool on = Tutorial() && !AnyFreeFits() && !stock_.empty() && !AnyFlying() && moves_ >= 6 && moves_ != 7;
  if (!on) {
    main_->SetAlpha(kGlowId, 0);
    return;
  }
  // on requires a filled stock, so size() - 1 cannot wrap. With four cards the glow sits 9 pixels
  // along, on the top one.
  main_->SetPosition(kGlowId, stockX_ + 3.0 * static_cast<double>(stock_.size() - 1), kPileY);
  main_->SetAlpha(kGlowId, 0.5 + 0.5 * std::sin(main_->TotalTime() * 6));
}
