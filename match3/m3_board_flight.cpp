/*
 * Carries effects across the board and applies their result on arrival. Tiles and sparks follow a
 * trail, rockets and dynamite an arc, and Update chooses the path by which of the two objects
 * exists. A spark explodes its bomb when the trail's head arrives; an arc flight calls Arrive each
 * frame from then on until it marks the flight finished. The board is looked up through
 * CM3::Current() each time, and an arc flight that arrives with no current board simply ends.
 */
#include "match3/m3_board_flight.h"

#include "effects/bezier_trail.h"
#include "effects/particle_system.h"
#include "effects/spline_flyer.h"
#include "match3/m3.h"
#include "match3/m3_cell_update_steps.h"
#include "media/texture_info.h"

namespace {

constexpr double kDynamiteHold = 1.0;  // a thrown dynamite waits this long in its cell
// Fade per second: a rocket is gone about a third of a second after its hit.
constexpr double kFadeRate = 3.0;
constexpr double kTwoPi = 6.283185307179586;

bool FlyerArrived(const CSplineFlyer& f) { return f.distance >= f.length; }

}  // namespace

CM3BoardFlight::CM3BoardFlight() = default;
CM3BoardFlight::~CM3BoardFlight() = default;

uint32_t CM3BoardFlight::TileRibbonColour(int colour) {
  switch (colour) {
    case 1: return 0xFFFF00;
    case 2: return 0x00FF00;
    case 3: return 0xFF0000;
    case 4: return 0x0000FF;
    default: return 0xFFE341;
  }
}

std::unique_ptr<CM3BoardFlight> CM3BoardFlight::Tile(int colour, double x1, double y1, double x2, double y2,
                                                     std::unique_ptr<CParticleSystem> head) {
  auto f = std::make_unique<CM3BoardFlight>();
  f->code = kCodeTile;
  f->tileColour = colour;
  // For a tile the target is a screen point, not a cell, which is why Targets skips tile flights.
  f->targetX = static_cast<int32_t>(x2);
  f->targetY = static_cast<int32_t>(y2);
  f->trail = std::make_unique<CBezierTrail>();
  f->trail->SetHead(std::move(head));
  f->trail->Start(x1, y1, x2, y2, TileRibbonColour(colour));
  return f;
}

// A flight without a trail counts as arrived, so nobody waits for a head that does not exist.
bool CM3BoardFlight::HeadArrived() const { return !trail || trail->Arrived(); }

CM3BoardFlight* CM3BoardFlight::Start(CM3& board, int fromX, int fromY, int x, int y, int kind) {
  const CM3Cell* from = board.Cell(fromX, fromY);
  const CM3Cell* to = board.Cell(x, y);
  if ((kind != 2 && kind != 4) || !from || !to) return nullptr;
  auto f = std::make_unique<CM3BoardFlight>();
  f->targetX = x;
  f->targetY = y;
  f->mode = kind;
  // Kind 4 becomes code 1 here. Render uses the code as a one-based picture index, while mode
  // keeps the kind and selects the rotation.
  f->code = kind == 2 ? kCodeRocket : kCodeDynamite;
  double x1 = 0, y1 = 0, x2 = 0, y2 = 0;
  M3CellCentre(&board, *from, &x1, &y1);
  M3CellCentre(&board, *to, &x2, &y2);
  f->flyer = std::make_unique<CSplineFlyer>();
  f->flyer->BuildArc(x1, y1, x2, y2);
  f->trailParticles = M3StartParticles(board.graphics.bonus.trails, x1, y1);
  board.boardEffects.push_back(std::move(f));
  // The list owns the flight now; the returned pointer is valid only while the record stays in it.
  return static_cast<CM3BoardFlight*>(board.boardEffects.back().get());
}

bool CM3BoardFlight::Targets(const CM3& board, int x, int y) {
  for (const auto& e : board.boardEffects) {
    const auto* f = dynamic_cast<const CM3BoardFlight*>(e.get());
    if (f && !f->IsTileFlight() && f->targetX == x && f->targetY == y) return true;
  }
  return false;
}

