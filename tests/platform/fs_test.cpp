/*
 * Runs the file layer against real files: name translation, case-blind lookup, folder scans, three
 * ways of reading, and saves that replace a file in one step. Tests that need files build them in
 * a ScratchFolder. Case-blind lookup works only below the program folder, so FsNoCase places its
 * scratch folder there. The lookup's listing cache and the forced write failure outlast a single
 * test, so the fixtures clear the one before each test and switch off the other after it.
 */
#include "platform/fs.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>

#include "scratch_folder.h"

namespace {

using mvtest::ScratchFolder;
using plat::fs::ResolveNoCase;
using plat::fs::ToNative;

// A scan that cannot start gives the single entry "<failed>", which keeps a missing folder apart
// from one where nothing matched, an empty list.
std::vector<std::string> ScanAll(const std::string& dirAndPattern, bool folders) {
  plat::fs::DirScan scan;
  std::vector<std::string> names;
  if (!scan.Start(dirAndPattern, folders)) return {"<failed>"};
  std::string n;
  while (scan.Next(&n)) names.push_back(n);
  return names;
}

// Uses the same "<failed>" marker, since an empty file gives no lines at all. maxChars is the
// longest piece a single Next may return.
std::vector<std::string> AllLines(const std::string& path, size_t maxChars) {
  plat::fs::TextLines lines;
  std::vector<std::string> out;
  if (!lines.Open(path)) return {"<failed>"};
  std::string l;
  while (lines.Next(&l, maxChars)) out.push_back(l);
  return out;
}

TEST(FsNames, AbsoluteNames) {
  EXPECT_TRUE(plat::fs::IsAbsoluteName("/usr"));
  EXPECT_TRUE(plat::fs::IsAbsoluteName("\\data"));
  EXPECT_TRUE(plat::fs::IsAbsoluteName("c:\\x"));
  // A drive letter with its colon is enough, while the lone "c" below is a relative name.
  EXPECT_TRUE(plat::fs::IsAbsoluteName("c:"));
  EXPECT_FALSE(plat::fs::IsAbsoluteName(""));
  EXPECT_FALSE(plat::fs::IsAbsoluteName("data\\x.png"));
  EXPECT_FALSE(plat::fs::IsAbsoluteName("c"));
}

TEST(FsNames, ProgramFolderIsTheExecutablesFolder) {
  const std::string& folder = plat::fs::ProgramFolder();
  ASSERT_FALSE(folder.empty());
  // The closing slash is part of the name, so relative names can be appended directly.
  EXPECT_EQ(folder.back(), '/');
  // Linux's own link to the running binary serves as an independent source for the expected
  // folder.
  const std::string exe = std::filesystem::read_symlink("/proc/self/exe").string();
  EXPECT_EQ(folder, exe.substr(0, exe.rfind('/') + 1));
}

TEST(FsNames, ToNativePlacesRelativeNamesInTheProgramFolder) {
  // Backslashes become slashes in relative and absolute names alike; only relative ones get the
  // program folder in front.
  EXPECT_EQ(ToNative("data\\fonts\\a.fnt"), plat::fs::ProgramFolder() + "data/fonts/a.fnt");
  EXPECT_EQ(ToNative("\\abs\\x"), "/abs/x");
  EXPECT_EQ(ToNative("/abs/y"), "/abs/y");
}

TEST(FsFolders, CreateFolder) {
  ScratchFolder tmp;
  EXPECT_TRUE(plat::fs::CreateFolder(tmp / "new"));
  EXPECT_TRUE(plat::fs::CreateFolder(tmp / "new"));  // already there
  tmp.Write("file", "x");
  // Success means that a folder is there, so a file of that name is a failure.
  EXPECT_FALSE(plat::fs::CreateFolder(tmp / "file"));
  // Only the last part of the path is made; a missing parent is not.
  EXPECT_FALSE(plat::fs::CreateFolder(tmp / "missing/child"));
  EXPECT_FALSE(plat::fs::CreateFolder(""));
}

// Sets an environment variable for the scope of a test.
class EnvVar {
 public:
  // The old value is copied before the change, because setenv may invalidate the pointer from
  // getenv. A null value removes the variable.
  EnvVar(const char* name, const char* value) : name_(name) {
    if (const char* old = std::getenv(name)) old_ = old;
    if (value)
      ::setenv(name, value, 1);
    else
      ::unsetenv(name);
  }
  // A variable that was not set before is removed again, which is not the same as leaving it
  // empty.
  ~EnvVar() {
    if (old_)
      ::setenv(name_, old_->c_str(), 1);
    else
      ::unsetenv(name_);
  }

