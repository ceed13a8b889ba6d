// The shipped hidden-object data, read from the generated data tree: the dialog carries the ids the
// game drives, the scene first; the first level's objects have real alpha (transparent corners, an
// opaque middle), their icons lie on the panel left of the hint button, and one click finds both
// overlapping objects.
#include <gtest/gtest.h>
#include <tinyxml.h>

#include <map>
#include <string>

#include "minigames/hog/hog.h"
#include "shipped_data.h"

namespace {

using namespace mvtest;

// Pixels are stored row by row, four bytes each with alpha last: in a picture 64 wide, (63, 0)
// reads byte 63 * 4 + 3 = 255. The index is not checked, so x and y must lie inside the picture.
int Alpha(const plat::image::DecodedImage& img, int x, int y) {
  return img.bytes[(static_cast<size_t>(y) * static_cast<size_t>(img.w) + static_cast<size_t>(x)) * 4 + 3];
}

TEST(HogData, TheDialogCarriesTheIdsTheGameDrivesWithTheSceneFirst) {
  if (!fs::is_directory(DataTree())) GTEST_SKIP() << "no generated data tree";
  TiXmlDocument doc;
  ASSERT_TRUE(LoadDoc(CHog::kDialogFile, &doc));
  const TiXmlElement* first = doc.FirstChildElement("ElementsList")->FirstChildElement();
  ASSERT_NE(first, nullptr);
  int id = 0;
  first->QueryIntAttribute("id", &id);
  EXPECT_EQ(id, CHog::kScene);
  int decorZ = 0;
  const std::map<int, Listed> ids = Elements(doc, &decorZ);
  std::map<int, std::string> want = {{3, "Button"}, {4, "Button"}, {5, "Texture"},  {6, "Ps"},
                                     {7, "Ps"},     {8, "Ps"},     {35, "Ps"},      {36, "Ps"},
                                     {37, "Ps"},    {38, "Text"},  {100, "Texture"}};
  for (int i = 0; i < 12; ++i) want[CHog::kArrivalBurst + i] = "Ps";
  for (const auto& [wantId, kind] : want) {
    // The presence check has to stop the test here, because at() throws on an id that is not in
    // the map.
    ASSERT_TRUE(ids.count(wantId)) << wantId;
    EXPECT_EQ(ids.at(wantId).kind, kind) << wantId;
    EXPECT_EQ(ids.at(wantId).count, 1) << wantId;
  }
  // The loop above finds ids that are missing, this one ids that are too many; together they make
  // the two sets equal.
  for (const auto& [got, l] : ids) EXPECT_TRUE(want.count(got)) << "id " << got << " is not the game's";
  TiXmlDocument hint;
  EXPECT_TRUE(LoadDoc(CHog::kTutorialHint, &hint));
}

TEST(HogData, TheFirstLevelsObjectsHaveRealAlphaAndTheirIconsSitOnThePanel) {
  if (!fs::is_directory(DataTree())) GTEST_SKIP() << "no generated data tree";
  TiXmlDocument doc;
  ASSERT_TRUE(LoadDoc(kHogLayoutsFile, &doc));
  HogLayoutData layout;
  ASSERT_EQ(ReadHogLayout(doc, 1, &layout), HogLayoutRead::Read);
  EXPECT_EQ(layout.skippedPictures, 0);
  EXPECT_EQ(layout.transparency, 0.5);
  ASSERT_EQ(layout.pictures.size(), 12u);
  int w = 0, h = 0;
  ASSERT_TRUE(PictureSize(HogPicturePath(1, layout.back), &w, &h));
  EXPECT_EQ(w, 1366);
  EXPECT_EQ(h, 640);
  for (size_t i = 0; i < layout.pictures.size(); ++i) {
    const HogPictureEntry& p = layout.pictures[i];
    plat::image::DecodedImage img;
    ASSERT_TRUE(ReadShippedPicture(HogPicturePath(1, p.hidden), &img)) << p.hidden;
    // The pictures are 64 pixels square except records 2, 6 and 10, which are 72, 80 and 96; the
    // open picture below has to match this width.
    const int side = i == 2 ? 72 : i == 6 ? 80 : i == 10 ? 96 : 64;
    EXPECT_EQ(img.w, side) << p.hidden;
    EXPECT_EQ(img.h, side) << p.hidden;
    for (auto [x, y] : {std::pair{0, 0}, {img.w - 1, 0}, {0, img.h - 1}, {img.w - 1, img.h - 1}})
      EXPECT_EQ(Alpha(img, x, y), 0) << p.hidden << " corner " << x << "," << y;
    EXPECT_GT(Alpha(img, img.w / 2, img.h / 2), 0) << p.hidden << " middle";
    // The picture must lie wholly on the 1366 x 640 scene. Its far edge may touch the border: one
    // 64 wide fits up to xh = 1302.
    EXPECT_TRUE(p.xh >= 0 && p.xh + img.w <= 1366 && p.yh >= 0 && p.yh + img.h <= 640) << p.hidden;
    ASSERT_TRUE(PictureSize(HogPicturePath(1, p.open), &w, &h)) << p.open;
    EXPECT_EQ(w, side) << p.open;
    ASSERT_TRUE(PictureSize(HogPicturePath(1, p.hintOn), &w, &h)) << p.hintOn;
    EXPECT_EQ(w, 64) << p.hintOn;
    EXPECT_EQ(h, 64) << p.hintOn;
    // The icon is 64 wide, so its right edge, not its left, has to stay clear of the buttons. Its
    // top starts at 640 or lower, under the scene.
    EXPECT_LT(p.hx + 64, CHog::kButtonsX1) << p.hintOn;
    EXPECT_GE(p.hy, 640) << p.hintOn;
  }
  // One click at (1130, 150) lies on an opaque texel of both o4 and o5.
  for (size_t i : {4u, 5u}) {
    // Subtracting the picture's place turns the screen point into a texel of that picture. The
    // least alpha is enough for a hit, so the value is compared with 0 and not with 255.
    const HogPictureEntry& p = layout.pictures[i];
    plat::image::DecodedImage img;
    ASSERT_TRUE(ReadShippedPicture(HogPicturePath(1, p.hidden), &img));
    EXPECT_GT(Alpha(img, 1130 - p.xh, 150 - p.yh), 0) << p.hidden;
  }
}

}  // namespace
