// The reader of the town's build steps: attribute defaults and bad values, and the slot limits.
#include <gtest/gtest.h>
#include <tinyxml.h>

#include <string>
#include <vector>

#include "town/house_step.h"

namespace {

// What one parse gave: the filled slots, the returned number of changes and the lookups made on
// the way.
struct Read {
  HouseSteps steps;
  int count = 0;
  std::vector<int> asked;  // the ordinals looked up
};

Read Parse(const std::string& xml) {
  TiXmlDocument doc;
  // The legacy encoding takes the bytes as they are, without looking for UTF-8.
  doc.Parse(xml.c_str(), nullptr, TIXML_ENCODING_LEGACY);
  EXPECT_FALSE(doc.Error()) << xml;
  Read r;
  r.count = ReadHouseSteps(doc, [&r](int ordinal) { r.asked.push_back(ordinal); return ordinal == 99 ? 0 : ordinal * 10; },
                           &r.steps);
  return r;
}

// Gives an empty string when n is zero or less.
std::string Repeat(const std::string& s, int n) {
  std::string out;
  for (int i = 0; i < n; ++i) out += s;
  return out;
}

TEST(HouseStepsReader, AttributesWithTheirDefaults) {
  const Read r = Parse(
      "<ElementsList>"
      "<Change level=\"2\" startId=\"100\" title=\"Well\" when_ready=\"Story1\">"
      "  <Trail time=\"0.5\" color=\"FFD040\" x=\"700\" y=\"300\"><Object id=\"150\"/><Object id=\"100\"/></Trail>"
      "  <Trail/>"
      "</Change>"
      "<Change/>"
      "<Change level=\"200\" startId=\"x\"/>"
      "<Change level=\"99\"/>"
      "</ElementsList>");
  // All four Change elements count, even the bare one and those with bad values.
  ASSERT_EQ(r.count, 4);
  const CHouseStep& s = r.steps[0];
  EXPECT_EQ(s.levelPosition, 20);
  EXPECT_EQ(s.startId, 100);
  EXPECT_EQ(s.title, "Well");
  EXPECT_EQ(s.whenReady, "Story1");
  EXPECT_TRUE(s.trails[0].used);
  EXPECT_DOUBLE_EQ(s.trails[0].time, 0.5);
  EXPECT_EQ(s.trails[0].colour, 0xFFD040u);
  EXPECT_TRUE(s.trails[0].HasTarget());
  EXPECT_EQ(s.trails[0].objects[0], 150);
  // Objects keep the file's order, and 0 marks the unused places after them.
  EXPECT_EQ(s.trails[0].objects[1], 100);
  EXPECT_EQ(s.trails[0].objects[2], 0);
  // A bare trail: time 0, the green colour, no target, no objects.
  EXPECT_TRUE(s.trails[1].used);
  EXPECT_EQ(s.trails[1].time, 0);
  EXPECT_EQ(s.trails[1].colour, 0x50DD70u);
  EXPECT_FALSE(s.trails[1].HasTarget());
  EXPECT_EQ(s.trails[1].objects[0], 0);
  EXPECT_FALSE(s.trails[2].used);
  // No level (absent or 200) asks nothing and gives no position; an unknown ordinal gives position 0.
  EXPECT_EQ(r.asked, (std::vector<int>{2, 99}));
  for (int k : {1, 2, 3}) EXPECT_EQ(r.steps[k].levelPosition, 0) << k;
  // startId="x" holds no number and reads as 0.
  EXPECT_EQ(r.steps[2].startId, 0);
  EXPECT_TRUE(r.steps[1].title.empty() && r.steps[1].whenReady.empty());
  EXPECT_EQ(r.steps[4].startId, 0);  // untouched slot
}

TEST(HouseStepsReader, BadValuesKeepTheirDefaults) {
  // nan, inf and unreadable colours fall back to the defaults, while 1e9 is cut to kLatestTime and
  // -2 stays. "12abc" gives its leading 12, a too large x stops at the int maximum, and AABBCCDD
  // keeps its low 24 bits, BBCCDD.
  struct Case {
    const char* trail;
    double time;
    uint32_t colour;
    int x, y;
  } cases[] = {
      {"time=\"nan\" color=\"zz\"", 0, 0x50DD70, 0, 0},
      {"time=\"inf\" color=\"-1\" x=\"12abc\" y=\"y\"", 0, 0x50DD70, 12, 0},
      {"time=\"1e9\" color=\"#1020FF\"", CHouseTrail::kLatestTime, 0x1020FF, 0, 0},
      {"time=\"-2\" color=\"0x123456\" x=\"99999999999\" y=\"-5\"", -2, 0x123456, 2147483647, -5},
      {"color=\"AABBCCDD\"", 0, 0xBBCCDD, 0, 0},
  };
  for (const Case& c : cases) {
    // Each case gets a document of its own, so no value can carry over from the row before.
    const Read r = Parse(std::string("<ElementsList><Change><Trail ") + c.trail + "/></Change></ElementsList>");
    const CHouseTrail& t = r.steps[0].trails[0];
    EXPECT_EQ(t.time, c.time) << c.trail;
    EXPECT_EQ(t.colour, c.colour) << c.trail;
    EXPECT_EQ(t.targetX, c.x) << c.trail;
    EXPECT_EQ(t.targetY, c.y) << c.trail;
  }
}

TEST(HouseStepsReader, ThirtyStepsTwentyTrailsTwentyObjectsAtMost) {
  // 25 objects and 23 trails both exceed the limit of 20, so every array must fill up and the rest
  // be dropped.
  const std::string trail = "<Trail>" + Repeat("<Object id=\"7\"/>", 25) + "</Trail>";
  const std::string change = "<Change startId=\"100\">" + Repeat(trail, 23) + "</Change>";
  // Changes spread over two lists, with other elements among them.
  const Read r = Parse("<ElementsList>" + Repeat(change + "<Texture/>", 20) + "</ElementsList><Other><Change/></Other>" +
                       "<ElementsList>" + Repeat(change, 15) + "</ElementsList>");
  // The two lists hold 20 + 15 = 35 changes, so the second supplies ten before the slots run out.
  // The Change under Other has no startId; if it were read, its slot would hold 0 and fail below.
  EXPECT_EQ(r.count, kHouseSteps);
  for (const CHouseStep& s : r.steps) {
    EXPECT_EQ(s.startId, 100);
    // Every trail of every slot must be full, so a limit that cuts one too early shows up here.
    for (const CHouseTrail& t : s.trails) {
      EXPECT_TRUE(t.used);
      for (int id : t.objects) EXPECT_EQ(id, 7);
    }
  }
}

TEST(HouseStepsReader, ADocumentWithoutAListClearsEverySlot) {
  TiXmlDocument doc;
  // The Change is itself the root here, outside any ElementsList, so it is not read.
  doc.Parse("<Change startId=\"100\"/>", nullptr, TIXML_ENCODING_LEGACY);
  HouseSteps steps;
  // Old values are planted first, to show that the reader clears the slots even when it finds
  // nothing.
  steps[3].startId = 5;
  steps[3].trails[0].used = true;
  // The lookup can be null here because no change is read and so no level is asked for.
  EXPECT_EQ(ReadHouseSteps(doc, nullptr, &steps), 0);
  EXPECT_EQ(steps[3].startId, 0);
  EXPECT_FALSE(steps[3].trails[0].used);
}

}  // namespace
