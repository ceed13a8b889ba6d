#pragma once
// A coin: the piece the player frees and collects. A plain coin next to a match (or in a blast) leaps
// off the board and counts for the player; the other variants first need something else to happen, and
// then become plain. Coins neither fall nor swap, except the two halves of a split coin, which slide
// along their row towards each other and join into a plain coin.
#include <cstdint>
#include <memory>

#include "effects/particle_system.h"
#include "match3/m3_item.h"

class CM3;
class CM3Cell;

enum CM3CoinVariant : int32_t {
  kM3CoinPlain = 1,
  kM3CoinDusty = 2,    // a match beside it wipes the dust off
  kM3CoinLocked = 3,   // a key opens it
  kM3CoinMould = 4,    // a drop fills it
  kM3CoinStoned = 5,   // a blast breaks the shell
  kM3CoinFrozen = 6,   // fire thaws it
  kM3CoinLeft = 7,     // the halves join
  kM3CoinRight = 8,
  kM3CoinWithBug = 9,  // held until no beetle is left
};

class CM3CoinItem : public CM3Item {
 public:
  CM3CoinItem();
  ~CM3CoinItem() override;  // counts a destroyed coin (not a half)

  // Once on a new coin: the variant (anything outside 1..9 is a plain coin, so the level can still be
  // won) and its effects at the cell centre.
  void SetVariant(int variant);
  void Update(double dt) override;
  // Layers 13 and 27.
  void Render(int layer) override;
  // The coin counts for the player and leaps off the board; a half does nothing.
  void Destroy() override;

  bool IsHalf() const { return variant == kM3CoinLeft || variant == kM3CoinRight; }
  // A variant that turns plain once the cell lets it (dusty, stoned, frozen, held by a beetle).
  void BecomePlain();

  bool appearing = true;
  double appearTime = 0;
  bool busy = false, shaking = false;
  double shakeTimeLeft = 1.0, shakeStepTimer = 0;
  double shakeX = 0, shakeY = 0;
  int32_t frame = 0;
  double frameTimer = 0;
  double idleTimer = 0, nextActionTime = 0;
  // The leap once collected.
  double gravity = 0, fallSpeedCap = 0, fadeDuration = 0, fadeDelay = 0, vx = 0, vy = 0, sinceCollected = 0;
  std::unique_ptr<CParticleSystem> trail1, trail2;
  bool filling = false;  // a drop fills the mould
  double fillTime = 0;
  // Effects other pieces place on the coin; each is deleted once finished.
  std::unique_ptr<CParticleSystem> effect1, effect2;
  bool sliding = false;
  double slideTime = 0, slideDuration = 0;
  int32_t lastDirection = 0;  // +1 right, -1 left, 0 none
  int32_t targetX = 0;        // the column a sliding half heads for
  double unlockDelay = 0;     // a beetle coin's countdown once the last beetle is gone
  double beetleOverlayAlpha = 1.0;
  std::unique_ptr<CParticleSystem> unlockEffect, frozenEffect;
  int32_t variant = kM3CoinPlain;
  bool changePending = false;
  bool trunkHoldCopy = false;
  double glowAlpha = 0;
  std::unique_ptr<CParticleSystem> glow, shine;
  double wipeCooldown = 0;
  std::unique_ptr<CParticleSystem> dustEffect;

 private:
  void UpdateIdle(double dt, const CM3* board);
  void UpdateSlide(double dt, const CM3* board);
  void ApplyChange(CM3* board);
  void UpdateBeetleUnlock(double dt, const CM3* board);
  void RenderCoin(const CM3& board, double a) const;
};

// The coin scan after a match (or with an empty mask every frame): the coins on board are recounted,
// plain coins beside a masked cell are collected and dusty ones wiped (not with blastOnly), and the
// halves of every row slide and join.
void CoinBoardScan(CM3& board, const unsigned char* mask, bool blastOnly);

// The half coins (m3_coin_halves.cpp). The swap test is asked on a grid copy with the swap made.
bool CoinHalvesSwapTest(CM3& board, CM3Item* const* grid, int x1, int y1, int x2, int y2);
bool CoinHalvesJoin(CM3& board, int x1, int y1, int x2, int y2);
void ResetCoinHalves(CM3& board);
// One row's pass of the halves' sliding and joining.
void CoinHalvesRowPass(CM3& board, const unsigned char* mask, int y);

// The coin of a cell, or null.
CM3CoinItem* M3CoinOf(const CM3Cell* cell);
// Whether the piece is a coin of `variant`.
bool M3IsCoinOf(const CM3Item* piece, int variant);

void M3RegisterCoinItem();
