// Screenshots: numbered BMP files in the program folder that never replace an earlier shot.
#include <cstring>
#include <fstream>
#include <iterator>
#include <vector>

#include "gfx_fixture.h"
#include "platform/image/decode.h"

namespace mvtest {
namespace {

TEST_F(GfxTest, SnapshotsAreNumberedAfterTheShotsThere) {
  ASSERT_TRUE(Start()) << g_qor->System_GetErrorMessage();
  ASSERT_TRUE(g_qor->Gfx_BeginScene());
  g_qor->Gfx_Clear(0x00102030);  // alpha 0 in the back buffer is still an opaque shot
  g_qor->Gfx_EndScene();
  g_qor->System_Snapshot(nullptr);
  g_qor->System_Snapshot(nullptr);
  EXPECT_TRUE(std::filesystem::exists(folder / "shot000.bmp"));
  EXPECT_TRUE(std::filesystem::exists(folder / "shot001.bmp"));
  // With shot000 gone the count is 1, and shot001 is there already: the next one is shot002.
  std::filesystem::remove(folder / "shot000.bmp");
  const auto kept = std::filesystem::last_write_time(folder / "shot001.bmp");
  g_qor->System_Snapshot(nullptr);
  EXPECT_TRUE(std::filesystem::exists(folder / "shot002.bmp"));
  EXPECT_EQ(std::filesystem::last_write_time(folder / "shot001.bmp"), kept);

  std::ifstream f(folder / "shot002.bmp", std::ios::binary);
  const std::vector<uint8_t> bytes{std::istreambuf_iterator<char>(f), std::istreambuf_iterator<char>()};
  plat::image::DecodedImage img;
  ASSERT_TRUE(plat::image::DecodeToArgb(bytes.data(), bytes.size(), &img));
  EXPECT_EQ(img.w, 320);
  EXPECT_EQ(img.h, 240);
  uint32_t first = 0;
  std::memcpy(&first, img.bytes.data(), 4);
  EXPECT_EQ(first, 0xFF102030u);
}

}  // namespace
}  // namespace mvtest
