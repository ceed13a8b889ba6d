/*
 * Saves players to Profiles.dat in a temporary user folder and checks what a later load makes of
 * the file, by single fields or by whole byte strings. A second manager usually does the reading,
 * so a value can reach it by way of the disk alone. Other cases plant hand-written text with
 * missing, odd, duplicate or cut-off content, then check the players kept, the active index and
 * the .bad copy beside the file. The fixture's boxes_ gathers the messages of a whole test, which
 * is how telling the player once per run is checked.
 */
#include <tinyxml.h>

#include "platform/fs.h"
#include "profile_fixture.h"

namespace mvtest {
namespace {

class ProfileFile : public ProfileTest {};

TEST_F(ProfileFile, RoundTripsEveryFieldAndEightBitNames) {
  // Bytes above 0x7F are not valid UTF-8 here, and & and < are XML markup, so the names come back
  // whole only if they are escaped and read as single bytes.
  const std::string names[] = {"Zo\xEB", "\xC4\xE9\xFF & <Co>"};
  ASSERT_EQ(store_->AddProfile(names[0], 0), 0);
  // AddProfile returns the new index; the second argument, 1 here, comes back below as TimedMode.
  ASSERT_EQ(store_->AddProfile(names[1], 1), 1);
  ASSERT_TRUE(store_->SetActive(1));
  CProfile& p = *store_->Active();
  p.level = 7;
  p.Completed = 1;
  p.CoinsCount = 123;
  p.CityPosition = -5;
  p.AddedTime = 41;
  p.SkipMahjongCount = -10000;
  p.TotalTime = 12.25;
  p.TimeInLevel = 3.5;
  // Slots 0 and 99 are the ends of the buildings range, as records 1 and 100 are of the saved
  // records; an off-by-one in writer or reader shows up here.
  p.buildings[0] = 4;
  p.buildings[99] = -1;
  p.achievement[49] = 2;
  p.SetRecord(1, 60, 12);
  // A time of 0 must not cause the record to be dropped, since its 3 moves are expected back.
  p.SetRecord(100, 0, 3);
  p.SetRecord(101, 9, 9);  // kept in memory only
  p.hintstatus[9] = 1;
  p.GhostStatus[0] = 1;
  p.RandomCoinStatus[5] = 1;
  ASSERT_TRUE(store_->Save());
  const std::string saved = Read(UserFile("Profiles.dat"));

  CProfileManager again;
  again.Load();
  ASSERT_EQ(again.ProfileCount(), 2);
  EXPECT_EQ(again.ActiveIndex(), 1);
  EXPECT_EQ(again.GetName(), names[1]);
  ASSERT_TRUE(again.SetActive(0));
  EXPECT_EQ(again.GetName(), names[0]);
  // Active() follows the selection, so player 1 is chosen again before its fields are read.
  ASSERT_TRUE(again.SetActive(1));
  const CProfile& q = *again.Active();
  EXPECT_EQ(q.level, 7);
  EXPECT_EQ(q.Completed, 1);
  EXPECT_EQ(q.TimedMode, 1);
  EXPECT_EQ(q.CityPosition, -5);
  EXPECT_EQ(q.SkipMahjongCount, -10000);
  // 12.25 has an exact binary form and needs two decimals, so passing through text loses nothing.
  EXPECT_DOUBLE_EQ(q.TotalTime, 12.25);
  EXPECT_EQ(q.buildings[99], -1);
  EXPECT_EQ(q.Time(1), 60);
  EXPECT_EQ(q.Moves(100), 3);
  EXPECT_EQ(q.Moves(101), 0);
  EXPECT_EQ(q.GhostStatus[0], 1);
  EXPECT_EQ(q.RandomCoinStatus[5], 1);
  // Everything that reaches the file comes back: a second save writes the same bytes.
  EXPECT_EQ(again.Serialise(), saved);
}

TEST_F(ProfileFile, NewProfileWritesItsDefaultsAndNoChildren) {
  store_->AddProfile("Ann", 0);
  store_->SetActive(0);
  ASSERT_TRUE(store_->Save());
  TiXmlDocument doc;
  // The legacy encoding makes TinyXML take the bytes as they are. The temporary string lasts until
  // the statement ends, and the document keeps its own copies.
  doc.Parse(Read(UserFile("Profiles.dat")).c_str(), nullptr, TIXML_ENCODING_LEGACY);
  ASSERT_FALSE(doc.Error());
  const TiXmlElement* profile = doc.FirstChildElement("profile");
  ASSERT_NE(profile, nullptr);
  for (const char* one : {"Illumination", "CurrentDate", "SnowInM3", "EnabledHints", "InitStatus", "level"})
    EXPECT_STREQ(profile->Attribute(one), "1") << one;
  // Zero is treated in two ways: TotalTime is written out even at zero, while a Completed of zero
  // leaves no attribute.
  EXPECT_STREQ(profile->Attribute("TotalTime"), "0.000000");
  EXPECT_EQ(profile->Attribute("Completed"), nullptr);
  EXPECT_EQ(profile->FirstChildElement(), nullptr);
  // Attribute order is part of the format: these two checks pin its first and last place.
  EXPECT_STREQ(profile->FirstAttribute()->Name(), "name");
  EXPECT_STREQ(profile->LastAttribute()->Name(), "TimeInLevel");
}

TEST_F(ProfileFile, MissingAttributesAndChildrenTakeLoadDefaults) {
  // The ids just outside each range (50, -1, 101, 10) and the buildings entry without an id must
  // be dropped, while the other entries of the same player still count. The level "x" is no number
  // and falls back to 1.
  Write(UserFile("Profiles.dat"),
        "<meta active=\"0\"/><profile name=\"A\" level=\"x\">"
        "<achievement id=\"3\" value=\"7\"/><achievement id=\"50\" value=\"1\"/>"
        "<buildings id=\"-1\" value=\"5\"/><buildings value=\"5\"/><level num=\"101\" moves=\"4\"/>"
        "<hintstatus num=\"10\"/><hintstatus num=\"2\"/></profile>");
  store_->Load();
  ASSERT_EQ(store_->ProfileCount(), 1);
  const CProfile& p = *store_->Active();
  EXPECT_EQ(p.CoinsCount, 30);
  EXPECT_EQ(p.CityPosition, 1366);
  EXPECT_EQ(p.level, 1);
  // The value 7 is brought down to 2 on loading, and the serialised text at the end shows that 2
  // is also what goes back out.
  EXPECT_EQ(p.achievement[3], 2);
  // The entry without an id must not land in slot 0 by default, so the whole array is compared
  // with a zeroed one.
  EXPECT_EQ(p.buildings, decltype(p.buildings){});
  EXPECT_EQ(p.Moves(101), 0);
  // Hint 2 has no value attribute; being listed is enough to set it.
  EXPECT_TRUE(store_->GetHintStatus(2));
  EXPECT_EQ(store_->Serialise().find("achievement id=\"3\" value=\"2\"") != std::string::npos, true);
}

TEST_F(ProfileFile, UnparsableFileIsKeptAsideAndTheStoreStartsEmpty) {
  store_->AddProfile("Ann", 0);
  store_->SetActive(0);
  ASSERT_TRUE(store_->Save());
  const std::string whole = Read(UserFile("Profiles.dat"));
  const std::string truncated = whole.substr(0, whole.size() / 2);
  Write(UserFile("Profiles.dat"), truncated);
  // The file is on disk, yet FileExists reports false because its text does not parse.
  EXPECT_FALSE(CProfileManager::FileExists());

  CProfileManager again;
  again.Load();
  EXPECT_EQ(again.ProfileCount(), 0);
  EXPECT_EQ(again.ActiveIndex(), -1);
  EXPECT_EQ(Read(UserFile("Profiles.dat.bad")), truncated);
  // The new first player's save cannot touch the kept copy.
  again.AddProfile("Bob", 0);
  again.SetActive(0);
  ASSERT_TRUE(again.Save());
  EXPECT_EQ(Read(UserFile("Profiles.dat.bad")), truncated);
  EXPECT_TRUE(ProfilesFileExists());
  ASSERT_EQ(boxes_.seen.size(), 1u);
  EXPECT_EQ(boxes_.seen[0], "Mirrowvale: The player file \"" + UserFile("Profiles.dat") +
                                "\" could not be read. It has been kept as \"" +
                                UserFile("Profiles.dat.bad") + "\", and the game starts without players.");
}

TEST_F(ProfileFile, PartlyReadFileIsCopiedAsideAndKeepsAnActivePlayer) {
  struct Case {
    const char* what;
    std::string text;
    int profiles;
    int active;
  };
  // Reading stops at the first bad element and keeps the players before it. In the first row the
  // second A ends the reading, so B is lost and active 1, now past the end, becomes 0. In the
  // second row A and B are already in, so active 1 holds.
  const Case cases[] = {
      {"duplicate name",
       "<meta active=\"1\"/><profile name=\"A\"/><profile name=\"A\"/><profile name=\"B\"/>", 1, 0},
      {"duplicate after the active one",
       "<meta active=\"1\"/><profile name=\"A\"/><profile name=\"B\"/><profile name=\"A\"/>", 2, 1},
      {"active not a number", "<profile name=\"A\"/><meta active=\"x\"/><profile name=\"B\"/>", 1, 0},
      {"active not a number, nothing read", "<meta active=\"x\"/><profile name=\"B\"/>", 0, -1},
  };
  for (const Case& c : cases) {
    Write(UserFile("Profiles.dat"), c.text);
    // Without this, a copy left by the case before could stand in for one that this load failed to
    // make. Removing a file that is not there is no error.
    std::filesystem::remove(UserFile("Profiles.dat.bad"));
    CProfileManager store;
    store.Load();
    EXPECT_EQ(store.ProfileCount(), c.profiles) << c.what;
    EXPECT_EQ(store.ActiveIndex(), c.active) << c.what;
    EXPECT_EQ(store.GetName(), c.profiles ? store.NameAt(c.active) : "") << c.what;
    EXPECT_EQ(Read(UserFile("Profiles.dat.bad")), c.text) << c.what;
    EXPECT_EQ(Read(UserFile("Profiles.dat")), c.text) << c.what;
  }
  // The player is told once in the run, however often it happens.
  ASSERT_EQ(boxes_.seen.size(), 1u);
  EXPECT_EQ(boxes_.seen[0], "Mirrowvale: Only part of the player file \"" + UserFile("Profiles.dat") +
                                "\" could be read. A copy of the whole file has been kept as \"" +
                                UserFile("Profiles.dat.bad") + "\".");
}

TEST_F(ProfileFile, FailedSaveKeepsTheOldFileAndSaysSo) {
  store_->AddProfile("Ann", 0);
  store_->SetActive(0);
  ASSERT_TRUE(store_->Save());
  const std::string before = Read(UserFile("Profiles.dat"));
  store_->AddProfile("Bob", 0);
  plat::fs::FailAtomicWritesAfterForTest(10);
  // The result is held so that the limit is lifted before the checks; an ASSERT that returned
  // early could otherwise leave writes failing for later tests.
  const bool saved = store_->Save();
  plat::fs::FailAtomicWritesAfterForTest(SIZE_MAX);
  EXPECT_FALSE(saved);
  EXPECT_EQ(Read(UserFile("Profiles.dat")), before);
  ASSERT_EQ(boxes_.seen.size(), 1u);
  EXPECT_EQ(boxes_.seen[0], "Mirrowvale: Your progress could not be saved to \"" + UserFile("Profiles.dat") +
                                "\". Check that the folder can be written to and that the disk is not full.");
  // Play goes on; a second failure in the run is not told again, and the next good save goes through.
  plat::fs::FailAtomicWritesAfterForTest(0);
  EXPECT_FALSE(store_->Save());
  plat::fs::FailAtomicWritesAfterForTest(SIZE_MAX);
  EXPECT_EQ(boxes_.seen.size(), 1u);
  EXPECT_TRUE(store_->Save());
  EXPECT_NE(Read(UserFile("Profiles.dat")).find("Bob"), std::string::npos);
}

TEST_F(ProfileFile, ActiveIndexIsFixedUpAndEmptyStoreWritesNothing) {
  EXPECT_TRUE(store_->Save());
  EXPECT_FALSE(Exists(UserFile("Profiles.dat")));
  EXPECT_FALSE(ProfilesFileExists());
  // A player without a name is skipped and reading goes on, unlike a duplicate name, which ends
  // it. Active 9 is past the single player left and becomes 0.
  Write(UserFile("Profiles.dat"), "<meta active=\"9\"/><profile/><profile name=\"A\"/>");
  store_->Load();
  EXPECT_EQ(store_->ProfileCount(), 1);
  EXPECT_EQ(store_->ActiveIndex(), 0);
}

}  // namespace
}  // namespace mvtest
