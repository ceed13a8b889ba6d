#include "match3/m3_board_flight.h"

#include "effects/bezier_trail.h"
#include "effects/particle_system.h"
#include "effects/spline_flyer.h"
#include "match3/m3.h"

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
  f->targetX = static_cast<int32_t>(x2);
  f->targetY = static_cast<int32_t>(y2);
  f->trail = std::make_unique<CBezierTrail>();
  f->trail->SetHead(std::move(head));
  f->trail->Start(x1, y1, x2, y2, TileRibbonColour(colour));
  return f;
}

bool CM3BoardFlight::HeadArrived() const { return !trail || trail->Arrived(); }

bool CM3BoardFlight::Update(double dt) {
  if (finished) return false;
  age += dt;
  if (trail) {
    trail->Update(dt);
    if (trail->IsFinished()) finished = true;
  } else {
    // The flyer-driven kinds come with the bonus pieces; without a path a record has nothing to do.
    finished = !flyer;
  }
  return !finished;
}

void CM3BoardFlight::Render(int pass) {
  const bool overlay = pass == CM3::kEffectPassAbove;
  if (overlay != (code == kCodeTile)) return;
  if (trail) trail->Render(1.0);
  if (trailParticles) trailParticles->Render(1.0);
}
