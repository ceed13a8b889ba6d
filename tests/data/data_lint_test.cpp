// The lint over the built game, and over an unpacked copy of it with one thing spoilt.
#include "data/data_lint.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>

#include "media/resource_pack.h"
#include "media/resource_pack_format.h"
#include "platform/fs.h"
#include "platform/scratch_folder.h"

namespace mvtest {
namespace {

using ::testing::Contains;
using ::testing::HasSubstr;

std::string GameFolder() {
  // A variable that is set but empty counts as unset, so the built folder is used then too.
  const char* dir = std::getenv("MV_GAME_DIR");
  return dir && *dir ? dir : MV_BUILT_GAME_DIR;
}

// Joins the problems into one string, so that comparing it with "" prints every problem on
// failure.
std::string Lines(const std::vector<std::string>& problems) {
  std::string out;
  for (const std::string& p : problems) out += "  " + p + "\n";
  return out;
}

// The built game as loose files only: its loose files (not the programs) and every pack entry.
void CopyUnpacked(const std::string& game, const ScratchFolder& to) {
  namespace stdfs = std::filesystem;
  // With an empty path the files below would be written relative to the working directory.
  ASSERT_FALSE(to.path().empty());
  for (const stdfs::directory_entry& e : stdfs::recursive_directory_iterator(game)) {
    // The owner's execute bit is what marks a program here, so a data file carrying that bit would
    // be left out of the copy.
    const bool program = (e.status().permissions() & stdfs::perms::owner_exec) != stdfs::perms::none;
    // The pack itself stays behind, so the copy can answer a lookup from loose files only.
    if (!e.is_regular_file() || program || e.path().filename() == CResourcePack::kFileName) continue;
    const stdfs::path dest = to.path() / e.path().lexically_relative(game);
    stdfs::create_directories(dest.parent_path());
    stdfs::copy_file(e.path(), dest);
  }
  plat::fs::MappedFile file;
  // Plain concatenation: `game` must already end in a slash, which the fixture's SetUp sees to.
  ASSERT_TRUE(file.Open(game + CResourcePack::kFileName));
  PackDirectory dir;
  ASSERT_TRUE(ReadPackDirectory(file.Data(), file.Size(), &dir));
  for (const auto& [name, entry] : dir) {
    // The buffer gets the entry's full size first, because Scramble writes the readable bytes
    // straight into it.
    std::string bytes(entry.size, '\0');
    packfmt::Scramble(file.Data() + entry.offset, reinterpret_cast<uint8_t*>(bytes.data()), entry.size);
    std::string rel = name;
    // Pack names use backslashes. Unchanged, 'check\title.png' would become one oddly named file
    // instead of title.png in the folder check.
    std::replace(rel.begin(), rel.end(), '\\', '/');
    to.Write(rel, bytes);
  }
}

class DataLint : public ::testing::Test {
 protected:
  void SetUp() override {
    game = GameFolder();
    if (game.back() != '/') game += '/';
    ASSERT_TRUE(std::filesystem::exists(game + CResourcePack::kFileName)) << game << " holds no built game";
  }
  std::string game;
};

TEST_F(DataLint, TheBuiltGameAndItsUnpackedCopyAreSound) {
  EXPECT_EQ(Lines(LintGameFolder(game)), "");
  ScratchFolder copy;
  // An ASSERT inside a helper only leaves that helper; this wrapper stops the test too, so a
  // half-made copy is never linted.
  ASSERT_NO_FATAL_FAILURE(CopyUnpacked(game, copy));
  EXPECT_EQ(Lines(LintGameFolder(copy.path())), "");
}

// With no data to refer to anything, what is reported here must come from the names the program
// itself needs.
TEST_F(DataLint, AnEmptyFolderLacksWhatTheProgramOpens) {
  ScratchFolder empty;
  const std::vector<std::string> problems = LintGameFolder(empty.path());
  EXPECT_THAT(problems, Contains(HasSubstr("'strings.xml' is not shipped")));
  EXPECT_THAT(problems, Contains(HasSubstr("font 'FONT_text_italic' is not loaded")));
}

// Replaces the first `from` in a file of the copy.
void Replace(const ScratchFolder& game, const char* file, const std::string& from, const std::string& to) {
  // Only the first match changes, so `from` has to be specific enough to hit the intended element.
  // A text that is not found fails the test, since the copy would otherwise stay sound.
  std::string text = game.Read(file);
  const size_t at = text.find(from);
  ASSERT_NE(at, std::string::npos) << file << " has no " << from;
  text.replace(at, from.size(), to);
  game.Write(file, text);
}

// `spoil` is a plain function pointer, so its lambdas cannot capture. `reported` need only be part
// of one problem line.
struct Spoilt {
  const char* label;
  void (*spoil)(const ScratchFolder& game);
  const char* reported;
};
// GoogleTest finds this by argument-dependent lookup and shows the label instead of the struct's
// raw bytes.
void PrintTo(const Spoilt& s, std::ostream* os) { *os << s.label; }

// Each of these still runs from loose files, whose lookup ignores case; packed, they would fail.
const Spoilt kSpoilt[] = {
    {"FontTextureCase",
     [](const ScratchFolder& g) {
       Replace(g, "fonts/fonts.xml", R"(tex="text22.png")", R"(tex="Text22.png")");
     },
     R"(font 'FONT_text': 'fonts\Text22.png' is not shipped (there is 'fonts\text22.png'))"},
    {"StringPictureCase",
     [](const ScratchFolder& g) {
       Replace(g, "strings.xml", R"(png="check\title.png")", R"(png="check\Title.png")");
     },
     R"(picture 'check\Title.png' is neither shipped nor a region (there is 'check\title.png'))"},
    {"AtlasWithSlash",
     [](const ScratchFolder& g) {
       // Names are compared with backslashes, so a slash alone makes a different name.
       Replace(g, "check/pieces.xml", R"(file="check\pieces.png")", R"(file="check/pieces.png")");
     },
     R"(check\pieces.xml: 'check/pieces.png' is not shipped)"},
    {"RegionCase",
     [](const ScratchFolder& g) {
       // Here the definition changes and not the reference: the program still asks for
       // 'piece_red.png', which no region is called any more.
       Replace(g, "check/pieces.xml", R"(name="check\piece_red.png")", R"(name="check\Piece_red.png")");
     },
     R"(the program: picture 'check\piece_red.png' is neither shipped nor a region (there is 'check\Piece_red.png'))"},
    {"FolderCase", [](const ScratchFolder& g) { g.Write("Check/extra.png", g.Read("check/loose.png")); },
     R"(names that differ only in case: 'Check\' 'check\')"},
    {"FontFileOneByteShort",
     [](const ScratchFolder& g) { g.Write("fonts/text22.fnt", g.Read("fonts/text22.fnt").substr(1)); },
     R"(font 'FONT_text': 'fonts\text22.fnt' has 2047 bytes, not 2048)"},
    {"HogTutorialObjectMissing",
     [](const ScratchFolder& g) {
       // Two pictures have to go: level 1 then has 10, while removing one would leave the eleventh
       // the tutorial needs. Only the start tag is renamed, so the file stays well-formed just as
       // long as these elements close themselves.
       Replace(g, "hog/layouts.xml", "<picture hidden=\"o11.png\"", "<unused hidden=\"o11.png\"");
       Replace(g, "hog/layouts.xml", "<picture hidden=\"o10.png\"", "<unused hidden=\"o10.png\"");
     },
     R"(hog\layouts.xml: level 1: 10 pictures; the tutorial waits for the eleventh)"},
    {"HogIconCase",
     [](const ScratchFolder& g) {
       Replace(g, "hog/layouts.xml", R"(hint_on="i3.png")", R"(hint_on="I3.png")");
     },
     R"(picture 'hog\1\I3.png' is neither shipped nor a region (there is 'hog\1\i3.png'))"},
    {"ByteOrderMark",
     [](const ScratchFolder& g) { g.Write("strings.xml", "\xEF\xBB\xBF" + g.Read("strings.xml")); },
     "strings.xml: does not parse as XML"},
};

class SpoiltCopy : public DataLint, public ::testing::WithParamInterface<Spoilt> {};

// Each case spoils a fresh copy, so faults cannot add up or hide one another.
TEST_P(SpoiltCopy, IsReported) {
  ScratchFolder copy;
  ASSERT_NO_FATAL_FAILURE(CopyUnpacked(game, copy));
  ASSERT_NO_FATAL_FAILURE(GetParam().spoil(copy));
  const std::vector<std::string> problems = LintGameFolder(copy.path());
  // One matching line is enough, because a single fault may cause several problems; the full list
  // is printed on failure.
  EXPECT_THAT(problems, Contains(HasSubstr(GetParam().reported))) << Lines(problems);
}

// Labels become part of the test names, as in Cases/SpoiltCopy.IsReported/RegionCase, so they must
// be unique and hold only letters, digits or underscores.
INSTANTIATE_TEST_SUITE_P(Cases, SpoiltCopy, ::testing::ValuesIn(kSpoilt),
                         [](const auto& info) { return std::string(info.param.label); });

}  // namespace
}  // namespace mvtest
