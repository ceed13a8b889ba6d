#pragma once
// A stone fills its cell until a blast removes it: no match beside it touches it. Type 1 is the plain
// stone with a shadow, which never falls; type 2 has a second look and falls like other pieces.
#include <cstdint>
#include <memory>

#include "effects/particle_system.h"
#include "match3/m3_item.h"
#include "match3/pieces/m3_appear_fade.h"

class CM3StoneItem : public CM3Item {
 public:
  // A value other than 2 gives the plain stone.
  explicit CM3StoneItem(int value);

  void Update(double dt) override;
  // Layer 20 the shadow (type 1), layers 21 and 27 the stone, or its removal particles once removed.
  void Render(int layer) override;
  // Into the dying list with its fragments, its sound (type 1) and its removal particles.
  void Destroy() override;

  int32_t variant = 0;  // one of three pictures
  int32_t value = 1;    // 1 or 2
  M3AppearFade appear;
  std::unique_ptr<CParticleSystem> removal;
};

void M3RegisterStoneItem();
