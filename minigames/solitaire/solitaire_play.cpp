// Card solitaire: clicks on the tableau, the slot and the stock, card flights and the undo.
#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "engine/qor.h"
#include "gui/pictures_set.h"
#include "minigames/solitaire/solitaire.h"
#include "shell/profile_manager.h"

namespace {

// A click on the table ends in a shake, a hint or a card flight. ClickCard, Draw and Undo launch a
// card with StartFlight, the frame update moves it through UpdateCardFlight, and Arrive books the
// landing in the open pile, the stock and the counters. openPile_ and putAside_ hold indices into
// cards_, so cards may be added or dropped at its end alone. A card leaves the tableau as soon as
// it starts to fly, which frees the cards under it before it lands.
constexpr double kPi = 3.14159265f;
constexpr double kInset = 5;
constexpr double kInputPause = 0.3;
constexpr double kArc = 40;
constexpr int kRareTries = 2, kEasyTries = 5;
constexpr int kOopsLimit = 3, kOopsAfterMoves = 5, kTutorialOopsMoves = 15, kTutorialOopsCountMoves = 14;

using Card = SolitaireDealtCard;

// The point turned into the frame of a card at (cx, cy) turned by angle (about its top-left corner).
void ToCardFrame(double x, double y, double cx, double cy, double angle, double* u, double* v) {
  // Turns the offset back by the card's angle: u runs along the width, v down the height. At a
  // quarter turn (c = 0, s = 1) an offset of (0, 10) gives u = 10, v = 0.
  const double dx = x - cx, dy = y - cy, c = std::cos(angle), s = std::sin(angle);
  *u = dx * c + dy * s;
  *v = -dx * s + dy * c;
}

bool InSlot(double x, double y) {
  return x > CSolitaire::kSlotX && x < CSolitaire::kSlotX + kCardW && y > CSolitaire::kSlotY &&
         y < CSolitaire::kSlotY + kCardH;
}

}  // namespace

const SolitaireDealtCard* CSolitaire::OpenCard() const {
  // The pointer is good until cards_ grows, as it does in Draw; fetch it again after that.
  return openPile_.empty() ? nullptr : &cards_[static_cast<size_t>(openPile_.back())];
}

bool CSolitaire::AnyFlying() const {
  for (const Card& c : cards_)
    if (c.state == Card::kToOpen || c.state == Card::kToSlot || c.state == Card::kBack) return true;
  return false;
}

bool CSolitaire::IsFree(const SolitaireDealtCard& card) const {
  for (int b : card.blockedWith) {
    const int i = Index(b);
    // A blocker counts while it lies in the tableau, so it covers again once an undo has landed it
    // there. Negative indices are passed over.
    if (i >= 0 && cards_[static_cast<size_t>(i)].state == Card::kTableau) return false;
  }
  return true;
}

bool CSolitaire::AnyFreeFits() const {
  const Card* open = OpenCard();
  if (!open) return false;
  for (const Card& c : cards_)
    if ((c.state == Card::kTableau || c.state == Card::kInSlot) && IsFree(c) && CardFits(c.value.rank, open->value.rank))
      return true;
  return false;
}

int CSolitaire::HitCard(double x, double y) const {
  // A free card lies above every card it overlaps: it wins over a covered one under the point.
  int hit = -1;
  for (size_t i = 0; i < cards_.size(); ++i) {
    const Card& c = cards_[i];
    bool in = false;
    if (c.state == Card::kInSlot) {
      in = static_cast<int>(i) == putAside_ && InSlot(x, y);
    } else if (c.state == Card::kTableau) {
      double u, v;
      ToCardFrame(x, y, c.x, c.y, c.angle, &u, &v);
      in = u > kInset && u < kCardW - kInset && v > kInset && v < kCardH - kInset;
    }
    if (!in) continue;
    // The first free card ends the search. Without one the last covered card is returned, so that
    // ClickCard can shake it.
    if (IsFree(c)) return static_cast<int>(i);
    hit = static_cast<int>(i);
  }
  return hit;
}

