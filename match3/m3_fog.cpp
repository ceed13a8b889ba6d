// Fog and black fog. Fog hides a piece until a match beside it (or a blast) triggers it: the cell
// stays blocked for 0.3 s while the fog drifts up ever faster. Black fog dims its piece and keeps it
// out of matches until a match beside it clears it; it thickens again one step a move.
#include <algorithm>
#include <cmath>
#include <iterator>

#include "engine/qor.h"
#include "match3/m3.h"
#include "match3/m3_cell_update_steps.h"
#include "match3/m3_neighbours.h"
#include "media/sound_sample.h"

namespace {

constexpr double kFogBlockTime = 0.3;  // the piece is free this long after the trigger
constexpr double kFogFirstDispersal = 0.0001;
constexpr int kBlackFogCleared = 10;
constexpr double kBlackFogThickensBefore = 180.0;  // seconds of play; later it stays thin
// Opacity by level: 0 untouched, 10 just cleared.
constexpr float kBlackFogOpacity[kBlackFogCleared + 1] = {1.0f, 0.75f, 0.65f, 0.6f,  0.55f, 0.45f,
                                                          0.4f, 0.3f,  0.2f,  0.15f, 0.0f};
constexpr double kBlackFogFallRate = 4.0;  // thinning is four times as fast as thickening

}  // namespace

void CM3::StartFog(int x, int y) {
  CM3Cell* cell = Cell(x, y);
  if (!cell) return;
  CM3Cell::Fog& fog = cell->fog;
  fog = CM3Cell::Fog{};
  fog.present = fog.blocking = true;
  const int k = g_qor ? std::clamp(g_qor->Random_Int(0, 2), 0, 2) : 0;
  double cx = 0, cy = 0;
  M3CellCentre(this, *cell, &cx, &cy);
  fog.effect = M3StartParticles(graphics.fog.fog[k], cx, cy);
  fog.riseAcceleration = 1.5 * k + 2.0;
}

void CM3::ClearFogByMask(const unsigned char* mask) {
  for (auto& cell : cells) {
    if (!cell || !cell->fog.present || cell->fog.dispersalTime != 0 || cell->zhuk.present || cell->lock.locked)
      continue;
    if (M3HasMaskedNeighbour(*this, *cell, mask)) cell->fog.triggered = true;
  }
}

void CM3Cell::UpdateFog(double dt) {
  if (fog.triggered && fog.dispersalTime == 0) {
    if (fog.effect) fog.effect->Stop();
    fog.dispersalTime = kFogFirstDispersal;
    if (CM3* board = CM3::Current()) PlaySample(board->sounds.fogDisabled);
  }
  M3StepParticles(fog.effect, dt);
  if (fog.dispersalTime <= 0) return;
  fog.dispersalTime += dt;
  if (fog.dispersalTime > kFogBlockTime) {
    // The fog is gone for the board's rules; its last particles still drift off.
    fog.blocking = false;
    fog.present = false;
  }
  fog.riseSpeed += fog.riseAcceleration * dt;
  fog.riseOffset += fog.riseSpeed;
  if (fog.effect) {
    double cx = 0, cy = 0;
    M3CellCentre(CM3::Current(), *this, &cx, &cy);
    fog.effect->MoveTo(static_cast<float>(cx), static_cast<float>(cy - fog.riseOffset), true);
  }
}

void CM3::StartBlackFogEffect(int x, int y) {
  CM3Cell* cell = Cell(x, y);
  if (!cell) return;
  CM3Cell::BlackFog& f = cell->blackFog;
  f = CM3Cell::BlackFog{};
  // Untouched fog shows at once, at its level's opacity.
  f.opacity = f.targetOpacity = kBlackFogOpacity[0];
  double cx = 0, cy = 0;
  M3CellCentre(this, *cell, &cx, &cy);
  f.effect = M3StartParticles(graphics.fog.blackFog, cx, cy);
}

void CM3::UpdateBlackFog(const unsigned char* mask, int moves) {
  const bool newMove = moves != blackFogMoves;
  if (newMove) blackFogMoves = moves;
  for (auto& cell : cells) {
    if (!cell || cell->attr.BlackFog == 0) continue;
    CM3Cell::BlackFog& f = cell->blackFog;
    f.level = std::clamp(f.level, 0, kBlackFogCleared);
    f.targetOpacity = kBlackFogOpacity[f.level];
    if (newMove && elapsed < kBlackFogThickensBefore && f.level > 0) --f.level;
    if (cell->lock.locked || !M3HasMaskedNeighbour(*this, *cell, mask)) continue;
    const bool untouched = f.level == 0;
    f.level = kBlackFogCleared;
    f.targetOpacity = 0;
    if (untouched && !SampleIsPlaying(sounds.removeAurora)) PlaySample(sounds.removeAurora);
  }
}

void CM3Cell::UpdateBlackFogEffect(double dt) {
  CM3Cell::BlackFog& f = blackFog;
  if (!f.effect) return;
  const float step = static_cast<float>(dt);
  if (std::fabs(f.opacity - f.targetOpacity) >= 0.05f) {
    if (f.opacity < f.targetOpacity)
      f.opacity += step;
    else
      f.opacity -= static_cast<float>(kBlackFogFallRate) * step;
  } else {
    f.opacity = f.targetOpacity;
  }
  M3StepParticles(f.effect, dt);
  f.opacity = std::clamp(f.opacity, 0.0f, 1.0f);
  f.targetOpacity = std::clamp(f.targetOpacity, 0.0f, 1.0f);
}
