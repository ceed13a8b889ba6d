// Card solitaire: dealing a layout (the taking order, the values, the open card and the stock).
#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdlib>

#include "engine/message_box.h"
#include "engine/qor.h"
#include "gui/pictures_set.h"
#include "media/sound_sample.h"
#include "minigames/solitaire/solitaire.h"

namespace {

constexpr double kPi = 3.14159265f;
constexpr double kSlideTime1 = 0.5, kSlideTime2 = 1.0;
constexpr int kStockLayer = 2000, kGlowLayer = 9000;
constexpr int kOpenCardLooks = 1000;

int RandomInt(int lo, int hi) {
  const int v = g_qor ? g_qor->Random_Int(lo, hi) : lo;
  return std::clamp(v, lo, hi);
}

}  // namespace

void CSolitaire::Shuffle(std::vector<CardValue>& values) {
  // The C library's generator, seeded with the layout's seed, so that a deal repeats.
  for (size_t i = values.size(); i > 1; --i) {
    const size_t j = static_cast<size_t>(std::rand()) % i;
    std::swap(values[i - 1], values[j]);
  }
}

void CSolitaire::KeepTableauBlockers(std::vector<int>& blockedWith) const {
  // An entry that names no tableau card never covers one, and a repeated one adds nothing: each card
  // named once keeps the ordering and the freedom checks short whatever the file's lists hold.
  std::vector<int> kept;
  for (int b : blockedWith)
    if (Index(b) >= 0 && std::find(kept.begin(), kept.end(), b) == kept.end()) kept.push_back(b);
  blockedWith = std::move(kept);
}

int CSolitaire::Index(int num) const {
  for (size_t i = 0; i < cards_.size(); ++i)
    if (cards_[i].num == num && !cards_[i].fromStock) return static_cast<int>(i);
  return -1;
}

void CSolitaire::ClearDeal() {
  if (main_) {
    for (const SolitaireDealtCard& c : cards_)
      for (int k = 0; k < kIdsPerCard; ++k) main_->RemoveElement(c.firstId + k);
    for (int id = kStockId; main_->FindElement(id); ++id) main_->RemoveElement(id);
    main_->RemoveElement(kGlowId);
    main_->RemoveElement(kPointerId);
  }
  cards_.clear();
  openPile_.clear();
  order_.clear();
  stock_.clear();
  fixedDeck_.clear();
}

void CSolitaire::AddCardElements(SolitaireDealtCard& c, int layer) {
  c.firstId = nextId_;
  nextId_ += kIdsPerCard;
  if (!main_) return;
  CTextureInfo* value = c.value.rank == kJokerRank ? joker_ : faces_[static_cast<size_t>(c.value.suit * kCardRanks + c.value.rank)];
  main_->AddTexture(shadow_, c.firstId + 2, c.x, c.y, layer);
  main_->AddTexture(c.faceDown ? back_ : face_, c.firstId + 3, c.x, c.y, layer + 1);
  main_->AddTexture(c.faceDown ? nullptr : value, c.firstId + 4, c.x, c.y, layer + 2);
  main_->AddTexture(glow_, c.firstId + 6, c.x, c.y, layer + 3);
  main_->SetAlpha(c.firstId + 6, 0);
  for (int k : {2, 3, 4, 6}) {
    main_->SetAngle(c.firstId + k, c.angle);
    main_->SetShift(c.firstId + k, 0, kSlideShiftY, kSlideTime1, kSlideTime2);
  }
}

void CSolitaire::AddStockElements() {
  if (!main_) return;
  for (int id = kStockId; main_->FindElement(id); ++id) main_->RemoveElement(id);
  if (stock_.empty()) return;
  main_->AddTexture(shadow_, kStockId, stockX_, kPileY, kStockLayer);
  for (size_t i = 0; i < stock_.size(); ++i)
    main_->AddTexture(back_, kStockId + 1 + static_cast<int>(i), stockX_ + 3.0 * static_cast<double>(i), kPileY,
                      kStockLayer + 1 + static_cast<int>(i));
  for (size_t i = 0; i <= stock_.size(); ++i)
    main_->SetShift(kStockId + static_cast<int>(i), 0, kSlideShiftY, kSlideTime1, kSlideTime2);
}

