/*
 * Draws a standard piece from its current animation state. RenderBody turns flights, shake, fall,
 * marking, removal and reshuffle into one transform, alpha and glow, and RenderOverlay draws the
 * picture with them, so RenderBody must run first. RenderUnderlay draws the held piece during a
 * reshuffle.
 */
#include <algorithm>
#include <cmath>

#include "effects/beam_particle_system.h"
#include "match3/m3.h"
#include "match3/pieces/m3_standart_item.h"
#include "media/texture_info.h"

void CM3StandartItem::Render(int layer) {
  if (dead || (layer != kM3LayerPieces && layer != kM3LayerDying)) return;
  RenderBody();
  RenderOverlay();
}

void CM3StandartItem::RenderBody() {
  const CM3* board = CM3::Current();
  const double cellW = board ? board->cellW : kM3DefaultCellSize;
  const double cellH = board ? board->cellH : kM3DefaultCellSize;
  // Order matters below: flight 2, the spawn effect and a fall from above replace alpha outright,
  // while the other steps scale or reduce what is there.
  alpha = 1.0;
  rotation = 0;
  scale = 1.0;
  glow = 0;

  if (flight1.active) {
    alpha = flight1.progress;
    // Squaring eases the turn out: with spin 2 the angle is 4 radians at progress 0, 1 at 0.5 and
    // 0 on arrival.
    const double r = (1.0 - flight1.progress) * flight1.spin;
    rotation = r * r;
  }
  if (board && board->bannerState != 0) alpha *= board->bannerFade;
  if (flight2.active) {
    alpha = 1.0 - flight2.progress;
    const double r = flight2.spin * flight2.progress;
    rotation = r * r;
  }

  // Untouched black fog dims a resting piece.
  const CM3Cell* cell = board ? board->Cell(fromX, fromY) : nullptr;
  if (!done && !falling && cell && cell->InUntouchedBlackFog()) alpha -= cell->blackFog.opacity * 0.5;

  const CTextureInfo* pic = Picture();
  const double w = pic ? pic->width : cellW, h = pic ? pic->height : cellH;
  // Half the excess over the cell, which centres the picture: 80 wide on a 60 cell starts 10 to
  // the left.
  double ox = (w - cellW) / 2, oy = (h - cellH) / 2;
  halfSize = w > 1.5 * cellW;

  if (spawnEffectActive) {
    alpha = std::min(spawnEffectTime, 1.0);
    // Shrinks from 1.3 and reaches normal size at time 0.9, just before alpha is full at 1.
    scale = std::max(1.3 - spawnEffectTime / 3.0, 1.0);
  }
  if (shake.active && !falling && !dying && !done) {
    const double r = shake.remaining;
    ox -= std::sin(shake.freqX * r) * 2.0 * r;
    oy -= std::sin(shake.freqY * r) * 2.0 * r;
  }
  if (falling && fromAbove) alpha = fallProgress;
  if (dying) {
    // Scale 1.1 and a first glow of 0.5 match the marked branch at markProgress 1, so a fully
    // marked piece starts its tumble without a jump.
    scale = 1.1;
    if (elapsed < 0.1) {
      const double d = elapsed * 5.0 + 0.5;
      glow = 0.5 * 4.0 * d * (1.0 - d);
    }
    if (elapsed > fadeDelay && fadeDuration > 0) alpha *= 1.0 - (elapsed - fadeDelay) / fadeDuration;
    rotation = spinAngle;
  } else if (done) {
    scale += kMarkGlowScale * markProgress;
    glow = markProgress - markProgress * markProgress / 2.0;
  }
  // The reshuffle cross-fade touches only the pieces it exchanged.
  if (board && board->reshuffle.active) {
    const double t = std::clamp(board->reshuffle.time, 0.0, 1.0);
    if (isOldPiece)
      alpha *= 1.0 - t;
    else if (holdsOldPiece)
      alpha *= t;
  }
  // The fog and the removal fade can take alpha below 0, so it is limited only here, after every
  // step.
  alpha = std::clamp(alpha, 0.0, 1.0);

  drawX = x - ox;
  drawY = y - oy;
  // Scaling is about the picture's centre, so an oversized picture at half size stays centred.
  const double s = halfSize ? scale / 2 : scale;
  const float hw = static_cast<float>(w / 2), hh = static_cast<float>(h / 2);
  transform = Matrix3x3::Translation(-hw, -hh) * Matrix3x3::Rotation(static_cast<float>(rotation)) *
              Matrix3x3::Scaling(static_cast<float>(s), static_cast<float>(s)) *
              Matrix3x3::Translation(static_cast<float>(drawX) + hw, static_cast<float>(drawY) + hh);
}

void CM3StandartItem::RenderOverlay() {
  if (spawnEffect) spawnEffect->Render(1.0);
  const CTextureInfo* pic = Picture();
  if (!pic) return;
  pic->RenderTransformed(transform, alpha);
  const double b = blinkActive ? std::sin(blinkPhase) * 0.5 + 0.5 : 0.0;
  const double g = std::max(glow, b);
  if (g > 0) pic->RenderTransformed(transform, alpha * g, true);
}

void CM3StandartItem::RenderUnderlay(int layer) {
  const CM3* board = CM3::Current();
  if (!board || !board->reshuffle.active || dead || !holdsOldPiece || !heldPiece) return;
  if (layer == kM3LayerPieces || layer == kM3LayerDying || layer == kM3LayerReshuffle)
    heldPiece->Render(layer);
}