void CSolitaire::OnMouseDown(double x, double y) {
  if (editor_.enabled) {
    editor_.OnMouseDown(*this, x, y);
    return;
  }
  if ((oops_ >= 1 && oops_ <= 9) || hint_ || help_ || noMoreCards_ || skip_ || finished_ || closing_ ||
      undoRunning_ || inputTimer_ > 0)
    return;
  if (y <= kPileY || x <= 587) {
    const int hit = HitCard(x, y);
    if (hit >= 0) ClickCard(hit);
    return;
  }
  // Five cards lie 3 pixels apart, so the area is 4 * 3 = 12 pixels wider than a card. The empty
  // test comes first because size() - 1 would wrap around.
  if (!stock_.empty() && x >= stockX_ && x < stockX_ + 3.0 * static_cast<double>(stock_.size() - 1) + kCardW &&
      y >= kPileY && y < kPileY + kCardH)
    ClickStock();
}

void CSolitaire::OnMouseUp(double x, double y) {
  if (editor_.enabled) editor_.OnMouseUp(*this, x, y);
}

void CSolitaire::OnMouseMove(double x, double y) {
  if (editor_.enabled) editor_.OnMouseMove(*this, x, y);
}

void CSolitaire::ClickCard(int index) {
  Card& c = cards_[static_cast<size_t>(index)];
  const Card* open = OpenCard();
  if (!IsFree(c) || !open) {
    Play(SolitaireSound::False);
    // The starting phase of one full sine swing; UpdateLooks winds it down to 0.
    c.shake = 2 * kPi;
    return;
  }
  // The first level's script: after one take a 5 is wanted, after seven a 10 (or a card put aside).
  if (Tutorial() && !putAsideMode_ && ((moves_ == 1 && c.value.rank != 3) || (moves_ == 7 && c.value.rank != 8))) {
    ShowHint(moves_ == 1 ? kPutAsideTooHint : kPutAsideToo2Hint, 0);
    tutorialTimer_ = 0.1;
    return;
  }
  // With the mode armed and the slot empty, a free tableau card goes aside without having to fit.
  if (putAsideMode_ && putAside_ < 0 && c.state == Card::kTableau) {
    putAside_ = index;
    putAsideMode_ = false;
    c.previousState = c.state;
    StartFlight(c, Card::kToSlot, kSlotX, kSlotY, 0);
  } else if (CardFits(c.value.rank, open->value.rank)) {
    // Tells the undo where the card came from: one taken out of the slot returns there and fills
    // putAside_ again.
    c.previousState = c.state;
    if (index == putAside_) putAside_ = -1;
    StartFlight(c, Card::kToOpen, openX_, kPileY, 0);
    Play(SolitaireSound::Take);
  } else {
    Play(SolitaireSound::False);
    c.shake = 2 * kPi;
    return;
  }
  inputTimer_ = kInputPause;
  // Must follow StartFlight; before it the clicked card would still cover those beneath.
  TurnUpUncovered();
}

void CSolitaire::ClickStock() {
  // Oops: a draw while a free card would have fitted.
  if (oops_ < 10 && g_profileManager && g_profileManager->GetOopsHintCount() < kOopsLimit && HintsOn() &&
      moves_ > kOopsAfterMoves && AnyFreeFits()) {
    if (level_ == 1 && moves_ < kTutorialOopsMoves) {
      ShowHint(kTakeACardHint, 0);
      return;
    }
    // The draw still happens; Arrive shows the hint once a card lands on the open pile.
    oops_ = 1;
    if (level_ != 1 || moves_ > kTutorialOopsCountMoves) g_profileManager->IncOopsHintCount();
  }
  Draw();
}

