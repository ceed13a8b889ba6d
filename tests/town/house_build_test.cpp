// The build show: trails launch by their times and fly to their targets, their landings swap the
// pictures with a burst and a shake, and the step counts as built only once every burst is over.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "town_fixture.h"

namespace mvtest {
namespace {

// One frame of the simulated clock, in seconds; the tolerances below are given in multiples of it.
constexpr double kDt = 1.0 / 60;

class HouseBuild : public TownTest {
 protected:
  // Runs frames until the show ends (at most `seconds`); false when it is still running.
  bool RunShow(double seconds = 30) {
    // The limit counts simulated time, so 30 seconds is about 1800 calls of Frame. It turns a show
    // that never ends into a failed check instead of a hang.
    for (double t = 0; t < seconds && house->IsBuilding(); t += kDt) Frame(kDt);
    return !house->IsBuilding();
  }
};

TEST_F(HouseBuild, TrailsLaunchByTimeAndTheStepEndsAfterBothBursts) {
  // 250 lies exactly over 200, so the step can swap one for the other. 251 belongs to the second
  // trail, which has its own target.
  Town(Picture(200, "before.png", 300, 400) + Picture(250, "after.png", 300, 400) +
       Picture(251, "flag.png", 500, 500, 10, 10));
  Changes("<Change level=\"1\" startId=\"200\" when_ready=\"Story1\">"
          "<Trail time=\"0\"><Object id=\"250\"/><Object id=\"200\"/></Trail>"
          "<Trail time=\"0.5\" color=\"FFD040\" x=\"700\" y=\"300\"><Object id=\"251\"/></Trail></Change>");
  CHouse& h = Load();
  h.ApplyProgress();
  // Before the show the step is not built: its before picture is visible and its after picture
  // hidden.
  ASSERT_EQ(Alpha(200), 1);
  ASSERT_EQ(Alpha(250), 0);
  h.StartBuilding(1);
  // -1 means not seen yet, so only the first frame of each event is recorded.
  double launched[2] = {-1, -1}, hit[2] = {-1, -1}, ended = -1, t = 0;
  for (; t < 30 && h.IsBuilding(); t += kDt) {
    Frame(kDt);
    for (int i = 0; i < 2; ++i)
      if (launched[i] < 0 && h.step(1).trails[i].launched) launched[i] = t;
    // The landing is filed by trailIndex and not by place in the list, which holds just the trails
    // launched so far.
    for (const auto& a : h.animations())
      if (a->hit && hit[a->trailIndex] < 0) hit[a->trailIndex] = t;
    // The second trail starts half a second later, so both targets can be checked only while two
    // animations exist.
    if (h.animations().size() == 2) {
      EXPECT_EQ(h.animations()[0]->endX, 320);  // the first object's centre
      EXPECT_EQ(h.animations()[0]->endY, 410);
      EXPECT_EQ(h.animations()[1]->endX, 700);  // the explicit target
      EXPECT_EQ(h.animations()[1]->endY, 300);
    }
  }
  ended = t;
  ASSERT_FALSE(h.IsBuilding());
  EXPECT_NEAR(launched[0], 0, kDt);
  // A launch is seen only on a frame, and adding up kDt rounds, so the gap may be a frame off.
  EXPECT_NEAR(launched[1] - launched[0], 0.5, kDt * 1.5);
  ASSERT_GT(hit[0], 0);
  ASSERT_GT(hit[1], 0);
  // The bursts' particles live 0.5 s: the step waits for the later burst.
  EXPECT_GE(ended - std::max(hit[0], hit[1]), 0.5);
  EXPECT_TRUE(h.animations().empty());
  EXPECT_EQ(h.builtCount(), 1);
  EXPECT_EQ(h.building(), 0);
  EXPECT_EQ(h.lastStory(), "Story1");
  // Comparing the whole list also proves that the message came exactly once.
  EXPECT_EQ(owner.heard, std::vector<int>{kMsgStoryReady}) << "the owner starts the story";
  for (const char* line : {"House element 250 ready", "House element 200 ready", "House element 251 ready"})
    EXPECT_NE(std::find(qor.log.begin(), qor.log.end(), line), qor.log.end()) << line;
  // 90 frames are 1.5 s. The fades may outlast the show, so the final alphas are read after this
  // wait.
  for (int i = 0; i < 90; ++i) Frame(kDt);  // the pictures' fades
  EXPECT_EQ(Alpha(250), 1);
  EXPECT_EQ(Alpha(251), 1);
  EXPECT_EQ(Alpha(200), 0);
}

TEST_F(HouseBuild, AnArrivalBobsTheTownByAtMostAPixelForAboutSixTenthsOfASecond) {
  Town(Picture(150, "after.png", 600, 300));
  Changes("<Change level=\"1\" startId=\"100\"><Trail><Object id=\"150\"/></Trail></Change>");
  CHouse& h = Load();
  h.StartBuilding(1);
  double hitAt = -1, stillAt = -1, most = 0;
  for (double t = 0; t < 30 && stillAt < 0; t += kDt) {
    Frame(kDt);
    if (hitAt < 0 && !h.animations().empty() && h.animations()[0]->hit) hitAt = t;
    // Nothing is measured before the landing. From that frame on the vertical offset is tracked
    // until the amplitude reaches zero.
    if (hitAt < 0) continue;
    most = std::max(most, std::abs(h.town()->OffsetY()));
    EXPECT_EQ(h.town()->OffsetX(), 0);
    if (h.shakeAmplitude() == 0) stillAt = t;
  }
  ASSERT_GT(hitAt, 0);
  EXPECT_LE(most, 1.0);
  // The lower bound matters too: without it a town that never moved would pass.
  EXPECT_GT(most, 0.5);
  // 8 * pi / 40 is about 0.628 s. Both ends are seen only at whole frames, hence the two frames of
  // tolerance.
  EXPECT_NEAR(stillAt - hitAt, 8 * M_PI / 40, 2 * kDt);
  EXPECT_EQ(h.town()->OffsetY(), 0);
}

TEST_F(HouseBuild, TrailsFlyToTheirTargetOrToTheOriginWithoutOne) {
  // The town has an offset, which an empty object list must not be taken for.
  qor.pictures["p.png"] = {40, 20};
  // The 40 x 20 picture at (100, 200) has its centre at (120, 210). The list's own 50, 60 is not
  // added.
  qor.files[CHouse::kTownFile] =
      "<ElementsList x=\"50\" y=\"60\"><Texture id=\"150\" fname=\"p.png\" x=\"100\" y=\"200\"/>"
      "<Texture id=\"151\" fname=\"p.png\" x=\"nan\" y=\"200\"/><Special id=\"152\" x=\"30\" y=\"40\"/></ElementsList>";
  struct Case {
    const char* trail;
    double x, y;
  } cases[] = {
      {"<Trail><Object id=\"150\"/></Trail>", 120, 210},
      {"<Trail x=\"5\"><Object id=\"150\"/></Trail>", 120, 210},  // one coordinate is no target
      {"<Trail x=\"5\" y=\"6\"><Object id=\"150\"/></Trail>", 5, 6},
      {"<Trail><Object id=\"152\"/></Trail>", 30, 40},  // not a picture: its place
      {"<Trail><Object id=\"999\"/></Trail>", 0, 0},
      {"<Trail x=\"7\" y=\"8\"><Object id=\"999\"/></Trail>", 7, 8},
      {"<Trail/>", 0, 0},
      {"<Trail><Object id=\"151\"/></Trail>", 0, 210},  // a place that is no number
  };
  // All the trails go into one step with the default time 0, so a single frame launches them and
  // animation i belongs to case i.
  std::string change = "<Change startId=\"100\">";
  for (const Case& c : cases) change += c.trail;
  Changes(change + "</Change>");
  CHouse& h = Load();
  h.StartBuilding(1);
  Frame(kDt);
  ASSERT_EQ(h.animations().size(), std::size(cases));
  for (size_t i = 0; i < std::size(cases); ++i) {
    EXPECT_EQ(h.animations()[i]->endX, cases[i].x) << cases[i].trail;
    EXPECT_EQ(h.animations()[i]->endY, cases[i].y) << cases[i].trail;
  }
  EXPECT_TRUE(RunShow());
}

TEST_F(HouseBuild, BurstsThatNeverEndStillLetTheStepEnd) {
  Bursts("-1");
  Town(Picture(150, "after.png", 600, 300));
  Changes("<Change startId=\"100\"><Trail><Object id=\"150\"/></Trail></Change>");
  CHouse& h = Load();
  h.StartBuilding(1);
  // The show may take the burst limit plus 10 s, which leaves room for the flight before the
  // burst.
  EXPECT_TRUE(RunShow(CHouse::kBurstLimit + 10));
  // Shows that the step waited out the limit and did not end at the landing.
  EXPECT_GT(h.buildTimer(), CHouse::kBurstLimit);
  EXPECT_EQ(h.builtCount(), 1);
}

TEST_F(HouseBuild, StepsWithoutTrailsEndAtOnceAndUnknownStepsStartNothing) {
  Changes("<Change startId=\"100\"/>");
  CHouse& h = Load();
  // Valid steps run from 1 to kHouseSteps, so these are the values just outside, and a negative
  // one.
  for (int k : {0, -1, kHouseSteps + 1}) {
    h.StartBuilding(k);
    EXPECT_FALSE(h.IsBuilding()) << k;
  }
  // A slot in range starts even when empty, then ends on the next frame. The built count becomes
  // the step's number, though no earlier step was built.
  h.StartBuilding(kHouseSteps);  // an empty slot
  EXPECT_TRUE(h.IsBuilding());
  Frame(kDt);
  EXPECT_FALSE(h.IsBuilding());
  EXPECT_EQ(h.builtCount(), kHouseSteps);
  EXPECT_TRUE(h.lastStory().empty());
  EXPECT_TRUE(owner.heard.empty()) << "no story, no message";
}

TEST_F(HouseBuild, PicturesExcludeAndReplaceEachOtherAndOneFliesInStep25) {
  std::string town;
  for (int id : {654, 1550, 550, 600, 650, 2351, 2353, 2750, 2551}) town += Picture(id, "p.png", 0, 0);
  Town(town + Picture(2652, "p.png", 700, 200));
  std::string changes;
  // Fills slots 1 to 24 so that the real change lands in slot 25. Their ids, 30100 to 32400, match
  // no picture in this town.
  for (int k = 1; k < 25; ++k) changes += "<Change startId=\"" + std::to_string(30000 + k * 100) + "\"/>";
  Changes(changes + "<Change startId=\"2600\"><Trail><Object id=\"2652\"/></Trail></Change>");
  CHouse& h = Load();
  auto set = [&](std::initializer_list<std::pair<int, double>> alphas) {
    for (const auto& [id, a] : alphas) h.town()->SetAlpha(id, a);
  };
  set({{654, 1}, {1550, 0.25}, {550, 1}, {600, 1}, {650, 0.5}, {2351, 0.8}, {2353, 1}, {2750, 0.5}, {2652, 0}});
  Frame(kDt);
  // 654 gets what 1550 leaves: 1 - 0.25 = 0.75.
  EXPECT_EQ(Alpha(654), 0.75);
  EXPECT_EQ(Alpha(600), 0);    // 550 fully shown replaces it
  EXPECT_EQ(Alpha(550), 1);    // 650 is not fully shown yet
  // 2750 at 0.5 leaves 0.5 for both. 2351 started at 0.8, so the result is not a product, which
  // would be 0.4.
  EXPECT_EQ(Alpha(2351), 0.5);
  EXPECT_EQ(Alpha(2353), 0.5);
  double x = 0, y = 0;
  ASSERT_TRUE(h.town()->GetPosition(2551, &x, &y));
  // The town file puts 2551 at (0, 0), so this place was set by the frame while 2652 is still
  // hidden.
  EXPECT_EQ(x, 497);
  EXPECT_EQ(y, 571);

  h.StartBuilding(25);
  // Screen y grows downwards, so the smallest y is the highest point reached.
  double lowest = 571;
  // The timer check stops the loop if the step never ends.
  while (h.IsBuilding() && h.buildTimer() < 30) {
    Frame(kDt);
    h.town()->GetPosition(2551, &x, &y);
    lowest = std::min(lowest, y);
  }
  EXPECT_LT(lowest, 560);  // it rose while 2652 faded in
  h.town()->GetPosition(2551, &x, &y);
  EXPECT_EQ(h.builtCount(), 25);
  // From start to end 2551 moves 25 right and 219 up, and it already stands there when the step
  // ends.
  EXPECT_EQ(x, 522);
  EXPECT_EQ(y, 352);
}

}  // namespace
}  // namespace mvtest
