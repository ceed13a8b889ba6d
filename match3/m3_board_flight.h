#pragma once
// A flight across the board, one record of the board's effect list: a tile of the goal flying to its
// counter on the game dialog (code 1000), a bonus's rocket or dynamite on an arc from its cell to a
// target cell (codes 2 and 1), and the sparks of bomb buttons (10 + pattern). A record with a trail flies
// the trail and ends when it has finished; one with a flyer acts on its target cell once it arrives.
#include <cstdint>
#include <memory>

#include "match3/m3_board_effect.h"

class CM3;
class CBezierTrail;
class CSplineFlyer;
class CParticleSystem;

class CM3BoardFlight final : public CM3BoardEffect {
 public:
  enum Code : int32_t {
    kCodeDynamite = 1,
    kCodeRocket = 2,
    kCodeBombSpark = 10,  // + the bomb pattern
    kCodeTile = 1000,
  };

  CM3BoardFlight();
  ~CM3BoardFlight() override;

  // A goal tile of this colour flying from (x1, y1) to (x2, y2) with its particle head (may be null:
  // the flight then ends at once).
  static std::unique_ptr<CM3BoardFlight> Tile(int colour, double x1, double y1, double x2, double y2,
                                              std::unique_ptr<CParticleSystem> head);
  // A rocket (kind 2) or a dyna-box's dynamite (kind 4) flying from cell (fromX, fromY) to cell (x, y),
  // appended to the board's effect list; null for another kind.
  static CM3BoardFlight* Start(CM3& board, int fromX, int fromY, int x, int y, int kind);
  // The ribbon colour of a tile colour, 0xRRGGBB.
  static uint32_t TileRibbonColour(int colour);

  bool Update(double dt) override;
  // Tiles draw in the pass above the game dialog, every other flight with the board.
  void Render(int pass) override;

  // A tile still on its way to the counter.
  bool IsTileFlight() const { return code == kCodeTile; }
  // A bomb button's spark on its way to a bomb.
  bool IsBombSpark() const { return code >= kCodeBombSpark && code < kCodeTile; }
  bool HeadArrived() const;
  // Whether a flight of the board's effect list is heading for cell (x, y).
  static bool Targets(const CM3& board, int x, int y);

  int32_t targetX = 0, targetY = 0;
  int32_t code = 0;
  int32_t mode = 0;
  double age = 0, delay = 0;
  int32_t secondX = -1, secondY = -1;
  bool finished = false;
  double fade = 0;
  int32_t tileColour = 0;
  std::unique_ptr<CSplineFlyer> flyer;
  std::unique_ptr<CParticleSystem> trailParticles;
  std::unique_ptr<CBezierTrail> trail;
  bool exploded = false;  // a spark's bomb has been set off

 private:
  // The flyer's path once it has arrived: false while it waits for its cell.
  void Arrive(CM3& board, double dt);
};