// Runs every frame after arrival. Dynamite waits for a selectable cell, then starts a hold that
// the first block counts down on later frames. A rocket hits at once and then fades out.
void CM3BoardFlight::Arrive(CM3& board, double dt) {
  if (delay > 0) {
    delay -= dt;
    if (delay <= 0) {
      // Kept just above zero because Render takes zero to mean no hold and would draw the dynamite
      // at full opacity again.
      delay = 0.001;
      finished = true;
    }
    age += dt;
    return;
  }
  if (code >= kCodeBombSpark) {
    finished = true;  // no flyer carries a spark: sparks fly on trails and go off in Update
    return;
  }
  CM3Cell* cell = board.Cell(targetX, targetY);
  if (!cell) {
    finished = true;
    return;
  }
  if (cell->incoming) return;  // waits, not ageing
  if (code == kCodeDynamite) {
    if (!board.IsSelectable(targetX, targetY)) return;
    // A cell holding anything else is left unchanged, but the hold still runs and the flight ends
    // normally.
    if (cell->GetItemKind() == kM3ItemStandart) {
      cell->item->done = true;
      cell->pendingBonus = 1;
    }
    delay = kDynamiteHold;
    age += dt;
    return;
  }
  // The fade leaves zero in this same frame when dt is positive, so the cells are hit once and not
  // on every frame of the fade.
  if (fade == 0) {
    cell->Hit(-1, -1, 0.001, false);
    if (CM3Cell* second = board.Cell(secondX, secondY)) second->Hit(-1, -1, 0.001, false);
    if (trailParticles) trailParticles->Stop();
    if (cell->tile.present) board.ClearTile(*cell);
  }
  fade += kFadeRate * dt;
  if (fade > 1.0) {
    fade = 1.0;
    finished = true;
  }
  age += dt;
}

bool CM3BoardFlight::Update(double dt) {
  if (finished) return false;
  if (trail) {
    age += dt;
    trail->Update(dt);
    // A spark sets its bomb off once, as its head arrives.
    if (IsBombSpark() && !exploded && trail->Arrived()) {
      exploded = true;
      // The pattern is what the code holds above 10: code 13 explodes with pattern 3.
      if (CM3* board = CM3::Current()) board->ExplodeBomb(targetX, targetY, code - kCodeBombSpark);
    }
    if (trail->IsFinished()) finished = true;
  } else if (flyer) {
    flyer->UpdateEaseInOut(dt);
    if (trailParticles) {
      trailParticles->MoveTo(static_cast<float>(flyer->x), static_cast<float>(flyer->y));
      trailParticles->Update(static_cast<float>(dt));
    }
    CM3* board = CM3::Current();
    if (!FlyerArrived(*flyer)) {
      age += dt;
    } else if (board) {
      Arrive(*board, dt);
    } else {
      finished = true;
    }
  } else {
    finished = true;  // nothing to fly
  }
  return !finished;
}

void CM3BoardFlight::Render(int pass) {
  const bool overlay = pass == CM3::kEffectPassAbove;
  if (overlay != (code == kCodeTile)) return;
  if (trail) trail->Render(1.0);
  if (trailParticles) trailParticles->Render(1.0);
  const CM3* board = CM3::Current();
  if (!flyer || !board || (code != kCodeDynamite && code != kCodeRocket)) return;
  const CTextureInfo* pic = board->graphics.bonus.bonus[code - 1];
  if (!pic) return;
  // The remaining hold doubles as opacity, since it runs down from 1.0: with 0.25 s left the
  // dynamite is drawn at 0.25.
  const double a = (1 - fade) * (delay > 0 ? delay : 1.0);
  // A rocket points along its path. Dynamite makes one full turn over the arc, so half way it has
  // turned by half; a zero length is caught before the division.
  const double turn = mode == 2 ? kTwoPi / 4 - flyer->Direction()
                                : (flyer->length > 0 ? flyer->distance / flyer->length : 1.0) * kTwoPi;
  pic->Render(flyer->x - (pic->width - board->cellW) / 2, flyer->y - (pic->height - board->cellH) / 2, a, 0.5, turn);
}
