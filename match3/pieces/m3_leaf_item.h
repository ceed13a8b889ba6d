#pragma once
// A leaf cover fills its cell until a match happens beside it (no wall between), then breaks into
// fragments. It never falls.
#include <cstdint>
#include <memory>

#include "match3/m3_item.h"
#include "match3/pieces/m3_appear_fade.h"

class CM3LeafItem : public CM3Item {
 public:
  CM3LeafItem();

  void Update(double dt) override;
  // Layer 14 only: the fragments show the break, so a removed leaf draws nothing.
  void Render(int layer) override;
  void Destroy() override;

  int32_t variant = 0;  // one of three pictures
  M3AppearFade appear;
  double tilt = 0;  // radians
};

class CM3;

// The leaves beside the masked cells (no wall between, in cells the scans reach) are marked for removal.
void LeafBoardScan(CM3& board, const unsigned char* mask);

void M3RegisterLeafItem();
