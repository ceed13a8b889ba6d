#pragma once
// A bonus piece: a power-up that comes from the level file, from big matches and from the dyna-box.
// It is set off by two clicks, by a swap, by a match or blast beside it or in its cell; what it does
// then depends on its type: blasts around itself, a rocket flying to an obstacle, dynamites thrown onto
// pieces, lightning striking every piece of one colour, a reshuffle. A dynamite beside the player's
// line rolls along it instead.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <utility>
#include <vector>

#include "effects/beam_particle_system.h"
#include "effects/lightning.h"
#include "effects/particle_system.h"
#include "match3/m3_item.h"
#include "match3/pieces/m3_piece_kinds.h"

class CM3;
class CM3Cell;

enum CM3BonusType : int32_t {
  kBonusNone = 0,
  kBonusDynamite = 1,
  kBonusRocket = 2,
  kBonusStar = 3,
  kBonusDynaBox = 4,
  kBonusDice = 5,
  kBonusStaticBomb = 6,
  kBonusSeven = 7,  // draws nothing
  kBonusRecoverable = 8,
};

class CM3BonusItem : public CM3Item {
 public:
  static constexpr int kBolts = 10;
  static constexpr int kDirections = 4;  // down, up, right, left
  static constexpr double kBlastWait = 0.3, kQuickBlastWait = 0.003;
  static constexpr double kRearmTime = 1.0;

  CM3BonusItem();
  ~CM3BonusItem() override;

  // Type 1..8, else 0; the star starts with its charge at 1.
  void SetType(int type, bool byMatch);
  // Sets the bonus off; true when it went off now. Deferred only marks it for the match resolution.
  bool Activate(bool deferred, bool fromBlast);

  void Update(double dt) override;
  // Layers 18 and 27.
  void Render(int layer) override;
  void Destroy() override;
  // The star's bolts, at layer 37 while it runs.
  void RenderBolts();

  // The effects: the shaped blast around the bonus's cell (mode 1 plus, 2 diamond).
  void Explode(int mode, bool fromBlast, bool hitFlag);
  // 2 rocket, 3 star, 4 dyna-box: true when a flight was launched (or, for the star, a target found).
  bool StartTypeEffect(int type);
  void SetStrikeInterval(bool shuffle);

  // The cell the bonus rests in; null off the board.
  CM3Cell* OwnCell() const;

  bool createdByMatch = false;
  int32_t type = kBonusNone;
  bool activated = false, armed = false, deferred = false, quick = false;
  double jitterX = 0, jitterY = 0, jitterTimer = 0;
  bool appearing = true;
  double appearTime = 0;
  bool appearEffect = false;
  double appearEffectTime = 0;
  std::unique_ptr<CParticleSystem> appearParticles;
  std::unique_ptr<CBeamParticleSystem> appearBeams;
  bool rolling = false;
  double rollTime = 0, rollDuration = 0;
  bool blastPending = false;
  double blastWait = 0;
  double pulsePhase = 0;
  int32_t targetColour = -1;
  int32_t targetCellX = 0, targetCellY = 0;
  bool starRunning = false;
  double strikeInterval = 0;
  std::unique_ptr<CLightning> bolts[kBolts];
  double strikeTimer = 0;
  int32_t targetCount = 0, nextTarget = 0;
  double flickerTimer = 0, flickerValue = 0;
  std::vector<std::pair<int32_t, int32_t>> targets;
  double charge = 0;
  double rearmTime = 0;
  std::unique_ptr<CParticleSystem> directionEffects[kDirections];
  double swell = 0;

 private:
  void UpdateRoll(CM3& board, double dt);
  void UpdateStrikes(CM3& board, double dt);
  void Strike(CM3& board, int x, int y);
  // The line a rolling dynamite covers, from its cell to the end cell, with fn(cell).
  template <class Fn>
  void ForRollLine(CM3& board, Fn&& fn) const;
  void ClearRollLine(CM3& board) const;
  bool StartRocket(CM3& board);
  bool StartDynaBox(CM3& board);
  bool StartStar(CM3& board);
};

// The bonus of a cell's piece; null when it holds none.
CM3BonusItem* M3BonusIn(const CM3Cell* cell);

// The board's bonus rules, each run where the board's code calls its step.
// Bonuses from the matched cells (the colour groups), and the deferred activations.
void BonusFromMatches(CM3& board, const unsigned char* mask);
// Rolling dynamites beside the player's line; static bombs and recoverables beside matched cells.
void BonusBoardScan(CM3& board, const unsigned char* mask, bool force);
// Two clicks arm and fire a bonus.
void OnBonusClick(CM3& board, int x, int y);
// A standard piece the bonus effects may target: no fog, ice, beetle, lock or untouched black fog.
bool IsBonusTargetCell(const CM3& board, int x, int y);
// 3 s after the last blast or roll every reservation flag goes.
void UpdateQuietTimer(CM3& board, double dt);
// Every cell loses its match-bonus and bonus-reserved flags; a piece falling into a cell that already
// holds one is deleted.
void ClearBonusReservations(CM3& board);

// The given reactions, in order, with the board's bonus mask (a blast's, or a strike's one cell).
void M3RunBonusReactions(CM3& board, const M3ReactionStep* steps, size_t count, bool blast, bool force);

void M3RegisterBonusItem();
