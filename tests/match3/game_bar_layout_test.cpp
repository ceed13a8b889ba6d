// The game bar of every shipped level, laid out from the shipped data as the board lays it out: each
// tile counter shows its tile, the piece that clears it and its count side by side, and the board with
// its outline stays below the bar, in both bar files.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>

#include "gui/pictures_set.h"
#include "match3/m3.h"
#include "media/texture_info.h"
#include "support/dialog_checks.h"
#include "support/shipped_tree_fixture.h"

namespace mvtest {
namespace {

// The board's outline reaches this far outside its cells (its corner pieces).
constexpr double kOutlineReach = 15;

// Where an element of the bar draws what can be seen: a picture's opaque texels, a text's box.
Rect Seen(const PictureElement& e) {
  const CTextureInfo* pic = e.kind == PictureElementKind::Texture ? e.Picture() : nullptr;
  if (!pic) return Place(e);
  const Rect r = OpaqueBounds(*pic);
  return {e.x + r.x1 * e.scale, e.y + r.y1 * e.scale, e.x + r.x2 * e.scale, e.y + r.y2 * e.scale};
}

double OverlapWidth(const Rect& a, const Rect& b) {
  if (!a.Overlaps(b)) return 0;
  return std::min(a.x2, b.x2) - std::max(a.x1, b.x1);
}

class GameBarLayout : public ShippedTreeTest {
 protected:
  const char* Probe() const override { return "level/levels.xml"; }

  // The bar of the board's level, in the limit file or the other; the board's counters in it.
  void Lay(CM3& b, bool limit) {
    CPicturesSet& bar = *b.flow.gameDialog;
    bar.Clear();
    ASSERT_TRUE(bar.Load(limit ? m3flow::kGameLimitsFile : m3flow::kGameFile));
    b.movesLimitMode = limit;
    for (int id : {m3flow::kLimitPanel, m3flow::kLimitBar, m3flow::kLimitText}) bar.SetAlpha(id, limit ? 1.0 : 0.0);
    bar.SetAlpha(m3flow::kMovesMarker, limit ? 1.0 : 0.0);
    b.CreateInterface();
  }
};

TEST_F(GameBarLayout, CountersShowTheirTilesAndTheBoardStaysBelowTheBar) {
  int levels = 0;
  for (int ordinal = 1; ordinal <= 200; ++ordinal) {
    int file = 0;
    if (!CM3::FindLevelFileNumber(ordinal, &file) || file == 0) break;
    auto b = std::make_unique<CM3>();
    b->Start(nullptr);
    b->InitLevel(ordinal);
    ASSERT_TRUE(b->levelLoaded) << "level " << file;
    ++levels;
    double boardTop = 1e9;
    for (const auto& cell : b->cells)
      if (cell) boardTop = std::min(boardTop, cell->screenY - kOutlineReach);

    for (const bool limit : {false, true}) {
      SCOPED_TRACE("level file " + std::to_string(file) + (limit ? " with a limit" : ""));
      ASSERT_NO_FATAL_FAILURE(Lay(*b, limit));
      const CPicturesSet& bar = *b->flow.gameDialog;
      double barBottom = 0;
      for (const PictureElement& e : bar.Elements())
        if (e.alpha > 0 && e.visible) barBottom = std::max(barBottom, Seen(e).y2);
      EXPECT_LE(barBottom, boardTop) << "the board's outline reaches into the bar";

      for (int slot = 0; slot < std::clamp(b->tileGoal.coloursInUse, 0, 2); ++slot) {
        const int base = m3flow::kCounterBase[slot];
        const PictureElement* tile = bar.FindElement(base);
        const PictureElement* type = bar.FindElement(base + 1);
        const PictureElement* frame = bar.FindElement(base + 2);
        const PictureElement* count = bar.FindElement(base + 3);
        ASSERT_TRUE(tile && frame && count) << "slot " << slot;
        // The count's frame is drawn over the tile and the piece: it must leave them be (a pixel of
        // touching aside). The piece may touch the tile's edge.
        EXPECT_LE(OverlapWidth(Seen(*frame), Seen(*tile)), 1.0) << "slot " << slot << ": the count covers the tile";
        if (type) {
          EXPECT_LE(OverlapWidth(Seen(*frame), Seen(*type)), 1.0) << "slot " << slot << ": the count covers the piece";
          EXPECT_LE(OverlapWidth(Seen(*type), Seen(*tile)), 2.0) << "slot " << slot << ": the piece covers the tile";
        }
        const Rect box = Place(*count), around = Seen(*frame);
        EXPECT_TRUE(box.x1 >= around.x1 && box.x2 <= around.x2) << "slot " << slot << ": the count is outside its frame";
      }
    }
  }
  EXPECT_GE(levels, 6);
}

}  // namespace
}  // namespace mvtest
