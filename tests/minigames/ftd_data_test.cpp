// The shipped find-the-difference data, read from the generated data tree: the dialogs carry every id
// the game drives as the kind it drives, none of the ids the game adds, and the layering the game's
// sort relies on; each sample layout's pictures exist and every patch lies on the left half, above the
// panel.
#include <gtest/gtest.h>
#include <tinyxml.h>

#include <map>
#include <string>
#include <vector>

#include "minigames/ftd/ftd.h"
#include "shipped_data.h"

namespace {

using namespace mvtest;

TEST(FtdData, TheDialogsCarryTheIdsTheGameDrives) {
  if (!fs::is_directory(DataTree())) GTEST_SKIP() << "no generated data tree";
  TiXmlDocument doc;
  ASSERT_TRUE(LoadDoc(CFtd::kDialogFile, &doc));
  int decorZ = 0;
  const std::map<int, Listed> ids = Elements(doc, &decorZ);
  const std::map<int, std::string> want = {{3, "Button"},    {4, "Button"},   {5, "Texture"}, {6, "Ps"},
                                           {7, "Ps"},        {8, "Ps"},       {38, "Text"},   {39, "Text"},
                                           {100, "Texture"}, {101, "Texture"}};
  for (const auto& [id, kind] : want) {
    ASSERT_TRUE(ids.count(id)) << id;
    EXPECT_EQ(ids.at(id).kind, kind) << id;
    EXPECT_EQ(ids.at(id).count, 1) << id;
  }
  for (const auto& [id, l] : ids) {
    EXPECT_TRUE(want.count(id)) << "id " << id << " is not the game's";
    // The halves go under the patches (50), their rays (70) and the hint's rays (80); the panel over them.
    if (id == CFtd::kLeftBack || id == CFtd::kRightBack) {
      EXPECT_LT(l.z, 50) << id;
    } else {
      EXPECT_GT(l.z, 80) << id;
    }
  }
  EXPECT_GT(decorZ, 80);

  struct End {
    const char* file;
    std::vector<int> buttons;
  } ends[] = {{CMiniGame::kSkipFile, {1, 2}}, {CMiniGame::kCompleteFile, {1}}};
  for (const End& e : ends) {
    TiXmlDocument d;
    ASSERT_TRUE(LoadDoc(e.file, &d)) << e.file;
    const std::map<int, Listed> got = Elements(d, &decorZ);
    EXPECT_EQ(got.size(), e.buttons.size()) << e.file;
    for (int b : e.buttons) EXPECT_TRUE(got.count(b) && got.at(b).kind == "Button") << e.file << " " << b;
  }
}

TEST(FtdData, TheSampleLayoutsHaveTheirPicturesAndKeepThePatchesOnTheLeftHalf) {
  if (!fs::is_directory(DataTree())) GTEST_SKIP() << "no generated data tree";
  TiXmlDocument doc;
  ASSERT_TRUE(LoadDoc(kFtdLayoutsFile, &doc));
  for (int level : {1, 2}) {
    FtdLayoutData layout;
    ASSERT_EQ(ReadFtdLayout(doc, level, &layout), FtdLayoutRead::Read) << level;
    EXPECT_EQ(layout.skippedPictures, 0) << level;
    int w = 0, h = 0;
    ASSERT_TRUE(PictureSize(FtdPicturePath(level, layout.back), &w, &h)) << level;
    EXPECT_EQ(w, 683);
    EXPECT_EQ(h, 700);
    int differences = 0;
    for (const FtdPictureEntry& p : layout.pictures) {
      const std::string name = FtdPicturePath(level, p.hidden);
      ASSERT_TRUE(PictureSize(name, &w, &h)) << name;
      EXPECT_TRUE(p.xh >= 0 && p.xh + w <= 683 && p.yh >= 0 && p.yh + h <= 700) << name;
      if (p.coin) {
        EXPECT_TRUE(PictureSize(FtdPicturePath(level, p.open), &w, &h)) << p.open;
      } else {
        ++differences;
      }
    }
    EXPECT_GE(differences, 3) << level;
  }
}

}  // namespace
