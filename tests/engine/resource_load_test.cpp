/*
 * Checks how a resource name turns into bytes, first from the pack hook and then from loose files
 * below the program folder. FakePack plays the pack: it matches names exactly and logs each
 * request, while loose files are found without regard to case or separator. The fixture's Load
 * turns each result into a string, so most cases compare text.
 */
#include <cstdlib>
#include <cstring>
#include <map>
#include <vector>

#include "resource_fixture.h"

namespace mvtest {
namespace {

// A stand-in for the packed resource file: exact names, and a record of every name asked.
struct FakePack {
  std::map<std::string, std::string> entries;
  std::vector<std::string> asked;
  // self is the pointer given to SetResourcePackHook. A null return for an unknown name leaves
  // size alone and lets the load go on to the loose files.
  static void* Extract(void* self, const char* name, uint32_t* size) {
    auto* pack = static_cast<FakePack*>(self);
    pack->asked.push_back(name);
    const auto it = pack->entries.find(name);
    if (it == pack->entries.end()) return nullptr;
    void* data = std::malloc(it->second.size());
    std::memcpy(data, it->second.data(), it->second.size());
    *size = static_cast<uint32_t>(it->second.size());
    return data;
  }
};

using ResourceLoad = ResourceTest;

TEST_F(ResourceLoad, LooseNamesIgnoreCaseAndTakeEitherSeparator) {
  root.Write("Level/Levels.xml", "<Levels/>");
  root.Write("graph/iface/IFACE_side.png", "png");
  for (const char* name : {"Level\\Levels.xml", "level\\levels.xml", "LEVEL/LEVELS.XML", "level/Levels.xml"})
    EXPECT_EQ(Load(name), "<Levels/>") << name;
  EXPECT_EQ(Load("graph\\iface\\iface_SIDE.png"), "png");
  EXPECT_EQ(Load(root.path() + "level/levels.xml"),
            "<Levels/>");  // absolute, still case-blind below the folder
}

TEST_F(ResourceLoad, FailuresGiveNullAndTheErrorText) {
  root.Write("folder/inner.txt", "x");
  // A missing file, a folder, a path that runs through a file and an empty name all fail in the
  // same way.
  for (const char* name : {"missing.xml", "folder", "folder\\inner.txt\\more", ""}) {
    EXPECT_EQ(Load(name), "<null>") << name;
    EXPECT_EQ(std::string(g_qor->System_GetErrorMessage()), std::string("Can't load resource: ") + name);
  }
  EXPECT_EQ(g_qor->Resource_Load(nullptr, nullptr), nullptr);
  g_qor->Resource_Free(nullptr);  // does nothing
}

TEST_F(ResourceLoad, AnEmptyLooseFileIsABufferOfNoBytes) {
  root.Write("empty.txt", "");
  // Starts at 7 so that the 0 below proves the load wrote it.
  uint32_t size = 7;
  void* data = g_qor->Resource_Load("empty.txt", &size);
  ASSERT_NE(data, nullptr);
  EXPECT_EQ(size, 0u);
  g_qor->Resource_Free(data);
  data = g_qor->Resource_Load("empty.txt", nullptr);  // size is optional
  EXPECT_NE(data, nullptr);
  g_qor->Resource_Free(data);
}

TEST_F(ResourceLoad, ThePackIsAskedFirstWithTheNameAsGivenAndNeverForAbsoluteNames) {
  root.Write("level/levels.xml", "loose");
  root.Write("only_loose.txt", "loose only");
  FakePack pack;
  pack.entries["level\\levels.xml"] = "packed";
  SetResourcePackHook(&FakePack::Extract, &pack);

  EXPECT_EQ(Load("level\\levels.xml"), "packed");
  EXPECT_EQ(Load("level/levels.xml"), "loose");   // the pack matches exactly
  EXPECT_EQ(Load("Level\\levels.xml"), "loose");  // case too
  EXPECT_EQ(Load("only_loose.txt"), "loose only");
  EXPECT_EQ(Load(root.path() + "level/levels.xml"), "loose");
  EXPECT_EQ(Load("\\nowhere\\levels.xml"), "<null>");
  EXPECT_EQ(Load("c:\\level\\levels.xml"), "<null>");
  // Seven names were loaded but four are logged: the program folder path, the leading backslash
  // and the drive letter count as absolute and skip the pack.
  EXPECT_EQ(pack.asked, (std::vector<std::string>{"level\\levels.xml", "level/levels.xml",
                                                  "Level\\levels.xml", "only_loose.txt"}));

  // A null function detaches the pack even with its pointer still passed, so the loose file shows
  // through.
  SetResourcePackHook(nullptr, &pack);
  EXPECT_EQ(Load("level\\levels.xml"), "loose");
}

}  // namespace
}  // namespace mvtest
