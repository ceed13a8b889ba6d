/*
 * Draws the whole stump from its top-left piece and enters the class in the piece table. Render
 * works out the opacity and hands the body to RenderStump, while pieces in flight go on a layer of
 * their own. The number shown is remaining, so it drops when a piece lands, not when it is
 * launched.
 */
#include <algorithm>
#include <string>

#include "effects/spline_flyer.h"
#include "match3/m3.h"
#include "match3/m3_render_cell.h"
#include "match3/pieces/m3_piece_kinds.h"
#include "match3/pieces/m3_stump_item.h"
#include "media/font.h"
#include "media/texture_info.h"

namespace {

constexpr int kLayerBase = 3, kLayerFlights = 37;
constexpr double kCountScale = 0.7;

void Pic(const CTextureInfo* pic, double x, double y, double alpha) {
  if (pic) pic->Render(x, y, alpha, kM3CellPictureScale);
}

const CTextureInfo* ColourPicture(const CM3& board, int colour) {
  const CM3ItemType* type = board.ItemType(colour);
  return type ? type->picture : nullptr;
}

}  // namespace

void CM3StumpItem::Render(int layer) {
  if (role != kCollectingRole || dead) return;
  if (layer != kLayerBase && layer != kM3LayerDying && layer != kLayerFlights) return;
  const CM3* board = CM3::Current();
  if (!board) return;
  // The lower fade wins, so a stump destroyed while still appearing does not flash up to full
  // opacity.
  const double o = std::min(appear.Opacity(board), vanishFade);
  if (layer != kLayerFlights) {
    RenderStump(o);
    return;
  }
  const CTextureInfo* pic = ColourPicture(*board, Colour());
  // The flights need no null test: Collect drops empty ones, and UpdateFlights erases landed ones
  // before it returns.
  for (const auto& f : flights) Pic(pic, f->x, f->y, o);
}

void CM3StumpItem::RenderStump(double o) const {
  // Render has already returned if there is no board; any new caller must check that first.
  const CM3& board = *CM3::Current();
  const M3StumpBottleGraphics& g = board.graphics.stumpBottle;
  Pic(g.stumpBottom, x, y, o);
  // The order matters: the coloured piece goes over the bottom and under the glass, and it shows
  // only once the stump is unlocked.
  if (collecting) Pic(ColourPicture(board, Colour()), x + 30, y + 18, o);
  Pic(g.stumpGlass, x, y, o);
  Pic(g.stumpTop, x, y, o);
  if (const CFont* font = board.graphics.hints.font) {
    const std::string text = std::to_string(std::max(0, remaining));
    // Number and lock cross-fade: at lockFade 0.25 the number has 0.75 of the opacity and the lock
    // 0.25. Taking off half the text width centres the number on x + 61.
    font->RenderAlpha(x + 61 - font->GetStringWidth(text.c_str(), kCountScale) / 2, y + 67, text.c_str(),
                      (1.0 - lockFade) * o, kCountScale);
  }
  if (lockFade > 0) Pic(board.graphics.coinKey.coinLock, x + 19, y - 10, lockFade * o);
}

void M3RegisterStumpItem() {
  M3PieceKind& k = M3EditPieceKind(kM3ItemStump);
  k.make = [](const M3CellAttributes& a) -> std::unique_ptr<CM3Item> {
    return std::make_unique<CM3StumpItem>(a.Stump, a.NeededItem, a.Count, a.NeededCompleteStumpX,
                                          a.NeededCompleteStumpY);
  };
  // By class, not only by kind: a piece of another class may carry the stump kind, and it collects nothing.
  k.wantsColour = [](const CM3Item& self, int colour) {
    const auto* stump = dynamic_cast<const CM3StumpItem*>(&self);
    return stump && stump->Wants(colour);
  };
  k.collect = [](CM3Item& self, std::unique_ptr<CSplineFlyer> flight) {
    if (auto* stump = dynamic_cast<CM3StumpItem*>(&self)) stump->Collect(std::move(flight));
  };
}
