/*
 * Checks the wildcard search for files and folders below a scratch program folder. A call with a
 * wildcard starts a search, and calls with nullptr step through it until one returns null. Files
 * and folders share that one search, so the order in which the two calls are mixed decides which
 * names come out.
 */
#include <filesystem>
#include <vector>

#include "resource_fixture.h"

namespace mvtest {
namespace {

class ResourceEnum : public ResourceTest {
 protected:
  void SetUp() override {
    ResourceTest::SetUp();
    for (const char* f : {"shot002.bmp", "shot001.bmp", "SHOT010.BMP", "shot1.bmp", "shot0001.bmp",
                          "notes.txt", "logo/b.png", "logo/a.png", "logo/c.jpg", "Beta/x", "alpha/x"})
      root.Write(f, "x");
    std::filesystem::create_directories(root / "shot003.bmp");  // a folder that matches the pattern
  }
  // Every name of one search started by `start` (true: EnumFolders).
  static std::vector<std::string> All(const char* wildcard, bool folders) {
    std::vector<std::string> out;
    const char* n = folders ? g_qor->Resource_EnumFolders(wildcard) : g_qor->Resource_EnumFiles(wildcard);
    for (; n; n = folders ? g_qor->Resource_EnumFolders(nullptr) : g_qor->Resource_EnumFiles(nullptr))
      out.push_back(n);
    return out;
  }
};

TEST_F(ResourceEnum, FilesAndFoldersComeSortedOneAtATimeThenNull) {
  // Each question mark stands for exactly one character, so shot1.bmp and shot0001.bmp stay out.
  // The order is by byte: 'S' (0x53) comes before 's' (0x73), and Beta before alpha.
  const struct {
    const char* wildcard;
    bool folders;
    std::vector<std::string> names;
  } cases[] = {
      {"shot???.bmp", false, {"SHOT010.BMP", "shot001.bmp", "shot002.bmp"}},
      {"logo\\*.png", false, {"a.png", "b.png"}},
      {"LOGO/*.*", false, {"a.png", "b.png", "c.jpg"}},
      {"*", true, {"Beta", "alpha", "logo", "shot003.bmp"}},
      {"shot???.bmp", true, {"shot003.bmp"}},
      {"nowhere\\*", false, {}},
      {"*.none", false, {}},
  };
  for (const auto& c : cases) EXPECT_EQ(All(c.wildcard, c.folders), c.names) << c.wildcard;
  EXPECT_EQ(g_qor->Resource_EnumFiles(nullptr), nullptr);  // the search stays closed
}

TEST_F(ResourceEnum, OneSearchIsSharedRestartedByAWildcardAndClosedByShutdown) {
  // Beta sorts first but is a folder, so the file call steps over it.
  ASSERT_STREQ(g_qor->Resource_EnumFiles("*"), "SHOT010.BMP");
  EXPECT_STREQ(g_qor->Resource_EnumFolders(nullptr), "alpha");  // continues past the files before it
  EXPECT_STREQ(g_qor->Resource_EnumFiles(nullptr), "notes.txt");
  EXPECT_STREQ(g_qor->Resource_EnumFiles("logo\\*"), "a.png");
  EXPECT_STREQ(g_qor->Resource_EnumFiles(nullptr), "b.png");
  // c.jpg is still to come at this point, so the null below is due to the shutdown and not to a
  // list that ran out.
  g_qor->System_Shutdown();
  EXPECT_EQ(g_qor->Resource_EnumFiles(nullptr), nullptr);
}

}  // namespace
}  // namespace mvtest
