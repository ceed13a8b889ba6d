// A level whose file cannot be read: its empty board would meet every goal at once, so the player is
// told instead and the screen ends without a win, leaving the profile as it was.
#include "flow_fixture.h"
#include "support/recorded_boxes.h"

namespace mvtest {
namespace {

using UnreadableLevelTest = FlowTest;

TEST_F(UnreadableLevelTest, IsNeverWonAndEndsTheScreenAfterTellingThePlayer) {
  RecordedBoxes sink;
  if (!StartPlatformWithBoxes(&sink)) GTEST_SKIP() << "no headless video driver";
  const struct {
    const char* name;
    const char* xml;  // null: no file
  } cases[] = {
      {"missing", nullptr},
      {"does not parse", "<Level><Line num=\"0\"><Cell num=\"0\" Item=\"1\"/></Line>"},
      {"no cells", "<Level TimeLimit=\"60\"><Item fname=\"fig_0\"/></Level>"},
      {"an Item without name before the cells",
       "<Level><Item/><Line num=\"0\"><Cell num=\"0\" Item=\"1\"/></Line></Level>"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    sink.boxes.clear();
    owner.got.clear();
    Profile().CoinsCount = 4;
    if (c.xml)
      WriteLevel(1, c.xml);
    else
      engine.files.erase("level\\001.xml");
    board = std::make_unique<CM3>();
    CM3& b = *board;
    b.Start(&owner);
    b.InitLevel(1);
    EXPECT_FALSE(b.levelLoaded);
    bool resultShown = false;
    EXPECT_TRUE(RunUntil([&] {
      resultShown = resultShown || b.flow.complete || b.flow.failed || b.resultShown;
      return owner.Count(kMsgMatch3Ended) > 0;
    }, 3));
    EXPECT_FALSE(resultShown);
    EXPECT_FALSE(b.won);
    EXPECT_FALSE(b.End().continues);
    EXPECT_EQ(b.End().houseElement, 0);
    EXPECT_EQ(Profile().level, 1);
    EXPECT_EQ(Profile().CoinsCount, 4);
    EXPECT_EQ(sink.boxes,
              std::vector<std::string>{"Mirrowvale|This level could not be loaded. The game's data may be damaged."});
    board.reset();
    FlushDeferredDeletes();
  }
  plat::Shutdown();
}

}  // namespace
}  // namespace mvtest
