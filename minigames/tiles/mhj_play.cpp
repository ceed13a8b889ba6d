// Tile pairs: clicks on the blocks, the side slot, undo, the free pairs and the hint button.
#include <algorithm>
#include <utility>

#include "gui/pictures_set.h"
#include "media/sound_sample.h"
#include "minigames/tiles/mhj.h"

namespace {
// Where a locked block's pop-up goes, from the block's corner.
constexpr double kLockedHintDX = 30, kLockedHintDY = -30;
}  // namespace

// The edges are excluded: a block at sx 100 takes clicks from above 120 to below 195. This area is
// a little larger than the one BlockAtPoint uses for the pointer.
bool CMhj::ClickHits(const MhjBlock& b, double x, double y) {
  return x > b.sx + 20 && x < b.sx + 95 && y > b.sy + 6 && y < b.sy + 83;
}

MhjBlock* CMhj::BlockAtPoint() const {
  // Top layer first, so the pointer finds the upper of two overlapping blocks; a block in the side
  // slot has no grid cell and is not found here.
  for (int layer = kMhjLayers - 1; layer >= 0; --layer)
    for (int x = 0; x < kMhjGridSize; ++x)
      for (int y = 0; y < kMhjGridSize; ++y) {
        MhjBlock* b = board_.At(x, y, layer);
        if (!b || b->state == kMhjRemoved || b->removing) continue;
        if (mouseX_ > b->sx + 28 && mouseX_ < b->sx + 95 && mouseY_ > b->sy + 14 && mouseY_ < b->sy + 80)
          return b;
      }
  return nullptr;
}

void CMhj::OnMouseDown(double x, double y) {
  if (hoverState_ == 1 || hoverState_ == 2) hoverState_ = 3;
  idleTime_ = 0;
  // PutIntoSlot sets inputLock_ to 0, and clicks are turned away while it is below kInputLock.
  if (help_ || hint_ || skip_ || inputLock_ < kInputLock || finished_) return;
  firstClick_ = true;
  const int goodBefore = Played(MhjSound::Good), comboBefore = Played(MhjSound::Combo);
  bool locked = false, handled = false;
  if (side_) locked = ClickBlock(side_, x, y, &handled) || locked;
  handled = false;
  // Locked blocks do not end the search, so a free block below can still take the click.
  // ClickBlock stands left of the || so that it runs even once locked is true.
  for (int layer = kMhjLayers - 1; layer >= 0 && !handled; --layer)
    for (int gx = 0; gx < kMhjGridSize && !handled; ++gx)
      for (int gy = 0; gy < kMhjGridSize && !handled; ++gy)
        if (MhjBlock* b = board_.At(gx, gy, layer)) locked = ClickBlock(b, x, y, &handled) || locked;
  // A sound asked for in this click counts as playing, also where the game runs silent.
  const bool answered = Played(MhjSound::Good) > goodBefore || Played(MhjSound::Combo) > comboBefore ||
                        SampleIsPlaying(sounds_[static_cast<size_t>(MhjSound::Good)]) ||
                        SampleIsPlaying(sounds_[static_cast<size_t>(MhjSound::Combo)]);
  if (!handled && locked && !answered) Play(MhjSound::Incorrect);
  if (hintState_ == 2 || (hintState_ == 1 && hintAlpha_ > 0.1)) {
    hintState_ = 3;
    Play(MhjSound::Click);
  }
}

void CMhj::OnMouseMove(double x, double y) {
  if (x != mouseX_ || y != mouseY_) {
    if (hoverState_ == 1 || hoverState_ == 2) hoverState_ = 3;
    idleTime_ = 0;
    mouseX_ = x;
    mouseY_ = y;
  }
  if (help_) help_->OnMouseMove(x, y);
}

// Returns true just when the click met a locked block; handled tells the caller to stop looking. A
// covered block reports locked without shaking, while one shut in at both sides shakes too.
// Matching is tested before the exchange, so a pair that includes the side block is removed, not
// swapped.
bool CMhj::ClickBlock(MhjBlock* b, double x, double y, bool* handled) {
  if (!b || b->state == kMhjRemoved || b->removing || !ClickHits(*b, x, y)) return false;
  if (board_.IsCovered(*b)) return true;
  if (board_.IsBlockedSides(*b)) {
    b->shaking = true;
    b->shakeTime = kShakeSeconds;
    if (HintsWanted() && !hint_) ShowHintAt(kLockedHint, b->sx + kLockedHintDX, b->sy + kLockedHintDY);
    return true;
  }
  if (!selected_) {
    selected_ = b;
    *handled = true;
    Play(MhjSound::Good);
  } else if (b == selected_) {
    selected_ = nullptr;  // not taken: a block below may still take the click
    Play(MhjSound::Good);
  } else if (MhjSymbolsMatch(b->symbol, selected_->symbol)) {
    RemovePair(b, selected_);
    *handled = true;
  } else if (side_ == b || side_ == selected_) {
    Exchange(b, selected_);
    *handled = true;
  } else {
    selected_ = b;
    *handled = true;
    Play(MhjSound::Good);
  }
  return false;
}

