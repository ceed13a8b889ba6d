/*
 * Checks that resource names become full paths: backslashes turn into slashes, relative names go
 * below the program folder and absolute ones stay where they are. Both path calls must agree on
 * each name.
 */
#include "resource_fixture.h"

namespace mvtest {
namespace {

using ResourcePath = ResourceTest;

TEST_F(ResourcePath, NamesBecomePathsBelowTheProgramFolder) {
  const std::string& dir = root.path();
  // 300 + 1 + 5000 + 4 = 5305 characters, to catch a fixed-size path buffer.
  const std::string longName = std::string(300, 'd') + "\\" + std::string(5000, 'n') + ".png";
  const struct {
    std::string name, path;
  } cases[] = {
      {"level\\levels.xml", dir + "level/levels.xml"},
      {"a/b\\c.png", dir + "a/b/c.png"},
      {"/abs/x.txt", "/abs/x.txt"},
      {"\\abs\\y.txt", "/abs/y.txt"},
      {longName, dir + std::string(300, 'd') + "/" + std::string(5000, 'n') + ".png"},  // never cut
  };
  for (const auto& c : cases) {
    EXPECT_EQ(g_qor->Resource_MakePath(c.name.c_str()), c.path) << c.name.substr(0, 40);
    EXPECT_EQ(g_qor->Resource_MakePathW(c.name), c.path) << c.name.substr(0, 40);
  }
  EXPECT_EQ(g_qor->Resource_MakePath(nullptr), dir);
  EXPECT_EQ(g_qor->Resource_MakePath(""), dir);
  EXPECT_EQ(g_qor->Resource_MakePathW(""), dir);
}

}  // namespace
}  // namespace mvtest
