/*
 * A cannon shoots a ball along a straight line at the nearest target beyond its muzzle. SetMode
 * must run first: it finds the muzzle and the opposite fuse cell and so fixes the direction that
 * the later steps use. Fire picks the target and starts the flight, Update counts the time, and
 * Arrive applies the hit to whatever lies uppermost in the target cell. Between shots,
 * RetireWhenIdle looks for anything left to shoot at and otherwise marks the cannon as done. The
 * fuse cell's tile and effects live in the cell, not in the cannon, and are stepped there.
 */
#include "match3/pieces/m3_cannon_item.h"

#include <cstdlib>

#include "match3/m3.h"
#include "match3/m3_cell_update_steps.h"
#include "match3/pieces/m3_box_item.h"
#include "match3/pieces/m3_bonus_item.h"
#include "match3/pieces/m3_coin_item.h"
#include "match3/pieces/m3_piece_kinds.h"
#include "media/sound_sample.h"

namespace {

// Where the shot's particles start, from the muzzle cell's corner, by direction.
constexpr double kShotOffset[4][2] = {{4, 32}, {60, 32}, {32, 60}, {32, 4}};

// The box side a ball flying in `direction` strikes.
M3ShieldSide SideFacing(int direction) {
  // The side struck is the one facing the muzzle, so it is opposite to the flight: a ball flying
  // left hits the right side.
  switch (direction) {
    case kM3CannonLeft: return kM3ShieldRight;
    case kM3CannonRight: return kM3ShieldLeft;
    case kM3CannonDown: return kM3ShieldTop;
    default: return kM3ShieldBottom;
  }
}

// The pieces a ball leaves in place when it strikes their cell.
bool SurvivesBall(int kind) {
  switch (kind) {
    case kM3ItemStandart:
    case kM3ItemCannon:
    case kM3ItemKey:
    case kM3ItemKaplja:
    case kM3ItemFireSource:
    case kM3ItemStump:
    case kM3ItemBombBombButton:
      return true;
    default:
      return false;
  }
}

}  // namespace

CM3CannonItem::CM3CannonItem() { kind = kM3ItemCannon; }

CM3CannonItem::~CM3CannonItem() {
  if (shot) shot->Stop(true);
}

// The links are reset to the cannon's own cell first. If no muzzle is found, hasFuse stays false,
// so FirstTarget finds nothing and the cannon neither fires nor retires.
void CM3CannonItem::SetMode(int m) {
  mode = m;
  muzzleX = fuseX = targetX = fromX;
  muzzleY = fuseY = targetY = fromY;
  direction = kM3CannonLeft;
  hasFuse = false;
  CM3* board = CM3::Current();
  if (mode != kModeCannon || !board) return;
  // Below, right, left, above.
  static constexpr int kSearch[4][2] = {{0, 1}, {1, 0}, {-1, 0}, {0, -1}};
  for (const auto& [dx, dy] : kSearch) {
    const CM3Cell* n = board->Cell(fromX + dx, fromY + dy);
    // Reads the attribute of the neighbouring cell, so the muzzle piece need not exist yet. The
    // first match in search order wins.
    if (!n || n->attr.Cannon != kModeMuzzle) continue;
    // A fuse cell off the board or missing leaves the cannon as one without a muzzle.
    CM3Cell* fuse = board->Cell(fromX - dx, fromY - dy);
    if (!fuse) return;
    muzzleX = n->x;
    muzzleY = n->y;
    fuseX = fuse->x;
    fuseY = fuse->y;
    hasFuse = true;
    // For a cannon at (4, 5) with its muzzle at (5, 5), dx is 1, the fuse cell is (3, 5) and the
    // direction is right.
    direction = dx < 0 ? kM3CannonLeft : dx > 0 ? kM3CannonRight : dy < 0 ? kM3CannonUp : kM3CannonDown;
    CM3Cell::CannonTarget& t = fuse->cannonTarget;
    t.shown = true;
    double cx = 0, cy = 0;
    M3CellCentre(board, *fuse, &cx, &cy);
    t.effect[0] = M3StartParticles(board->graphics.cannons.fuse1, cx, cy);
    t.effect[1] = M3StartParticles(board->graphics.cannons.fuse2, cx, cy);
    return;
  }
}