void CSolitaire::StartLevel(int level, bool restart) {
  // 1. The play state.
  ClearDeal();
  level_ = std::clamp(level, 1, kSolitaireSlots);
  if (restart) easyDeal_ = true;
  if (!restart) coins_ = 0;
  moves_ = draws_ = 0;
  putAside_ = lastTaken_ = -1;
  putAsideMode_ = jokerGiven_ = undoAvailable_ = undoRunning_ = false;
  finished_ = won_ = restart_ = false;
  oops_ = 0;
  inputTimer_ = playTime_ = tutorialTimer_ = blinkTimer_ = stuckTimer_ = 0;
  sequenceTimer_ = 20;
  winTimer_ = -1;
  slotHintShown_ = noSuitableShown_ = aceShown_ = sequenceArmed_ = false;
  nextId_ = kFirstCardId;
  nextLayer_ = 1;
  finishRank_ = -1;

  // 2. The seed goes to both generators, so that the deal repeats.
  const SolitaireLayoutSlot& slot = slots_[static_cast<size_t>(level_ - 1)];
  if (slot.seed != 0) {
    if (g_qor) g_qor->Random_Seed(slot.seed);
    std::srand(static_cast<unsigned>(slot.seed));
  }
  // 3. The fixed deck and its finish card.
  for (const SolitaireCard& d : slot.deck) {
    fixedDeck_.push_back(d.value);
    if (d.finish) finishRank_ = d.value.suit * kCardRanks + d.value.rank;
  }
  // 4. The tableau, centred on the screen's point.
  int minX = INT_MAX, maxX = INT_MIN, minY = INT_MAX, maxY = INT_MIN;
  for (const SolitaireCard& s : slot.cards) {
    SolitaireDealtCard c;
    c.num = s.num;
    c.blockedWith = s.blockedWith;
    c.x = s.x;
    c.y = s.y;
    c.angle = s.angle * kPi / 180.0;
    c.faceDown = s.hidden != 0;
    c.hasFixed = s.hasValue;
    c.fixedValue = s.value;
    cards_.push_back(std::move(c));
    minX = std::min(minX, s.x);
    maxX = std::max(maxX, s.x);
    minY = std::min(minY, s.y);
    maxY = std::max(maxY, s.y);
  }
  shiftX_ = shiftY_ = 0;
  if (!cards_.empty()) {
    shiftX_ = static_cast<int>(kCentreX) - (minX + maxX + kCardW) / 2;
    shiftY_ = static_cast<int>(kCentreY) - (minY + maxY + kCardH) / 2;
  }
  for (SolitaireDealtCard& c : cards_) {
    c.x += shiftX_;
    c.y += shiftY_;
    KeepTableauBlockers(c.blockedWith);
  }
  // 5. The taking order: uncovered cards first, each card after the cards lying on it.
  const int n = static_cast<int>(cards_.size());
  for (int pass = 0; pass < kMaxOrderPasses && static_cast<int>(order_.size()) < n; ++pass) {
    for (int pick = 0; pick < kPicksPerPass; ++pick) {
      SolitaireDealtCard& c = cards_[static_cast<size_t>(RandomInt(0, n - 1))];
      if (c.state != SolitaireDealtCard::kUnordered) continue;
      bool ready = true;
      for (int b : c.blockedWith) {
        const int i = Index(b);
        if (i >= 0 && cards_[static_cast<size_t>(i)].state == SolitaireDealtCard::kUnordered) ready = false;
      }
      if (!ready) continue;
      c.state = SolitaireDealtCard::kOrdered;
      order_.push_back(static_cast<int>(&c - cards_.data()));
    }
  }
  if (static_cast<int>(order_.size()) < n) {
    ShowErrorBox(kBlockedProblem, "");
    // The cards that could not be ordered are dealt last, at the bottom.
    for (int i = 0; i < n; ++i)
      if (cards_[static_cast<size_t>(i)].state == SolitaireDealtCard::kUnordered) order_.push_back(i);
  }
  // 6. The 52 values, shuffled with the C library's generator.
  std::vector<CardValue> values;
  for (int s = 0; s < kCardSuits; ++s)
    for (int r = 0; r < kCardRanks; ++r) values.push_back({s, r});
  Shuffle(values);
  int r = RandomInt(0, 12);
  (void)RandomInt(0, 3);  // drawn and not used; keeps the sequence of draws
  // 7. Back to front: each card's value is one apart from the card dealt before it where possible.
  const int attempts = easyDeal_ ? 3 : 1;
  for (size_t k = order_.size(); k-- > 0;) {
    SolitaireDealtCard& c = cards_[static_cast<size_t>(order_[k])];
    c.state = SolitaireDealtCard::kTableau;
    if (values.empty()) {
      // Only a layout changed after loading can hold more cards than the 52 values: a fresh deck.
      for (int s = 0; s < kCardSuits; ++s)
        for (int q = 0; q < kCardRanks; ++q) values.push_back({s, q});
      Shuffle(values);
    }
    for (int a = 0; a < attempts; ++a) {
      if (a > 0) Shuffle(values);
      if (CardFits(values.back().rank, r)) break;
    }
    c.value = values.back();
    r = c.value.rank;
    if (c.hasFixed) c.value = c.fixedValue;
    values.pop_back();
    Shuffle(values);
    AddCardElements(c, nextLayer_);
    nextLayer_ += 4;
  }
  // 8. The open card: one that some free card fits, where the values allow.
  for (int look = 0; look < kOpenCardLooks && !values.empty(); ++look) {
    bool fits = false;
    for (const SolitaireDealtCard& c : cards_)
      if (c.state == SolitaireDealtCard::kTableau && IsFree(c) && CardFits(c.value.rank, values.back().rank)) fits = true;
    if (fits || cards_.empty()) break;
    Shuffle(values);
  }
  SolitaireDealtCard open;
  open.state = SolitaireDealtCard::kOpen;
  open.fromStock = true;
  const int left = (3 * static_cast<int>(values.size()) + 204) / 2;
  openX_ = 778 - left;
  stockX_ = 878 - left;
  if (!values.empty()) {
    open.value = values.back();
    values.pop_back();
  }
  stock_ = values;
  if (!fixedDeck_.empty()) {
    // The layout's deck: its first card is the open card, and the others are the stock, drawn in the
    // file's order, when they are as many as the cards left.
    open.value = fixedDeck_.front();
    if (fixedDeck_.size() - 1 == stock_.size()) stock_.assign(fixedDeck_.rbegin(), fixedDeck_.rend() - 1);
    fixedDeck_.clear();
  }
  open.x = openX_;
  open.y = kPileY;
  cards_.push_back(open);
  openPile_.push_back(static_cast<int>(cards_.size()) - 1);
  // 9. Its elements, the joker's draw and the stock, all sliding in from below.
  AddCardElements(cards_.back(), nextLayer_);
  nextLayer_ += 4;
  jokerDraw_ = RandomInt(1, 3);
  AddStockElements();
  if (main_) main_->SortByLayer();
  // 10. The glow on the stock, the undo's sound, the log and the first hint.
  if (main_) {
    main_->AddTexture(glow_, kGlowId, stockX_, kPileY, kGlowLayer);
    main_->SetAlpha(kGlowId, 0);
    main_->SortByLayer();
    main_->SetClickSound(kUndoTouch, sounds_[static_cast<size_t>(SolitaireSound::Undo)]);
  }
  if (g_qor) g_qor->System_Log("Solitaire Level=%d - %d coins", level_, 0);
  if (level_ == 1 && HintsOn()) ShowHint(kClickCardHint, 0);
}