 private:
  // Only the pointer is kept, so the name has to outlive the object, as a string literal does.
  const char* name_;
  std::optional<std::string> old_;
};

TEST(FsFolders, UserFolderUnderXdgDataHomeIsMadePrivate) {
  ScratchFolder tmp;
  EnvVar xdg("XDG_DATA_HOME", (tmp / "deep/data").c_str());
  // The test made neither "deep" nor "data", so UserFolder has to create the whole chain.
  const std::string folder = plat::fs::UserFolder();
  EXPECT_EQ(folder, tmp / "deep/data/Mirrowvale/");
  struct stat st;
  ASSERT_EQ(::stat(folder.c_str(), &st), 0);
  EXPECT_TRUE(S_ISDIR(st.st_mode));
  // The owner has full access, group and others none.
  EXPECT_EQ(st.st_mode & 0777, 0700u);
}

TEST(FsFolders, UserFolderIgnoresRelativeXdgAndUsesHome) {
  ScratchFolder tmp;
  // The XDG rules treat a relative path as invalid, so the folder goes below HOME instead.
  EnvVar xdg("XDG_DATA_HOME", "relative/path");
  EnvVar home("HOME", tmp.path().c_str());
  EXPECT_EQ(plat::fs::UserFolder(), tmp / ".local/share/Mirrowvale/");
}

TEST(FsFolders, UserFolderThatCannotBeMadeIsEmpty) {
  ScratchFolder tmp;
  tmp.Write("blocker", "a file where a folder should be");
  // A regular file in the path stops the creation even for root, which removed permissions would
  // not.
  EnvVar xdg("XDG_DATA_HOME", (tmp / "blocker").c_str());
  EXPECT_EQ(plat::fs::UserFolder(), "");
}

// Loose files below the program folder (the test binary's folder).
class FsNoCase : public ::testing::Test {
 protected:
  // rel_ is the scratch path with the program folder cut off the front. ToNative puts it back, so
  // the tests can use names in the form a caller would.
  FsNoCase() : tmp_(plat::fs::ProgramFolder()) {
    rel_ = tmp_.path().substr(plat::fs::ProgramFolder().size());
    // Listings kept by an earlier test must not answer for this one.
    plat::fs::ClearNoCaseCache();
  }
  std::string Rel(std::string_view name) const { return rel_ + std::string(name); }
  ScratchFolder tmp_;
  std::string rel_;  // the scratch folder relative to the program folder
};

TEST_F(FsNoCase, GameNameFindsFileOfOtherCase) {
  // Write returns the path in its true spelling, which each lookup below has to give back.
  const std::string file = tmp_.Write("Data/Sub/File.TXT", "x");
  EXPECT_EQ(ResolveNoCase(ToNative(Rel("data\\sub\\file.txt"))), file);
  EXPECT_EQ(ResolveNoCase(ToNative(Rel("DATA\\SUB\\FILE.TXT"))), file);
  EXPECT_EQ(ResolveNoCase(ToNative(Rel("Data/Sub/File.TXT"))), file);
  EXPECT_EQ(ResolveNoCase(ToNative(Rel("data\\\\sub\\file.txt"))), file);  // doubled separator
}

TEST_F(FsNoCase, FolderFoundToo) {
  tmp_.Write("Data/Sub/File.TXT", "x");
  EXPECT_EQ(ResolveNoCase(ToNative(Rel("data/sub"))), tmp_ / "Data/Sub");
}

TEST_F(FsNoCase, NotFound) {
  tmp_.Write("Data/File.txt", "x");
  EXPECT_EQ(ResolveNoCase(ToNative(Rel("data/other.txt"))), std::nullopt);
  EXPECT_EQ(ResolveNoCase(ToNative(Rel("nowhere/file.txt"))), std::nullopt);
  // File.txt is a file, so nothing can be found below it.
  EXPECT_EQ(ResolveNoCase(ToNative(Rel("data/file.txt/more"))), std::nullopt);
  EXPECT_EQ(ResolveNoCase(""), std::nullopt);
}

TEST_F(FsNoCase, ExactSpellingPreferredElseFirstInByteOrder) {
  // Two folders that differ only in case, so this test needs a case-sensitive file system.
  tmp_.Write("lvl/A.txt", "lower folder");
  tmp_.Write("Lvl/other.txt", "upper folder");
  // "lvl" is an exact match, so the walk goes there even though "Lvl" sorts first.
  EXPECT_EQ(ResolveNoCase(ToNative(Rel("lvl/a.txt"))), tmp_ / "lvl/A.txt");
  tmp_.Write("Pick.txt", "1");
  tmp_.Write("pick.txt", "2");
  EXPECT_EQ(ResolveNoCase(ToNative(Rel("pick.txt"))), tmp_ / "pick.txt");
  // Nothing is spelled PICK.TXT, so byte order decides: "P" sorts before "p".
  EXPECT_EQ(ResolveNoCase(ToNative(Rel("PICK.TXT"))), tmp_ / "Pick.txt");
}

TEST_F(FsNoCase, FileMadeAfterALookupIsFound) {
  tmp_.Write("Data/One.txt", "1");
  // This lookup reads the folder and fills the cache, so that the next one meets a listing without
  // Two.txt.
  ASSERT_TRUE(ResolveNoCase(ToNative(Rel("data/one.txt"))));
  tmp_.Write("Data/Two.txt", "2");  // the folder's listing is already kept
  EXPECT_EQ(ResolveNoCase(ToNative(Rel("data/two.txt"))), tmp_ / "Data/Two.txt");
}

TEST(FsNoCaseOutside, OutsideTheProgramFolderOnlyExact) {
  ScratchFolder tmp;
  const std::string file = tmp.Write("File.txt", "x");
  EXPECT_EQ(ResolveNoCase(file), file);
  // File.txt exists, but outside the program folder no other spelling is tried.
  EXPECT_EQ(ResolveNoCase(tmp / "file.txt"), std::nullopt);
}

// The rules are those of DOS and not of a shell: "*.*" also matches a name without a dot, "name.*"
// matches "name", brackets are plain characters and case is ignored.
TEST(FsWildcard, Patterns) {
  struct Case {
    const char* pattern;
    const char* name;
    bool match;
  } cases[] = {
      {"*.txt", "a.TXT", true},
      {"*.TXT", "b.txt", true},
      {"*.txt", "a.txt.bak", false},
      {"?.png", "x.png", true},
      {"?.png", "xy.png", false},
      {"*", "anything", true},
      {"*.*", "noext", true},
      {"*.*", "a.b", true},
      {"lvl*.xml", "LVL12.xml", true},
      {"lvl*.xml", "lv.xml", false},
      {"a*b*c", "aXXbYYc", true},
      {"a*b*c", "aXXbYY", false},
      {"", "a", false},
      {"name.*", "name", true},
      {"[a].txt", "[A].txt", true},
  };
  for (const Case& c : cases)
    EXPECT_EQ(plat::fs::MatchesWildcard(c.pattern, c.name), c.match) << c.pattern << " vs " << c.name;
}

TEST_F(FsNoCase, DirScanSortedCaseBlindFilesOrFolders) {
  tmp_.Write("Data/b.TXT", "");
  tmp_.Write("Data/A.txt", "");
  tmp_.Write("Data/c.dat", "");
  tmp_.Write("Data/Z.txt", "");
  tmp_.Write("Data/Sub.txt/inner", "");
  tmp_.Write("Data/Levels/x", "");
  ::symlink("A.txt", (tmp_ / "Data/link.txt").c_str());

  // Byte order puts capitals first, so "Z.txt" comes before "b.TXT". Sub.txt fits the pattern but
  // is a folder, and link.txt counts as a file because it leads to one.
  EXPECT_EQ(ScanAll(tmp_ / "data/*.txt", false),
            (std::vector<std::string>{"A.txt", "Z.txt", "b.TXT", "link.txt"}));
  // The folder part is matched without regard to case too, and "." and ".." are not listed.
  EXPECT_EQ(ScanAll(tmp_ / "DATA/*", true), (std::vector<std::string>{"Levels", "Sub.txt"}));
  EXPECT_EQ(ScanAll(tmp_ / "Data/?.DAT", false), (std::vector<std::string>{"c.dat"}));
  EXPECT_EQ(ScanAll(tmp_ / "Data/*.png", false), (std::vector<std::string>{}));
  EXPECT_EQ(ScanAll(tmp_ / "missing/*", false), (std::vector<std::string>{"<failed>"}));
}

TEST(FsRead, WholeFile) {
  ScratchFolder tmp;
  // The length is given because the bytes contain a zero, where a plain C string would end.
  const std::string bytes("a\0b\xFF", 4);
  tmp.Write("f.bin", bytes);
  std::vector<uint8_t> out;
  std::string error;
  ASSERT_TRUE(plat::fs::ReadWholeFile(tmp / "f.bin", &out, &error));
  EXPECT_EQ(std::string(out.begin(), out.end()), bytes);

  // Four bytes against a limit of 3: the file is refused rather than cut short, and `out`, still
  // full from the first read, is emptied.
  EXPECT_FALSE(plat::fs::ReadWholeFile(tmp / "f.bin", &out, &error, 3));
  EXPECT_TRUE(out.empty());
  EXPECT_FALSE(plat::fs::ReadWholeFile(tmp / "missing", &out, &error));
  // The message has to name the file that failed.
  EXPECT_NE(error.find("missing"), std::string::npos);
  EXPECT_FALSE(plat::fs::ReadWholeFile(tmp.path(), &out, nullptr));  // a folder
}

TEST(FsRead, MappedFile) {
  ScratchFolder tmp;
  // One object is opened again and again, so each Open has to replace what the last one held.
  plat::fs::MappedFile m;
  tmp.Write("small", "hello");
  ASSERT_TRUE(m.Open(tmp / "small"));
  ASSERT_EQ(m.Size(), 5u);
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(m.Data()), m.Size()), "hello");

  tmp.Write("empty", "");
  // mmap cannot map zero bytes, so an empty file is a success with null data. Use the result of
  // Open, not Data(), to see whether it worked.
  EXPECT_TRUE(m.Open(tmp / "empty"));
  EXPECT_EQ(m.Size(), 0u);
  EXPECT_EQ(m.Data(), nullptr);

  EXPECT_FALSE(m.Open(tmp / "missing"));
  EXPECT_FALSE(m.Open(tmp.path()));
  // A failed Open leaves the object empty and not on the previous file.
  EXPECT_EQ(m.Size(), 0u);
}

