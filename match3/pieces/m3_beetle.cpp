// A beetle's life in its cell: it appears, sleeps until a match beside it, then walks one free cell
// per move, at the earliest half a second after the move; hits take its life, and the last one sends it
// flying off the board.
#include "match3/pieces/m3_beetle.h"

#include <cstdlib>
#include <utility>

#include "engine/qor.h"
#include "match3/m3.h"
#include "match3/m3_neighbours.h"
#include "match3/pieces/m3_coin_item.h"
#include "match3/pieces/m3_piece_kinds.h"
#include "media/sound_sample.h"

namespace {

constexpr double kAppearTime = 1.0;
constexpr double kWalkAfter = 0.5;  // seconds after a move before a beetle walks
constexpr double kHalfWay = 0.5;

enum BeetleState : int32_t { kNone = 0, kAppearing = 1, kAsleep = 2, kAwake = 3, kWalking = 4 };

// A cell a beetle may walk into: it holds a standard piece, leaf, bonus, bomb button, toggle button or a
// coin that is not locked, a mould, frozen or held, and nothing keeps it.
bool IsFree(const CM3Cell* cell) {
  if (!cell || cell->zhuk.present || cell->IsBlocked() || cell->lock.locked) return false;
  switch (cell->GetItemKind()) {
    case kM3ItemStandart:
    case kM3ItemLeaf:
    case kM3ItemBonus:
    case kM3ItemBombButton:
    case kM3ItemToggleButton:
      return true;
    case kM3ItemCoin: {
      const CM3CoinItem* coin = M3CoinOf(cell);
      const int v = coin ? coin->variant : kM3CoinLocked;
      return v != kM3CoinLocked && v != kM3CoinMould && v != kM3CoinFrozen && v != kM3CoinWithBug;
    }
    default:
      return false;
  }
}

// The neighbour in (dx, dy) a beetle of `cell` may walk into: free and no wall between.
bool CanStep(const CM3& board, const CM3Cell& cell, int dx, int dy) {
  const M3Side side = dx < 0 ? kM3SideLeft : dx > 0 ? kM3SideRight : dy < 0 ? kM3SideUp : kM3SideDown;
  return IsFree(M3Neighbour(board, cell, side));
}

bool AnyStep(const CM3& board, const CM3Cell& cell) {
  return CanStep(board, cell, -1, 0) || CanStep(board, cell, 1, 0) || CanStep(board, cell, 0, -1) ||
         CanStep(board, cell, 0, 1);
}

void SetScene(CSceneAnimation& a, CScene2D* scene) {
  a.scene = scene;
  a.frame = 0;
  a.time = 0;
}

// One frame of the animation; true when it came round to its first frame.
bool AdvanceAnimation(CSceneAnimation* a, double dt) {
  if (!a) return false;
  const int before = a->frame;
  a->Advance(dt);
  return a->frame == 0 && before != 0;
}

// Chooses the step and reserves its cell; the beetle can step somewhere.
void StartWalk(CM3& board, CM3Cell& cell) {
  CM3Cell::Beetle& b = cell.zhuk;
  PlaySample(board.sounds.zhukMoving);
  b.progress = 0;
  b.state = kWalking;
  b.animationMode = 2;
  if (b.animation) SetScene(*b.animation, board.graphics.zhuk.go);
  int dx = 0, dy = 0;
  bool chosen = false;
  if (b.stepCount > 0) {
    // The remembered step once more; blocked, it is forgotten.
    b.stepCount = 0;
    if (CanStep(board, cell, b.stepX, b.stepY)) {
      dx = b.stepX;
      dy = b.stepY;
      chosen = true;
    }
  }
  if (!chosen) {
    do {
      const bool vertical = (std::rand() & 1) != 0;
      const int sign = (std::rand() & 1) != 0 ? -1 : 1;
      dx = vertical ? 0 : sign;
      dy = vertical ? sign : 0;
    } while (!CanStep(board, cell, dx, dy));
    b.stepX = dx;
    b.stepY = dy;
    b.stepCount = g_qor->Random_Int(1, 3);
  }
  b.movesToWait = 1;
  b.timer = 0;
  b.targetX = cell.x + dx;
  b.targetY = cell.y + dy;
  board.Cell(b.targetX, b.targetY)->zhuk.present = true;
  if (dx < 0) {
    b.targetAngle = 90;
  } else if (dx > 0) {
    if (b.angle == 0) b.angle = 360;
    b.targetAngle = 270;
  } else if (dy < 0) {
    b.targetAngle = b.angle == 270 ? 360 : 0;
  } else {
    b.targetAngle = 180;
  }
}

void UpdateAwake(CM3& board, CM3Cell& cell, double dt) {
  CM3Cell::Beetle& b = cell.zhuk;
  if (AdvanceAnimation(b.animation.get(), dt)) {
    if (b.animationMode == 2) b.idleCount = 0;
    if (b.idleCount == 0) {
      b.idleCount = g_qor->Random_Int(3, 6);
      b.animationMode = 0;
      if (b.animation) SetScene(*b.animation, board.graphics.zhuk.idle1);
    } else {
      --b.idleCount;
    }
  }
  b.timer += dt;
  const bool atFirstFrame = !b.animation || b.animation->frame == 0;
  if (b.movesToWait == 0 && b.timer > kWalkAfter && atFirstFrame && !cell.lock.locked && board.boardEffects.empty() &&
      !b.heldByCannon && !board.flow.hint && AnyStep(board, cell))
    StartWalk(board, cell);
}

// The walk is over: the whole block moves to the target cell.
void Arrive(CM3& board, CM3Cell& cell) {
  CM3Cell::Beetle& b = cell.zhuk;
  b.state = kAwake;
  b.angle = b.targetAngle == 360 ? 0 : b.targetAngle;
  CM3Cell* target = board.Cell(b.targetX, b.targetY);
  if (!target) {
    b.targetX = cell.x;
    b.targetY = cell.y;
    return;
  }
  target->zhuk = std::move(b);
  target->zhuk.present = true;
  cell.zhuk = CM3Cell::Beetle{};
}

// The beetle walking into `cell`, or null.
CM3Cell* WalkingInto(const CM3& board, const CM3Cell& cell) {
  static constexpr int kSteps[4][2] = {{-1, 0}, {0, -1}, {0, 1}, {1, 0}};
  for (const auto& d : kSteps) {
    CM3Cell* n = board.Cell(cell.x + d[0], cell.y + d[1]);
    if (n && n->zhuk.state == kWalking && n->zhuk.targetX == cell.x && n->zhuk.targetY == cell.y) return n;
  }
  return nullptr;
}

// A slain beetle: it flies off, frees its target, leaves a coin on a standard piece (kinds 2 and 4).
void Slay(CM3& board, CM3Cell& cell) {
  CM3Cell::Beetle& b = cell.zhuk;
  board.AddFlyer(b);
  if (b.state == kWalking)
    if (CM3Cell* target = board.Cell(b.targetX, b.targetY); target && target->zhuk.state == kNone)
      target->zhuk = CM3Cell::Beetle{};
  if ((b.kind == 2 || b.kind == 4) && cell.GetItemKind() == kM3ItemStandart) {
    cell.DestroyItem(false);
    auto coin = std::make_unique<CM3CoinItem>();
    coin->fromX = coin->toX = cell.x;
    coin->fromY = coin->toY = cell.y;
    coin->x = cell.screenX;
    coin->y = cell.screenY;
    CM3CoinItem* made = coin.get();
    cell.item = std::move(coin);
    made->SetVariant(kM3CoinPlain);
    ++board.beetleCoins;
  }
  cell.zhuk = CM3Cell::Beetle{};
  board.ShuffleCoins();
}

}  // namespace

