// Tile pairs: drawing the board back to front, the side block and the hint arrows.
#include <cmath>
#include <numbers>

#include "media/texture_info.h"
#include "minigames/tiles/mhj.h"

namespace {
constexpr double kScreenCentreX = 683, kScreenCentreY = 384;
constexpr double kDropDistance = 400, kDropTurn = 0.5;
constexpr double kShakeSpeed = 20 * std::numbers::pi, kShakeReach = 2, kSlideReach = 10;
constexpr double kPictureScale = 0.5;  // the block's pictures are drawn at half their size
constexpr double kArrowDX = 27, kArrowDY = -70, kArrowBob = 15, kArrowBobSpeed = 6;
constexpr double kSlotArrowX = 1280, kSlotArrowY = 133;

void Draw(const CTextureInfo* t, double x, double y, double alpha, double scale, double angle = 0) {
  if (t) t->Render(x, y, alpha, scale, angle);
}
}  // namespace

// The count starts at highest, one less than the number of layers from 0 up, so the result is the
// holding layers minus one: with highest 2 and just layer 0 left it is 0, and an empty board gives
// -1.
void CMhj::CountLayersHolding() {
  int count = board_.highest;
  for (int layer = 0; layer <= board_.highest && layer < kMhjLayers; ++layer) {
    bool holds = false;
    for (int x = board_.minX; x <= board_.maxX && !holds; ++x)
      for (int y = board_.minY; y <= board_.maxY && !holds; ++y) {
        const MhjBlock* b = board_.At(x, y, layer);
        holds = b && b->state != kMhjRemoved;
      }
    if (!holds) --count;
  }
  layersHolding_ = count;
}

void CMhj::Render() {
  CountLayersHolding();
  const int spanX = board_.maxX - board_.minX, spanY = board_.maxY - board_.minY;
  // Within a layer the diagonals run from the upper right to the lower left, so pictures further
  // down and left overlap the others. With maxX 4 and minY 0, d = 2 visits (4, 2), (3, 1) and (2,
  // 0).
  for (int layer = 0; layer <= board_.highest && layer < kMhjLayers; ++layer)
    for (int d = 0; d <= spanX + spanY; ++d)
      for (int x = board_.maxX; x >= board_.minX; --x) {
        const int y = d - (board_.maxX - x) + board_.minY;
        if (y < board_.minY || y > board_.maxY) continue;
        if (const MhjBlock* b = board_.At(x, y, layer)) RenderBlock(*b);
      }
  if (side_) RenderBlock(*side_);
  if (hintState_ == 0 || !arrow_) return;
  const double a = hintState_ == 1 || hintState_ == 3 ? hintAlpha_ : 1.0;
  const double bob = kArrowBob * std::sin(kArrowBobSpeed * hintTime_);
  if (hintA_ && hintB_) {
    for (const MhjBlock* b : {hintA_, hintB_}) Draw(arrow_, b->sx + kArrowDX, b->sy + kArrowDY + bob, a, 1.0);
    return;
  }
  // No pair was found: one arrow marks a block to set aside, the other the slot it can go to.
  if (spare_) Draw(arrow_, spare_->sx + kArrowDX, spare_->sy + kArrowDY + bob, a, 1.0);
  Draw(arrow_, kSlotArrowX, kSlotArrowY + bob, a, 1.0);
}

void CMhj::RenderBlock(const MhjBlock& b) const {
  if (b.state == kMhjRemoved) return;
  // Later lines win: a restart fade replaces a closing fade, which replaces the hover dimming.
  double base = 1.0;
  if (&b == hovered_) base = 1 - 0.7 * hoverGlow_;
  if (closing_) base = closeAlpha_;
  if (restart_) base = restartAlpha_;
  // The opening drops each block in from outside the board, turning and shrinking into place.
  double factor = 1, offX = 0, offY = 0, topScale = 1, angle = 0;
  if (opening_) {
    if (openingTime_ < b.dropStart) return;
    if (openingTime_ < b.dropEnd) {
      // Halfway, p is 0.5 and q2 is 0.25: the block is 100 pixels out, its alpha factor is 0.75
      // and its turn is 0.125. The square makes it slow down as it arrives.
      const double p = (openingTime_ - b.dropStart) / (b.dropEnd - b.dropStart), q2 = (1 - p) * (1 - p);
      factor = 0.5 + 0.5 * p;
      const double w = std::atan2(b.sy - kScreenCentreY, b.sx - kScreenCentreX);
      offX = std::cos(w) * kDropDistance * q2;
      offY = std::sin(w) * kDropDistance * q2;
      topScale = q2 + 0.5;
      angle = q2 * (b.layer % 2 == 0 ? -kDropTurn : kDropTurn);
    }
  }
  double shift = 0, removal = 1;
  // The swing is tied to shakeTime and reaches at most 2 * shakeTime pixels either way.
  if (b.shaking) shift = std::sin(kShakeSpeed * b.shakeTime) * kShakeReach * b.shakeTime;
  if (b.removing) {
    shift = b.removalDir * b.removalTime * kSlideReach;
    removal = 1 - b.removalTime;
  }
  const double alpha = removal * factor * base;
  const double x = b.sx + shift + offX, y = b.sy + offY;
  Draw(shadow_, x, y, alpha, kPictureScale, angle);
  if (b.symbol >= 0 && b.symbol < kMhjSymbols)
    Draw(symbols_[static_cast<size_t>(b.symbol)], x, y, alpha, kPictureScale, angle);
  Draw(gloss_, x, y, alpha, kPictureScale, angle);
  Draw(topEffect_, x, y, alpha, topScale);
  // The deeper the layer, the larger the index into shades_: with highest 3, layer 1 uses shade 2.
  // The slot layer 100 fails the test, so the side block is not darkened.
  if (b.layer < board_.highest) {
    const int depth = board_.highest - b.layer;
    if (depth >= 0 && depth < kMhjLayers)
      Draw(maskBlack_, x, y, shades_[static_cast<size_t>(depth)] * alpha * shadeFactor_, topScale);
  }
  // Drawn at b.sx, not x, so the mask holds still while a removed block slides, and fades out with
  // it.
  if (&b == selected_ || b.removing) Draw(maskGreen_, b.sx, b.sy, b.removing ? removal : base, 1.0);
}
