/*
 * Writes small pictures with SavePng, then reads them back through libpng, so the check does not
 * depend on the project's own reader. Each test gets a new folder from the fixture, which also
 * lets it count the files left behind: one after a success, none after a refusal.
 */
#include "platform/pixels.h"

#include <gtest/gtest.h>
#include <png.h>
#include <unistd.h>

#include <filesystem>

namespace {

namespace fsys = std::filesystem;

class SavePngTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The process id and test name keep tests that run at the same time out of each other's
    // folder.
    dir = fsys::temp_directory_path() / ("mv_png_" + std::to_string(::getpid()) + "_" +
                                         ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fsys::create_directories(dir);
  }
  void TearDown() override { fsys::remove_all(dir); }
  fsys::path dir;
};

TEST_F(SavePngTest, WritesEveryPixelWithItsAlpha) {
  plat::Image img;
  img.w = 3;
  img.h = 2;
  // The third pixel has zero alpha but full blue, so a writer that premultiplied colour by alpha
  // would lose it.
  img.argb = {0xFFFF0000, 0x8000FF00, 0x000000FF, 0xFF123456, 0x7FABCDEF, 0xFFFFFFFF};
  const std::string path = (dir / "shot.png").string();
  ASSERT_TRUE(plat::SavePng(img, path));

  png_image read{};
  read.version = PNG_IMAGE_VERSION;
  ASSERT_TRUE(png_image_begin_read_from_file(&read, path.c_str()));
  ASSERT_EQ(read.width, 3u);
  ASSERT_EQ(read.height, 2u);
  read.format = PNG_FORMAT_BGRA;  // little-endian 0xAARRGGBB
  std::vector<uint32_t> px(6);
  ASSERT_TRUE(png_image_finish_read(&read, nullptr, px.data(), 0, nullptr));
  EXPECT_EQ(px, img.argb);
  // Only the picture is left in the folder.
  EXPECT_EQ(std::distance(fsys::directory_iterator(dir), fsys::directory_iterator{}), 1);
}

TEST_F(SavePngTest, RefusesBadPicturesAndUnwritablePlaces) {
  plat::Image img;
  img.w = 2;
  img.h = 2;
  img.argb = {1, 2, 3};  // one pixel short
  EXPECT_FALSE(plat::SavePng(img, (dir / "short.png").string()));
  // The pixel count is now right, leaving the missing folder as the reason for refusal.
  img.argb.push_back(4);
  EXPECT_FALSE(plat::SavePng(img, (dir / "missing" / "x.png").string()));
  img.w = 0;
  EXPECT_FALSE(plat::SavePng(img, (dir / "empty.png").string()));
  EXPECT_EQ(std::distance(fsys::directory_iterator(dir), fsys::directory_iterator{}), 0);
}

}  // namespace