double EaseOvershoot(double value, double range) {
  static constexpr double kSamples[21] = {0,     0.014, 0.04,  0.073, 0.122, 0.174, 0.237, 0.3,   0.36,  0.422, 0.5,
                                          0.56,  0.64,  0.729, 0.865, 0.994, 1.064, 1.113, 1.109, 1.029, 1.0};
  const double t = range != 0 ? value / range : 1.0;
  if (!(t < 1.0)) return 1.0;
  if (t <= 0) return 0;
  const double pos = t / 0.05;
  const int i = static_cast<int>(pos);
  const double f = pos - i;
  return kSamples[i] + (kSamples[i + 1] - kSamples[i]) * f;
}

void CM3::StartZhuk(int x, int y, int kind) {
  CM3Cell* cell = Cell(x, y);
  if (!cell) return;
  CM3Cell::Beetle& b = cell->zhuk;
  b = CM3Cell::Beetle{};
  b.serial = beetleSerial++;
  b.state = kAppearing;
  b.kind = kind;
  b.hitsLeft = kind == 3 || kind == 4 ? 4 : 1;
  b.angle = (std::rand() % 4) * 90.0;
  b.animation = std::make_unique<CSceneAnimation>(graphics.zhuk.idle1);
  b.animation->SetLoop(true);
  b.animation->SetFps(g_qor->Random_Float(25, 35));
  b.idleCount = g_qor->Random_Int(0, 2);
  b.present = true;
}

