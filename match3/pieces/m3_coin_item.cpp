// A coin's frame: its glow, dust fade and pending change, the leap once collected, its appearing, the
// idle spin or shake, a mould filling, a half's slide and a beetle coin's unlocking; and its collection.
#include "match3/pieces/m3_coin_item.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "effects/beam_particle_system.h"
#include "engine/qor.h"
#include "match3/m3.h"
#include "match3/m3_cell_update_steps.h"
#include "media/sound_sample.h"
#include "shell/profile_manager.h"

namespace {

// Drives one coin from frame to frame. A variant coin turns plain through changePending, filling
// or unlockDelay, which Update watches, while Destroy counts a coin and sets up the leap that
// Update then plays until the coin is dead. The order inside Update matters: a pending change is
// applied before the beetle step that may ask for one, so a beetle coin turns plain a frame after
// its overlay has faded. A half's slide moves only the picture here; the row pass moves the half
// between cells.
constexpr double kAppearTime = 1.0;
constexpr double kFrameTime = 0.05;
constexpr int kLastFrame = 11;
constexpr double kShakeStep = 0.04;
constexpr double kShakeTime = 1.0;
constexpr double kWipeCooldown = 1.0;
constexpr double kFillTime = 1.0;
constexpr int32_t kSerialStep = 10000;  // a coin that changed counts as a new piece for the hints

void Centre(const CM3Item& piece, double* cx, double* cy) {
  const CM3* board = CM3::Current();
  const int w = board ? board->cellW : kM3DefaultCellSize, h = board ? board->cellH : kM3DefaultCellSize;
  *cx = piece.x + w / 2;
  *cy = piece.y + h / 2;
}

// Only advances the system and keeps it, as UpdateIdle fires the glow again and again.
void Step(std::unique_ptr<CParticleSystem>& ps, double dt) {
  if (ps) ps->Update(static_cast<float>(dt));
}

float Draw(float lo, float hi) { return g_qor->Random_Float(lo, hi); }

}  // namespace

CM3CoinItem::CM3CoinItem() {
  kind = kM3ItemCoin;
  glow = std::make_unique<CParticleSystem>();
  if (const CM3* board = CM3::Current()) glow->Init(board->graphics.coinKey.coinGlow);
  // A random first wait of 3 to 30 seconds keeps coins made together from moving in step.
  nextActionTime = Draw(3.0f, 30.0f);
}

CM3CoinItem::~CM3CoinItem() {
  // Halves are left out, since Join deletes two of them for one new coin, which is counted when it
  // goes itself.
  if (IsHalf()) return;
  if (CM3* board = CM3::Current()) ++board->destroyedCoins;
}

CM3CoinItem* M3CoinOf(const CM3Cell* cell) {
  return M3PieceAs<CM3CoinItem>(cell ? cell->item.get() : nullptr, kM3ItemCoin);
}

bool M3IsCoinOf(const CM3Item* piece, int variant) {
  const CM3CoinItem* coin = M3PieceAs<CM3CoinItem>(piece, kM3ItemCoin);
  return coin && coin->variant == variant;
}

void CM3CoinItem::SetVariant(int v) {
  variant = v >= kM3CoinPlain && v <= kM3CoinWithBug ? v : kM3CoinPlain;
  const CM3* board = CM3::Current();
  // Without a board the variant is still set but no effect starts.
  if (!board) return;
  double cx = 0, cy = 0;
  Centre(*this, &cx, &cy);
  if (variant == kM3CoinFrozen) frozenEffect = M3StartParticles(board->graphics.coinKey.frozenCoinIdle, cx, cy);
  shine = M3StartParticles(board->graphics.coinKey.coinShine, cx, cy);
}

void CM3CoinItem::BecomePlain() {
  variant = kM3CoinPlain;
  changePending = busy = shaking = false;
  frame = 0;
}

void CM3CoinItem::ApplyChange(CM3* board) {
  double cx = 0, cy = 0;
  Centre(*this, &cx, &cy);
  switch (variant) {
    case kM3CoinDusty:
      BecomePlain();
      wipeCooldown = kWipeCooldown;
      dustEffect = M3StartParticles(board->graphics.coinKey.coinFromDusty, cx, cy);
      break;
    case kM3CoinStoned:
      board->smallEffects.push_back(std::make_unique<FragmentBurst>(x, y, &board->graphics.fragments.stonedCoin));
      BecomePlain();
      PlaySample(board->sounds.dirtyClear);
      break;
    case kM3CoinFrozen:
      if (frozenEffect) frozenEffect->Stop();
      [[fallthrough]];
    case kM3CoinWithBug:
      serial += kSerialStep;
      BecomePlain();
      break;
    default:
      break;  // the flag waits
  }
}