void CSolitaire::Draw() {
  if (stock_.empty()) return;
  const int tries = easyDeal_ ? kEasyTries : kRareTries;
  // Reshuffles while no free card fits the top stock card, at most 5 times in an easy deal and 2
  // otherwise. The order after the last shuffle is not checked, so a fit becomes likelier but not
  // certain. A pending finishRank_ keeps the stock's order as it is.
  for (int t = 0; t < tries; ++t) {
    bool fits = false;
    for (const Card& c : cards_)
      if ((c.state == Card::kTableau || c.state == Card::kInSlot) && IsFree(c) && CardFits(c.value.rank, stock_.back().rank))
        fits = true;
    if (fits || finishRank_ >= 0) break;
    Shuffle(stock_);
  }
  Card drawn;
  drawn.fromStock = true;
  // draws_ counts earlier draws: with jokerDraw_ at 3 the joker comes on the fifth. An easy deal
  // gives it with the last stock card if it has not come before. A pending finishRank_ holds it
  // back.
  const bool jokerNow = finishRank_ < 0 && !jokerGiven_ && (draws_ > jokerDraw_ || (easyDeal_ && stock_.size() == 1));
  if (jokerNow) {
    jokerGiven_ = true;
    drawn.value = {0, kJokerRank};
  } else {
    drawn.value = stock_.back();
    if (finishRank_ == drawn.value.suit * kCardRanks + drawn.value.rank) finishRank_ = -1;
  }
  // The joker takes a stock card's place.
  stock_.pop_back();
  // Must follow pop_back, as the id is worked out from the new size: of three backs 1002 to 1004,
  // size 2 gives 1001 + 1 + 2 = 1004.
  RemoveTopStockElement();
  drawn.x = stockX_ + 3.0 * static_cast<double>(stock_.size());
  drawn.y = kPileY;
  drawn.previousState = Card::kFromStock;
  // May move the array, which invalidates earlier references into cards_. Being last lets Update
  // drop the card again after an undo.
  cards_.push_back(drawn);
  Card& c = cards_.back();
  AddCardElements(c, nextLayer_);
  nextLayer_ += 4;
  if (main_) main_->SortByLayer();
  StartFlight(c, Card::kToOpen, openX_, kPileY, 0);
  Play(SolitaireSound::TakeFromDeck);
  ++draws_;
}

void CSolitaire::RemoveTopStockElement() {
  if (!main_) return;
  // The backs are 1002 on; the shadow 1001 goes with the last card.
  main_->RemoveElement(kStockId + 1 + static_cast<int>(stock_.size()));
  if (stock_.empty()) main_->RemoveElement(kStockId);
}

void CSolitaire::RaiseCard(SolitaireDealtCard& c) {
  if (!main_) return;
  // With nextLayer_ at 100, elements 2, 3 and 4 get 100 to 102 and element 6 gets 103, above its
  // own card.
  for (int k : {2, 3, 4, 6}) main_->SetLayer(c.firstId + k, nextLayer_ + (k == 6 ? 3 : k - 2));
  nextLayer_ += 4;
  main_->SortByLayer();
}

void CSolitaire::StartFlight(SolitaireDealtCard& c, int state, double tx, double ty, double ta) {
  c.state = state;
  c.t = 0;
  // The start outlives the landing: Undo reads it as the way home for a card taken from the
  // tableau.
  c.startX = c.x;
  c.startY = c.y;
  c.startAngle = c.angle;
  c.targetX = tx;
  c.targetY = ty;
  c.targetAngle = ta;
  RaiseCard(c);
}

void CSolitaire::MoveCardElements(const SolitaireDealtCard& c) {
  if (!main_) return;
  for (int k : {2, 3, 4, 6}) {
    main_->SetPosition(c.firstId + k, c.x, c.y);
    main_->SetAngle(c.firstId + k, c.angle);
  }
}

void CSolitaire::UpdateCardFlight(SolitaireDealtCard& c, double dt) {
  if (c.state != Card::kToOpen && c.state != Card::kToSlot && c.state != Card::kBack) return;
  // The speed falls from 2.5 to 0.5 per second as t goes from 0 to 1, about 0.8 seconds in all. It
  // is still positive at 1, so the flight does end.
  c.t += (2.5 - 2 * c.t) * dt;
  if (c.t <= 1) {
    const double t = c.t, arc = kArc * std::sin(kPi * t);
    c.x = c.startX + (c.targetX - c.startX) * t + arc;
    // The factor is 0 at t = 0 and 1 at t = 1 but dips to -0.225 at t = 0.3, so the card first
    // backs away from its target. The arc adds up to 40 pixels midway and nothing at either end.
    c.y = c.startY + (c.targetY - c.startY) * (2.5 * t * t - 1.5 * t) + arc;
    c.angle = c.startAngle + (c.targetAngle - c.startAngle) * t;
    MoveCardElements(c);
    return;
  }
  c.x = c.targetX;
  c.y = c.targetY;
  c.angle = c.targetAngle;
  MoveCardElements(c);
  Arrive(c);
}

