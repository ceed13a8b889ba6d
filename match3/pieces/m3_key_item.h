#pragma once
// A key opens locked coins. It moves only along its row: beside a locked coin it slides in by itself,
// a swap may bring it beside one, and after a match it slides along the cleared cells of its row towards
// a locked coin. The cells it passes carry the key-passing flag (the cell's first blocking flag).
#include <memory>

#include "effects/beam_particle_system.h"
#include "match3/m3_item.h"
#include "match3/pieces/m3_appear_fade.h"

class CM3;

class CM3KeyItem : public CM3Item {
 public:
  CM3KeyItem();

  void Update(double dt) override;
  // Layer 17.
  void Render(int layer) override;
  void Destroy() override;

  // Slides to column `target` of its row, flagging the cells on the way.
  void StartSlide(int target);

  std::unique_ptr<CBeamParticleSystem> beam;
  double time = 0;
  bool sliding = false;
  double slideTime = 0, slideDuration = 0;
  bool endsAtCoin = false;
  double slideOpacity = 1.0;
  M3AppearFade appear;

 private:
  void UpdateSlide(double dt, CM3& board);
  void FinishSlide(CM3& board);
};

// The swap test on a grid copy with the swap made: the key lands beside a locked coin.
bool KeySwapTest(CM3& board, CM3Item* const* grid, int x1, int y1, int x2, int y2);
// After a committed swap of the key at (x1, y1) with a standard piece: it slides into a locked coin beside
// it; false when there is none.
bool KeySwapCommit(CM3& board, int x1, int y1, int x2, int y2);
// After a match (or, forced, an explosion): every resting key slides along the cleared cells of its row.
void KeyBoardScan(CM3& board, const unsigned char* mask, bool force);

void M3RegisterKeyItem();
