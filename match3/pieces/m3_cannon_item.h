#pragma once
// A cannon: a fixed piece over two cells. The cannon proper (mode 2) finds its muzzle (a neighbour of
// mode 1, which only holds its cell) and burns a fuse in the cell opposite; a match in the fuse cell
// fires a ball along the line beyond the muzzle, which stops at the first target and hits it. Once the
// line holds nothing left to shoot at, the cannon and its muzzle retire.
#include <cstdint>
#include <memory>

#include "effects/particle_system.h"
#include "match3/m3_item.h"
#include "match3/pieces/m3_appear_fade.h"

class CM3;
class CM3Cell;

enum M3CannonDirection : int32_t { kM3CannonLeft = 0, kM3CannonRight = 1, kM3CannonDown = 2, kM3CannonUp = 3 };

class CM3CannonItem : public CM3Item {
 public:
  static constexpr int kModeMuzzle = 1;
  static constexpr int kModeCannon = 2;
  static constexpr double kSecondsPerCell = 0.18;
  static constexpr double kIdleBeforeRetiring = 0.5;

  CM3CannonItem();
  ~CM3CannonItem() override;  // stops and deletes the shot particles

  // With the piece in its cell and every cell of the level read: a cannon looks below, right, left and
  // above for its muzzle; the fuse is the cell opposite, which shows the fuse tile and its two fuse
  // systems. Without a muzzle, or with the fuse cell off the board or missing, it points left from its
  // own cell, has no fuse and never fires. Other modes only hold their cell.
  void SetMode(int mode);

  // Fires at the first target of the line of fire; false (nothing happens) without one, without a
  // fuse, or while a ball is on its way.
  bool Fire(CM3& board);

  // Its step from (x, y) along the line of fire.
  void LineStep(int* dx, int* dy) const;
  // The first cell of the line of fire that stops a ball; false when none does.
  bool FirstTarget(const CM3& board, int* x, int* y) const;

  void Update(double dt) override;
  // Layers 16 and 27: the cannon with its recoil; layer 33: the ball in flight and the shot particles.
  void Render(int layer) override;
  void Destroy() override { CM3Item::Destroy(); }

  int32_t mode = 0;
  int32_t direction = kM3CannonLeft;
  M3AppearFade appear;
  bool hasFuse = false;
  int32_t fuseX = 0, fuseY = 0, muzzleX = 0, muzzleY = 0, targetX = 0, targetY = 0;
  double flightTime = 0, flightDuration = 0;
  bool firing = false;
  std::unique_ptr<CParticleSystem> shot;

 private:
  void Arrive(CM3& board);
  // Marks the cannon and its muzzle done and puts the fuse out, once the board has been idle a while
  // and the line holds no target, no coin that may become one and no piece on its way in.
  void RetireWhenIdle(CM3& board);
  double Alpha(const CM3& board) const;
};

// The cell at (x, y) stops a ball: it has fog, ice (or ice forming), a beetle, or the HiddenCannonTarget
// attribute; or its piece (not falling, done or swapping) is a box, stone, leaf, bomb button or stump,
// a plain, dusty, stoned or beetle-held coin, a chained standard piece, or a bonus of type 2, 6 or 8.
// False where there is no cell.
bool IsCannonTarget(const CM3& board, int x, int y);
// The cell holds a coin that cannot be collected yet but may become a target (locked, mould, frozen,
// half or beetle-held).
bool IsCoinCannonTarget(const CM3Cell* cell);

// Every cannon whose fuse cell is masked, that the scans reach across no wall, fires unless its ball
// is still on its way.
void CannonBoardScan(CM3& board, const unsigned char* mask);

// The cell the next ball of the cannon in cell (x, y) would hit; false when that cell holds no cannon
// of mode 2 or its line has no target.
bool M3CannonNextTarget(const CM3& board, int x, int y, int* tx, int* ty);

// Enters the cannon in the piece table: its maker and set-up step, its reaction, and the fuse cell's
// frame, drawing and question (M3RegisterCannonTarget).
void M3RegisterCannonItem();
void M3RegisterCannonTarget();
