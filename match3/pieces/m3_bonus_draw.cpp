// Drawing a bonus piece: its picture pulsing and turning a little, the star's glow, the recoverable's
// swell, the dice during a reshuffle, the appear effects, and the star's bolts.
#include <algorithm>
#include <cmath>
#include <numbers>

#include "match3/m3.h"
#include "match3/pieces/m3_bonus_item.h"
#include "media/texture_info.h"

namespace {

constexpr int kLayerBonus = 18;
constexpr int kLayerBolts = 37;
constexpr double kStarOffset = 19;
// Twelve degrees, taken off the small sway in Render, so a rocket leans to one side and rocks
// around that angle.
constexpr double kRocketTilt = std::numbers::pi / 15;

double Clamp01(double v) { return std::clamp(v, 0.0, 1.0); }

}  // namespace

void CM3BonusItem::RenderBolts() {
  if (!starRunning) return;
  for (auto& b : bolts)
    if (b) b->Render(1.0);
}

void CM3BonusItem::Render(int layer) {
  if (layer == kLayerBolts) {
    RenderBolts();
    return;
  }
  // Both layers share the code below; on the dying layer only the star still gets its picture.
  if (layer != kLayerBonus && layer != kM3LayerDying) return;
  const CM3* board = CM3::Current();
  if (spawnEffect) spawnEffect->Render(1.0);
  // Invisible up to 0.3, opaque at 1.0: an appearTime of 0.65 gives 0.35 / 0.7 = 0.5.
  double a = appearing ? Clamp01((appearTime - 0.3) / 0.7) : 1.0;
  if (board && board->bannerState != 0) a *= board->bannerFade;
  // The scatter replaces the alpha worked out so far instead of multiplying it: 1 at progress 0,
  // 0.5 at 0.35 and 0 from 0.7 on.
  if (board && board->scatter.active) a = Clamp01((1 - board->scatter.progress - 0.3) / 0.7);
  double cx = x, cy = y;
  const double cellW = board ? board->cellW : kM3DefaultCellSize, cellH = board ? board->cellH : kM3DefaultCellSize;
  cx += cellW / 2;
  cy += cellH / 2;
  if (appearEffect) {
    a = Clamp01(appearEffectTime * 2);
    if (appearBeams) {
      appearBeams->MoveTo(static_cast<float>(cx), static_cast<float>(cy));
      appearBeams->Render(1.0);
    }
  }
  for (auto& e : directionEffects)
    if (e) e->Render(1.0);

  CTextureInfo* pic = board && type >= kBonusDynamite ? board->graphics.bonus.bonus[type - 1] : nullptr;
  if (pic) {
    const double w = pic->width, h = pic->height;
    if (type == kBonusDice) {
      if (!dying) {
        // While the board reshuffles the dice rolls with the reshuffle's wave and fades out at its end.
        double da = a, turn = 0;
        if (board && board->reshuffle.active) {
          // Opaque for the first two thirds of the reshuffle, then falling to 0: a time of 0.8
          // gives 0.6.
          da = Clamp01((1 - board->reshuffle.time) * 3);
          turn = board->reshuffle.wavePosition;
        }
        if (done) da = 0;
        pic->Render(x - (w - cellW) / 2 + jitterX, y - (h - cellH) / 2 + jitterY, da, 1.0, turn);
      }
    } else if (type == kBonusStar || !dying) {
      const double k = 1 - std::sin(pulsePhase * 5) / 64;
      double r = type == kBonusStar ? std::sin(pulsePhase * 5) / 80 : std::sin(pulsePhase * 10) / 80;
      if (type == kBonusRocket) r -= kRocketTilt;
      // Centres the half-scale picture in its cell: 120 wide in a cell of 50 gives an offset of 5
      // when k is 1. The same offset serves both axes.
      const double o = (w * 0.5 - cellW) * k / 2;
      if (type == kBonusStar) {
        pic->SetHotSpot(0.5, 0.35);
        const double sx = x - jitterX - kStarOffset, sy = y - jitterY - kStarOffset;
        pic->Render(sx, sy, charge * a, 0.5, r);
        if (!starRunning)
          pic->Render(sx, sy, (std::sin(pulsePhase * 3) * 0.1 + 0.1) * charge * a, 0.5, r, true);
      } else if (type == kBonusRecoverable) {
        // As swell goes from 0 to 1 the scale rises from 0.5 to 0.55 and returns; moving back by s
        // * w / 2 and s * h / 2 keeps the growth centred.
        const double s = std::sin(swell * std::numbers::pi) * 0.05;
        pic->Render(x - o + jitterX - s * w / 2, y - o + jitterY - s * h / 2, a, 0.5 + s, r);
      } else {
        pic->Render(x - o + jitterX, y - o + jitterY, a, 0.5, r);
      }
    }
  }
  // Drawn after the picture so the particles lie over it, while the beams above went under it.
  if (appearEffect && appearParticles) {
    appearParticles->MoveTo(static_cast<float>(cx), static_cast<float>(cy));
    appearParticles->Render(1.0);
  }
}
