// The packer: layout, refusals, folder scans and lists.
#include <gtest/gtest.h>

#include <filesystem>
#include <map>

#include "media/resource_pack.h"
#include "media/resource_pack_format.h"
#include "platform/scratch_folder.h"
#include "tools/packer/packer_core.h"

namespace mvtest {
namespace {

using packer::PackItem;

std::vector<uint8_t> Bytes(const std::string& s) { return std::vector<uint8_t>(s.begin(), s.end()); }

// name -> contents of a pack image.
std::map<std::string, std::string> ReadBack(const std::string& image) {
  // Goes through the game's own directory reader, so a pack counts as good only if that accepts
  // it. An unreadable image gives the single name "<bad>" rather than an empty map.
  PackDirectory dir;
  const auto* p = reinterpret_cast<const uint8_t*>(image.data());
  if (!ReadPackDirectory(p, static_cast<uint32_t>(image.size()), &dir)) return {{"<bad>", ""}};
  std::map<std::string, std::string> out;
  for (const auto& [name, e] : dir) {
    std::string bytes(e.size, '\0');
    // Scrambling is an XOR with a fixed key, so the same call restores the plain bytes. The reader
    // has already refused entries that run past the image, so offset and size need no check here.
    packfmt::Scramble(p + e.offset, reinterpret_cast<uint8_t*>(bytes.data()), e.size);
    out[name] = bytes;
  }
  return out;
}

TEST(Packer, TheImageIsLaidOutInNameOrder) {
  std::string image, error;
  // Handed over with b first, so the order in the image has to come from sorting.
  ASSERT_TRUE(packer::BuildPackImage({{"b", Bytes("xy")}, {"a", Bytes("z")}}, &image, &error)) << error;
  const uint8_t k = packfmt::kKey;
  // Offsets count from the start of the image. The directory takes 4 + 2 * (12 + 1) = 30 bytes and
  // its size field 4 more, so the data begins at 34; a has one byte, which puts b at 35.
  const std::vector<uint8_t> dir = {2,  0, 0, 0,                                // count
                                    34, 0, 0, 0, 1, 0, 0, 0, 1, 0, 0, 0, 'a',   // a: offset 34, size 1
                                    35, 0, 0, 0, 2, 0, 0, 0, 1, 0, 0, 0, 'b'};  // b: offset 35, size 2
  std::string expected = {30, 0, 0, 0};                                         // the directory's size, plain
  for (uint8_t b : dir) expected.push_back(static_cast<char>(b ^ k));
  for (char c : std::string("zxy")) expected.push_back(static_cast<char>(c ^ k));
  EXPECT_EQ(image, expected);
}

TEST(Packer, RefusesWhatTheFormatCannotHold) {
  const std::string name999(999, 'n');
  std::vector<PackItem> many;
  for (int i = 0; i < 10000; ++i) many.push_back({"f" + std::to_string(i), {1}});
  std::vector<PackItem> longNames;
  // Each name is 981 to 984 bytes long and so allowed, and 1100 files are few enough. Only the sum
  // is too large: at least 1100 * (12 + 981) = 1092300 bytes, against a limit below 0x100000 =
  // 1048576.
  for (int i = 0; i < 1100; ++i) longNames.push_back({std::to_string(i) + std::string(980, 'n'), {1}});
  const struct {
    const char* what;
    std::vector<PackItem> items;
    bool ok;
  } cases[] = {
      {"nothing", {}, false},
      {"an empty file", {{"a", Bytes("x")}, {"empty.txt", {}}}, false},
      {"an empty name", {{"", {1}}}, false},
      {"a name of 999 bytes", {{name999, {1}}}, true},
      {"a name of 1000 bytes", {{name999 + "n", {1}}}, false},
      {"a name twice", {{"a", {1}}, {"b", {2}}, {"a", {3}}}, false},
      {"9999 files", std::vector<PackItem>(many.begin(), many.begin() + 9999), true},
      {"10000 files", many, false},
      {"names over the directory's limit", longNames, false},
  };
  for (const auto& c : cases) {
    // Starts with old contents, which a successful build has to replace: if it appended, the
    // reader would take "old" for part of the directory size.
    std::string image = "old", error;
    EXPECT_EQ(packer::BuildPackImage(c.items, &image, &error), c.ok) << c.what;
    if (c.ok) {
      EXPECT_EQ(ReadBack(image).size(), c.items.size()) << c.what;
    } else {
      EXPECT_FALSE(error.empty()) << c.what;
    }
  }
  std::string image, error;
  // The good file comes first, so the message has to name the file at fault and not simply the
  // first one.
  ASSERT_FALSE(packer::BuildPackImage({{"ok.txt", {1}}, {"sound\\empty.ogg", {}}}, &image, &error));
  EXPECT_NE(error.find("sound\\empty.ogg"), std::string::npos) << error;
}

class PackerFiles : public ::testing::Test {
 protected:
  void SetUp() override {
    tree.Write("level/levels.xml", "<Levels/>");
    tree.Write("graph/logo/QEL_Logo.jpg", "jpeg bytes");
    tree.Write("strings.xml", "<Strings/>");
  }
  // An empty list packs the whole folder; otherwise it is the path of a list file. Failure comes
  // back as the single name "<failed>", with the reason in error.
  std::map<std::string, std::string> Pack(const std::string& list, std::string* error) {
    const std::string out = outDir / "data.bin";
    if (!packer::WritePack(out, tree.path(), list, error)) return {{"<failed>", ""}};
    return ReadBack(outDir.Read("data.bin"));
  }
  // Two folders, so that the pack is normally written outside the tree being scanned and leftovers
  // beside it can be counted.
  ScratchFolder tree, outDir;
};

TEST_F(PackerFiles, AFolderIsPackedWithBackslashNamesInExactCaseTheSameEveryTime) {
  std::string error;
  const std::map<std::string, std::string> want = {{"graph\\logo\\QEL_Logo.jpg", "jpeg bytes"},
                                                   {"level\\levels.xml", "<Levels/>"},
                                                   {"strings.xml", "<Strings/>"}};
  EXPECT_EQ(Pack("", &error), want) << error;
  const std::string first = outDir.Read("data.bin");
  // Only the time of the file changes, not its contents, so the second pack must match the first
  // byte for byte.
  std::filesystem::last_write_time(tree / "strings.xml", std::filesystem::file_time_type::clock::now());
  Pack("", &error);
  EXPECT_EQ(outDir.Read("data.bin"), first);

  // The pack written into the folder it packs is not packed into itself.
  ASSERT_TRUE(packer::WritePack(tree / "data.bin", tree.path(), "", &error)) << error;
  // The second run is the one that matters, as only now does the folder hold a finished data.bin
  // for the scan to come across.
  ASSERT_TRUE(packer::WritePack(tree / "data.bin", tree.path(), "", &error)) << error;
  EXPECT_EQ(ReadBack(tree.Read("data.bin")), want);
}

TEST_F(PackerFiles, AnEmptyFileOrAnUnpackableNameFailsAndLeavesTheOldPack) {
  std::string error;
  ASSERT_EQ(Pack("", &error).size(), 3u);
  const std::string old = outDir.Read("data.bin");
  const std::string empty = tree.Write("sound/empty.ogg", "");
  EXPECT_EQ(Pack("", &error).count("<failed>"), 1u);
  EXPECT_NE(error.find("sound\\empty.ogg"), std::string::npos) << error;
  EXPECT_EQ(outDir.Read("data.bin"), old);
  // Removed so that the next failure can only come from the odd name.
  std::filesystem::remove(empty);
  // Packed names use the backslash as separator, so this file would get the same name as a
  // name.txt in a folder called odd.
  tree.Write("odd\\name.txt", "x");  // one file whose name holds a backslash
  EXPECT_EQ(Pack("", &error).count("<failed>"), 1u);
  EXPECT_NE(error.find("odd\\name.txt"), std::string::npos) << error;
  EXPECT_EQ(outDir.Read("data.bin"), old);
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(outDir.path()), {}), 1);  // no temporary left
}