TEST(FsRead, FilesTooLargeAreRefused) {
  ScratchFolder tmp;
  const std::string path = tmp.Write("sparse", "");
  // One byte more than 2^32: a size cut to 32 bits would come out as 1 and be accepted.
  ASSERT_EQ(::truncate(path.c_str(), (off_t{1} << 32) + 1), 0);  // sparse: costs no space
  plat::fs::MappedFile m;
  EXPECT_FALSE(m.Open(path));
  std::vector<uint8_t> out;
  EXPECT_FALSE(plat::fs::ReadWholeFile(path, &out, nullptr, 1u << 20));
}

TEST(FsRead, TextLinesEndsAndLongLines) {
  ScratchFolder tmp;
  using V = std::vector<std::string>;
  // LF and CR LF both end a line, and the last line needs no ending.
  EXPECT_EQ(AllLines(tmp.Write("a", "one\r\ntwo\nthree"), 100), (V{"one", "two", "three"}));
  // Blank lines count, but the final LF starts no fourth line.
  EXPECT_EQ(AllLines(tmp.Write("b", "\n\r\nx\n"), 100), (V{"", "", "x"}));
  EXPECT_EQ(AllLines(tmp.Write("c", "a\rb\n"), 100), (V{"a\rb"}));  // a lone CR stays
  // A line over the limit is split and loses nothing: 8 characters at 3 give pieces of 3, 3 and 2.
  EXPECT_EQ(AllLines(tmp.Write("d", "abcdefgh\nij\n"), 3), (V{"abc", "def", "gh", "ij"}));
  // The CR LF right after a full piece belongs to it, or an empty line would appear before "d".
  EXPECT_EQ(AllLines(tmp.Write("e", "abc\r\nd"), 3), (V{"abc", "d"}));  // exactly maxChars
  EXPECT_EQ(AllLines(tmp.Write("f", ""), 3), V{});
  EXPECT_EQ(AllLines(tmp / "missing", 3), V{"<failed>"});
}

