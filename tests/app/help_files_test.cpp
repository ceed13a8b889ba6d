// The shipped help pages and hint pop-ups read from the generated data tree: every element loads (no
// missing picture or font), the ids the help screen and the hints listen for are there, texts fit
// their boxes and everything lies on the 1024 x 768 page (help) or on the screen (hints).
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "app/help.h"
#include "app/hint.h"
#include "gui/pictures_set.h"
#include "media/texture_info.h"
#include "support/dialog_checks.h"
#include "support/shipped_tree_fixture.h"

namespace mvtest {
namespace {

using Kind = PictureElementKind;

// Every element loaded, texts fit, and pictures and hit rectangles lie within w x h.
void ExpectSound(const CPicturesSet& set, const char* name, double w, double h) {
  ExpectWhole(set, name);
  for (const PictureElement& e : set.Elements()) {
    if (e.kind == Kind::Text) {
      EXPECT_EQ(TextMisfit(e), "") << name;
      EXPECT_LE(e.right, w) << name;
      EXPECT_LE(e.bottom, h) << name;
    }
    if (const CTextureInfo* p = e.Picture()) {
      double pw = 0, ph = 0;
      p->GetSize(&pw, &ph);
      EXPECT_TRUE(e.x >= 0 && e.y >= 0 && e.x + pw <= w && e.y + ph <= h) << name << ": element " << e.id;
    }
    if (e.kind == Kind::Button || e.kind == Kind::Touch) {
      EXPECT_TRUE(HitRect(e).Inside({0, 0, w, h})) << name << ": element " << e.id;
    }
  }
}

class HelpFiles : public ShippedTreeTest {
 protected:
  const char* Probe() const override { return "helps/help_iface.xml"; }
};

TEST_F(HelpFiles, EveryPageLoadsWholeOnTheBoardWithTheButtonsTheHelpListensFor) {
  std::vector<std::string> names = {CHelp::kBackFile, CHelp::kInterfaceFile};
  for (int page = CHelp::kFirstPage; page <= CHelp::kLinksPage; ++page) names.push_back(CHelp::PageFile(page));
  for (const std::string& name : names) {
    CPicturesSet set;
    ASSERT_TRUE(set.Load(name.c_str())) << name;
    ExpectSound(set, name.c_str(), 1024, 768);
  }
  CPicturesSet iface;
  iface.Load(CHelp::kInterfaceFile);
  ASSERT_NO_FATAL_FAILURE(ExpectIdKinds(iface, std::map<int, Kind>{{CHelp::kPrevious, Kind::Button},
                                                                   {CHelp::kNext, Kind::Button},
                                                                   {CHelp::kClose, Kind::Button}}));
  // Each link button of the links page has its highlight over it, dark at first.
  CPicturesSet links;
  links.Load(CHelp::PageFile(CHelp::kLinksPage).c_str());
  for (int row = 0; row < 3; ++row) {
    const PictureElement* button = links.FindElement(CHelp::kFirstLink + row);
    const PictureElement* glow = links.FindElement(CHelp::kFirstGlow + row);
    ASSERT_TRUE(button && glow) << row;
    EXPECT_EQ(button->kind, Kind::Button);
    EXPECT_EQ(glow->kind, Kind::Texture);
    EXPECT_EQ(glow->alpha, 0);
    EXPECT_EQ(glow->x, button->x);
    EXPECT_EQ(glow->y, button->y);
  }
}

TEST_F(HelpFiles, HintFilesLoadWholeAndCloseFromTheirPanelInAnyMode) {
  for (const char* name :
       {"Hints\\for_bigger_challenge.xml", "Hints\\hog_find_the_difference.xml", "Hints\\ftd_hint_stuck.xml"}) {
    CPicturesSet set;
    ASSERT_TRUE(set.Load(name)) << name;
    ExpectSound(set, name, 1366, 768);
    const PictureElement* close = set.FindElement(CHint::kCloseId);
    ASSERT_NE(close, nullptr) << name;
    EXPECT_EQ(close->kind, Kind::Touch) << name;
    EXPECT_GT(close->tx2 - close->tx1, 100) << name;
  }
}

}  // namespace
}  // namespace mvtest