void CMhj::RemovePair(MhjBlock* a, MhjBlock* s) {
  last_ = MhjAction{};
  last_.kind = 1;
  last_.first = a;
  last_.firstInSlot = a == side_;
  last_.second = s;
  last_.secondInSlot = s == side_;
  // A board block slides right when its left is taken, since a free block then has its right side
  // open. The state stays unchanged here, and Undo can stop the slide halfway.
  for (MhjBlock* b : {a, s}) {
    b->removing = true;
    b->removalTime = 0;
    if (b == side_)
      b->removalDir = -1;
    else
      b->removalDir = board_.IsBlockedLeft(*b) ? 1 : -1;
  }
  // The slot is released last, as last_ and the slide directions above are worked out by comparing
  // with side_.
  if (side_ == a || side_ == s) side_ = nullptr;
  selected_ = nullptr;
  Play(MhjSound::Combo);
  stuckTimer_ = -1;
}

void CMhj::Exchange(MhjBlock* a, MhjBlock* s) {
  // One of the two is the side block: the selected block and the side block swap, or this one and it.
  MhjBlock* other = s != side_ ? s : a;
  // Just the symbols change places; both blocks keep their positions, so the grid needs no update
  // and the same swap undoes it.
  std::swap(other->symbol, side_->symbol);
  last_ = MhjAction{};
  last_.kind = 3;
  last_.first = other;
  last_.second = side_;
  Play(MhjSound::Good);
  selected_ = nullptr;
}

void CMhj::PutIntoSlot() {
  if (!selected_ || side_) return;
  slotUsed_ = true;
  MhjBlock* b = selected_;
  // Lift finds the cell through the block's layer, so it must come before the layer becomes
  // kMhjSlotLayer.
  board_.Lift(*b);
  side_ = b;
  last_ = MhjAction{};
  last_.kind = 2;
  last_.first = b;
  last_.layer = b->layer;
  last_.x = b->x;
  last_.y = b->y;
  last_.sx = b->sx;
  last_.sy = b->sy;
  b->layer = kMhjSlotLayer;
  b->sx = kSlotX;
  b->sy = kSlotY;
  b->state = kMhjInSlot;
  selected_ = nullptr;
  inputLock_ = 0;
}

void CMhj::Undo() {
  // One step is remembered: last_ is cleared at the end, so a second Undo in a row restores
  // nothing.
  switch (last_.kind) {
    case 1:
      for (auto [b, inSlot] :
           {std::pair{last_.first, last_.firstInSlot}, std::pair{last_.second, last_.secondInSlot}}) {
        // A removal still sliding out is stopped, so the pair stays.
        b->removing = false;
        b->removalTime = 0;
        // RemovePair left board blocks in their grid cells, so the state alone brings them back.
        b->state = inSlot ? kMhjInSlot : kMhjOnBoard;
        if (inSlot) side_ = b;
      }
      break;
    case 2:
      if (side_ == last_.first) {
        MhjBlock* b = side_;
        b->sx = last_.sx;
        b->sy = last_.sy;
        b->layer = last_.layer;
        b->x = last_.x;
        b->y = last_.y;
        b->state = kMhjOnBoard;
        // Enter reads layer, x and y, so these must be restored first.
        board_.Enter(b);
        side_ = nullptr;
      }
      break;
    case 3:
      std::swap(last_.first->symbol, last_.second->symbol);
      break;
    default:
      break;
  }
  last_ = MhjAction{};
  selected_ = nullptr;
}

// Counts pairs, not blocks: three free blocks that match one another give 3. Later finds overwrite
// earlier ones, so the hint shows the last pair found; with no pair, spare_ serves the hint that
// points to the slot.
int CMhj::FindFreePair() {
  hintA_ = hintB_ = spare_ = nullptr;
  const int n = board_.Count();
  const auto freeBlock = [&](const MhjBlock& b) {
    return (b.state == kMhjOnBoard || b.state == kMhjInSlot) && !board_.IsBlocked(b);
  };
  int pairs = 0;
  for (int i = 0; i < n - 1; ++i) {
    MhjBlock& a = board_.Block(i);
    if (!freeBlock(a)) continue;
    spare_ = &a;
    for (int j = i + 1; j < n; ++j) {
      MhjBlock& b = board_.Block(j);
      if (!freeBlock(b) || !MhjSymbolsMatch(a.symbol, b.symbol)) continue;
      ++pairs;
      hintA_ = &b;
      hintB_ = &a;
    }
  }
  return pairs;
}

void CMhj::UseHint() {
  if (hintState_ != 0 || charge_ != 1.0) return;
  // With no pair and a full slot the hint is refused and the charge is kept. The call also fills
  // the blocks that Render puts arrows on.
  if (FindFreePair() == 0 && side_) return;
  hintState_ = 1;
  hintAlpha_ = 0;
  hintTime_ = 0;
  selected_ = nullptr;
  if (main_) {
    main_->StopParticles(kReadyGlow);
    main_->FireParticles(kChargeSpark);
  }
  Play(MhjSound::HintAppears);
}
