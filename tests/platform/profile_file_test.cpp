/*
 * Checks reading and writing of sectioned key=value settings files, from ordinary text to damaged
 * and oversized input. The read tests share one sample text; the write tests compare the file's
 * exact bytes afterwards, because a write may change only the line it concerns. Text encoding,
 * line ends and a byte order mark have to survive a write. ScratchFolder supplies the real files
 * and removes them when the test ends.
 */
#include "platform/profile_file.h"

#include <gtest/gtest.h>

#include <climits>

#include "scratch_folder.h"

namespace {

using mvtest::ScratchFolder;
using plat::ProfileFile;

// Each line stands for one parsing rule. [Main] appears twice in different case, with another
// section between, so a lookup has to go on past the first block to find Late.
constexpr const char* kSample =
    "stray=1\n"
    "  [Main]  \n"
    "Volume = 80\n"
    "Empty=\n"
    "Word=abc\n"
    "Mixed=102abc\n"
    "Neg=-5\n"
    "Plus=+7\n"
    "Quoted = \"  spaced  \"\n"
    "Half=\"open\n"
    "   Lead=   7\n"
    "Dup=1\n"
    "dup=2\n"
    "Big=99999999999999999999\n"
    "Max=2147483647\n"
    "Eq=a=b\n"
    "no equals sign here\n"
    "[ other ]\n"
    "Volume=5\n"
    "[main]\n"
    "Late=3\n";

class ProfileRead : public ::testing::Test {
 protected:
  ProfileRead() : file_(tmp_.Write("Settings.dat", kSample)) {}
  // Must stay declared before file_: members are initialised in this order, and file_ needs the
  // path that Write returns.
  ScratchFolder tmp_;
  ProfileFile file_;
};

// The default is for a missing section, a missing key or an empty value. A value that is present
// but does not start with a number gives 0, and so does a negative one. Digits count up to the
// first other character, so 102abc gives 102, and a number too large for int stops at INT_MAX.
TEST_F(ProfileRead, GetIntRules) {
  struct Case {
    const char* section;
    const char* key;
    int def;
    int want;
  } cases[] = {
      {"Main", "Volume", -1, 80},  {"MAIN", "vOLUME", -1, 80},  // names ignore case
      {"Nope", "Volume", 42, 42},                               // missing section
      {"Main", "Nokey", 42, 42},                                // missing key
      {"Main", "Empty", 9, 9},                                  // empty value
      {"Main", "Word", 9, 0},      {"Main", "Mixed", 9, 102},   {"Main", "Neg", 9, 0},
      {"Main", "Plus", 9, 7},      {"Main", "Lead", 9, 7},      {"Main", "Dup", 9, 1},  // first wins
      {"Main", "Big", 9, INT_MAX}, {"Main", "Max", 9, INT_MAX}, {"Main", "Quoted", 9, 0},
      {"other", "Volume", 9, 5},   {"Main", "Late", 9, 3},  // a later section of the same name
      {"", "stray", 9, 9},                                  // keys before any section belong to none
  };
  for (const Case& c : cases)
    EXPECT_EQ(file_.GetInt(c.section, c.key, c.def), c.want) << c.section << "/" << c.key;
}

// One enclosing pair of quotes is removed and protects the blanks inside; a lone quote is kept as
// text. The line is split at its first equals sign, so "Eq=a=b" gives "a=b".
TEST_F(ProfileRead, GetStringRules) {
  EXPECT_EQ(file_.GetString("Main", "Volume", "d", 100), "80");
  EXPECT_EQ(file_.GetString("Main", "Quoted", "d", 100), "  spaced  ");
  EXPECT_EQ(file_.GetString("Main", "Half", "d", 100), "\"open");
  EXPECT_EQ(file_.GetString("Main", "Eq", "d", 100), "a=b");
  EXPECT_EQ(file_.GetString("Main", "Empty", "d", 100), "");
  EXPECT_EQ(file_.GetString("Main", "Missing", "default", 100), "default");
  // The last argument caps the length of the result, and the default is cut in the same way:
  // "default" with 3 gives "def".
  EXPECT_EQ(file_.GetString("Main", "Word", "d", 2), "ab");
  EXPECT_EQ(file_.GetString("Main", "Missing", "default", 3), "def");
  EXPECT_EQ(file_.GetString("Main", "Word", "d", 0), "");
}

TEST(ProfileMissing, MissingFileGivesDefaults) {
  ScratchFolder tmp;
  ProfileFile f(tmp / "none.ini");
  EXPECT_EQ(f.GetInt("A", "b", 17), 17);
  EXPECT_EQ(f.GetString("A", "b", "zz", 10), "zz");
  // A path that names a folder behaves like a missing file.
  ProfileFile folder(tmp.path());
  EXPECT_EQ(folder.GetInt("A", "b", 17), 17);
}

// A null `before` means that the file does not exist, while an empty one means an existing empty
// file. A replaced line takes the caller's spelling of the key, but the section header keeps its
// own. A new key goes straight after the section's last key, ahead of the blank line that
// separates the next section. Values with outer blanks or quotes get an extra pair of quotes,
// since reading removes one pair.
TEST(ProfileWrite, Placement) {
  struct Case {
    const char* name;
    const char* before;
    const char* section;
    const char* key;
    const char* value;
    const char* after;
  } cases[] = {
      {"new file", nullptr, "S", "k", "v", "[S]\nk=v\n"},
      {"replace", "[A]\nx=1\ny=2\n", "a", "X", "5", "[A]\nX=5\ny=2\n"},
      {"insert after last key", "[A]\nx=1\n\n[B]\nz=1\n", "A", "y", "2", "[A]\nx=1\ny=2\n\n[B]\nz=1\n"},
      {"section without keys", "[A]\n[B]\n", "A", "y", "2", "[A]\ny=2\n[B]\n"},
      {"append section", "[A]\nx=1\n", "C", "k", "v", "[A]\nx=1\n[C]\nk=v\n"},
      {"no final line end", "[A]\nx=1", "A", "x", "2", "[A]\nx=2\n"},
      {"crlf kept", "[A]\r\nx=1\r\n", "A", "y", "2", "[A]\r\nx=1\r\ny=2\r\n"},
      {"crlf append", "[A]\r\nx=1\r\n", "B", "y", "2", "[A]\r\nx=1\r\n[B]\r\ny=2\r\n"},
      {"other lines untouched", "; note\n[A]\n  x = 1 \n", "A", "x", "", "; note\n[A]\nx=\n"},
      {"blanks quoted", "", "A", "x", " pad ", "[A]\nx=\" pad \"\n"},
      {"quotes quoted", "", "A", "x", "\"q\"", "[A]\nx=\"\"q\"\"\n"},
  };
  for (const Case& c : cases) {
    ScratchFolder tmp;
    if (c.before) tmp.Write("p.ini", c.before);
    ProfileFile f(tmp / "p.ini");
    ASSERT_TRUE(f.WriteString(c.section, c.key, c.value)) << c.name;
    EXPECT_EQ(tmp.Read("p.ini"), c.after) << c.name;
    // Reading through the same object shows that it sees its own write.
    EXPECT_EQ(f.GetString(c.section, c.key, "<none>", 100), c.value) << c.name;
  }
}

TEST(ProfileWrite, RefusesWhatWouldNotReadBack) {
  ScratchFolder tmp;
  tmp.Write("p.ini", "[A]\nx=1\n");
  ProfileFile f(tmp / "p.ini");
  // Written as it stands, this value would start a section of its own. The other refusals concern
  // names that would parse differently: "x=y" would come back as key x, and " x" would lose its
  // blank.
  EXPECT_FALSE(f.WriteString("A", "x", "1\n[B]\ny=2"));
  EXPECT_FALSE(f.WriteString("A", "x=y", "1"));
  EXPECT_FALSE(f.WriteString("A", "", "1"));
  EXPECT_FALSE(f.WriteString("A", " x", "1"));
  EXPECT_FALSE(f.WriteString("A]", "x", "1"));
  EXPECT_FALSE(f.WriteString("A\r", "x", "1"));
  EXPECT_EQ(tmp.Read("p.ini"), "[A]\nx=1\n");
}

TEST(ProfileWrite, Utf8BomKept) {
  ScratchFolder tmp;
  tmp.Write("p.ini", "\xEF\xBB\xBF[A]\nx=1\n");
  ProfileFile f(tmp / "p.ini");
  // The mark stands in front of the first header and must not hide section A.
  EXPECT_EQ(f.GetInt("A", "x", 9), 1);
  ASSERT_TRUE(f.WriteString("A", "x", "2"));
  EXPECT_EQ(tmp.Read("p.ini"), "\xEF\xBB\xBF[A]\nx=2\n");
}

// Encodes as little-endian UTF-16 with its byte order mark, low byte first: U+20AC becomes AC 20.
std::string Utf16(std::u16string_view s) {
  std::string out = "\xFF\xFE";
  for (char16_t c : s) {
    out.push_back(static_cast<char>(c & 0xFF));
    out.push_back(static_cast<char>(c >> 8));
  }
  return out;
}

TEST(ProfileWrite, Utf16FileReadAndKept) {
  ScratchFolder tmp;
  tmp.Write("p.ini", Utf16(u"[A]\r\nname=Caf\u00e9 \u65e5\r\nn=12\r\n"));
  ProfileFile f(tmp / "p.ini");
  EXPECT_EQ(f.GetInt("a", "N", 0), 12);
  // Strings come back in the single-byte code page: U+00E9 is byte E9, and U+65E5, which has no
  // place there, reads as a question mark. Writing converts the other way, so byte 80 is stored as
  // U+20AC.
  EXPECT_EQ(f.GetString("A", "name", "", 100), "Caf\xE9 ?");
  ASSERT_TRUE(f.WriteString("A", "m", "\x80"));
  // The untouched line keeps its character the code page lacks.
  EXPECT_EQ(tmp.Read("p.ini"), Utf16(u"[A]\r\nname=Caf\u00e9 \u65e5\r\nn=12\r\nm=\u20ac\r\n"));
}

TEST(ProfileHostile, BinaryAndHugeFiles) {
  ScratchFolder tmp;
  std::string junk;
  // Computed rather than random bytes, so that a failure repeats on the next run.
  for (int i = 0; i < 200000; ++i) junk.push_back(static_cast<char>((i * 7919) ^ (i >> 3)));
  tmp.Write("junk.ini", junk);
  ProfileFile j(tmp / "junk.ini");
  EXPECT_EQ(j.GetInt("A", "b", 5), 5);
  EXPECT_TRUE(j.WriteString("A", "b", "6"));
  EXPECT_EQ(j.GetInt("A", "b", 5), 6);

  // The literal is taken up to its zero byte, so the file holds three bytes: the mark and half of
  // the bracket.
  tmp.Write("odd.ini", "\xFF\xFE[\0");  // a UTF-16 file cut mid-character
  EXPECT_EQ(ProfileFile(tmp / "odd.ini").GetInt("A", "b", 5), 5);

  // Eight bytes over the limit. The key stands at the very start, yet the default must come back,
  // because nothing is read from an oversized file.
  const std::string huge = "[A]\nb=1\n" + std::string(ProfileFile::kMaxFileBytes, 'x');
  tmp.Write("huge.ini", huge);
  ProfileFile h(tmp / "huge.ini");
  EXPECT_EQ(h.GetInt("A", "b", 5), 5);
  EXPECT_FALSE(h.WriteString("A", "b", "2"));  // not rewritten from a partial view
  EXPECT_EQ(tmp.Read("huge.ini").size(), huge.size());
  EXPECT_FALSE(h.Readable());
  // A missing file counts as readable, which sets it apart from one that was refused.
  EXPECT_TRUE(ProfileFile(tmp / "missing.ini").Readable());
  EXPECT_TRUE(j.Readable());

  // A write that would take the file over the limit is refused, so that it can still be read.
  const std::string full = "[A]\nb=1\n" + std::string(ProfileFile::kMaxFileBytes - 12, ';') + "\n";
  // The size is 8 + (limit - 12) + 1, three bytes below the limit. Changing b=1 to b=2 keeps that
  // size, but adding "c=3" with its line end takes four bytes and would pass the limit by one.
  tmp.Write("full.ini", full);
  ProfileFile f(tmp / "full.ini");
  EXPECT_EQ(f.GetInt("A", "b", 5), 1);
  EXPECT_TRUE(f.WriteString("A", "b", "2"));
  EXPECT_FALSE(f.WriteString("A", "c", "3"));
  EXPECT_EQ(f.GetInt("A", "b", 5), 2);
  EXPECT_TRUE(f.Readable());
}

}  // namespace
