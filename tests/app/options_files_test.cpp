// The shipped options and notice files, read from the generated data tree: every element loads, every id
// the dialog drives is there as the kind it needs, and the labels and controls lie on the panel apart
// from each other.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "app/options.h"
#include "gui/pictures_set.h"
#include "media/font.h"
#include "media/texture_info.h"
#include "support/dialog_checks.h"
#include "support/shipped_tree_fixture.h"

namespace mvtest {
namespace {

using K = PictureElementKind;
constexpr double kNotGiven = -10000;

// Where a text is drawn: centred between edges given on both sides, else from the near edge; wrapped
// texts as a block of lines. Sets *fits false when a line is wider or the block taller than its box.
Rect TextRect(const PictureElement& e, bool* fits) {
  const auto* font = e.font;
  std::string text = e.Text() ? e.Text() : "";
  const bool both = e.right > kNotGiven, tall = e.bottom > kNotGiven;
  if (e.wrap && both) font->WrapText(&text, e.scale, e.right - e.x);
  double width = 0;
  size_t lines = 0;
  for (size_t start = 0;; ++lines) {
    const size_t end = text.find('\n', start);
    width = std::max(width, font->GetStringWidth(text.substr(start, end - start).c_str(), e.scale));
    if (end == std::string::npos) break;
    start = end + 1;
  }
  const double n = static_cast<double>(lines + 1);
  const double height = font->GetHeight(e.scale) * n + (font->lineGap * e.scale + e.lineSpace) * (n - 1);
  *fits = (!both || width <= e.right - e.x) && (!tall || height <= e.bottom - e.y);
  const double x = both ? (e.x + e.right) / 2 - width / 2 : e.x;
  const double y = tall ? (e.y + e.bottom) / 2 - height / 2 : e.y;
  return {x, y, x + width, y + height};
}

// The place of what the player sees or clicks of an element.
Rect ElementRect(const PictureElement& e, bool* fits) {
  *fits = true;
  switch (e.kind) {
    case K::Text: return TextRect(e, fits);
    case K::Slider: {
      const Rect bar = PictureRect(e.Picture(), e.x, e.y);
      const Rect knob = PictureRect(e.knob, e.x + e.knobX, e.y + e.knobY);
      // The knob travels the whole bar.
      return {std::min(bar.x1, knob.x1), std::min(bar.y1, knob.y1), bar.x2 + (knob.x2 - knob.x1) + e.knobX,
              std::max(bar.y2, knob.y2)};
    }
    default: return HitRect(e);
  }
}

class OptionsFiles : public ShippedTreeTest {
 protected:
  const char* Probe() const override { return "dialogs/options.xml"; }
};

TEST_F(OptionsFiles, CarryEveryElementTheDialogDrivesOnThePanelApartFromEachOther) {
  struct File {
    const char* name;
    std::map<int, K> ids;  // every positive id the file may carry
  } files[] = {
      {COptions::kFile,
       {{COptions::kSoundSlider, K::Slider},    {COptions::kMusicSlider, K::Slider},
        {COptions::kFullScreenBox, K::Checkbox}, {COptions::kCursorBox, K::Checkbox},
        {COptions::kCancel, K::Button},          {COptions::kOk, K::Button},
        {COptions::kMovesLimitBox, K::Checkbox}, {COptions::kTimedBox, K::Checkbox},
        {COptions::kNoModeBox, K::Checkbox},     {COptions::kHintsBox, K::Checkbox}}},
      {COptions::kNoWindowedFile, {{COptions::kNoticeOk, K::Button}}},
  };
  for (const File& f : files) {
    SCOPED_TRACE(f.name);
    CPicturesSet set;
    ASSERT_TRUE(set.Load(f.name));
    ExpectWhole(set, f.name);
    EXPECT_GT(set.FadeOutTime(), 0);
    ASSERT_NO_FATAL_FAILURE(ExpectIdKinds(set, f.ids));
    ExpectNoOtherIds(set, f.ids, "the dialog listens for");
    ExpectButtonsGlow(set);
    // The panel is the first picture; everything shown on it must lie on it without overlapping.
    const PictureElement* panel = nullptr;
    std::vector<std::pair<const PictureElement*, Rect>> placed;
    for (const PictureElement& e : set.Elements()) {
      if (e.kind == K::Texture && !panel) {
        panel = &e;
        continue;
      }
      if (e.kind == K::Mask) continue;
      bool fits = true;
      const Rect r = ElementRect(e, &fits);
      EXPECT_TRUE(fits) << "text '" << (e.Text() ? e.Text() : "") << "' does not fit its box";
      for (const auto& [other, o] : placed)
        EXPECT_FALSE(r.Overlaps(o)) << "element " << e.id << " (" << r.x1 << "," << r.y1 << ")-(" << r.x2 << ","
                                    << r.y2 << ") overlaps element " << other->id;
      placed.push_back({&e, r});
    }
    ASSERT_NE(panel, nullptr);
    const Rect board = PictureRect(panel->Picture(), panel->x, panel->y);
    for (const auto& [e, r] : placed)
      EXPECT_TRUE(r.Inside(board)) << "element " << e->id << " (" << r.x1 << "," << r.y1 << ")-(" << r.x2 << ","
                                   << r.y2 << ") leaves the panel";
  }
}

}  // namespace
}  // namespace mvtest