// One of the two steps is 0 for each of the four directions, which keeps the walks along the line
// straight.
void CM3CannonItem::LineStep(int* dx, int* dy) const {
  *dx = direction == kM3CannonLeft ? -1 : direction == kM3CannonRight ? 1 : 0;
  *dy = direction == kM3CannonUp ? -1 : direction == kM3CannonDown ? 1 : 0;
}

// Walks from the cell after the muzzle to the edge of the grid and takes the nearest target. When
// it returns false, *x and *y are left unchanged.
bool CM3CannonItem::FirstTarget(const CM3& board, int* x, int* y) const {
  if (!hasFuse) return false;
  int dx, dy;
  LineStep(&dx, &dy);
  for (int cx = muzzleX + dx, cy = muzzleY + dy; M3InGrid(cx, cy); cx += dx, cy += dy) {
    if (!IsCannonTarget(board, cx, cy)) continue;
    *x = cx;
    *y = cy;
    return true;
  }
  return false;
}

bool CM3CannonItem::Fire(CM3& board) {
  int tx = 0, ty = 0;
  // A cannon handles one ball at a time. The line is searched last, only when the cannon could
  // fire at all.
  if (mode != kModeCannon || firing || done || !FirstTarget(board, &tx, &ty)) return false;
  targetX = tx;
  targetY = ty;
  flightTime = 0;
  firing = true;
  // The line is straight, so one of the two terms is 0. From (5, 5) to (8, 5) the distance is 3
  // and the flight lasts four times kSecondsPerCell, so even the nearest target takes two.
  const int distance = std::abs(tx - muzzleX) + std::abs(ty - muzzleY);
  flightDuration = (distance + 1) * kSecondsPerCell;
  if (CM3Cell* fuse = board.Cell(fuseX, fuseY)) fuse->cannonTarget.flash = 1.0;
  const M3CannonGraphics& g = board.graphics.cannons;
  // The order must match kShotOffset, since both are indexed by direction.
  ParticleDescription* const shots[4] = {g.shotLeft, g.shotRight, g.shotDown, g.shotUp};
  double sx = 0, sy = 0;
  board.CellToScreen(muzzleX, muzzleY, &sx, &sy);
  shot = M3StartParticles(shots[direction], sx + kShotOffset[direction][0], sy + kShotOffset[direction][1]);
  PlaySample(board.sounds.cannonShot);
  // A beetle in the target cell waits there for the ball.
  CM3Cell* target = board.Cell(tx, ty);
  if (target->zhuk.present && target->zhuk.state >= 1 && target->zhuk.state <= 3) target->zhuk.heldByCannon = true;
  return true;
}

void CM3CannonItem::Arrive(CM3& board) {
  PlaySample(board.sounds.cannonExplosion);
  shot.reset();
  // Cleared before the early returns below, so the cannon is ready again however the hit ends.
  firing = false;
  CM3Cell* cell = board.Cell(targetX, targetY);
  if (!cell) return;
  // The blast starts whatever the cell holds, and effects already in its slots are kept.
  CM3Cell::Blast& b = cell->blast;
  b.active = true;
  b.waveDone = false;
  b.waveDelay = 0;
  double cx = 0, cy = 0;
  M3CellCentre(&board, *cell, &cx, &cy);
  ParticleDescription* const bursts[2] = {board.graphics.cannons.ballExplosion, board.graphics.cannons.ballExplosion2};
  for (int i = 0; i < 2; ++i)
    if (!b.effect[i]) b.effect[i] = M3StartParticles(bursts[i], cx, cy);
  // From here the cell is handled from the outside in: lock, beetle, fog, ice, then the piece.
  // Each layer that takes the ball ends the hit, so one ball does not go through to the next.
  if (cell->lock.locked) return;
  // The beetle waited for this ball; it is free to walk again if it lives.
  cell->zhuk.heldByCannon = false;
  // Only a true result stops the ball. Otherwise it goes on to the fog, the ice and the piece.
  if (cell->zhuk.present && cell->HitZhuk(false)) return;
  if (cell->fog.present) {
    cell->fog.triggered = true;
    return;
  }
  if (cell->ice.present || cell->ice.forming) {
    cell->ice.hit = true;
    return;
  }
  CM3Item* piece = cell->item.get();
  if (!piece || piece->done) return;  // shots skip pieces already on their way out
  // The ball is spent on the chain, and the piece itself is not marked as done here.
  if ((piece->kind == kM3ItemStandart || piece->kind == kM3ItemBonus) && piece->chained) {
    board.BreakChain(*cell, *piece);
    return;
  }
  // Coins are settled before the switch, because their variant decides: a plain one is taken, a
  // dusty or stoned one is set to change, and others are left as they are.
  if (CM3CoinItem* coin = M3CoinOf(cell)) {
    if (coin->variant == kM3CoinPlain) {
      coin->done = true;
      cell->hitThisTurn = true;
    } else if (coin->variant == kM3CoinDusty || coin->variant == kM3CoinStoned) {
      coin->changePending = true;
    }
    return;
  }
  switch (piece->kind) {
    case kM3ItemBombButton:
      // A button piece answers a ball as it answers a blast from the cannon: it goes off.
      M3BlastPiece(board, *cell, *piece, fromX, fromY);
      return;
    case kM3ItemBonus:
      // Every bonus but an unswapped star goes off when a ball hits it; none is lost unused.
      if (CM3BonusItem* bonus = M3BonusIn(cell)) bonus->Activate(false, false);
      return;
    case kM3ItemBox:
      // The shield can stop the ball just as it stops a match. A ball flying right strikes the
      // left side, so a shield there is only knocked.
      if (auto* box = dynamic_cast<CM3BoxItem*>(piece)) box->TakeMatch(SideFacing(direction));
      return;
    default:
      if (!SurvivesBall(piece->kind)) piece->done = true;
      return;
  }
}

