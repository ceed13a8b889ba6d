#pragma once
// A fire source, drawn as a torch: a match beside it sets the matched cells alight, and the fire runs on
// through every cell matched in the same move that touches a burning one. Fire thaws frozen coins; once
// none is left the sources go and the fire dies down.
#include <cstdint>
#include <memory>

#include "effects/particle_system.h"
#include "match3/m3_item.h"
#include "match3/pieces/m3_appear_fade.h"

class CM3;
class CM3Cell;

class CM3FireSourceItem : public CM3Item {
 public:
  static constexpr int32_t kStepsToFireOff = 3;
  // Resets the current board's fire reach.
  CM3FireSourceItem();

  void Update(double dt) override;
  // Layers 12 and 27.
  void Render(int layer) override;
  void Destroy() override;

  int32_t stepsToFireOff = kStepsToFireOff;  // the moves a cell this source set alight burns
  M3AppearFade appear;
  std::unique_ptr<CParticleSystem> flame;
};

// After a match (limit: the player's move, which may shorten a long fire) or an explosion: the matched
// cells that touch the fire light in waves 0.2 s apart, and frozen coins beside the fire thaw.
void FireBoardScan(CM3& board, const unsigned char* mask, bool limit);
// A move that matched: every burning cell has one move less to burn.
void TickFire(CM3& board);
// One frame of a cell's fire, and its flames (layer 11).
void M3UpdateBurning(CM3Cell& cell, double dt);

void M3RegisterFireSourceItem();