void CM3CoinItem::UpdateIdle(double dt, const CM3* board) {
  const int onBoard = board ? board->coinsOnBoard : 0;
  if (dying) busy = true;
  if (!busy && !dying) {
    double cx = 0, cy = 0;
    Centre(*this, &cx, &cy);
    if (variant == kM3CoinPlain) {
      idleTimer += dt;
      if (idleTimer >= nextActionTime) {
        // The fewer coins on the board, the sooner the next spin: with 3 coins the wait is 2 to 6
        // seconds, with 5 it is 8 to 15, with 11 or more 15 to 25.
        nextActionTime = onBoard < 4 ? Draw(2, 6) : onBoard < 11 ? Draw(8, 15) : Draw(15, 25);
        idleTimer = 0;
        if (!trunkHoldCopy) busy = true;
        glow->FireAt(static_cast<float>(cx), static_cast<float>(cy));
      }
    } else if (variant == kM3CoinDusty || variant == kM3CoinLocked || variant == kM3CoinStoned ||
               variant == kM3CoinFrozen) {
      idleTimer += dt;
      if (idleTimer >= nextActionTime) {
        nextActionTime = variant == kM3CoinLocked ? Draw(2, 5) : onBoard < 4 ? Draw(2, 6) : Draw(10, 50);
        idleTimer = 0;
        busy = true;
        glow->FireAt(static_cast<float>(cx), static_cast<float>(cy));
        shaking = true;
        shakeTimeLeft = kShakeTime;
      }
    }
  }
  if (busy && !shaking) {
    // A collected coin spins ever faster: after 0.5 s the factor is (1.5 + 1) * 1.5 = 3.75.
    frameTimer += dying ? dt * (sinceCollected * 3 + 1) * 1.5 : dt;
    // One long frame may pass several pictures: 0.12 s gives two and keeps 0.02 s for the next.
    while (frameTimer >= kFrameTime) {
      frameTimer -= kFrameTime;
      if (++frame > kLastFrame) {
        frame = 0;
        if (!dying) busy = false;
      }
    }
  }
  if (shaking) {
    shakeTimeLeft -= dt;
    if (shakeTimeLeft >= 0) {
      shakeStepTimer += dt;
      if (shakeStepTimer > kShakeStep) {
        shakeStepTimer = 0;
        const float t = static_cast<float>(shakeTimeLeft);
        // The swing shrinks with the time left: up to 2.5 either way near the start, 1 with 0.4 s
        // to go.
        shakeX = Draw(-2.5f * t, 2.5f * t);
        shakeY = Draw(-2.5f * t, 2.5f * t);
      }
    } else {
      shaking = busy = false;
      shakeStepTimer = 0;
    }
  }
}

// Works in two stages. The delay runs down, paused while flow.hint is set; its end drops the
// overlay to 0.99, and being below 1 is what starts the fade. At 2 per second that takes about
// half a second, then changePending hands over to ApplyChange.
void CM3CoinItem::UpdateBeetleUnlock(double dt, const CM3* board) {
  if (variant != kM3CoinWithBug || !board) return;
  if (unlockDelay > 0 && !board->flow.hint) {
    unlockDelay -= dt;
    if (unlockDelay <= 0) {
      beetleOverlayAlpha = 0.99;
      unlockDelay = 0;
      double cx = 0, cy = 0;
      Centre(*this, &cx, &cy);
      unlockEffect = M3StartParticles(board->graphics.zhuk.fromZhuk, cx, cy);
      PlaySample(board->sounds.coinHalvesJoins);
    }
  }
  if (beetleOverlayAlpha < 1.0) {
    beetleOverlayAlpha -= 2 * dt;
    if (beetleOverlayAlpha < 0) {
      beetleOverlayAlpha = 0;
      changePending = true;
    }
  }
}

void CM3CoinItem::UpdateSlide(double dt, const CM3* board) {
  // A blocked cell of the row that is being blasted holds the slide.
  bool wait = false;
  for (int cx = 0; cx < kM3Columns && !wait; ++cx) {
    const CM3Cell* c = board->Cell(cx, fromY);
    wait = c && c->IsBlocked() && c->blast.active;
  }
  if (!wait) {
    // slideTime leaves zero with the first moving frame, so the sound waits for a held slide and
    // is not repeated.
    if (slideTime == 0) PlaySample(board->sounds.keyMoving);
    slideTime += dt;
  }
  double fromSx = 0, targetSx = 0;
  board->CellToScreen(fromX, fromY, &fromSx, nullptr);
  board->CellToScreen(targetX, fromY, &targetSx, nullptr);
  const double distance = std::abs(targetSx - x);
  // Within the last cell width the half slows down: with 20 to go the speed is 1.3, or 65 a
  // second. The added 0.5 keeps the end from stalling.
  const double speed = distance >= board->cellW ? 3.0 : distance * 0.04 + 0.5;
  // Cutting the step to the distance lands the picture exactly on the target, which HandOver needs
  // to see it as arrived.
  const double step = std::min(distance, speed * dt * 50);
  x += fromSx <= targetSx ? step : -step;
}