void CM3::WakeZhuksByMask(const unsigned char* mask) {
  const bool anyMatch = [&] {
    for (int i = 0; i < kM3CellCount; ++i)
      if (mask[i]) return true;
    return false;
  }();
  for (auto& cell : cells) {
    if (!cell || cell->zhuk.state != kAsleep) continue;
    CM3Cell::Beetle& b = cell->zhuk;
    if (b.kind == 5) {
      if (!anyMatch) continue;
      b.kind = 1;
      b.state = kAwake;
    } else if (M3HasMaskedNeighbour(*this, *cell, mask)) {
      b.state = kAwake;
    }
  }
}

void CM3::TickZhuks() {
  for (auto& cell : cells) {
    if (!cell || cell->zhuk.state != kAwake) continue;
    if (cell->zhuk.movesToWait > 0) --cell->zhuk.movesToWait;
    cell->zhuk.timer = 0;
  }
}

void CM3Cell::UpdateZhuk(double dt) {
  CM3* board = CM3::Current();
  if (zhuk.flashTime > 0) zhuk.flashTime -= dt;
  if (!board) return;
  switch (zhuk.state) {
    case kAppearing:
      zhuk.progress += dt;
      if (zhuk.progress > kAppearTime) {
        zhuk.progress = 0;
        zhuk.state = kAsleep;
      }
      break;
    case kAwake:
      UpdateAwake(*board, *this, dt);
      break;
    case kWalking:
      zhuk.progress += dt;
      AdvanceAnimation(zhuk.animation.get(), dt);
      if (zhuk.progress >= 1.0) Arrive(*board, *this);
      break;
    default:
      break;
  }
}

bool CM3Cell::HitZhuk(bool force) {
  CM3* board = CM3::Current();
  if (!zhuk.present || !board) return false;
  if (zhuk.state == kNone) {
    CM3Cell* walker = WalkingInto(*board, *this);
    if (!walker || walker->zhuk.progress <= kHalfWay) return false;
    walker->HitZhuk(true);
    return true;
  }
  const bool walking = zhuk.state == kWalking;
  if (walking && !force && zhuk.progress > kHalfWay) return false;
  if (--zhuk.hitsLeft <= 0) Slay(*board, *this);
  return true;
}

bool CM3Cell::IsZhukMoving() const {
  if (!zhuk.present) return false;
  if (zhuk.state >= kAppearing && zhuk.state <= kAwake) return true;
  if (zhuk.state == kWalking) return zhuk.progress <= kHalfWay;
  const CM3* board = CM3::Current();
  const CM3Cell* walker = board ? WalkingInto(*board, *this) : nullptr;
  return walker && walker->zhuk.progress > kHalfWay;
}

void CM3::ShuffleCoins() {
  for (const auto& cell : cells)
    if (cell && cell->zhuk.present) return;
  std::vector<CM3CoinItem*> held;
  for (int y = 0; y < kM3Rows; ++y)
    for (int x = 0; x < kM3Columns; ++x)
      if (CM3CoinItem* coin = M3CoinOf(Cell(x, y)); coin && coin->variant == kM3CoinWithBug) held.push_back(coin);
  // A random order, drawn from the engine's generator.
  for (int i = static_cast<int>(held.size()) - 1; i > 0; --i) std::swap(held[i], held[g_qor->Random_Int(0, i)]);
  for (size_t i = 0; i < held.size(); ++i) held[i]->unlockDelay = 0.01 + 0.2 * static_cast<double>(i);
}
