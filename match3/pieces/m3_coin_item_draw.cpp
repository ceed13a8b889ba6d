// Drawing a coin (layer 13 on the board, 27 while it leaps off): its picture by variant with the
// overlays of dust, lock and beetle, its trails, glow and shine.
#include <algorithm>

#include "effects/beam_particle_system.h"
#include "match3/m3.h"
#include "match3/m3_render_cell.h"
#include "match3/pieces/m3_coin_item.h"

namespace {

// Render builds one opacity from the coin's appearing, the board's banner, the scatter and the
// dying fade, then hands it to RenderCoin, which picks the pictures by variant. The order of the
// calls is the stacking order: trail2 lies under the coin, the one-off effects lie over it.
// Neither method assigns anything to the coin or the board.
constexpr int kLayerCoin = 13;

void Particles(const std::unique_ptr<CParticleSystem>& ps, double alpha) {
  if (ps) ps->Render(alpha);
}

}  // namespace

void CM3CoinItem::Render(int layer) {
  if (layer != kLayerCoin && layer != kM3LayerDying) return;
  const CM3* board = CM3::Current();
  if (!board) return;
  if (spawnEffect) spawnEffect->Render(1.0);
  // An appearing coin stays invisible until appearTime passes 0.5 and is full at 1: at 0.75 the
  // opacity is (0.75 - 0.5) * 2 = 0.5.
  double a = appearing ? std::clamp((appearTime - 0.5) * 2, 0.0, 1.0) : 1.0;
  if (board->bannerState != 0) a *= board->bannerFade;
  // A scatter replaces the opacity worked out so far instead of multiplying it; from progress 0.5
  // on the coin is invisible.
  if (board->scatter.active) a = std::clamp((1 - board->scatter.progress - 0.5) * 2, 0.0, 1.0);
  // Testing fadeDuration here keeps the division below from meeting zero.
  if (dying && sinceCollected > fadeDelay && fadeDuration > 0)
    a *= std::max(0.0, 1 - (sinceCollected - fadeDelay) / fadeDuration);
  Particles(trail2, a * a * 0.5);
  RenderCoin(*board, a);
  Particles(effect1, 1.0);
  Particles(effect2, 1.0);
  Particles(frozenEffect, 1.0);
  Particles(unlockEffect, a);
  Particles(dustEffect, a);
}

void CM3CoinItem::RenderCoin(const CM3& board, double a) const {
  const M3CoinKeyGraphics& g = board.graphics.coinKey;
  const bool shake = busy && shaking;
  const double sx = x - (shake ? shakeX : 0), sy = y - (shake ? shakeY : 0);
  const CTextureInfo* current = g.coinFrame[std::clamp(frame, 0, M3CoinKeyGraphics::kCoinFrames - 1)];
  switch (variant) {
    case kM3CoinLeft:
    case kM3CoinRight:
      M3RenderOnCell(variant == kM3CoinLeft ? g.coinLeft : g.coinRight, x, y, a, kM3CellPictureScale);
      return;
    case kM3CoinMould:
      // The filling mould cross-fades without a gap: at fillTime 0.25 the shape is still full and
      // the coin at 0.5, at 0.75 the coin is full and the shape at 0.5.
      M3RenderOnCell(g.coinShape, x, y, filling ? std::clamp((1 - fillTime) * 2, 0.0, 1.0) : a, kM3CellPictureScale);
      if (filling) M3RenderOnCell(current, x, y, std::clamp(fillTime * 2, 0.0, 1.0), kM3CellPictureScale);
      return;
    case kM3CoinStoned:
      M3RenderOnCell(g.coinStoned, sx, sy, a, 1.0);
      return;
    case kM3CoinFrozen:
      M3RenderOnCell(g.coinFrozen, sx, sy, a, kM3CellPictureScale);
      return;
    default:
      break;
  }
  M3RenderOnCell(current, sx, sy, a, kM3CellPictureScale);
  M3RenderOnCell(g.trunkBlockingCoin, sx, sy, glowAlpha * a, kM3CellPictureScale);
  Particles(trail1, a);
  Particles(glow, a);
  if (variant == kM3CoinPlain) Particles(shine, a);
  // wipeCooldown keeps the dust in the picture after the variant has changed, fading as it runs
  // down.
  if (variant == kM3CoinDusty || wipeCooldown > 0)
    M3RenderOnCell(g.coinDusty, sx, sy, wipeCooldown > 0 ? a * wipeCooldown : a, kM3CellPictureScale);
  if (variant == kM3CoinLocked) M3RenderOnCell(g.coinLock, sx, sy, a, kM3CellPictureScale);
  if (variant == kM3CoinWithBug) M3RenderOnCell(g.coinWithBug, sx, sy, beetleOverlayAlpha * a, kM3CellPictureScale);
}
