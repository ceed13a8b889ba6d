#pragma once
// A drop: a piece the player moves down its column (it falls straight and swaps only up and down). At
// rest right above an empty coin mould or a bottle it falls into it: the mould becomes a coin, a bottle
// takes one of its three drops.
#include <cstdint>
#include <memory>

#include "effects/particle_system.h"
#include "match3/m3_item.h"
#include "match3/pieces/m3_appear_fade.h"
#include "media/scene_animation.h"

class CM3;

class CM3KapljaItem : public CM3Item {
 public:
  static constexpr int kGold = 0, kBottleDrop = 2;  // looks
  explicit CM3KapljaItem(int look = kGold);

  void Update(double dt) override;
  // Layers 17 and 27.
  void Render(int layer) override;
  // Into the dying list, falling into the cell below over 0.2 s.
  void Destroy() override;

  int32_t look = kGold;
  CSceneAnimation animation;
  std::unique_ptr<CParticleSystem> shine1, shine2;
  M3AppearFade appear;
  bool fallingIn = false;
  double fallProgress = 0;

 private:
  void FallIntoWhatIsBelow(CM3& board);
  void Arrive(CM3& board);
};

// A vertical swap that puts a drop right above a mould or a bottle is a move without a line.
bool KapljaSwapTest(CM3& board, CM3Item* const* grid, int x1, int y1, int x2, int y2);

void M3RegisterKapljaItem();
