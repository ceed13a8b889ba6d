#pragma once
// A piece of the match-3 board: whatever occupies a cell. The board owns every piece (a cell holds its
// resting piece and the one falling into it; the dying list holds destroyed pieces that still animate).
// Pieces never delete themselves: Destroy hands a piece to the dying list, the board deletes it once dead.
#include <cstdint>
#include <memory>

class CBeamParticleSystem;

// The kind of a piece; every piece class's constructor sets its own.
enum CM3ItemKind : int32_t {
  kM3ItemNone = 0,  // base constructor only
  kM3ItemStandart = 1,
  kM3ItemBombBombButton = 2,
  kM3ItemBombButton = 3,
  kM3ItemKaplja = 4,
  kM3ItemCoin = 5,
  kM3ItemBox = 6,
  kM3ItemStone = 7,
  kM3ItemLeaf = 8,
  kM3ItemBonus = 9,
  kM3ItemKey = 10,
  kM3ItemFireSource = 11,
  kM3ItemCannon = 12,
  kM3ItemToggleButton = 13,
  kM3ItemTrunk = 14,
  kM3ItemBottle = 15,
  kM3ItemStump = 16,
};
constexpr int kM3ItemKindFirst = kM3ItemStandart;
constexpr int kM3ItemKindLast = kM3ItemStump;

// Layers the board draws pieces in that matter to more than one class.
constexpr int kM3LayerPieces = 14;  // standard pieces; the only layer RenderUnderlay is asked for
constexpr int kM3LayerDying = 27;   // the dying list
constexpr int kM3LayerReshuffle = 15;

class CM3Item {
 public:
  CM3Item();
  CM3Item(const CM3Item&) = delete;
  CM3Item& operator=(const CM3Item&) = delete;

  // 1. the shared motion (delay, spawn beam, fall / swap / bounce / rest, chain progress).
  virtual void Update(double dt);
  // 2. draws what belongs to `layer`.
  virtual void Render(int layer) = 0;
  // 3. the piece leaves its cell. The caller lets go of it first (CM3Cell::DestroyItem); the shared
  // default (CM3Item::Destroy) appends it to the board's dying list and sets dying. A piece left with
  // dying clear (no board, or handed over elsewhere) is the caller's to delete.
  virtual void Destroy() = 0;
  // 4. drawn before Render for layer 14; nothing in the base.
  virtual void RenderUnderlay(int layer);
  // 5.
  virtual ~CM3Item();

  // -1 for no piece.
  static int GetKind(const CM3Item* item);
  // The serial the next piece will take (the counter is process-wide and never reset).
  static int32_t PeekNextSerial();

  int32_t kind = kM3ItemNone;
  bool chained = false;
  double chainProgress = 0;  // 0..2, rises while chained outside the opening fade
  int32_t serial = 0;
  double x = 0, y = 0;           // top-left screen position
  int32_t fromX = 0, fromY = 0;  // the piece's own cell at rest
  int32_t toX = 0, toY = 0;      // target of a swap or fall step
  double swapProgress = 0;
  bool swapReturning = false;
  bool swapping = false;
  bool swapValid = false;
  bool done = false;        // marked for removal (or a bomb button / fire source at its end state)
  double markProgress = 0;  // raised by the cell update; Destroy once past 1.0
  bool dead = false;        // the dying animation is over: the board purges and deletes the piece
  bool dying = false;       // in the dying list
  bool spawnEffectActive = false;
  double spawnEffectTime = 0;
  std::unique_ptr<CBeamParticleSystem> spawnEffect;
  bool falling = false;
  double fallProgress = 0;  // 0..1 between the from and to cells
  bool landed = false;
  bool fromAbove = false;              // made above the top row by the refill: fades in while falling
  double fallSpeed = kFallStartSpeed;  // cells per second
  bool prevStepDiagonal = true;
  bool bouncing = false;
  double bouncePhase = 0;
  double delay = 0;  // seconds; a piece with delay left is not free for matching

  static constexpr double kFallStartSpeed = 6.0;
  static constexpr double kFallStraightAccel = 50.0;
  static constexpr double kFallStraightMax = 60.0;
  static constexpr double kFallDiagonalFactor = 0.7;
  static constexpr double kFallDiagonalMax = 42.0;
  static constexpr double kSwapRate = 6.0;                  // progress per second each way
  static constexpr double kBounceRate = 30.0;               // phase per second
  static constexpr double kBounceEnd = 12.566370964050293;  // two periods
  static constexpr double kSpawnEffectTime = 1.0;
  static constexpr double kChainProgressMax = 2.0;

 private:
  void UpdateSpawnEffect(double dt);
  void UpdateFall(double dt);
  void UpdateSwap(double dt);
  void UpdateBounce(double dt);
};

// `piece` as a piece of class T, whose kind is `kind`; null for no piece, another kind or another class.
// By the class as well as the kind: a piece of another class may carry the kind (the tests' stand-ins).
template <class T>
T* M3PieceAs(CM3Item* piece, int kind) {
  return CM3Item::GetKind(piece) == kind ? dynamic_cast<T*>(piece) : nullptr;
}
template <class T>
const T* M3PieceAs(const CM3Item* piece, int kind) {
  return CM3Item::GetKind(piece) == kind ? dynamic_cast<const T*>(piece) : nullptr;
}
