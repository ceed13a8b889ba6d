#pragma once
// One cell of the match-3 board: its resting piece and the piece falling into it (both owned), the
// attributes the level file gave it, and the states that hazards and effects keep on it.
#include <cstdint>
#include <memory>
#include <string>

#include "effects/particle_system.h"
#include "match3/m3_item.h"
#include "media/scene_animation.h"

// The integer attributes of a Cell element, named as the level file names them; 0 when absent.
struct M3CellAttributes {
  int32_t Stone = 0;
  int32_t AnyItem = 0;
  int32_t Bricks = 0;
  int32_t Frozen = 0;
  int32_t Fog = 0;
  int32_t Box = 0;
  int32_t Bonus = 0;
  int32_t Item = 0;
  int32_t Tiles = 0;
  int32_t Key = 0;
  int32_t Lock = 0;     // accepted, nothing depends on it
  int32_t IsEmpty = 0;  // accepted, nothing depends on it
  int32_t DisableFire = 0;
  int32_t FireSource = 0;
  int32_t Zhuk = 0;
  int32_t DisableBonus = 0;
  int32_t Moving = 0;  // accepted, nothing depends on it
  int32_t Coin = 0;
  int32_t Kaplja = 0;
  int32_t BombButton = 0;
  int32_t BombBombButton = 0;
  int32_t Chain = 0;
  int32_t Cannon = 0;
  int32_t BlackFog = 0;
  int32_t HiddenCannonTarget = 0;
  int32_t ToggleButton = 0;
  int32_t Trunk = 0;
  int32_t Bottle = 0;
  int32_t BombButtonItem = 0;
  int32_t Zone = 0;  // no file sets it
  int32_t Stump = 0;
  int32_t Count = 0;
  int32_t NeededItem = 0;
  int32_t NeededCompleteStumpX = -1;
  int32_t NeededCompleteStumpY = -1;
  int32_t BottomWall = 0, BottomStones = 0, BottomBoards = 0;
  int32_t RightWall = 0, RightStones = 0, RightBoards = 0;
  std::string Param;        // a trunk's contents
  std::string ToggleParam;  // a toggle button's cell lists
};

// Wall kinds on a cell's right or bottom side.
enum M3WallKind : int32_t { kM3WallNone = 0, kM3WallPlain = 1, kM3WallStones = 2, kM3WallBoards = 3 };

struct M3Wall {
  bool present = false;
  int32_t kind = kM3WallNone;
  double strength = 0;  // 0 = intact
};

class CM3Cell {
 public:
  CM3Cell() = default;
  CM3Cell(const CM3Cell&) = delete;
  CM3Cell& operator=(const CM3Cell&) = delete;
  ~CM3Cell();  // deletes its pieces and effects

  // -1 for no item.
  int GetItemKind() const { return CM3Item::GetKind(item.get()); }
  int GetItemSerial() const { return item ? item->serial : -1; }
  // Any blocking flag set, or a recoverable bonus (type 8) in the cell.
  bool IsBlocked() const;
  // One frame of the cell (CM3::UpdateCells calls it for every cell, x-major) and the cell's part of a
  // drawing layer (CM3::RenderBoard); both reach the board through CM3::Current().
  void Update(double dt);
  void Render(int layer);

  // Deletes the piece (or the falling one) and clears the pointer.
  void DeleteItem(bool incoming);
  // The piece leaves the cell through its Destroy: the cell lets go of it first, and deletes it itself
  // when Destroy did not hand it to the board's dying list.
  void DestroyItem(bool incoming = false);

  // A cell owns the walls on its right and bottom sides; the left and top walls are the neighbours'.
  bool HasRightWall() const { return rightWall.present; }
  bool HasBottomWall() const { return bottomWall.present; }
  bool HasLeftWall() const;
  bool HasTopWall() const;
  // The wall's kind, 0 without a wall; its strength: 0 without a wall, 1.0 while intact, else the
  // fading strength of a broken one.
  int GetRightWallKind() const { return rightWall.present ? rightWall.kind : kM3WallNone; }
  int GetBottomWallKind() const { return bottomWall.present ? bottomWall.kind : kM3WallNone; }
  double GetRightWallStrength() const { return WallStrength(rightWall); }
  double GetBottomWallStrength() const { return WallStrength(bottomWall); }

  // A blast from cell (fromX, fromY) reaches this cell; (-1, -1) is a blast from no cell. `delay`
  // holds its effect back; a quiet blast starts no particles of its own and waits 0.5 s longer.
  void Hit(int fromX, int fromY, double delay, bool quiet);
  // The fog's and the black fog's frame (the cell update calls them while they are there).
  void UpdateFog(double dt);
  void UpdateBlackFogEffect(double dt);
  // The cell's floor button goes off, when it has one (the bomb buttons' rule).
  void TriggerBombButton();

  bool hitThisTurn = false;
  std::unique_ptr<CM3Item> item;      // the resting piece
  std::unique_ptr<CM3Item> incoming;  // the piece falling into this cell
  double blastRepeatTimer = 0;
  int32_t x = 0, y = 0;
  double screenX = 0, screenY = 0;  // top-left corner
  double refillDelay = 0;
  int32_t pendingBonus = 0;
  bool respawn = false;

  // The goal tile under the cell.
  struct Tile {
    bool present = false;
    int32_t colour = 0;  // 1..4
    double opacity = 1.0;
    std::unique_ptr<CParticleSystem> clearEffect;
  } tile;

  M3CellAttributes attr;

