/*
 * Checks how the level list is read into numbered positions and how a player's level, which is
 * such a position, is looked up and moved on. Most tests feed XML straight to the store's
 * sequence, while two go through Load with files on disk. Positions count from 1, and one outside
 * the list reads as an empty entry. The later tests cover the rules for the active player's fields
 * and for the list of players.
 */
#include <set>

#include "profile_fixture.h"

namespace mvtest {
namespace {

class ProfileSequence : public ProfileTest {
 protected:
  // A sequence of `levels` Level entries with a solitaire between each pair, and one active player.
  void Start(int levels) {
    std::string xml = "<Levels>";
    // A Solitaire follows the last Level too, so n levels give 2n positions with the levels on the
    // odd ones.
    for (int i = 1; i <= levels; ++i) xml += "<Level number=\"" + std::to_string(i) + "\"/><Solitaire number=\"1\"/>";
    ASSERT_TRUE(ReadSequence(&store_->Sequence(), xml + "</Levels>"));
    ASSERT_EQ(store_->AddProfile("P", 0), 0);
    store_->SetActive(0);
  }
};

using Entry = CLevelSequenceEntry;
bool Same(const Entry& a, const Entry& b) {
  return a.kind == b.kind && a.number == b.number && a.fileNumber == b.fileNumber && a.levelOrdinal == b.levelOrdinal;
}

TEST_F(ProfileSequence, ReadsEveryKindAndOddNumbers) {
  CLevelSequence& seq = store_->Sequence();
  ASSERT_TRUE(ReadSequence(&seq,
                           "<Other><Level number=\"99\"/></Other>"
                           "<Levels><Level number=\"3\"/><Solitaire number=\"2\"/><Level number=\"7\"/>"
                           "<Hog number=\"0\"/><Mahjong number=\"5\"/><Bogus number=\"1\"/></Levels>"
                           "<Levels><Level number=\"0\"/><Level number=\"x12\"/><Level/><Hog number=\"4\"/>"
                           "<Ftd number=\"6\"/><Ftd number=\"y\"/><Solitaire/><Level number=\"L-8\"/></Levels>"));
  // Each row holds kind, number, file number and level ordinal. Levels are numbered in order of
  // appearance and keep the XML number as their file number: "3" becomes level 1 with file 3,
  // "x12" gives file 12 and "L-8" gives -8. A Level without a usable number stays with file 0, but
  // other kinds are dropped then. Both Levels lists run on as one, and Other is ignored.
  const Entry want[] = {
      {LevelKind::Level, 1, 3, 1},  {LevelKind::Solitaire, 2, 0, 0}, {LevelKind::Level, 2, 7, 2},
      {LevelKind::Mahjong, 5, 0, 0}, {LevelKind::Level, 3, 0, 3},   {LevelKind::Level, 4, 12, 4},
      {LevelKind::Level, 5, 0, 5},  {LevelKind::Hog, 4, 0, 0},       {LevelKind::Ftd, 6, 0, 0},
      {LevelKind::Level, 6, -8, 6},
  };
  ASSERT_EQ(seq.Count(), static_cast<int>(std::size(want)));
  for (int i = 0; i < seq.Count(); ++i) EXPECT_TRUE(Same(seq.At(i + 1), want[i])) << "position " << i + 1;
  // The lookup goes by running number: level 2 stands third. 7 occurs as a file number, but there
  // are six levels, so the answer is 0 for not found.
  EXPECT_EQ(store_->SequenceIndexOfLevel(2), 3);
  EXPECT_EQ(store_->SequenceIndexOfLevel(7), 0);
  // A broken file leaves the sequence as it was.
  EXPECT_FALSE(ReadSequence(&seq, "<Levels><Level"));
  EXPECT_EQ(seq.Count(), static_cast<int>(std::size(want)));
}

TEST_F(ProfileSequence, HoldsAtMostTwoHundredEntries) {
  std::string xml = "<Levels>";
  for (int i = 0; i < 250; ++i) xml += "<Level number=\"1\"/>";
  ASSERT_TRUE(ReadSequence(&store_->Sequence(), xml + "</Levels>"));
  EXPECT_EQ(store_->Sequence().Count(), CLevelSequence::kMaxEntries);
  EXPECT_TRUE(Same(store_->Sequence().At(201), Entry{}));
}

TEST_F(ProfileSequence, LoadsThroughTheResourceRoad) {
  WriteLevels("<?xml version=\"1.0\"?><Levels><Level number=\"4\"/><Ftd number=\"2\"/></Levels>");
  Write(UserFile("Profiles.dat"), "<meta active=\"0\"/><profile name=\"A\" level=\"2\"/>");
  store_->Load();
  EXPECT_EQ(store_->Sequence().Count(), 2);
  EXPECT_EQ(store_->GetFtdNumber(), 2);
  // Position 2 holds an Ftd, so there is no match-3 level to report; a null pointer is accepted
  // when the file number is not wanted.
  EXPECT_EQ(store_->GetM3LevelNumber(nullptr), 0);
}

TEST_F(ProfileSequence, PositionsOutsideTheSequenceReadAsTheEmptyEntry) {
  WriteLevels("<Levels><Level number=\"4\"/><Hog number=\"3\"/><Level number=\"9\"/></Levels>");
  struct Case {
    const char* level;
    int position, m3, file;
  };
  // Levels below 1 are raised to 1, but those past the end are kept as they are and read as empty.
  // The file column counts only in rows with a nonzero m3.
  const Case cases[] = {{"-3", 1, 1, 4}, {"0", 1, 1, 4}, {"3", 3, 2, 9}, {"201", 201, 0, -1}, {"100000", 100000, 0, -1}};
  for (const Case& c : cases) {
    Write(UserFile("Profiles.dat"), std::string("<meta active=\"0\"/><profile name=\"A\" level=\"") + c.level + "\"/>");
    CProfileManager store;
    store.Load();
    EXPECT_EQ(store.GetLevel(), c.position) << c.level;
    int file = -1;
    EXPECT_EQ(store.GetM3LevelNumber(&file), c.m3) << c.level;
    // Starting from -1 shows that the call writes 0 when the position holds no level.
    EXPECT_EQ(file, c.m3 ? c.file : 0) << c.level;
    EXPECT_EQ(store.GetHogNumber() + store.GetSolitaireNumber() + store.GetMahjongNumber() + store.GetFtdNumber(), 0);
    // Moving on from anywhere lands inside the sequence.
    store.AdvanceLevel();
    EXPECT_GE(store.GetLevel(), 1) << c.level;
    EXPECT_LE(store.GetLevel(), 3) << c.level;
  }
}

TEST_F(ProfileSequence, AdvanceHalvesTheExtrasAndHandsOutCoinSlotsAtMultiplesOfFive) {
  Start(6);  // 12 positions
  CProfile& p = *store_->Active();
  p.AddedTime = 41;
  p.AddedMoves = -3;
  // The step from 9 to 10 lands on a multiple of five and hands out one coin slot; the next step,
  // to 11, adds none. Halving rounds toward zero: 41 gives 20 and -3 gives -1.
  p.level = 9;
  store_->AdvanceLevel();
  EXPECT_EQ(p.level, 10);
  EXPECT_EQ(p.AddedTime, 20);
  EXPECT_EQ(p.AddedMoves, -1);
  EXPECT_EQ(std::count(p.RandomCoinStatus.begin(), p.RandomCoinStatus.end(), 1), 1);
  store_->AdvanceLevel();
  EXPECT_EQ(std::count(p.RandomCoinStatus.begin(), p.RandomCoinStatus.end(), 1), 1);
  // With every slot handed out, none is drawn.
  p.RandomCoinStatus.fill(1);
  p.level = 9;
  // This lands on 10 again with no free slot left, so the draw has to end without finding one.
  store_->AdvanceLevel();
  EXPECT_EQ(p.level, 10);
  EXPECT_FALSE(p.Completed);
  EXPECT_TRUE(CProfileManager::FileExists());  // every advance saves
}

TEST_F(ProfileSequence, ReplayDrawEndsWithFewLevelsAndAvoidsTheRecentFive) {
  for (int levels = 0; levels <= 7; ++levels) {
    SCOPED_TRACE(levels);
    // A new store for each count clears the recent positions and lets Start add "P" at index 0
    // again.
    store_ = std::make_unique<CProfileManager>();
    Start(levels);
    CProfile& p = *store_->Active();
    // From the last position the first advance runs off the end, which sets Completed and starts
    // the replay draws.
    p.level = store_->Sequence().Count();
    for (int i = 0; i < 15; ++i) {
      store_->AdvanceLevel();
      EXPECT_TRUE(p.Completed);
      if (levels == 0) {
        EXPECT_EQ(p.level, 1);
        continue;
      }
      EXPECT_EQ(store_->Sequence().At(p.level).kind, LevelKind::Level);
      const auto& recent = store_->RecentPositions();
      // Each draw differs from as many previous ones as the sequence allows.
      const int distinct = std::min(levels, CProfileManager::kRecent + 1);
      // The newest position comes first. With 3 levels the window grows to 1, 2 and then 3 entries
      // and stays there, so any three draws in a row must differ.
      const std::set<int> window(recent.begin(), recent.begin() + std::min(distinct, i + 1));
      EXPECT_EQ(static_cast<int>(window.size()), std::min(distinct, i + 1));
    }
  }
}

TEST_F(ProfileSequence, AccessorsAreNeutralWithoutAnActiveProfile) {
  ASSERT_TRUE(ReadSequence(&store_->Sequence(), "<Levels><Solitaire number=\"3\"/></Levels>"));
  // Without a player the position reads as 1, which is why the solitaire at the head of the list
  // is found.
  EXPECT_EQ(store_->GetLevel(), 1);
  EXPECT_EQ(store_->GetSolitaireNumber(), 3);
  EXPECT_EQ(store_->GetName(), "");
  EXPECT_TRUE(store_->ShouldPlayMahjong());
  EXPECT_FALSE(store_->HintsDisabled());
  store_->AddCoins(5);
  store_->AddExtraTime();
  store_->AdvanceLevel();
  EXPECT_EQ(store_->GetCoins(), 0);
  EXPECT_FALSE(Exists(UserFile("Profiles.dat")));
  EXPECT_FALSE(store_->SetActive(0));
}

TEST_F(ProfileSequence, FieldRulesOfTheActiveProfile) {
  Start(1);
  store_->AddCoins(9000);
  store_->AddCoins(9000);
  // 18000 is cut to the ceiling of 9999.
  EXPECT_EQ(store_->GetCoins(), 9999);
  for (int n : {-1, 10}) {
    store_->SetHintStatus(n);
    EXPECT_FALSE(store_->GetHintStatus(n));
  }
  int t = -1, m = -1;
  EXPECT_FALSE(store_->GetLevelRecord(151, &t, &m));
  // A refused level number leaves the caller's variables untouched.
  EXPECT_EQ(t, -1);
  store_->RecordLevelResult(150, 50, 0);
  // Time and moves are judged apart: 70 does not replace the better time of 50, while 9 does
  // replace the 0 moves.
  store_->RecordLevelResult(150, 70, 9);
  EXPECT_TRUE(store_->GetLevelRecord(150, &t, &m));
  EXPECT_EQ(t, 50);
  EXPECT_EQ(m, 9);
  EXPECT_FALSE(store_->CountSolitaireFailure(true));
  EXPECT_FALSE(store_->CountSolitaireFailure(true));
  // The third failure in a row is the one that answers true.
  EXPECT_TRUE(store_->CountSolitaireFailure(true));
  store_->SetSkipSolitaires(true);
  EXPECT_FALSE(store_->ShouldPlaySolitaires());
  EXPECT_FALSE(store_->UseChallengeMode(true));
  EXPECT_TRUE(store_->UseChallengeMode(false));
  store_->AddTotalTime(0.5);
  // Adding NaN would turn the total into NaN for good, so it has to be ignored.
  store_->AddTotalTime(std::numeric_limits<double>::quiet_NaN());
  EXPECT_DOUBLE_EQ(store_->Active()->TotalTime, 0.5);
}

TEST_F(ProfileSequence, ProfileListRules) {
  EXPECT_EQ(store_->AddProfile("Player1", 0), 0);
  EXPECT_EQ(store_->AddProfile("Player2", 0), 1);
  EXPECT_EQ(store_->AddProfile("Player2", 0), -1);
  EXPECT_EQ(store_->DefaultName(), "Player3");
  ASSERT_TRUE(store_->SetActive(1));
  EXPECT_TRUE(store_->DeleteProfile(0));
  // Removing a player before the active one moves the index from 1 to 0, so that Player2 stays
  // selected.
  EXPECT_EQ(store_->ActiveIndex(), 0);
  EXPECT_EQ(store_->GetName(), "Player2");
  EXPECT_FALSE(store_->DeleteProfile(5));
  EXPECT_TRUE(store_->DeleteProfile(0));
  EXPECT_EQ(store_->GetName(), "");
}

}  // namespace
}  // namespace mvtest
