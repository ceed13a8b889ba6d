// The generator's test module: a valid four-channel MOD layout, the same bytes every time, and a
// manifest line that names a .mod and nothing else.
#include "tools/datagen/tracker_module.h"

#include <gtest/gtest.h>

#include <cstring>

namespace datagen {
namespace {

TEST(DatagenModule, WritesAFourChannelModOfThreePatternsAndOneLoopedSample) {
  const std::vector<uint8_t> mod = MakeModFile();
  EXPECT_EQ(mod, MakeModFile());
  const size_t header = 1084, pattern = 64 * 4 * 4, sample = 64;
  ASSERT_EQ(mod.size(), header + 3 * pattern + sample);
  EXPECT_EQ(std::memcmp(mod.data() + 1080, "M.K.", 4), 0);
  EXPECT_EQ(mod[950], 4);  // orders 0 1 2 1
  EXPECT_EQ(std::vector<uint8_t>(mod.begin() + 952, mod.begin() + 956), (std::vector<uint8_t>{0, 1, 2, 1}));
  EXPECT_EQ(mod[20 + 22] << 8 | mod[20 + 23], 32);  // sample 1: 32 words, looped whole
  EXPECT_EQ(mod[20 + 28] << 8 | mod[20 + 29], 32);
}

TEST(DatagenModule, TheManifestLineNamesAModAndNothingElse) {
  ModuleDesc d;
  std::string error;
  EXPECT_TRUE(ParseModule(Entry{"module", "sound\\layer\\tune.mod", {}, "m.txt:1"}, &d, &error)) << error;
  EXPECT_EQ(d.name, "sound\\layer\\tune.mod");
  EXPECT_FALSE(ParseModule(Entry{"module", "tune.ogg", {}, "m.txt:2"}, &d, &error));
  EXPECT_NE(error.find("m.txt:2"), std::string::npos);
  EXPECT_FALSE(ParseModule(Entry{"module", "tune.mod", {{"tempo", "90"}}, "m.txt:3"}, &d, &error));
}

}  // namespace
}  // namespace datagen
