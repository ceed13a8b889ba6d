#pragma once
// Bombs and the buttons that set them off. A bomb belongs to a group (1 orange, 2 blue); a button of its
// group sends a spark along a trail to every bomb of the group, and the spark's arrival makes the bomb
// explode over a small cross of cells. A button is either a piece (set off by a match beside it or a
// blast on it) or a floor button under a cell's piece (set off by a match in its cell or a blast); a
// floor button of group 3 is an ice button, which freezes its cell and the four beside it instead.
#include <cstdint>
#include <memory>

#include "effects/particle_system.h"
#include "match3/m3_item.h"
#include "match3/pieces/m3_appear_fade.h"

class CM3;
class CM3Cell;
class CTextureInfo;

// Groups a bomb or button piece may have; a level value outside them makes no piece.
constexpr int kM3BombGroups = 2;
constexpr int kM3IceButtonGroup = 3;
constexpr bool M3ValidBombGroup(int group) { return group >= 1 && group <= kM3BombGroups; }

class CM3BombBombButtonItem : public CM3Item {
 public:
  // Blink states: idle, waiting for its start, rising, falling.
  enum Blink : int32_t { kBlinkIdle, kBlinkWaiting, kBlinkRising, kBlinkFalling };

  // The bomb of `group` (1 or 2); draws its quarter turn.
  explicit CM3BombBombButtonItem(int group);

  void Update(double dt) override;
  // Layers 10 and 27.
  void Render(int layer) override;
  // Into the dying list; its particles stop and it breaks into the group's fragments.
  void Destroy() override;

  // A spark from cell (fromX, fromY) to this bomb, with "button_bomb_start.ogg"; none from the bomb's
  // own cell, nor while a spark is already on its way to this cell.
  void LaunchSpark(int fromX, int fromY);
  // The blink of the lit group: it waits `wait` seconds, glows up and fades.
  void StartBlink(double wait);

  int32_t group = 1;
  M3AppearFade appear;
  double blinkValue = 0;
  int32_t blinkState = kBlinkIdle;
  double glow = 0;
  double rotation = 0;
  double scale = 1.0;
  std::unique_ptr<CParticleSystem> particles;
  bool particlesStarted = false;
};

class CM3BombButtonItem : public CM3Item {
 public:
  CM3BombButtonItem();

  // The group (1 or 2) with its activator and its two idle systems at the cell centre.
  void SetGroup(int group);
  // Sets the button off: its idle systems stop, the activation systems play, and every bomb of its
  // group (row by row) gets a spark from the button's cell.
  void Activate();

  // Marks itself done once no bomb of its group is left and no trunk is opening.
  void Update(double dt) override;
  // Layer 4 the links to the free pieces beside it, layers 10 and 27 the button, layer 33 its activator.
  void Render(int layer) override;
  void Destroy() override;

  M3AppearFade appear;
  int32_t group = 0;
  std::unique_ptr<CParticleSystem> idle[2];
  bool activated = false;
  double scale = 1.0;
  std::unique_ptr<CParticleSystem> activation[2];
  std::unique_ptr<CParticleSystem> activator;
  double time = 0;
};

// The frame bombs and button pieces share: a dying one shrinks by twice its size a second and is dead at
// nothing; the appear fade and the shared motion.
void M3BombPieceStep(CM3Item& piece, double& scale, M3AppearFade& appear, double dt);
// A bomb or button picture at half `scale`, centred on the cell whose top-left corner is (x, y), turned
// by `angle`; nothing without a picture or at no opacity.
void M3DrawBombPicture(const CM3& board, const CTextureInfo* pic, double x, double y, double alpha,
                       double scale, double angle, bool additive);

// Every bomb of `group` on the board, row by row, gets a spark from cell (fromX, fromY).
void M3SparkBombs(CM3& board, int group, int fromX, int fromY);
// Whether a bomb of `group` that is not marked done is left in a cell.
bool M3BombsLeft(const CM3& board, int group);

// The button pieces set off by the masked cells: a masked neighbour not behind a wall that holds no
// stone, coin, box or leaf, while the scans reach the button's own cell.
void BombButtonBoardScan(CM3& board, const unsigned char* mask);

// The floor button of cell (x, y) goes off: an ice button freezes its cell and the neighbours again; a
// button of group 1 or 2 sets off every floor button of its group and sparks every bomb of it.
void M3TriggerFloorButton(CM3& board, int x, int y);

// The cells an explosion of `pattern` at (x, y) reaches, as m[i][j] for the x offset i - 2 and the y
// offset j - 2: the pattern's cells that exist, less those behind a hole, a wall or a shielded box
// beside them, and those beyond fog, ice, a beetle or a special piece beside the bomb.
using M3BombPattern = unsigned char[5][5];
void M3BombReach(const CM3& board, int x, int y, const M3BombPattern& pattern, M3BombPattern& m);
// The pattern of a bomb group (1 or 2); null for another.
const M3BombPattern* M3BombPatternOf(int group);

void M3RegisterBombItems();
