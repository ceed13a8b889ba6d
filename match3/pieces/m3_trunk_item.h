#pragma once
// A trunk: a locked chest over a 2 x 2 block of cells that holds pieces for named cells. The piece in the
// block's top-left cell is the trunk proper (it reads its contents from the cell's Param, draws the whole
// chest and opens); the other three only fill their cells. A trunk waits while a plain coin is on the
// board or a trunk it needs is still there, then glows ready; a match or blast beside its block opens it:
// every piece it holds flies to its cell along a trail and lands there, and then the block clears.
#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "effects/beam_particle_system.h"
#include "effects/bezier_trail.h"
#include "match3/m3_item.h"
#include "match3/pieces/m3_appear_fade.h"

class CM3;
class CM3Cell;

// One piece a trunk holds: exactly one of the first eleven fields is set (0 = not set).
struct TrunkContent {
  int32_t coinVariant = 0;
  int32_t key = 0;
  int32_t drop = 0;
  int32_t fire = 0;
  int32_t bonus = 0;
  int32_t itemColour = 0;  // 1-based colour of a standard piece
  int32_t stoneValue = 0;
  int32_t bombButtonGroup = 0;
  int32_t bombGroup = 0;
  int32_t boxValue = 0;
  int32_t beetleKind = 0;
  int32_t targetX = 0, targetY = 0;
  int32_t state = 0;  // 0 in the trunk, 1 flying, 2 landed
  std::unique_ptr<CBezierTrail> trail;
};

// The keys of a content description, in the order of their numbers.
enum M3TrunkKey : int {
  kM3TrunkCoin,
  kM3TrunkKey,
  kM3TrunkDrop,
  kM3TrunkFire,
  kM3TrunkNeed,
  kM3TrunkBonus,
  kM3TrunkItem,
  kM3TrunkStone,
  kM3TrunkButton,
  kM3TrunkBomb,
  kM3TrunkBox,
  kM3TrunkZhuk,
  kM3TrunkKeys
};

class CM3TrunkItem : public CM3Item {
 public:
  enum State : int32_t { kWaiting = 0, kReady = 1, kOpening = 2 };
  // However long its description, a trunk holds at most one board's worth of pieces: every one of them
  // flies with a trail of its own when the trunk opens.
  static constexpr size_t kMaxContent = 231;
  static constexpr uint32_t kTrailColour = 0x98E742;
  static constexpr double kTrailOffset = 54;  // the trails leave from this far into the block
  static constexpr double kLandingDelay = 1.0;

  CM3TrunkItem();
  ~CM3TrunkItem() override;

  // Reads a content description (the cell's Param): entries of a key, one value character, "x=" with a
  // number or a range "a-b", and "y=" likewise; spaces anywhere are ignored. An empty text leaves the
  // piece without content (a block piece). The parse ends at text without a further key, at a key with no
  // "x=" or "y=" after it, or once the trunk is full; an entry whose numbers leave the board, or whose
  // value character is not a digit where the key needs one, is skipped. A needed cell is kept once.
  void ParseDescription(std::string text);
  // Appends the records of one entry's cell (a coin adds to the level's coin total unless it is a right
  // half). False when the trunk is full.
  bool AddContent(int key, int digit, int x, int y);
  // A ready trunk opens: every record starts its flight, and every other trunk goes back to waiting.
  void LaunchContent();
  // The piece that landed on this block piece, handed over (with its sound) when the piece leaves.
  std::unique_ptr<CM3Item> TakeHeldPiece();

  void Update(double dt) override;
  // Layers 37 (trails), 4 (the lights of the free cells around), 14 and 27 (the chest).
  void Render(int layer) override;
  void Destroy() override { CM3Item::Destroy(); }

  M3AppearFade appear;
  std::vector<TrunkContent> content;
  bool hasContent = false;
  std::vector<std::pair<int32_t, int32_t>> neededCells;
  int32_t state = kWaiting;
  double lockAlpha = 1.0;
  struct Animation {
    double jitterTimer = 0;
    double scalePulse = 1.0;
    double glow = 0;
    double phase = 0;
    double capJitterX = 0, capJitterY = 0;
    double bodyJitterX = 0, bodyJitterY = 0;
  } anim;
  double beamFade = 0;
  double time = 0;
  double lockSwing = 0, lockPhase = 0;
  std::unique_ptr<CBeamParticleSystem> beams;
  std::unique_ptr<CM3Item> heldPiece;

 private:
  void Land(CM3& board, TrunkContent& record);
  void Animate(double dt);
  void UpdateBeams(const CM3& board, double dt);
  double Alpha(const CM3& board) const;
  void RenderCellLights(const CM3& board) const;
  void RenderChest(const CM3& board) const;
};

// The trunk piece of a cell (the block pieces too), or null.
CM3TrunkItem* M3TrunkIn(const CM3Cell* cell);

// The trunks' reaction to matched or blasted cells (all zero when nothing matched): a ready trunk beside
// a masked cell opens unless fog, ice, a beetle or a toggle lock is in its block (at most one a pass, the
// first in column order); with no plain coin on the board and none opening, waiting trunks become ready
// (a trunk that needs others only once none of its needed cells holds a trunk piece, and silently); the
// board's trunk flag tells the plain coins whether a trunk waits.
void TrunkBoardScan(CM3& board, const unsigned char* mask);
// Some trunk is sending out its contents.
bool IsTrunkOpening(const CM3& board);
// The cell exists and holds a standard piece free for matching.
bool IsCellFreeStandard(const CM3& board, int x, int y);

// Enters the trunk in the piece table: its maker, its reaction, its question and its held piece.
void M3RegisterTrunkItem();
