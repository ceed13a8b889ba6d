#include "match3/m3_item.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>

#include "effects/beam_particle_system.h"
#include "effects/spline_flyer.h"
#include "match3/m3.h"
#include "match3/pieces/m3_piece_kinds.h"
#include "match3/pieces/m3_standart_item.h"
#include "media/sound_sample.h"

namespace {

// Process-wide and never reset; wraps instead of overflowing after 2^31 pieces.
uint32_t g_nextSerial = 0;

void PlaceAtCell(CM3Item& item, const CM3* board, int cx, int cy) {
  if (board) board->CellToScreen(cx, cy, &item.x, &item.y);
}

// Between the screen positions of the from and to cells by t.
void PlaceBetween(CM3Item& item, const CM3* board, double t) {
  if (!board) return;
  double fx, fy, tx, ty;
  board->CellToScreen(item.fromX, item.fromY, &fx, &fy);
  board->CellToScreen(item.toX, item.toY, &tx, &ty);
  item.x = fx + (tx - fx) * t;
  item.y = fy + (ty - fy) * t;
}

}  // namespace

CM3Item::CM3Item() : serial(static_cast<int32_t>(g_nextSerial++ & 0x7FFFFFFFu)) {}

CM3Item::~CM3Item() = default;

int CM3Item::GetKind(const CM3Item* item) { return item ? item->kind : -1; }

int32_t CM3Item::PeekNextSerial() { return static_cast<int32_t>(g_nextSerial & 0x7FFFFFFFu); }

void CM3Item::RenderUnderlay(int) {}

void CM3Item::Destroy() {
  if (dying) return;  // already in the dying list
  CM3* board = CM3::Current();
  if (!board) return;  // nothing to hand it to: the caller keeps (and deletes) it
  board->dying.push_back(std::unique_ptr<CM3Item>(this));
  dying = true;
}

void CM3Item::Update(double dt) {
  CM3* board = CM3::Current();
  if (delay > 0) delay = std::max(0.0, delay - dt);
  UpdateSpawnEffect(dt);

  // A removed piece moves by its own removal motion only.
  if (!dying) {
    if (falling)
      UpdateFall(dt);
    else if (swapping)
      UpdateSwap(dt);
    else if (bouncing)
      UpdateBounce(dt);
    else if (kind != kM3ItemStandart || !static_cast<const CM3StandartItem*>(this)->IsFlying())
      PlaceAtCell(*this, board, fromX, fromY);
  }

  if (chained && board && !board->levelStart.running)
    chainProgress = std::min(kChainProgressMax, chainProgress + dt);
}

void CM3Item::UpdateSpawnEffect(double dt) {
  if (spawnEffectActive) {
    // The beam starts once, with the first frame of the appearance.
    const bool first = spawnEffectTime == 0;
    spawnEffectTime += dt;
    const CM3* board = CM3::Current();
    BeamParticleInfo* info = board ? board->graphics.bonus.appearsBeam : nullptr;
    if (first && !spawnEffect && info) {
      spawnEffect = std::make_unique<CBeamParticleSystem>();
      spawnEffect->Init(info);
      spawnEffect->FireAt(static_cast<float>(x + board->cellW / 2), static_cast<float>(y + board->cellH / 2));
    }
    if (spawnEffectTime > kSpawnEffectTime) spawnEffectActive = false;
  }
  if (spawnEffect) {
    spawnEffect->Update(static_cast<float>(dt));
    if (spawnEffect->IsFinished()) spawnEffect.reset();
  }
}

void CM3Item::UpdateFall(double dt) {
  CM3* board = CM3::Current();
  // A falling piece keeps the board from counting as still, and the bonus reservations in place.
  if (board) board->settleTimer = board->quietTimer = 0;
  bouncing = false;
  bouncePhase = 0;
  if (fromX == toX) {
    prevStepDiagonal = false;
    fallProgress += fallSpeed * dt;
    fallSpeed = std::min(kFallStraightMax, fallSpeed + kFallStraightAccel * dt);
  } else {
    if (!prevStepDiagonal) {
      fallSpeed = std::min(kFallDiagonalMax, fallSpeed * kFallDiagonalFactor);
      prevStepDiagonal = true;
    }
    fallProgress += fallSpeed * dt * kFallDiagonalFactor;
    fallSpeed = std::min(kFallDiagonalMax, fallSpeed + kFallStraightAccel * 0.1 * dt);
  }
  if (fallProgress >= 1.0) {
    fallProgress = 1.0;
    if (!landed) {
      landed = true;
      static const double kVolumes[5] = {1.0, 0.7, 0.5, 0.4, 0.3};
      if (board) PlaySample(board->sounds.itemDrop, 0, kVolumes[std::rand() % 5]);
    }
  }
  PlaceBetween(*this, board, fallProgress);
}

void CM3Item::UpdateSwap(double dt) {
  CM3* board = CM3::Current();
  if (swapReturning) {
    swapProgress -= kSwapRate * dt;
    if (swapProgress <= 0) {
      swapProgress = 0;
      swapping = false;
      swapReturning = false;
      PlaceAtCell(*this, board, fromX, fromY);
    } else {
      PlaceBetween(*this, board, swapProgress);
    }
    return;
  }
  swapProgress += kSwapRate * dt;
  if (swapProgress < 1.0) {
    PlaceBetween(*this, board, swapProgress);
    return;
  }
  swapProgress = 1.0;
  CM3Cell* mine = board ? board->Cell(fromX, fromY) : nullptr;
  CM3Cell* target = board ? board->Cell(toX, toY) : nullptr;
  // Only a piece resting in its own cell can trade places; anything else turns back.
  if (!swapValid || !mine || !target || mine->item.get() != this) {
    swapReturning = true;
    PlaceBetween(*this, board, 1.0);
    return;
  }
  // Both pieces stop and take their target cells; the partner's target is this piece's old cell
  // whether or not it ran the mirrored swap itself.
  CM3Item* partner = target->item.get();
  if (partner) {
    partner->swapping = partner->swapReturning = false;
    partner->swapProgress = 0;
    partner->fromX = partner->toX = fromX;
    partner->fromY = partner->toY = fromY;
  }
  swapping = swapReturning = false;
  swapProgress = 0;
  fromX = toX;
  fromY = toY;
  std::swap(mine->item, target->item);
  PlaceAtCell(*this, board, fromX, fromY);
  if (partner) PlaceAtCell(*partner, board, partner->fromX, partner->fromY);
  M3SwapCommit(this, partner);
}

void CM3Item::UpdateBounce(double dt) {
  bouncePhase += kBounceRate * dt;
  if (bouncePhase >= kBounceEnd) {
    bouncing = false;
    bouncePhase = 0;
    fallSpeed = kFallStartSpeed;
    prevStepDiagonal = true;
  }
  PlaceAtCell(*this, CM3::Current(), fromX, fromY);
  y += std::sin(bouncePhase) * (2.0 - 2.0 * bouncePhase / kBounceEnd);
}
