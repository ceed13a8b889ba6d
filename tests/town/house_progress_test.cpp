// The town's progress: which steps count as built for the player, which pictures that shows, and the
// questions the screens ask; and loading from missing or broken files.
#include <gtest/gtest.h>

#include "town_fixture.h"

namespace mvtest {
namespace {

class HouseProgress : public TownTest {};

TEST_F(HouseProgress, BuiltCountIsTheLastStepOfALevelBeforeThePlayer) {
  Changes("<Change level=\"3\" startId=\"100\"/><Change level=\"8\" startId=\"200\"/>"
          "<Change level=\"15\" startId=\"300\"/>");
  struct Case {
    int position;
    bool completed;
    int built;
  } cases[] = {{1, false, 0}, {3, false, 0}, {4, false, 1}, {8, false, 1}, {9, false, 2},
               {15, false, 2}, {16, false, 3}, {2, true, kCompletedBuiltCount}};
  CHouse& h = Load();
  for (const Case& c : cases) {
    Player(c.position, c.completed);
    h.ApplyProgress();
    EXPECT_EQ(h.builtCount(), c.built) << "position " << c.position;
  }
}

TEST_F(HouseProgress, EachStepShowsItsBeforeOrAfterPictures) {
  // Slot 3 lies past a slot without start id, so the search never reaches it.
  Changes("<Change level=\"3\" startId=\"1200\"/><Change level=\"5\" startId=\"2000\"/>"
          "<Change level=\"7\"/><Change level=\"9\" startId=\"3000\"/>");
  Town(Picture(1234, "a.png", 0, 0) + Picture(1260, "b.png", 0, 0) + Picture(1299, "c.png", 0, 0) +
       Picture(2010, "d.png", 0, 0) + Picture(2050, "e.png", 0, 0) + Picture(3010, "f.png", 0, 0) +
       Picture(5000, "g.png", 0, 0) + "<Special id=\"1400\"/>" +
       "<Texture id=\"99\" fname=\"a.png\" alpha=\"0.5\"/><Texture id=\"30000\" fname=\"a.png\" alpha=\"0.5\"/>"
       "<Texture fname=\"a.png\" alpha=\"0.5\"/>");
  CHouse& h = Load();
  struct Case {
    int position;
    std::vector<std::pair<int, double>> alphas;
  } cases[] = {
      {1, {{1234, 1}, {1260, 0}, {1299, 0}, {2010, 1}, {2050, 0}}},
      {4, {{1234, 0}, {1260, 1}, {1299, 1}, {2010, 1}, {2050, 0}}},
      {6, {{1234, 0}, {1260, 1}, {1299, 1}, {2010, 0}, {2050, 1}}},
  };
  for (const Case& c : cases) {
    Player(c.position);
    h.ApplyProgress();
    for (const auto& [id, alpha] : c.alphas) EXPECT_EQ(Alpha(id), alpha) << id << " at position " << c.position;
    // Step ids no step owns are hidden, the sky's hosts too; decor is left alone.
    for (int id : {3010, 5000, 1400}) EXPECT_EQ(Alpha(id), 0) << id;
    for (int id : {99, 30000, -1}) EXPECT_EQ(Alpha(id), 0.5) << id;
  }
}

TEST_F(HouseProgress, TheStepOfALevelAndTheLevelsUntilTheNext) {
  // Positions: 1-2 Level, 3 Solitaire, 4-5 Level, 6 Mahjong, 7 Level.
  qor.files["level\\levels.xml"] =
      "<Levels><Level number=\"1\"/><Level number=\"2\"/><Solitaire number=\"1\"/><Level number=\"3\"/>"
      "<Level number=\"4\"/><Mahjong number=\"1\"/><Level number=\"5\"/></Levels>";
  NewProfiles();
  ASSERT_TRUE(profiles->LoadLevelSequence());
  profiles->AddProfile("P", 0);
  profiles->SetActive(0);
  // Ordinal 9 does not exist: its step has no position and never builds.
  Changes("<Change level=\"2\" startId=\"100\"/><Change level=\"9\" startId=\"200\"/>"
          "<Change level=\"4\" startId=\"300\"/><Change level=\"4\" startId=\"400\"/>");
  CHouse& h = Load();
  EXPECT_EQ(h.step(1).levelPosition, 2);
  EXPECT_EQ(h.step(2).levelPosition, 0);
  EXPECT_EQ(h.step(3).levelPosition, 5);
  EXPECT_EQ(h.ElementForLevel(2), 1);
  EXPECT_EQ(h.ElementForLevel(5), 3);  // the first of two steps
  EXPECT_EQ(h.ElementForLevel(0), 0);
  EXPECT_EQ(h.ElementForLevel(4), 0);
  struct Case {
    int position, levels;
  } cases[] = {{1, 2}, {2, 1}, {3, 2}, {5, 1}, {6, 0}, {7, 0}};
  for (const Case& c : cases) {
    Player(c.position);
    EXPECT_EQ(h.LevelsToNextElement(), c.levels) << "position " << c.position;
  }
  Player(1, true);
  EXPECT_EQ(h.ElementForLevel(2), 0);
  EXPECT_EQ(h.LevelsToNextElement(), 0);
}

TEST_F(HouseProgress, MissingOrBrokenFilesGiveAnEmptyTownThatStillRuns) {
  Town(Picture(150, "a.png", 10, 10));
  for (const char* changes : {"", "<ElementsList><Change level=\"1\" startId=\"100\">", "not xml at all"}) {
    if (*changes)
      qor.files[CHouse::kChangesFile] = changes;
    else
      qor.files.erase(CHouse::kChangesFile);
    CHouse& h = Load();
    for (int k = 1; k <= kHouseSteps; ++k) EXPECT_EQ(h.step(k).startId, 0) << changes;
    EXPECT_EQ(h.ElementForLevel(1), 0);
    h.ApplyProgress();
    EXPECT_EQ(Alpha(150), 0);
  }
  // Without the town picture the set is empty and a build show still plays out.
  qor.files.erase(CHouse::kTownFile);
  Changes("<Change level=\"1\" startId=\"100\"><Trail><Object id=\"150\"/></Trail></Change>");
  CHouse& h = Load();
  ASSERT_NE(h.town(), nullptr);
  EXPECT_EQ(h.town()->ElementCount(), 0u);
  h.ApplyProgress();
  h.StartBuilding(1);
  for (int i = 0; i < 1200 && h.IsBuilding(); ++i) Frame();
  EXPECT_FALSE(h.IsBuilding());
  EXPECT_EQ(h.builtCount(), 1);
}

TEST_F(HouseProgress, TheSkyIsHostedBySpecialsOnlyAndDeletedOnce) {
  const int before = CSpecialPicturesSet::LiveCount();
  struct Case {
    std::string town;
    bool hosted;
  } cases[] = {
      {"<Special id=\"1400\"/><Special id=\"2351\"/>", true},
      {"<Special id=\"2351\"/>", true},
      {"", false},
      // A picture with a host's id must not take the sky for its picture.
      {Picture(1400, "a.png", 0, 0) + "<Special id=\"1400\"/>", false},
  };
  for (const Case& c : cases) {
    Town(c.town);
    CHouse& h = Load();
    ASSERT_NE(h.sky(), nullptr);
    EXPECT_EQ(h.skyHosted(), c.hosted) << c.town;
    EXPECT_EQ(CSpecialPicturesSet::LiveCount(), before + 1);
    for (const PictureElement& e : h.town()->Elements())
      EXPECT_EQ(e.Hosted() == h.sky(), e.kind == PictureElementKind::Special && c.hosted) << c.town;
    h.town()->FadeIn(0);
    h.town()->Render();
    house.reset();
    EXPECT_EQ(CSpecialPicturesSet::LiveCount(), before) << c.town;
  }
}

}  // namespace
}  // namespace mvtest
