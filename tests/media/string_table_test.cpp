/*
 * Loads small XML strings through a fake engine and checks what the string table answers
 * afterwards. The fixture puts the text under "strings.xml" in the engine's files and calls Load,
 * and the tests then query the table by its English key for translation, text layout and picture.
 * One shared sample text covers the good and the odd entries, while the last test feeds broken
 * input to a table that is already filled.
 */
#include "media/string_table.h"

#include <gtest/gtest.h>

#include <string>

#include "fake_qor.h"

namespace mvtest {
namespace {

class StringTableTest : public ::testing::Test {
 protected:
  void LoadWith(const std::string& xml) {
    // Replaces the earlier text, so a second call in the same test reloads the same table object
    // rather than starting from a new one.
    engine.files["strings.xml"] = xml;
    table.Load();
  }
  FakeQor engine;
  CStringTable table;
};

const char* const kStrings =
    "<?xml version=\"1.0\"?>\n"
    "<Strings>\n"
    "  <String en=\"Play\" tr=\"Spielen\" png=\"graph\\play.png\" scale=\"0.75\" line_space=\"4\" dx=\"3\" "
    "dy=\"-2\"/>\n"
    "  <String en=\"play\" tr=\"klein\"/>\n"
    "  <String en=\"Empty\"/>\n"
    "  <String en=\"Play\" tr=\"Second\"/>\n"
    "  <String tr=\"no key\"/>\n"
    "  <Other en=\"Other\" tr=\"ignored\"/>\n"
    "  <String en=\"Bad numbers\" tr=\"x\" scale=\"abc\" line_space=\"7px\" dx=\"\" dy=\"q\"/>\n"
    "  <String en=\"M\xfc\x6e\x7a\x65\" tr=\"\xe0\xe1\"/>\n"
    "</Strings>\n";

TEST_F(StringTableTest, LookupsOfTheTable) {
  LoadWith(kStrings);
  // Eight String elements and one Other are listed. The second "Play", the element without en and
  // the Other element add nothing, which leaves Play, play, Empty, Bad numbers and the entry with
  // raw bytes.
  EXPECT_EQ(table.Count(), 5u);

  // Keys differing in case are two entries; the first of two equal keys stays.
  EXPECT_STREQ(table.Translate("Play"), "Spielen");
  EXPECT_STREQ(table.Translate("play"), "klein");
  EXPECT_STREQ(table.Translate("PLAY"), "PLAY");
  const char* unknown = "Not there";
  // Compares pointers, not text: an unknown key comes back as the very pointer passed in, so the
  // result lives only as long as the caller's string.
  EXPECT_EQ(table.Translate(unknown), unknown);
  // Bytes are taken as they are, not decoded.
  EXPECT_STREQ(table.Translate("M\xfc\x6e\x7a\x65"), "\xe0\xe1");

  const char* text = "Play";
  double scale = -1;
  int lineSpace = -1;
  ASSERT_TRUE(table.GetTextLayout(&text, &scale, &lineSpace));
  EXPECT_STREQ(text, "Spielen");
  EXPECT_EQ(scale, 0.75);
  EXPECT_EQ(lineSpace, 4);

  int dx = 0, dy = 0;
  EXPECT_STREQ(table.GetPicture("Play", &dx, &dy), "graph\\play.png");
  EXPECT_EQ(dx, 3);
  EXPECT_EQ(dy, -2);
  EXPECT_EQ(table.GetPicture("Not there", &dx, &dy), nullptr);
  // This entry exists but has no png, so the answer is an empty string with zero offsets. Null is
  // kept for keys that are not in the table.
  EXPECT_STREQ(table.GetPicture("play", &dx, &dy), "");
  EXPECT_EQ(dx, 0);
}

TEST_F(StringTableTest, MissingTranslationGivesEmptyTextButNoLayout) {
  LoadWith(kStrings);
  EXPECT_STREQ(table.Translate("Empty"), "");
  for (const char* key : {"Empty", "Not there"}) {
    const char* text = key;
    double scale = 9;
    int lineSpace = 9;
    EXPECT_FALSE(table.GetTextLayout(&text, &scale, &lineSpace)) << key;
    // On failure the three in-out values must stay untouched, because a caller goes on with its
    // own text and defaults.
    EXPECT_EQ(text, key);
    EXPECT_EQ(scale, 9);
    EXPECT_EQ(lineSpace, 9);
  }
}

TEST_F(StringTableTest, NumbersThatAreNotNumbersKeepTheirDefaults) {
  LoadWith(kStrings);
  const char* text = "Bad numbers";
  double scale = 9;
  int lineSpace = 9;
  ASSERT_TRUE(table.GetTextLayout(&text, &scale, &lineSpace));
  EXPECT_EQ(scale, 0);
  EXPECT_EQ(lineSpace, 7);  // the leading number counts
  int dx = 9, dy = 9;
  table.GetPicture("Bad numbers", &dx, &dy);
  EXPECT_EQ(dx, 0);
  EXPECT_EQ(dy, 0);
}

TEST_F(StringTableTest, BrokenOrMissingFilesGiveAnEmptyTable) {
  LoadWith(kStrings);
  ASSERT_GT(table.Count(), 0u);
  // Very deep or malformed input: a parser that recurses per level without a limit could exhaust
  // the stack here.
  const std::string brackets(100000, '<');
  std::string nested;
  for (int i = 0; i < 50000; ++i) nested += "<a>";
  for (const std::string& xml : {std::string("<Strings><String en=\"a\" tr=\"b\">"),             // not closed
                                 std::string("\xEF\xBB\xBF<S><String en=\"a\" tr=\"b\"/></S>"),  // a BOM
                                 std::string(""), std::string("<S/>"), brackets, nested}) {
    LoadWith(xml);
    // The table was filled before the loop, so a count of zero also shows that a failed Load drops
    // the old entries.
    EXPECT_EQ(table.Count(), 0u) << xml.substr(0, 40);
    EXPECT_STREQ(table.Translate("a"), "a");
  }
  engine.files.clear();
  table.Load();
  EXPECT_EQ(table.Count(), 0u);
  // Every buffer the engine handed out must have been given back, also on the paths where parsing
  // failed.
  EXPECT_EQ(engine.outstandingBuffers, 0);
}

}  // namespace
}  // namespace mvtest
