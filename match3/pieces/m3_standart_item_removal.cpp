#include <cmath>
#include <memory>
#include <numbers>

#include "effects/spline_flyer.h"
#include "engine/qor.h"
#include "match3/m3.h"
#include "match3/pieces/m3_piece_kinds.h"
#include "match3/pieces/m3_standart_item.h"

namespace {

// The first collector (a stump), row by row, that needs this colour now; null when none does.
CM3Item* FindCollectingStump(const CM3* board, int colour) {
  if (!board || colour < 0) return nullptr;
  for (int y = 0; y < kM3Rows; ++y)
    for (int x = 0; x < kM3Columns; ++x) {
      const CM3Cell* cell = board->Cell(x, y);
      CM3Item* item = cell ? cell->item.get() : nullptr;
      if (!item) continue;
      const M3PieceKind& k = M3PieceKindOf(item->kind);
      if (k.wantsColour && k.collect && k.wantsColour(*item, colour)) return item;
    }
  return nullptr;
}

}  // namespace

bool StumpCompleteTest(const CM3Item* piece) {
  if (CM3Item::GetKind(piece) != kM3ItemStandart) return false;
  return FindCollectingStump(CM3::Current(), static_cast<const CM3StandartItem*>(piece)->colour) != nullptr;
}

void CM3StandartItem::Destroy() {
  if (dying) return;
  CM3* board = CM3::Current();
  if (CM3Item* stump = FindCollectingStump(board, colour)) {
    // Into the stump: no animation of its own; the caller deletes the piece.
    auto flight = std::make_unique<CSplineFlyer>();
    flight->BuildWideArc(x, y, stump->x + 30, stump->y + 18);
    M3PieceKindOf(stump->kind).collect(*stump, std::move(flight));
    removed = true;
    return;
  }
  CM3Item::Destroy();
  if (!dying) return;  // no board to hand it to
  removed = true;
  spinAngle = 0;
  spinSpeed = g_qor->Random_Float(1.0f, 5.0f);
  gravity = g_qor->Random_Float(600, 1800);
  fallSpeedCap = g_qor->Random_Float(400, 1200);
  fadeDuration = g_qor->Random_Float(0.3f, 0.4f);
  fadeDelay = g_qor->Random_Float(0.1f, 0.2f);
  const double a = g_qor->Random_Float(62, 75) * std::numbers::pi / 180.0;
  const double v = g_qor->Random_Float(150, 350);
  vx = std::cos(a) * v;
  vy = -std::sin(a) * v;
  if (g_qor->Random_Int(0, 1) == 1) vx = -vx;
  elapsed = 0;
}
