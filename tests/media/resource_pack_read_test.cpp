// Opening and extracting from pack files on disk, and the engine's road through the installed pack.
#include <gtest/gtest.h>

#include <cstdlib>
#include <random>

#include "engine/resource_fixture.h"
#include "media/resource_pack.h"
#include "resource_pack_fixture.h"
#include "tools/packer/packer_core.h"

namespace mvtest {
namespace {

std::string AsString(const std::vector<uint8_t>& v) { return std::string(v.begin(), v.end()); }

std::string Extracted(const CResourcePack& pack, const char* name) {
  uint32_t size = 99;
  void* data = pack.Extract(name, &size);
  if (!data) {
    EXPECT_EQ(size, 0u) << name;
    return "<null>";
  }
  std::string out(static_cast<const char*>(data), size);
  std::free(data);
  return out;
}

class PackRead : public ResourceTest {
 protected:
  void WritePack(std::vector<packer::PackItem> items, const std::string& rel = "data.bin") {
    std::string image, error;
    ASSERT_TRUE(packer::BuildPackImage(std::move(items), &image, &error)) << error;
    root.Write(rel, image);
  }
};

TEST_F(PackRead, APackWrittenByThePackerReadsBackByteForByte) {
  std::mt19937 rng(7);
  std::vector<packer::PackItem> items;
  for (const size_t size : {1, 7, 8, 9, 4096, 100003}) {
    packer::PackItem it{"graph\\Item_" + std::to_string(size) + ".png", std::vector<uint8_t>(size)};
    for (uint8_t& b : it.bytes) b = static_cast<uint8_t>(rng());
    items.push_back(std::move(it));
  }
  WritePack(items);
  CResourcePack pack;
  ASSERT_TRUE(pack.Open());
  EXPECT_EQ(pack.EntryCount(), items.size());
  for (const packer::PackItem& it : items)
    EXPECT_EQ(Extracted(pack, it.name.c_str()), AsString(it.bytes)) << it.name;
  void* data = pack.Extract("graph\\Item_9.png", nullptr);  // size is optional
  EXPECT_NE(data, nullptr);
  std::free(data);
  for (const char* miss : {"graph/Item_9.png", "graph\\item_9.png", "graph\\Item_9.png ", "", "graph"})
    EXPECT_EQ(Extracted(pack, miss), "<null>") << miss;
  EXPECT_EQ(pack.Extract(nullptr, nullptr), nullptr);
}

TEST_F(PackRead, AMissingOrDamagedFileLeavesThePackClosed) {
  CResourcePack pack;
  EXPECT_FALSE(pack.Open());  // no data.bin
  root.Write("empty.bin", "");
  EXPECT_FALSE(pack.Open("empty.bin"));
  RawPack raw;
  raw.entries[0].size = 17;  // runs past the file
  const std::vector<uint8_t> bytes = raw.Bytes();
  root.Write("data.bin", std::string(bytes.begin(), bytes.end()));
  EXPECT_FALSE(pack.Open());
  EXPECT_FALSE(pack.IsOpen());
  EXPECT_EQ(pack.EntryCount(), 0u);
  EXPECT_EQ(Extracted(pack, "a.txt"), "<null>");

  // A good pack opened after a bad one is read; a bad one after a good one closes it again.
  WritePack({{"a.txt", {'x'}}}, "good.bin");
  ASSERT_TRUE(pack.Open((root.path() + "good.bin").c_str()));
  EXPECT_EQ(Extracted(pack, "a.txt"), "x");
  EXPECT_FALSE(pack.Open());
  EXPECT_EQ(Extracted(pack, "a.txt"), "<null>");
}

TEST_F(PackRead, ResourceLoadServesThePackFirstAndAbsoluteNamesFromDisk) {
  root.Write("level/levels.xml", "loose");
  root.Write("strings.xml", "loose strings");
  WritePack({{"level\\levels.xml", {'p', 'a', 'c', 'k'}}});
  CResourcePack pack;
  ASSERT_TRUE(pack.Open());
  InstallResourcePackHook(&pack);
  EXPECT_EQ(Load("level\\levels.xml"), "pack");
  EXPECT_EQ(Load("Level\\Levels.xml"), "loose");  // not in the pack under that spelling
  EXPECT_EQ(Load("level/levels.xml"), "loose");
  EXPECT_EQ(Load(root.path() + "level/levels.xml"), "loose");
  EXPECT_EQ(Load("strings.xml"), "loose strings");
  InstallResourcePackHook(nullptr);
  EXPECT_EQ(Load("level\\levels.xml"), "loose");

  CResourcePack closed;  // a pack that failed to open is installed all the same
  InstallResourcePackHook(&closed);
  EXPECT_EQ(Load("level\\levels.xml"), "loose");
}

}  // namespace
}  // namespace mvtest
