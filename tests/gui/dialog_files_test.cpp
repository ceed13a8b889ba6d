// The shipped main menu and dialog files read from the generated data tree: every element loads (no
// missing picture or font), the ids the menu listens for are there as the right kinds, decor takes no
// id of its own, buttons sit on the screen apart from each other and texts fit their boxes.
#include <gtest/gtest.h>
#include <tinyxml.h>

#include <cstdlib>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "gui/pictures_set.h"
#include "media/font.h"
#include "pictures_set_engine_fixture.h"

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

struct DialogFile {
  const char* name;
  std::map<int, Kind> ids;  // every positive id the file may carry
};
void PrintTo(const DialogFile& d, std::ostream* os) { *os << d.name; }

const DialogFile kFiles[] = {
    {"dialogs\\logomenu.xml",
     {{33, Kind::Mask}, {8, Kind::Texture}, {6, Kind::Text}, {5, Kind::Button}, {1, Kind::Button},
      {2, Kind::Button}, {4, Kind::Button}, {3, Kind::Button}}},
    {"dialogs\\exit_confirm.xml", {{1, Kind::Button}, {2, Kind::Button}}},
    {"dialogs\\more_challenge.xml", {{1, Kind::Button}, {2, Kind::Button}}},
    {"dialogs\\try_more_games.xml", {{1, Kind::Button}, {2, Kind::Button}}},
    {"dialogs\\skip_solitaires.xml", {{1, Kind::Button}, {2, Kind::Button}}},
    {"dialogs\\skip_mahjongs.xml", {{1, Kind::Button}, {2, Kind::Button}}},
    {"dialogs\\no_audio.xml", {{2, Kind::Button}}},
};

// The elements the file lists, whatever the loader made of them.
size_t ListedElements(const char* name) {
  TiXmlDocument doc;
  if (!CResourceManager::LoadXml(name, &doc)) return 0;
  size_t n = 0;
  for (const TiXmlElement* list = doc.FirstChildElement("ElementsList"); list;
       list = list->NextSiblingElement("ElementsList"))
    for (const TiXmlElement* el = list->FirstChildElement(); el; el = el->NextSiblingElement()) ++n;
  return n;
}

// Where a text does not fit its box, else "".
std::string TextMisfit(const PictureElement& e) {
  const auto* font = static_cast<const CFont*>(e.resource);
  std::string text = e.Text() ? e.Text() : "";
  const double width = e.w - e.x, height = e.h - e.y;
  if (e.wrap) font->WrapText(&text, e.scale, width);
  size_t lines = 1;
  for (size_t start = 0;;) {
    const size_t end = text.find('\n', start);
    const std::string line = text.substr(start, end == std::string::npos ? std::string::npos : end - start);
    if (font->GetStringWidth(line.c_str(), e.scale) > width) return "'" + line + "' is wider than its box";
    if (end == std::string::npos) break;
    start = end + 1;
    ++lines;
  }
  const double n = static_cast<double>(lines);
  const double block = font->GetHeight(e.scale) * n + (font->lineGap * e.scale + e.lineSpace) * (n - 1);
  return block > height ? "'" + text + "' is taller than its box" : "";
}

bool Overlap(const PictureElement& a, const PictureElement& b) {
  return a.tx1 < b.tx2 && b.tx1 < a.tx2 && a.ty1 < b.ty2 && b.ty1 < a.ty2;
}

class DialogTree : public PicturesSetEngineTest {
 protected:
  void SetUp() override {
    PicturesSetEngineTest::SetUp();
    const std::string tree = DataTree();
    if (tree.empty() || !std::filesystem::exists(tree + "dialogs/logomenu.xml"))
      GTEST_SKIP() << "no generated data tree";
    config.programFolder = tree;
    StartServices();
  }
};

class DialogFiles : public DialogTree, public ::testing::WithParamInterface<DialogFile> {};

TEST_P(DialogFiles, LoadWholeWithTheirIdsAndFitTheScreen) {
  const DialogFile& file = GetParam();
  CPicturesSet set;
  ASSERT_TRUE(set.Load(file.name));
  EXPECT_EQ(set.Elements().size(), ListedElements(file.name)) << "an element was skipped (picture or font missing)";

  for (const auto& [id, kind] : file.ids) {
    const PictureElement* e = set.FindElement(id);
    ASSERT_NE(e, nullptr) << "id " << id;
    EXPECT_EQ(e->kind, kind) << "id " << id;
  }
  std::vector<const PictureElement*> buttons;
  for (const PictureElement& e : set.Elements()) {
    if (e.id > 0) {
      EXPECT_TRUE(file.ids.count(e.id)) << "id " << e.id << " is not one the menu listens for";
    }
    if (e.kind == Kind::Texture) {
      EXPECT_NE(e.Picture(), nullptr) << "element " << e.id;
    }
    if (e.kind == Kind::Text) {
      EXPECT_EQ(TextMisfit(e), "") << "element " << e.id;
    }
    if (e.kind != Kind::Button) continue;
    EXPECT_NE(e.picture3, nullptr) << "button " << e.id << " has no glow";
    EXPECT_TRUE(e.tx1 >= 0 && e.ty1 >= 0 && e.tx2 <= 1366 && e.ty2 <= 768) << "button " << e.id;
    for (const PictureElement* other : buttons) EXPECT_FALSE(Overlap(e, *other)) << e.id << " and " << other->id;
    buttons.push_back(&e);
  }

  // Optional pictures of the dialogs as shown, for a look by eye.
  if (const char* dir = std::getenv("MV_DIALOG_SHOTS")) {
    set.FadeIn(0);
    set.SetShown(true, 1.0);  // the menu slides in over one second
    set.SetAlpha(33, 0);      // the curtain, once lifted
    manager->Update(1 / 60.0f);
    std::string png = std::string(file.name).substr(8);
    png.replace(png.size() - 3, 3, "png");
    plat::SavePng(Draw(0xFF406080), std::string(dir) + "/" + png);
  }
}

INSTANTIATE_TEST_SUITE_P(Shipped, DialogFiles, ::testing::ValuesIn(kFiles), [](const auto& info) {
  std::string n = std::string(info.param.name).substr(8);
  return n.substr(0, n.find('.'));
});

// The menu writes the player's name into text 6: the text must be the set's own, and the longest name
// a player can type must fit the plate.
TEST_F(DialogTree, TheLogoMenuTakesTheLongestPlayerName) {
  CPicturesSet set;
  ASSERT_TRUE(set.Load("dialogs\\logomenu.xml"));
  const std::string name(12, 'W');
  set.SetText(6, name.c_str());
  ASSERT_STREQ(set.GetText(6), name.c_str());
  EXPECT_EQ(TextMisfit(*set.FindElement(6)), "");
  EXPECT_EQ(set.GetAlpha(33), 1.0);  // the curtain starts closed
  EXPECT_EQ(set.GetAlpha(8), 0.0);   // the name's highlight starts dark
}

}  // namespace
}  // namespace mvtest
