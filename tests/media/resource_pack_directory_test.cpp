// The directory reader over heap copies of exactly the file's size, so that a read past the end is caught
// by the address sanitizer.
#include <gtest/gtest.h>

#include "media/resource_pack.h"
#include "resource_pack_fixture.h"

namespace mvtest {
namespace {

// The entries name no offset, so all of them point at the start of the data and can share its
// single byte. The default "a.txt" entry is cleared first to keep the count exactly n.
RawPack ManyEntries(uint32_t n) {
  RawPack p;
  p.entries.clear();
  for (uint32_t i = 0; i < n; ++i) p.entries.push_back({"f" + std::to_string(i), 1});
  p.data = 1;
  return p;
}

bool Reads(const std::vector<uint8_t>& bytes, PackDirectory* dir) {
  std::vector<uint8_t> exact(bytes);  // exact capacity, nothing beyond the file
  exact.shrink_to_fit();
  return ReadPackDirectory(exact.empty() ? nullptr : exact.data(), static_cast<uint32_t>(exact.size()), dir);
}

TEST(PackDirectory, HeadersAndEntriesAreCheckedAgainstTheFormatAndTheFile) {
  const std::string name999(999, 'n');
  // The default pack has a 21 byte directory: 4 for the count, 12 for the entry's header and 5 for
  // "a.txt". The padding 0xFFFFF - 4 - 17 therefore brings it to exactly 0xFFFFF, the largest size
  // accepted. In the wrapping case 0xFFFFFFF0 + 0x20 comes to 0x10 in 32 bits, which would seem to
  // lie inside the file.
  const struct {
    const char* what;
    RawPack pack;
    bool ok;
  } cases[] = {
      {"one entry, ending at the file's end", {}, true},
      {"directory size 0", {.dirSize = 0}, false},
      {"directory size 1", {.dirSize = 1}, false},
      {"directory size 3", {.dirSize = 3}, false},
      {"directory size 4: a count and no entry", {.dirSize = 4}, false},
      {"directory size 0xFFFFF", {.dirPad = 0xFFFFF - 4 - 17}, true},
      {"directory size 0x100000", {.dirPad = 0x100000 - 4 - 17}, false},
      {"directory past the file",
       {.entries = {RawEntry("a.txt", 1, 0)}, .dirSize = 4 + 17 + 1, .data = 0},
       false},
      {"count 0", {.count = 0}, false},
      {"count 9999", ManyEntries(9999), true},
      {"count 10000", ManyEntries(10000), false},
      {"count above the entries present", {.count = 2, .dirPad = 12}, false},
      {"name length 999", {.entries = {RawEntry(name999)}}, true},
      {"name length 1000", {.entries = {RawEntry(name999 + "n")}}, false},
      {"name length 0", {.entries = {RawEntry("a.txt", 16, {}, 0)}}, false},
      {"name past the directory", {.entries = {RawEntry("a.txt", 16, {}, 6)}}, false},
      {"size 0", {.entries = {RawEntry("a.txt", 0)}}, false},
      {"entry running past the file", {.entries = {RawEntry("a.txt", 17)}}, false},
      {"entry offset past the file", {.entries = {RawEntry("a.txt", 1, 1u << 20)}}, false},
      {"offset + size wrapping round", {.entries = {RawEntry("a.txt", 0x20, 0xFFFFFFF0u)}}, false},
      {"bytes after the last entry", {.dirPad = 40}, true},
  };
  for (const auto& c : cases) {
    PackDirectory dir;
    EXPECT_EQ(Reads(c.pack.Bytes(), &dir), c.ok) << c.what;
    // An entry read before the bad one must not stay behind: with count 2 the first entry is valid
    // and only the second is refused.
    if (!c.ok) {
      EXPECT_TRUE(dir.empty()) << c.what;
    }
  }
  PackDirectory dir;
  EXPECT_FALSE(Reads({}, &dir));
  EXPECT_FALSE(Reads({4, 0, 0}, &dir));  // shorter than the directory size field
}

TEST(PackDirectory, EntriesKeepOffsetsAndSizesAndTheFirstOfTwoNamesWins) {
  RawPack p;
  // Room for 10 bytes of the first entry and 20 of its namesake behind them. The two differ in
  // offset and size, so the checks below can tell which one was kept.
  p.data = 30;
  p.entries = {{"level\\levels.xml", 10}, {"b", 5}, {"level\\levels.xml", 20}};
  // Set only after the entries are in place, because DataStart() depends on their number and the
  // lengths of their names.
  p.entries[1].offset = p.DataStart() + 25;
  p.entries[2].offset = p.DataStart() + 10;
  PackDirectory dir;
  ASSERT_TRUE(Reads(p.Bytes(), &dir));
  ASSERT_EQ(dir.size(), 2u);
  EXPECT_EQ(dir["level\\levels.xml"].offset, p.DataStart());
  EXPECT_EQ(dir["level\\levels.xml"].size, 10u);
  EXPECT_EQ(dir["b"].offset, p.DataStart() + 25);
  EXPECT_EQ(dir["b"].size, 5u);
}

}  // namespace
}  // namespace mvtest
