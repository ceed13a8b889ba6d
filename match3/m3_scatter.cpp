// The end of a level on the board: every standard piece flies off the screen; after a second a restart
// starts the level again, otherwise the board stays faded out until the screen ends.
#include <memory>

#include "effects/spline_flyer.h"
#include "engine/random.h"
#include "match3/m3.h"
#include "match3/pieces/m3_standart_item.h"
#include "media/sound_sample.h"

namespace {

double Draw(double min, double max) {
  if (!(max > min)) return min;
  return RandomFloat(min, max);
}

void FlyOff(CM3Item* item) {
  if (CM3Item::GetKind(item) != kM3ItemStandart) return;
  auto* piece = static_cast<CM3StandartItem*>(item);
  const double x = piece->x, y = piece->y;
  const double tx = x < kM3BoardCentreX ? Draw(-50, x - 50) : Draw(x + 50, 1372);
  // Outwards on both axes, as the pieces flew in: a piece low on the screen (y grows downwards) falls
  // out at the bottom, one in the upper half leaves at the top.
  const double ty = y > 380 ? Draw(y + 50, 780) : Draw(-50, y - 50);
  piece->flight2.flyer = std::make_unique<CSplineFlyer>();
  piece->flight2.flyer->BuildWideArc(x, y, tx, ty);
  piece->flight2.spin = Draw(3.0, 3.5);
  piece->flight2.progress = 0;
  piece->flight2.active = true;
}

}  // namespace

void CM3::ScatterItems(bool restart) {
  if (sounds.clickTimed && sounds.clickTimed->IsPlaying()) sounds.clickTimed->Stop();
  for (auto& cell : cells) {
    if (!cell) continue;
    FlyOff(cell->item.get());
    FlyOff(cell->incoming.get());
  }
  scatter.active = true;
  scatter.progress = 0;
  scatter.restartAfter = restart;
  PlaySample(sounds.dropFigures2);
}

void CM3::UpdateScatter(double dt) {
  if (!scatter.active) return;
  scatter.progress += dt;
  if (scatter.progress < 1.0) return;
  scatter.progress = 1.0;
  if (!scatter.restartAfter) return;
  scatter.active = false;  // also when the level cannot be read again
  levelStart.restarted = true;
  InitLevel(levelIndex);
}