void CSolitaire::Arrive(SolitaireDealtCard& c) {
  // Taken from the address, so c must be an element of cards_ and not a copy.
  const int index = static_cast<int>(&c - cards_.data());
  if (c.state == Card::kToOpen) {
    c.state = Card::kOpen;
    openPile_.push_back(index);
    if (!c.fromStock) ++moves_;
    lastTaken_ = index;
    undoAvailable_ = true;
    if (oops_ == 1) {
      oops_ = 2;
      ShowHint(kOopsHint, 1);
    }
  } else if (c.state == Card::kToSlot) {
    c.state = Card::kInSlot;
  } else if (c.state == Card::kBack) {
    undoRunning_ = false;
    if (c.fromStock) {
      // A drawn card goes back onto the stock.
      stock_.push_back(c.value);
      if (main_) {
        for (int k = 0; k < kIdsPerCard; ++k) main_->RemoveElement(c.firstId + k);
        if (stock_.size() == 1) main_->AddTexture(shadow_, kStockId, stockX_, kPileY, 2000);
        main_->AddTexture(back_, kStockId + static_cast<int>(stock_.size()), stockX_ + 3.0 * static_cast<double>(stock_.size() - 1),
                          kPileY, 2000 + static_cast<int>(stock_.size()));
        main_->SortByLayer();
      }
      // Marks the card for removal. The vector is not shortened here because the frame update is
      // still walking through it.
      c.state = Card::kFromStock;
      c.firstId = 0;
      --draws_;
    } else {
      --moves_;
      c.state = c.previousState;
      if (c.state == Card::kInSlot) putAside_ = index;
    }
  }
}

void CSolitaire::Undo() {
  // One card must stay behind as the open card.
  if (openPile_.size() < 2) return;
  const int index = openPile_.back();
  Card& c = cards_[static_cast<size_t>(index)];
  openPile_.pop_back();
  undoAvailable_ = false;
  undoRunning_ = true;
  double tx = c.startX, ty = c.startY, ta = c.startAngle;
  if (c.fromStock) {
    // With two cards in the stock the offset is 6, the third card's place, which Arrive then
    // fills.
    tx = stockX_ + 3.0 * static_cast<double>(stock_.size());
    ty = kPileY;
    ta = 0;
  } else if (c.previousState == Card::kInSlot) {
    tx = kSlotX;
    ty = kSlotY;
    ta = 0;
  }
  StartFlight(c, Card::kBack, tx, ty, ta);
}

void CSolitaire::ShowFace(const SolitaireDealtCard& c, bool blocked) {
  if (!main_ || c.faceDown || c.firstId == 0) return;
  main_->SetObject(c.firstId + 3, blocked ? faceBlocked_ : face_);
}

void CSolitaire::TurnUpUncovered() {
  for (Card& c : cards_) {
    if ((c.state != Card::kTableau && c.state != Card::kInSlot) || !c.faceDown || !IsFree(c)) continue;
    c.faceDown = false;
    if (!main_) continue;
    main_->SetObject(c.firstId + 3, face_);
    main_->SetObject(c.firstId + 4,
                     c.value.rank == kJokerRank ? joker_ : faces_[static_cast<size_t>(c.value.suit * kCardRanks + c.value.rank)]);
  }
}

void CSolitaire::ShiftOpenPile() {
  if (!main_) return;
  for (int i : openPile_)
    for (int k : {2, 3, 4, 6}) main_->SetShift(cards_[static_cast<size_t>(i)].firstId + k, 0, kSlideShiftY, 0.5, 1.0);
}
