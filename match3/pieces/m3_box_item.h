#pragma once
// A box, drawn as a barrel, breaks when a match happens beside it. It may carry a shield on one side: a
// match on that side only knocks the shield, which wobbles back over two seconds. A box falls only
// straight down.
#include <cstdint>
#include <memory>

#include "effects/particle_system.h"
#include "match3/m3_item.h"
#include "match3/pieces/m3_appear_fade.h"

class CM3;
class CM3Cell;

// Shield sides as the level file's Box value gives them; 5 and above (and anything else) no shield.
enum M3ShieldSide : int32_t { kM3ShieldNone = 0, kM3ShieldRight = 1, kM3ShieldTop = 2, kM3ShieldLeft = 3, kM3ShieldBottom = 4 };

class CM3BoxItem : public CM3Item {
 public:
  // Box value 1..4: that shield side; 5: no shield and one of three looks at random; else no shield.
  // Sets the current board's has-boxes flag.
  explicit CM3BoxItem(int value);

  void Update(double dt) override;
  // Layers 22 and 27: the tilted barrel with its shield, or its removal particles once removed.
  void Render(int layer) override;
  // Into the dying list with its sound, fragments and removal particles.
  void Destroy() override;

  // A match on `side` beside the box: the shield takes it (and wobbles) when it faces that side, else the
  // box is marked for removal.
  void TakeMatch(M3ShieldSide side);

  int32_t look = 0;
  double tilt = 0;  // radians
  int32_t shield = kM3ShieldNone;
  double knockX = 0, knockY = 0;  // settle back to 0 at 1 per second
  std::unique_ptr<CParticleSystem> removal;
  M3AppearFade appear;
};

// The cell holds a box whose shield faces that side (explosions stop there).
bool IsBoxShieldedRight(const CM3Cell* cell);
bool IsBoxShieldedTop(const CM3Cell* cell);
bool IsBoxShieldedLeft(const CM3Cell* cell);
bool IsBoxShieldedBottom(const CM3Cell* cell);

// The boxes beside the masked cells (231 bytes, index x * 11 + y) take the match, each side once, below,
// above, right, left; a box in a cell the scans do not reach, or behind a wall, is left alone.
void BoxBoardScan(CM3& board, const unsigned char* mask);

void M3RegisterBoxItem();
