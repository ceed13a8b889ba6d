// "Profiles.dat" that is there but cannot be read: never taken for a missing file, never written over.
#include <unistd.h>

#include <filesystem>
#include <functional>

#include "media/user_file.h"
#include "profile_fixture.h"

namespace mvtest {
namespace {

namespace fs = std::filesystem;

constexpr char kProfiles[] = "<meta active=\"0\"/><profile name=\"Ann\" level=\"7\"/>";

class ProfileDamage : public ProfileTest {
 protected:
  std::string Path() const { return UserFile("Profiles.dat"); }
  std::string Bad() const { return UserFile("Profiles.dat.bad"); }
  // A file the reader refuses as too large: the profiles, then zeros up to one byte over the limit.
  void WriteOversized() const {
    Write(Path(), kProfiles);
    fs::resize_file(Path(), kMaxUserFileBytes + 1);
  }
  // Something in the way of the kept copy that no rename can replace.
  void BlockTheKeptCopy() const {
    fs::create_directories(Bad());
    Write(Bad() + "/inside", "x");
  }
  // A new run: nothing told, no leftovers.
  void NextCase() {
    fs::remove_all(Path());
    fs::remove_all(Bad());
    boxes_.seen.clear();
    StartUserFiles({});
  }
  std::string Head() const {
    std::string head(64, '\0');
    std::ifstream(Path(), std::ios::binary).read(head.data(), 64);
    return head;
  }
  std::string Told(const std::string& text) const {
    return "Mirrowvale: The player file \"" + Path() + "\"" + text;
  }
};

TEST_F(ProfileDamage, AFileThatCannotBeReadIsSetAsideNotTakenForAMissingOne) {
  struct Case {
    const char* what;
    std::function<void()> make;
  };
  const Case cases[] = {
      {"over the size limit", [&] { WriteOversized(); }},
      {"a folder in its place",
       [&] {
         fs::create_directories(Path());
         Write(Path() + "/inside", kProfiles);
       }},
      {"not readable",
       [&] {
         Write(Path(), kProfiles);
         fs::permissions(Path(), fs::perms::none);
       }},
  };
  for (const Case& c : cases) {
    NextCase();
    if (std::string(c.what) == "not readable" && ::geteuid() == 0) continue;  // root reads it anyway
    c.make();
    const fs::file_type type = fs::symlink_status(Path()).type();
    CProfileManager store;
    store.Load();
    EXPECT_EQ(store.ProfileCount(), 0) << c.what;
    EXPECT_FALSE(fs::exists(fs::symlink_status(Path()))) << c.what;
    EXPECT_EQ(fs::symlink_status(Bad()).type(), type) << c.what;
    EXPECT_EQ(boxes_.seen, std::vector<std::string>{Told(" could not be read. It has been kept as \"" +
                                                         Bad() + "\", and the game starts without players.")})
        << c.what;
    // The first player's save makes a new file and leaves the kept one alone.
    store.AddProfile("Bob", 0);
    store.SetActive(0);
    EXPECT_TRUE(store.Save()) << c.what;
    EXPECT_EQ(fs::symlink_status(Bad()).type(), type) << c.what;
    EXPECT_EQ(boxes_.seen.size(), 1u) << c.what;
  }
  // A missing file is no failure: nothing kept, nothing told.
  NextCase();
  CProfileManager store;
  store.Load();
  EXPECT_FALSE(fs::exists(Bad()));
  EXPECT_TRUE(boxes_.seen.empty());
}

TEST_F(ProfileDamage, AFileThatCanNeitherBeReadNorSetAsideIsNeverWrittenOver) {
  struct Case {
    const char* what;
    std::function<void()> make;
    int profiles;
  };
  const Case cases[] = {
      {"over the size limit", [&] { WriteOversized(); }, 0},
      {"damaged", [&] { Write(Path(), "<meta active=\"0\"/><profile name=\"Ann\""); }, 0},
      {"read in part",
       [&] {
         Write(Path(), "<meta active=\"0\"/><profile name=\"A\"/><profile name=\"A\"/><profile name=\"B\"/>");
       },
       1},
  };
  for (const Case& c : cases) {
    NextCase();
    c.make();
    BlockTheKeptCopy();
    const uintmax_t size = fs::file_size(Path());
    const std::string head = Head();
    CProfileManager store;
    store.Load();
    EXPECT_EQ(store.ProfileCount(), c.profiles) << c.what;
    EXPECT_EQ(store.ActiveIndex(), c.profiles - 1) << c.what;
    EXPECT_EQ(boxes_.seen,
              std::vector<std::string>{
                  Told(" could not be read, and it could not be set aside. The game goes on, but progress "
                       "will not be saved, so that the file is not written over.")})
        << c.what;
    // Play goes on with a player of this run only; no save touches the file, and nothing more is told.
    if (store.ProfileCount() == 0) store.AddProfile("Bob", 0);
    store.SetActive(0);
    store.SetTimedMode(true);  // saves
    EXPECT_FALSE(store.Save()) << c.what;
    EXPECT_EQ(fs::file_size(Path()), size) << c.what;
    EXPECT_EQ(Head(), head) << c.what;
    EXPECT_EQ(boxes_.seen.size(), 1u) << c.what;
  }
}

// What the game writes it can read again: the writer refuses what the reader would.
TEST_F(ProfileDamage, TheWriteLimitIsTheReadLimit) {
  const std::string path = UserFile("limit.dat");
  Write(path, "old");
  EXPECT_FALSE(WriteUserFileAtomic(path, std::string(kMaxUserFileBytes + 1, ' ')));
  EXPECT_EQ(Read(path), "old");
  EXPECT_EQ(ReadUserFile(path).state, UserFileState::kRead);
  fs::resize_file(path, kMaxUserFileBytes + 1);
  EXPECT_EQ(ReadUserFile(path).state, UserFileState::kUnreadable);
  EXPECT_EQ(ReadUserFile(UserFile("none.dat")).state, UserFileState::kMissing);
  EXPECT_EQ(ReadUserFile(UserFile("none/none.dat")).state, UserFileState::kMissing);
}

}  // namespace
}  // namespace mvtest