TEST_F(PackerFiles, AListNamesTheFilesExactly) {
  std::string error;
  // Mixes a comment, both kinds of line end, an empty line, outer spaces and forward slashes; the
  // names still come out trimmed and with backslashes.
  tree.Write("list.txt", "# packed files\r\nlevel\\levels.xml\r\n\r\n  graph/logo/QEL_Logo.jpg  \n");
  EXPECT_EQ(Pack(tree / "list.txt", &error),
            (std::map<std::string, std::string>{{"graph\\logo\\QEL_Logo.jpg", "jpeg bytes"},
                                                {"level\\levels.xml", "<Levels/>"}}))
      << error;
  // In turn: wrong case, a step up with "..", an absolute path, a doubled separator, a name listed
  // twice and a file that does not exist. One bad line fails the whole pack.
  for (const char* bad : {"Level\\levels.xml", "level\\..\\strings.xml", "/etc/hostname",
                          "level\\\\levels.xml", "strings.xml\nstrings.xml", "missing.txt"}) {
    tree.Write("bad.txt", bad);
    EXPECT_EQ(Pack(tree / "bad.txt", &error).count("<failed>"), 1u) << bad;
  }
  // A list that cannot be read is an error and does not fall back to packing the whole folder.
  EXPECT_EQ(Pack(tree / "no_such_list.txt", &error).count("<failed>"), 1u);
}

}  // namespace
}  // namespace mvtest
