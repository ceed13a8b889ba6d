#pragma once
// A bottle, two cells tall: drops fall into it from above; while it is not full a new drop appears at
// the nearest drop cell of its column once the board has been still for half a second, and with its
// third drop it flashes and bursts, blasting the six cells around it.
#include <cstdint>
#include <memory>

#include "effects/particle_system.h"
#include "match3/m3_item.h"
#include "match3/pieces/m3_appear_fade.h"

class CM3;
class CM3Cell;

class CM3BottleItem : public CM3Item {
 public:
  static constexpr int kFull = 3;
  CM3BottleItem();

  void Update(double dt) override;
  // Layers 14 and 27, the upper (drawn) piece only.
  void Render(int layer) override;
  void Destroy() override { CM3Item::Destroy(); }

  // A drop has fallen in.
  void AddDrop();

  M3AppearFade appear;
  bool drawn = true;  // the upper piece; the lower one only fills its cell
  int32_t drops = 0;
  std::unique_ptr<CParticleSystem> bubbles;
  bool exploding = false;
  double flash = 0;

 private:
  void FeedColumn(CM3& board);
  void Explode(CM3& board);
};

// The bottle of a cell, or null.
CM3BottleItem* M3BottleOf(const CM3Cell* cell);

void M3RegisterBottleItem();
