// A trunk's drawing: the trails of its flying pieces, the lights on the free cells around a ready trunk,
// and the chest itself (body, lid, swinging lock and hinges) with its beams.
#include <algorithm>
#include <cmath>

#include "match3/m3.h"
#include "match3/pieces/m3_trunk_item.h"
#include "media/texture_info.h"

namespace {

constexpr int kLayerLights = 4, kLayerTrails = 37;
constexpr float kPivot = 54;                        // the picture point the chest is placed by
constexpr float kLockPivotX = 95, kLockPivotY = 126;  // the picture point the lock hangs from
constexpr float kPlace = 27 - 10;                   // where the pivot goes, from the block's corner

// The picture drawn normally with alpha a, then added over itself with a * glow.
void Both(const CTextureInfo* pic, const Matrix3x3& m, double a, double glow) {
  if (!pic) return;
  pic->RenderTransformed(m, a);
  pic->RenderTransformed(m, a * glow, true);
}

}  // namespace

double CM3TrunkItem::Alpha(const CM3& board) const {
  return done ? std::clamp(1 - markProgress, 0.0, 1.0) : appear.Opacity(&board);
}

void CM3TrunkItem::Render(int layer) {
  const CM3* board = CM3::Current();
  if (!hasContent || !board) return;
  if (layer == kLayerTrails) {
    for (const TrunkContent& c : content)
      if (c.trail) c.trail->Render(1.0);
  } else if (layer == kLayerLights) {
    RenderCellLights(*board);
  } else if ((layer == kM3LayerPieces || layer == kM3LayerDying) && !dead) {
    RenderChest(*board);
  }
}

void CM3TrunkItem::RenderCellLights(const CM3& board) const {
  const CTextureInfo* tile = board.graphics.trunkToggle.trunkTile;
  const double b = (std::sin(time * 4) * 0.3 + 0.4) * beamFade;
  if (!tile || b <= 0) return;
  const int cx = fromX, cy = fromY;
  // The eight cells around the block, each with the wall that would stand between it and the block.
  auto light = [&](int x, int y, bool wall) {
    if (wall || !IsCellFreeStandard(board, x, y)) return;
    const CM3Cell* c = board.Cell(x, y);
    tile->Render(c->screenX, c->screenY, b, 1.0, 0.0, true);
  };
  for (int dy = 0; dy < 2; ++dy) {
    const CM3Cell* left = board.Cell(cx - 1, cy + dy);
    light(cx - 1, cy + dy, left && left->HasRightWall());
    const CM3Cell* right = board.Cell(cx + 2, cy + dy);
    light(cx + 2, cy + dy, right && right->HasLeftWall());
  }
  for (int dx = 0; dx < 2; ++dx) {
    const CM3Cell* above = board.Cell(cx + dx, cy - 1);
    light(cx + dx, cy - 1, above && above->HasBottomWall());
    const CM3Cell* below = board.Cell(cx + dx, cy + 2);
    light(cx + dx, cy + 2, below && below->HasTopWall());
  }
}

void CM3TrunkItem::RenderChest(const CM3& board) const {
  const double a = Alpha(board);
  if (beams) beams->Render(1.0);
  const M3TrunkToggleGraphics& g = board.graphics.trunkToggle;
  const float s = static_cast<float>(0.5 * anim.scalePulse);
  const Matrix3x3 base = Matrix3x3::Translation(-kPivot, -kPivot) * Matrix3x3::Scaling(s, s) *
                         Matrix3x3::Translation(static_cast<float>(x + kPlace + anim.bodyJitterX),
                                                static_cast<float>(y + kPlace + anim.bodyJitterY));
  const Matrix3x3 cap =
      base * Matrix3x3::Translation(static_cast<float>(anim.capJitterX), static_cast<float>(anim.capJitterY));
  const Matrix3x3 lock = Matrix3x3::RotationAbout(static_cast<float>(lockSwing), kLockPivotX, kLockPivotY) * base;
  const double lockA = lockAlpha * a;
  Both(g.trunk, base, a, anim.glow);
  Both(g.trunkCap, cap, lockA, anim.glow);
  Both(g.trunkLock, lock, lockA, anim.glow);
  Both(g.trunkHinge, base, lockA, anim.glow);
}