// Walks the same cells as FirstTarget but is more cautious: a coin target or an incoming piece
// also keeps the cannon, since a target may still turn up there.
void CM3CannonItem::RetireWhenIdle(CM3& board) {
  if (done || !hasFuse || board.settleTimer < kIdleBeforeRetiring) return;
  int dx, dy;
  LineStep(&dx, &dy);
  for (int x = muzzleX + dx, y = muzzleY + dy; M3InGrid(x, y); x += dx, y += dy) {
    const CM3Cell* c = board.Cell(x, y);
    if (c && (IsCannonTarget(board, x, y) || IsCoinCannonTarget(c) || c->incoming)) return;
  }
  done = true;
  // The muzzle is a piece of its own and has to be marked too. The kind is checked in case another
  // piece is in that cell.
  if (CM3Cell* m = board.Cell(muzzleX, muzzleY); m && m->GetItemKind() == kM3ItemCannon) m->item->done = true;
  if (CM3Cell* fuse = board.Cell(fuseX, fuseY)) {
    CM3Cell::CannonTarget& t = fuse->cannonTarget;
    t.fade = 0.01;
    // The effects are stopped, not deleted. UpdateFuseCell goes on stepping them and hides the
    // cell once both have run out.
    for (auto& e : t.effect)
      if (e) e->Stop();
  }
}

void CM3CannonItem::Update(double dt) {
  if (dying) {
    dead = true;
    return;
  }
  CM3* board = CM3::Current();
  // A muzzle piece ends here. It has no behaviour of its own apart from dying.
  if (mode != kModeCannon || !board) return;
  appear.Update(dt);
  if (firing) {
    flightTime += dt;
    if (flightTime >= flightDuration) Arrive(*board);
  }
  // Arrive has cleared firing by now, so the check can run in the very frame of the hit. A cannon
  // with a ball in flight never retires.
  if (!firing) RetireWhenIdle(*board);
  M3StepParticles(shot, dt);
  // No base update: a cannon never falls or swaps.
}

void M3RegisterCannonItem() {
  M3PieceKind& k = M3EditPieceKind(kM3ItemCannon);
  k.make = [](const M3CellAttributes&) -> std::unique_ptr<CM3Item> { return std::make_unique<CM3CannonItem>(); };
  k.placed = [](CM3Cell& cell, CM3Item& self) {
    // SetMode searches from fromX and fromY, so it has to run once the piece has its place on the
    // board, not when it is made.
    if (auto* cannon = dynamic_cast<CM3CannonItem*>(&self)) cannon->SetMode(cell.attr.Cannon);
  };
  M3EditBoardSteps().reactions[kM3ReactCannons] = [](CM3& board, const M3Reaction& r) {
    CannonBoardScan(board, r.mask);
  };
  M3RegisterCannonTarget();
}