TEST(FsRead, TextLinesCrLfAcrossReadBuffer) {
  ScratchFolder tmp;
  // A CR LF straddling every plausible buffer size still ends the line.
  for (size_t len : {4095u, 8191u, 16383u, 65535u}) {
    // With 4095 characters the CR is the last byte of a 4096-byte block and the LF the first of
    // the next.
    const std::string first(len, 'x');
    // The limit is above the longest line, so no split can hide a mistake at the block edge.
    const auto lines = AllLines(tmp.Write("big", first + "\r\nend\r\n"), 1u << 20);
    ASSERT_EQ(lines.size(), 2u) << len;
    EXPECT_EQ(lines[0], first);
    EXPECT_EQ(lines[1], "end");
  }
}

class FsAtomicWrite : public ::testing::Test {
 protected:
  // The forced failure is shared by the whole process. SIZE_MAX puts it out of reach, also when a
  // test stops early.
  ~FsAtomicWrite() override { plat::fs::FailAtomicWritesAfterForTest(SIZE_MAX); }
  // Dot files are included, which is how a leftover temporary file would be noticed. Sorted
  // because directory_iterator promises no order.
  std::vector<std::string> Entries() const {
    std::vector<std::string> names;
    for (const auto& e : std::filesystem::directory_iterator(tmp_.path()))
      names.push_back(e.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
  }
  ScratchFolder tmp_;
};

TEST_F(FsAtomicWrite, ReplacesAndKeepsPermissions) {
  const std::string path = tmp_.Write("Settings.dat", "old");
  ::chmod(path.c_str(), 0600);
  // The old file was set to 0600 above, so the mode checked below shows that the replacement took
  // over its permissions.
  ASSERT_TRUE(plat::fs::WriteFileAtomic(path, "new contents"));
  EXPECT_EQ(tmp_.Read("Settings.dat"), "new contents");
  struct stat st;
  ASSERT_EQ(::stat(path.c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 0777, 0600u);
  EXPECT_TRUE(plat::fs::WriteFileAtomic(tmp_ / "Fresh.dat", ""));
  EXPECT_EQ(Entries(), (std::vector<std::string>{"Fresh.dat", "Settings.dat"}));
}

TEST_F(FsAtomicWrite, FailureHalfWayLeavesOldFileWhole) {
  const std::string path = tmp_.Write("Profiles.dat", "the old profile");
  // Breaks off after 4 of the 25 bytes, with the new contents partly written.
  plat::fs::FailAtomicWritesAfterForTest(4);
  EXPECT_FALSE(plat::fs::WriteFileAtomic(path, "a much longer new profile"));
  EXPECT_EQ(tmp_.Read("Profiles.dat"), "the old profile");
  EXPECT_EQ(Entries(), std::vector<std::string>{"Profiles.dat"});  // no temporary file left
  // Zero fails before the first byte is written.
  plat::fs::FailAtomicWritesAfterForTest(0);
  EXPECT_FALSE(plat::fs::WriteFileAtomic(path, "x"));
  EXPECT_EQ(tmp_.Read("Profiles.dat"), "the old profile");
}

TEST_F(FsAtomicWrite, UnwritablePlacesFail) {
  EXPECT_FALSE(plat::fs::WriteFileAtomic(tmp_ / "missing/file", "x"));
  std::filesystem::create_directory(tmp_ / "folder");
  EXPECT_FALSE(plat::fs::WriteFileAtomic(tmp_ / "folder", "x"));  // a folder is in the way
  EXPECT_FALSE(plat::fs::WriteFileAtomic(tmp_ / "", "x"));
  // None of the failed saves may leave a temporary file either.
  EXPECT_EQ(Entries(), std::vector<std::string>{"folder"});
}

// A save killed mid-write leaves ".<name>.XXXXXX" beside the file: old ones of that pattern go, and
// nothing else does.
TEST_F(FsAtomicWrite, StaleTemporaryFilesOfOurPatternAreRemoved) {
  // Staleness goes by the last write, so this sets it back two hours, past the 3600 seconds used
  // below.
  const auto age = [&](const std::string& name) {
    std::filesystem::last_write_time(tmp_ / name,
                                     std::filesystem::file_time_type::clock::now() - std::chrono::hours(2));
  };
  // Only the first two fit: a dot, the file's name, a dot and six letters or digits. The others
  // are the file itself, five and seven characters, a "-", another file's name, another case and
  // an extra prefix.
  const char* old[] = {".Profiles.dat.aB3xY9", ".Profiles.dat.000000",  "Profiles.dat",
                       ".Profiles.dat.aB3xY",  ".Profiles.dat.aB3xY90", ".Profiles.dat.aB3-Y9",
                       ".Settings.dat.aB3xY9", ".profiles.dat.aB3xY9",  "x.Profiles.dat.aB3xY9"};
  for (const char* name : old) {
    tmp_.Write(name, "x");
    age(name);
  }
  // Fits the pattern and is kept only for being new.
  tmp_.Write(".Profiles.dat.Fresh1", "a save running now");
  // Six letters and old enough, so being a folder is all that keeps it.
  std::filesystem::create_directory(tmp_ / ".Profiles.dat.Folder");
  age(".Profiles.dat.Folder");

  EXPECT_EQ(plat::fs::RemoveStaleTempFiles(tmp_ / "Profiles.dat", 3600), 2u);
  EXPECT_EQ(Entries(),
            (std::vector<std::string>{".Profiles.dat.Folder", ".Profiles.dat.Fresh1", ".Profiles.dat.aB3-Y9",
                                      ".Profiles.dat.aB3xY", ".Profiles.dat.aB3xY90", ".Settings.dat.aB3xY9",
                                      ".profiles.dat.aB3xY9", "Profiles.dat", "x.Profiles.dat.aB3xY9"}));
  // Each call deals with one file's leftovers: this one was passed over by the call for
  // Profiles.dat.
  EXPECT_EQ(plat::fs::RemoveStaleTempFiles(tmp_ / "Settings.dat", 3600), 1u);
  // A missing folder means nothing to remove and is no error.
  EXPECT_EQ(plat::fs::RemoveStaleTempFiles(tmp_ / "missing/Profiles.dat", 3600), 0u);
}

}  // namespace
