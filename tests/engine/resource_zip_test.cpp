#include "engine/resource_zip.h"

#include <zip.h>

#include "resource_fixture.h"

namespace mvtest {
namespace {

class ResourceZip : public ResourceTest {
 protected:
  void SetUp() override {
    ResourceTest::SetUp();
    // A real archive of one file, then scrambled as a zip pack is on disk.
    const std::string plain = root / "plain.zip";
    zipFile z = zipOpen(plain.c_str(), APPEND_STATUS_CREATE);
    ASSERT_NE(z, nullptr);
    ASSERT_EQ(zipOpenNewFileInZip(z, "level\\levels.xml", nullptr, nullptr, 0, nullptr, 0, nullptr,
                                  Z_DEFLATED, Z_DEFAULT_COMPRESSION),
              ZIP_OK);
    ASSERT_EQ(zipWriteInFileInZip(z, "<Levels/>", 9), ZIP_OK);
    ASSERT_EQ(zipCloseFileInZip(z), ZIP_OK);
    ASSERT_EQ(zipClose(z, nullptr), ZIP_OK);
    std::string bytes = root.Read("plain.zip");
    for (char& c : bytes) c = static_cast<char>(c ^ kZipPackKey);
    root.Write("Pack.zip", bytes);
  }
};

TEST_F(ResourceZip, AttachTestOpensAndRefusesWhatItCannotKeep) {
  EXPECT_FALSE(g_qor->Resource_AttachPack("plain.zip", nullptr));  // not scrambled
  EXPECT_FALSE(g_qor->Resource_AttachPack("missing.zip", nullptr));
  EXPECT_FALSE(g_qor->Resource_AttachPack("Pack.zip", std::string(64, 'p').c_str()));  // password too long
  EXPECT_TRUE(g_qor->Resource_AttachPack("Pack.zip", std::string(63, 'p').c_str()));
  EXPECT_FALSE(g_qor->Resource_AttachPack("PACK.ZIP", nullptr));  // already attached, whatever the case
  EXPECT_FALSE(g_qor->Resource_AttachPack((root.path() + "Pack.zip").c_str(), nullptr));
  EXPECT_EQ(Load("level\\levels.xml"), "<null>");  // loading never looks into zip packs

  g_qor->Resource_RemovePack("pack.zip");
  EXPECT_TRUE(g_qor->Resource_AttachPack("pack.zip", "secret"));  // found without regard to case
  g_qor->Resource_RemoveAllPacks();
  EXPECT_TRUE(g_qor->Resource_AttachPack("Pack.zip", ""));
}

}  // namespace
}  // namespace mvtest