  // In-cell bomb button.
  struct BombButtonState {
    bool present = false;
    int32_t group = 0;  // 1, 2, 3 (ice)
    std::unique_ptr<CParticleSystem> idle1, idle2, idle3;
    bool triggered = false;
    double fade = 0;
    std::unique_ptr<CParticleSystem> clear1, clear2;
  } bombButton;

  // Set and cleared by toggle buttons.
  struct LockState {
    static constexpr int kControllers = 10;
    bool locked = false;
    int32_t button = 0;  // the number of the button that locked or opened it last
    double opacity = 0;
    // The cells of the buttons that lock it at the start, in their order; at most kControllers.
    int32_t controllerCount = 0;
    int32_t controllerX[kControllers] = {}, controllerY[kControllers] = {};
  } lock;

  std::unique_ptr<CParticleSystem> bonusEffect;

  struct Ice {
    bool forming = false;  // from the attribute Frozen
    double formingTime = 0;
    bool present = false;
    std::unique_ptr<CParticleSystem> effect;
    bool hit = false;
  } ice;

  // Fog covers the piece until a match beside it or a blast triggers it; the cell stays blocked
  // until 0.3 s later while the fog drifts up ever faster.
  struct Fog {
    std::unique_ptr<CParticleSystem> effect;
    bool blocking = false;  // keeps the piece out of matches and the board scans
    bool present = false;
    double riseOffset = 0, riseAcceleration = 0;
    double dispersalTime = 0;  // 0 until triggered, then seconds since
    double riseSpeed = 0;
    bool triggered = false;
  } fog;

  // Black fog (cells with the BlackFog attribute): level 0 is untouched, 10 just cleared; it
  // thickens one level a move.
  struct BlackFog {
    std::unique_ptr<CParticleSystem> effect;
    int32_t level = 0;
    float opacity = 0, targetOpacity = 0;
  } blackFog;
  // Untouched black fog: the piece is dimmed and not free for matching.
  bool InUntouchedBlackFog() const { return attr.BlackFog != 0 && blackFog.level == 0; }

  // The beetle of the cell (cleared when none is there). It is not a piece: it sits on the cell's piece
  // and walks by moving its whole block to the next cell.
  struct Beetle {
    int32_t serial = 0;
    int32_t state = 0;  // 0 none (or a walking beetle's reserved target), 1 appearing, 2 asleep, 3 awake, 4 walking
    bool heldByCannon = false;
    int32_t kind = 0;  // 1, 2: one hit; 3, 4: four; 2, 4 leave a coin; 5 wakes at any match
    int32_t hitsLeft = 0;
    std::unique_ptr<CSceneAnimation> animation;
    int32_t targetX = 0, targetY = 0;
    int32_t animationMode = 0;  // 2 after a walk started
    double angle = 0, targetAngle = 0;  // degrees: 0 up, 90 left, 180 down, 270 right
    double progress = 0;  // appearing: seconds; walking: 0..1
    double timer = 0;     // seconds since the last move
    int32_t idleCount = 0;
    double flashTime = 0;
    int32_t movesToWait = 0;
    int32_t stepX = 0, stepY = 0, stepCount = 0;  // the remembered step
    // Keeps the cell's piece out of the board scans; also set on a walking beetle's reserved target.
    bool present = false;
    // Where it was drawn last (the angle in radians), for its flight.
    mutable double drawnX = 0, drawnY = 0, drawnAngle = 0;
  } zhuk;
  void UpdateZhuk(double dt);
  void RenderZhuk(double alpha) const;
  // A blast or shot on the cell: true when a beetle took it. `force` hurts a walking beetle anywhere.
  bool HitZhuk(bool force);
  // A beetle occupies the cell: appearing, asleep or awake, walking up to half way, or walking into it
  // past half way.
  bool IsZhukMoving() const;

  struct MatchFlash {
    double opacity = 0;
    int32_t state = 0;  // 1 rising, -1 falling, 0 off
  } matchFlash;

  // Set by a sliding key, bonus effects and moving coins.
  bool blocking[4] = {false, false, false, false};

  int32_t randomByte = 0;  // 0..255, drawn once when the cell is read
  M3Wall rightWall, bottomWall;

  // A blast passing through the cell: its wave reaches the cell after waveDelay and shakes the pieces
  // next to it, then the two particle systems play out. Whoever starts a blast clears waveDone.
  struct Blast {
    bool active = false;
    std::unique_ptr<CParticleSystem> effect[2];
    double waveDelay = 0, startDelay = 0;
    bool waveDone = false;
  } blast;

  // The flames of a DisableFire cell.
  std::unique_ptr<CParticleSystem> noFire[2];

  // The fuse cell of a cannon: its tile and two fuse systems while shown, the flash of a shot, and the
  // fade once the cannon has retired (the tile goes when the stopped systems have played out).
  struct CannonTarget {
    bool shown = false;
    std::unique_ptr<CParticleSystem> effect[2];
    double flash = 0;
    double fade = 0;
  } cannonTarget;

  // Fire in the cell: it lights after its ignite delay, burns for a number of moves and goes out.
  struct Burning {
    std::unique_ptr<CParticleSystem> flame[2];
    int32_t state = 0;  // 0 not burning, 1 burning, 2 going out
    int32_t movesLeft = 0;
    int32_t burnSteps = 0;  // what moves left is reset to
    double burnTimer = 0;   // seconds since the last move
    double igniteDelay = 0;
    double holdTime = 0;
    int32_t reach = 0;  // cells from the fire source along the spread
  } burning;

 private:
  static double WallStrength(const M3Wall& w) { return !w.present ? 0 : w.strength == 0 ? 1.0 : w.strength; }
};