void CM3CoinItem::Update(double dt) {
  CM3* board = CM3::Current();
  CM3Cell* cell = board ? board->Cell(fromX, fromY) : nullptr;
  // 1, 2: glow, dust fade.
  glowAlpha = std::clamp(glowAlpha + (trunkHoldCopy ? 2 * dt : -2 * dt), 0.0, 1.0);
  M3StepParticles(dustEffect, dt);
  wipeCooldown = std::max(0.0, wipeCooldown - dt);
  // 3: a pending change once no blast wave is on its way to the cell.
  if (changePending && board && !(cell && cell->blast.active && cell->blast.waveDelay > 0)) ApplyChange(board);
  // 4: the leap.
  if (dying) {
    sinceCollected += dt;
    x += vx * dt;
    y += vy * dt;
    vy = std::min(vy + gravity * dt, fallSpeedCap);
    if (sinceCollected >= fadeDelay + fadeDuration) dead = true;
    double cx = 0, cy = 0;
    Centre(*this, &cx, &cy);
    for (auto* t : {&trail1, &trail2}) {
      if (!*t) continue;
      (*t)->MoveTo(static_cast<float>(cx), static_cast<float>(cy));
      (*t)->Update(static_cast<float>(dt));
    }
  }
  // 5, 6: appearing; idle spin and shake.
  if (appearing) {
    appearTime += dt;
    if (appearTime > kAppearTime) appearing = false;
  }
  UpdateIdle(dt, board);
  // 7: a mould filled by a drop.
  if (filling) {
    // The mould turns plain here directly and not through changePending, so an active blast does
    // not delay it.
    fillTime += dt;
    if (fillTime >= kFillTime) {
      filling = false;
      variant = kM3CoinPlain;
      serial += kSerialStep;
    }
  }
  // 8, 9: the effects.
  M3StepParticles(effect1, dt);
  M3StepParticles(effect2, dt);
  if (variant == kM3CoinPlain) Step(shine, dt);
  Step(glow, dt);
  Step(frozenEffect, dt);
  // 10: a frozen coin keeps the fire sources from starting.
  if (variant == kM3CoinFrozen && board) board->fireStartState = 0;
  // 11: a half slides, or moves like any piece when swapped.
  const bool spawn = spawnEffectActive || spawnEffect;
  // The base step runs at most once a frame: here for a half that is not sliding and has no spawn
  // effect, or further down for any coin with one. Other coins skip it altogether.
  if (IsHalf()) {
    if (sliding && board)
      UpdateSlide(dt, board);
    else if (!spawn)
      CM3Item::Update(dt);
  }
  // 12-14.
  UpdateBeetleUnlock(dt, board);
  M3StepParticles(unlockEffect, dt);
  if (spawn) CM3Item::Update(dt);
  // 15.
  if (variant == kM3CoinPlain && board) trunkHoldCopy = board->trunkHold;
}

void CM3CoinItem::Destroy() {
  // A second call on a leaping coin must not count it twice.
  if (IsHalf() || dying) return;
  if (g_profileManager) g_profileManager->AddTotalCoins(1);
  CM3Item::Destroy();
  CM3* board = CM3::Current();
  // The leap is prepared only if the base call marked the coin as dying.
  if (!dying || !board) return;
  PlaySample(board->sounds.coinTaken);
  gravity = Draw(1000, 1250);
  fallSpeedCap = Draw(800, 900);
  fadeDuration = Draw(0.2f, 0.3f);
  fadeDelay = Draw(0.6f, 1.0f);
  // Turns degrees into radians: at 60 degrees and speed 300, vx is 150 and vy about -260, which is
  // upwards because y grows downwards.
  const double a = Draw(40, 75) * (std::numbers::pi / 2) / 90;
  const double v = Draw(250, 350);
  vx = std::cos(a) * v;
  vy = -(std::sin(a) * v);
  if (g_qor->Random_Int(0, 1) == 1) vx = -vx;
  // A coin still shaking would not spin during its leap, since UpdateIdle turns the frames only
  // when shaking is off.
  shaking = false;
  double cx = 0, cy = 0;
  Centre(*this, &cx, &cy);
  trail1 = M3StartParticles(board->graphics.coinKey.amuletTrail, cx, cy);
  trail2 = M3StartParticles(board->graphics.coinKey.amuletTrail2, cx, cy);
}
