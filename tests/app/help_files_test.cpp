// The shipped help pages and hint pop-ups read from the generated data tree: every element loads (no
// missing picture or font), the ids the help screen and the hints listen for are there, texts fit
// their boxes and everything lies on the 1024 x 768 page (help) or on the screen (hints).
#include <gtest/gtest.h>
#include <tinyxml.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "app/help.h"
#include "app/hint.h"
#include "gui/pictures_set.h"
#include "gui/pictures_set_engine_fixture.h"
#include "media/font.h"
#include "media/texture_info.h"

namespace mvtest {
namespace {

using Kind = PictureElementKind;

std::string DataTree() {
  namespace fs = std::filesystem;
  if (const char* game = std::getenv("MV_GAME_DIR")) {
    const fs::path p = fs::path(game) / ".." / "data" / "tree";
    if (fs::is_directory(p)) return p.lexically_normal().string() + "/";
  }
  std::error_code ec;
  const fs::path p = fs::read_symlink("/proc/self/exe", ec).parent_path().parent_path() / "data" / "tree";
  return fs::is_directory(p) ? p.string() + "/" : "";
}

size_t ListedElements(const char* name) {
  TiXmlDocument doc;
  if (!CResourceManager::LoadXml(name, &doc)) return 0;
  size_t n = 0;
  for (const TiXmlElement* list = doc.FirstChildElement("ElementsList"); list;
       list = list->NextSiblingElement("ElementsList"))
    for (const TiXmlElement* el = list->FirstChildElement(); el; el = el->NextSiblingElement()) ++n;
  return n;
}

bool TextFits(const PictureElement& e) {
  const auto* font = static_cast<const CFont*>(e.resource);
  std::string text = e.Text() ? e.Text() : "";
  const double width = e.w - e.x, height = e.h - e.y;
  if (e.wrap) font->WrapText(&text, e.scale, width);
  double lines = 1;
  for (size_t start = 0;;) {
    const size_t end = text.find('\n', start);
    if (font->GetStringWidth(text.substr(start, end - start).c_str(), e.scale) > width) return false;
    if (end == std::string::npos) break;
    start = end + 1;
    ++lines;
  }
  return font->GetHeight(e.scale) * lines + (font->lineGap * e.scale + e.lineSpace) * (lines - 1) <= height;
}

// Every element loaded, texts fit, and pictures and hit rectangles lie within w x h.
void ExpectSound(const CPicturesSet& set, const char* name, double w, double h) {
  EXPECT_EQ(set.ElementCount(), ListedElements(name)) << name << ": an element was skipped";
  for (const PictureElement& e : set.Elements()) {
    if (e.kind == Kind::Text) {
      EXPECT_TRUE(TextFits(e)) << name << ": '" << e.Text() << "' does not fit its box";
      EXPECT_LE(e.w, w) << name;
      EXPECT_LE(e.h, h) << name;
    }
    if (const CTextureInfo* p = e.Picture()) {
      double pw = 0, ph = 0;
      p->GetSize(&pw, &ph);
      EXPECT_TRUE(e.x >= 0 && e.y >= 0 && e.x + pw <= w && e.y + ph <= h) << name << ": element " << e.id;
    }
    if (e.kind == Kind::Button || e.kind == Kind::Touch) {
      EXPECT_TRUE(e.tx1 >= 0 && e.ty1 >= 0 && e.tx2 <= w && e.ty2 <= h) << name << ": element " << e.id;
    }
  }
}

class HelpFiles : public PicturesSetEngineTest {
 protected:
  void SetUp() override {
    PicturesSetEngineTest::SetUp();
    const std::string tree = DataTree();
    if (tree.empty() || !std::filesystem::exists(tree + "helps/help_iface.xml"))
      GTEST_SKIP() << "no generated data tree";
    config.programFolder = tree;
    StartServices();
  }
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
  for (int id : {CHelp::kPrevious, CHelp::kNext, CHelp::kClose}) {
    const PictureElement* b = iface.FindElement(id);
    ASSERT_NE(b, nullptr) << id;
    EXPECT_EQ(b->kind, Kind::Button);
  }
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
