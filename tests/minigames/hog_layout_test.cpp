// The hidden-object layout reader: the icons' transparency, the level's layout, the defaults of a
// picture, the records left out and the limit of 30.
#include "minigames/hog/hog_layout.h"

#include <gtest/gtest.h>
#include <tinyxml.h>

#include <string>

namespace {

// Parses XML literals in memory and hands the document to the layout reader, then checks both the
// returned status and the data it filled in. The reader depends on nothing but the parsed
// document, so no engine or file has to be set up. The text may hold several top-level elements,
// and the level passed in decides which layout counts.
HogLayoutRead Read(const std::string& text, int level, HogLayoutData* out) {
  TiXmlDocument doc;
  doc.Parse(text.c_str(), nullptr, TIXML_ENCODING_LEGACY);
  return ReadHogLayout(doc, level, out);
}

TEST(HogLayout, APictureWithoutOpenRevealsItsHiddenPictureWhereItHid) {
  HogLayoutData d;
  ASSERT_EQ(Read("<hint trasparency=\"0.25\"/><layout level=\"3\" back=\"scene.png\">"
                 "<picture hidden=\"a.png\" hint_on=\"ia.png\" x=\"7\" y=\"8\" xh=\"10\" yh=\"20\" hx=\"30\" "
                 "hy=\"668\"/>"
                 "<picture hidden=\"b.png\" open=\"b_open.png\" xh=\"40\" yh=\"50\"/><other/></layout>",
                 3, &d),
            HogLayoutRead::Read);
  // The attribute is spelled trasparency in the text, and the reader has to look it up under that
  // spelling.
  EXPECT_EQ(d.transparency, 0.25);
  EXPECT_EQ(d.back, "scene.png");
  ASSERT_EQ(d.pictures.size(), 2u);
  const HogPictureEntry& a = d.pictures[0];
  // Without an open attribute the name falls back to the hidden picture, here a.png.
  EXPECT_EQ(a.open, "a.png");
  EXPECT_EQ(a.hintOn, "ia.png");
  EXPECT_EQ(a.x, 7);
  EXPECT_EQ(a.y, 8);
  EXPECT_EQ(a.hx, 30);
  EXPECT_EQ(a.hy, 668);
  const HogPictureEntry& b = d.pictures[1];
  EXPECT_EQ(b.open, "b_open.png");
  EXPECT_EQ(b.hintOn, "");
  EXPECT_EQ(b.x, 40);  // revealed where it hid
  EXPECT_EQ(b.y, 50);
  EXPECT_EQ(b.hx, 0);
}

TEST(HogLayout, MalformedPicturesAreLeftOutAndThirtyAreKept) {
  std::string text =
      "<layout level=\"1\" back=\"s.png\">"
      "<picture xh=\"1\" yh=\"1\"/>"                              // no hidden picture
      "<picture hidden=\"a.png\" yh=\"1\"/>"                      // no xh
      "<picture hidden=\"a.png\" xh=\"1\" yh=\"1\" hx=\"4x\"/>"   // not a number
      "<picture hidden=\"a.png\" xh=\"1\" yh=\"99999999999\"/>";  // beyond int
  for (int i = 0; i < 31; ++i)
    text += "<picture hidden=\"p" + std::to_string(i) + ".png\" xh=\"1\" yh=\"2\"/>";
  text += "</layout>";
  HogLayoutData d;
  ASSERT_EQ(Read(text, 1, &d), HogLayoutRead::Read);
  ASSERT_EQ(d.pictures.size(), 30u);
  EXPECT_EQ(d.pictures[29].hidden, "p29.png");
  // Four malformed records plus the one good record beyond the limit: 31 are added, p0 to p29 are
  // kept, and p30 counts as skipped.
  EXPECT_EQ(d.skippedPictures, 5);
  EXPECT_EQ(d.transparency, 0.5);  // no hint element
}

TEST(HogLayout, OnlyTheLevelsLayoutIsReadAndALaterOneStartsAgain) {
  HogLayoutData d;
  EXPECT_EQ(Read("<layout level=\"2\" back=\"x.png\"><picture hidden=\"a\" xh=\"1\" yh=\"1\"/></layout>"
                 "<layout level=\"one\" back=\"y.png\"/><hint trasparency=\"0.8\"/>",
                 1, &d),
            HogLayoutRead::NoLayout);
  EXPECT_TRUE(d.pictures.empty());
  // The hint element is read even though it follows the layouts and no layout fits the level.
  EXPECT_EQ(d.transparency, 0.8);
  EXPECT_EQ(Read("<layout level=\"1\" back=\"x.png\"><picture hidden=\"a\" xh=\"1\" yh=\"1\"/></layout>"
                 "<layout level=\"1\" back=\"y.png\"/>",
                 1, &d),
            HogLayoutRead::Read);
  // The second layout of level 1 replaces the first completely: its empty picture list wins too,
  // instead of being added to the earlier picture.
  EXPECT_EQ(d.back, "y.png");
  EXPECT_TRUE(d.pictures.empty());
  EXPECT_EQ(ClampHogLevel(0), 1);
  EXPECT_EQ(ClampHogLevel(11), 10);
  EXPECT_EQ(HogPicturePath(3, "a.png"), "hog\\3\\a.png");
}

}  // namespace
