// The layout reader: which layout is read, which records are kept, the limit of 30 and the level range.
#include "minigames/ftd/ftd_layout.h"

#include <gtest/gtest.h>
#include <tinyxml.h>

#include <climits>
#include <cstdlib>
#include <cstring>
#include <string>

#include "support/null_qor.h"

namespace {

// Parses the text straight from memory, so these cases need no engine. The check on the parse
// error keeps a mistake in a test's own XML from passing as a result of the reader. TinyXML
// accepts several top-level elements, which lets one string hold many layouts.
FtdLayoutRead Read(const std::string& xml, int level, FtdLayoutData* out) {
  TiXmlDocument doc;
  doc.Parse(xml.c_str(), nullptr, TIXML_ENCODING_LEGACY);
  EXPECT_FALSE(doc.Error()) << xml;
  return ReadFtdLayout(doc, level, out);
}

std::string Picture(const std::string& attrs) { return "<picture " + attrs + "/>"; }

TEST(FtdLayout, TheLastLayoutOfTheLevelIsReadWithItsRecordsInOrder) {
  // The parts before the last layout each offer a wrong choice: a layout of another level, a
  // different element with the right level, and an earlier layout of the same level, whose record
  // must not be mixed with the later ones.
  const std::string xml = "<layout level=\"2\" back=\"other.png\">" +
                          Picture("hidden=\"x.png\" xh=\"1\" yh=\"1\"") +
                          "</layout>"
                          "<note level=\"1\"/>"
                          "<layout level=\"1\" back=\"first.png\">" +
                          Picture("hidden=\"old.png\" xh=\"1\" yh=\"1\"") +
                          "</layout>"
                          "<layout level=\"1\" back=\"back.png\">"
                          "  <picture hidden=\"d1.png\" x=\"5\" y=\"6\" xh=\"100\" yh=\"120\"/>"
                          "  <decor hidden=\"no.png\" xh=\"1\" yh=\"1\"/>"
                          "  <picture coin=\"1\" hidden=\"c.png\" open=\"o.png\" xh=\"-20\" yh=\"600\"/>"
                          "  <picture hidden=\"d2.png\" open=\"ignored.png\" xh=\"420\" yh=\"90\"/>"
                          "</layout>";
  FtdLayoutData s;
  ASSERT_EQ(Read(xml, 1, &s), FtdLayoutRead::Read);
  EXPECT_EQ(s.back, "back.png");
  ASSERT_EQ(s.pictures.size(), 3u);
  EXPECT_EQ(s.pictures[0].hidden, "d1.png");
  EXPECT_FALSE(s.pictures[0].coin);
  EXPECT_EQ(s.pictures[0].x, 5);
  EXPECT_EQ(s.pictures[0].y, 6);
  EXPECT_EQ(s.pictures[0].xh, 100);
  EXPECT_EQ(s.pictures[0].yh, 120);
  EXPECT_TRUE(s.pictures[1].coin);
  EXPECT_EQ(s.pictures[1].open, "o.png");
  EXPECT_EQ(s.pictures[1].xh, -20);
  EXPECT_EQ(s.pictures[2].open, "");  // read for coin records only
  EXPECT_EQ(s.pictures[2].x, 0);
  EXPECT_EQ(s.skippedPictures, 0);

  FtdLayoutData none;
  EXPECT_EQ(Read(xml, 3, &none), FtdLayoutRead::NoLayout);
  EXPECT_TRUE(none.pictures.empty());
}

TEST(FtdLayout, AMalformedRecordIsLeftOutAndTheOthersStay) {
  // Each entry has a single fault, so a case that fails points at one rule. Optional attributes
  // count as well: an x or coin that is present but not an integer drops the record.
  const char* bad[] = {
      "xh=\"1\" yh=\"1\"",              // no patch
      "hidden=\"\" xh=\"1\" yh=\"1\"",  // empty patch name
      "hidden=\"p.png\" yh=\"1\"",      // no place
      "hidden=\"p.png\" xh=\"1\"",
      "hidden=\"p.png\" xh=\"12px\" yh=\"1\"",  // not an integer
      "hidden=\"p.png\" xh=\"1\" yh=\"\"",
      "hidden=\"p.png\" xh=\"1.5\" yh=\"1\"",
      "hidden=\"p.png\" xh=\"99999999999\" yh=\"1\"",  // beyond int
      "hidden=\"p.png\" xh=\"1\" yh=\"1\" x=\"abc\"",
      "hidden=\"p.png\" xh=\"1\" yh=\"1\" coin=\"yes\"",
  };
  for (const char* attrs : bad) {
    // The good record shows that blanks around a number and a minus sign are accepted. Reading it
    // beside each bad one shows that a dropped record takes nothing else with it.
    const std::string xml = "<layout level=\"4\" back=\"b.png\">" +
                            Picture("hidden=\"good.png\" xh=\" 7 \" yh=\"-8\"") + Picture(attrs) +
                            "</layout>";
    FtdLayoutData s;
    ASSERT_EQ(Read(xml, 4, &s), FtdLayoutRead::Read) << attrs;
    ASSERT_EQ(s.pictures.size(), 1u) << attrs;
    EXPECT_EQ(s.pictures[0].xh, 7) << attrs;
    EXPECT_EQ(s.pictures[0].yh, -8) << attrs;
    EXPECT_EQ(s.skippedPictures, 1) << attrs;
  }
}

TEST(FtdLayout, ALayoutWithoutAReadableLevelMatchesNone) {
  // The whole value has to be an integer: reading just the leading digits would take 1x and 1.0
  // for level 1.
  for (const char* level : {"", "level=\"\"", "level=\"one\"", "level=\"1x\"", "level=\"1.0\""}) {
    const std::string xml = std::string("<layout ") + level + " back=\"b.png\">" +
                            Picture("hidden=\"p.png\" xh=\"1\" yh=\"1\"") + "</layout>";
    FtdLayoutData s;
    EXPECT_EQ(Read(xml, 1, &s), FtdLayoutRead::NoLayout) << level;
  }
  // Without a back picture the layout is still read.
  FtdLayoutData s;
  EXPECT_EQ(Read("<layout level=\"1\"/>", 1, &s), FtdLayoutRead::Read);
  EXPECT_EQ(s.back, "");
}

TEST(FtdLayout, AtMostThirtyRecordsAreKept) {
  std::string xml = "<layout level=\"5\" back=\"b.png\">";
  // The records are numbered 0 to 33. The first thirty stay, p0 to p29, and the other 34 - 30 = 4
  // are counted as skipped.
  for (int i = 0; i < 34; ++i)
    xml += Picture("hidden=\"p" + std::to_string(i) + ".png\" xh=\"" + std::to_string(i) + "\" yh=\"0\"");
  xml += "</layout>";
  FtdLayoutData s;
  ASSERT_EQ(Read(xml, 5, &s), FtdLayoutRead::Read);
  ASSERT_EQ(s.pictures.size(), 30u);
  EXPECT_EQ(s.pictures.back().hidden, "p29.png");
  EXPECT_EQ(s.skippedPictures, 4);
}

TEST(FtdLayout, LevelsOutsideTheRangeAreClampedAndPicturesNamedPerLevel) {
  const int cases[][2] = {{INT_MIN, 1}, {-3, 1}, {0, 1}, {1, 1}, {7, 7}, {11, 11}, {12, 11}, {INT_MAX, 11}};
  for (const auto& c : cases) EXPECT_EQ(ClampFtdLevel(c[0]), c[1]) << c[0];
  EXPECT_EQ(FtdPicturePath(11, "back.png"), "ftd\\11\\back.png");
}

TEST(FtdLayout, AMissingOrBrokenFileIsNoFile) {
  struct Engine : mvtest::NullQor {
    std::string text;
    bool present = false;
    void* Resource_Load(const char*, uint32_t* size) override {
      *size = 0;
      if (!present) return nullptr;
      // The buffer comes from malloc and goes back through Resource_Free below, so the two must
      // stay a matching pair. The reported size is the text's length without the extra byte, which
      // is left unset.
      void* p = std::malloc(text.size() + 1);
      std::memcpy(p, text.data(), text.size());
      *size = static_cast<uint32_t>(text.size());
      return p;
    }
    void Resource_Free(void* p) override { std::free(p); }
  } engine;
  // The engine lives on this function's stack, so the global pointer has to be put back before
  // returning. The checks are EXPECT and not ASSERT, since a failed ASSERT would return early and
  // leave it dangling.
  Qor* previous = g_qor;
  g_qor = &engine;
  FtdLayoutData s;
  EXPECT_EQ(LoadFtdLayout(1, &s), FtdLayoutRead::NoFile);
  engine.present = true;
  engine.text = "<layout level=\"1\"><picture";
  EXPECT_EQ(LoadFtdLayout(1, &s), FtdLayoutRead::NoFile);
  engine.text = "<layout level=\"2\"/>";
  EXPECT_EQ(LoadFtdLayout(1, &s), FtdLayoutRead::NoLayout);
  g_qor = previous;
}

}  // namespace
