// Textures: loading, image size against surface size, locks, and render targets.
#include <cstring>
#include <fstream>
#include <iterator>
#include <vector>

#include "gfx_fixture.h"
#include "platform/pixels.h"

namespace mvtest {
namespace {

// A DDS file of 4 x 4 texels: R5G6B5 (16-bit) or DXT1.
std::vector<uint8_t> Dds(bool compressed) {
  // The 4-byte magic and the 124-byte header make 128 bytes; the texels are appended after them.
  // One DXT1 block of 8 bytes covers all 4 x 4 texels, while 16-bit texels need 16 x 2 = 32 bytes.
  std::vector<uint8_t> d(128, 0);
  auto put = [&](size_t at, uint32_t v) { std::memcpy(&d[at], &v, 4); };
  std::memcpy(d.data(), "DDS ", 4);
  put(4, 124);
  put(8, 0x1007);
  put(12, 4);
  put(16, 4);
  put(76, 32);
  if (compressed) {
    put(80, 0x4);
    std::memcpy(&d[84], "DXT1", 4);
    d.resize(d.size() + 8, 0xAB);
  } else {
    put(80, 0x40);
    put(88, 16);
    put(92, 0xF800);
    put(96, 0x07E0);
    put(100, 0x1F);
    d.resize(d.size() + 32, 0x5A);
  }
  // Still valid after the resize, because put indexes the vector afresh and keeps no pointer into
  // it.
  put(108, 0x1000);
  return d;
}

// A file that cannot be opened gives an empty vector, not an error.
std::vector<uint8_t> ReadFile(const std::filesystem::path& p) {
  std::ifstream f(p, std::ios::binary);
  return {std::istreambuf_iterator<char>(f), std::istreambuf_iterator<char>()};
}

class TextureTest : public GfxTest {
 protected:
  // The surface rule has to be in config before Start hands it to the platform. The picture is 300
  // x 200, neither side a power of two, so image size and surface size differ in both directions.
  void SetUp() override {
    GfxTest::SetUp();
    config.textureSurfacesPow2 = true;
    plat::Image img;
    img.w = 300;
    img.h = 200;
    img.argb.assign(300 * 200, 0xFF336699);
    ASSERT_TRUE(plat::SavePng(img, (folder / "pic.png").string()));
    ASSERT_TRUE(Start()) << g_qor->System_GetErrorMessage();
  }
};

TEST_F(TextureTest, ImageSizeAndSurfaceSize) {
  const std::vector<uint8_t> png = ReadFile(folder / "pic.png");
  const QorTexture byName = g_qor->Texture_Load("pic.png", 0, false);
  // A size of 0 makes the first argument a file name; any other size makes it a pointer to that
  // many bytes of image data. Both routes must report the same sizes.
  const QorTexture inMemory =
      g_qor->Texture_Load(reinterpret_cast<const char*>(png.data()), static_cast<uint32_t>(png.size()), false);
  for (QorTexture t : {byName, inMemory}) {
    ASSERT_NE(t, 0u) << g_qor->System_GetErrorMessage();
    EXPECT_EQ(g_qor->Texture_GetWidth(t, true), 300);
    EXPECT_EQ(g_qor->Texture_GetHeight(t, true), 200);
    EXPECT_EQ(g_qor->Texture_GetWidth(t, false), 512);
    EXPECT_EQ(g_qor->Texture_GetHeight(t, false), 256);
  }
  // Made, not loaded: not in the list.
  const QorTexture made = g_qor->Texture_Create(20, 10);
  // The flag true asks for the image size, which is kept for loaded textures only, so a created
  // one answers 0. Its surface is still known: 20 rounds up to 32.
  EXPECT_EQ(g_qor->Texture_GetWidth(made, true), 0);
  EXPECT_EQ(g_qor->Texture_GetWidth(made, false), 32);
  g_qor->Texture_Free(byName);
  EXPECT_EQ(g_qor->Texture_GetWidth(byName, true), 0);
  EXPECT_EQ(g_qor->Texture_GetWidth(byName, false), 0);
  g_qor->Texture_Free(byName);  // twice, and null: nothing happens
  g_qor->Texture_Free(0);
}

TEST_F(TextureTest, LoadFailuresGiveNull) {
  const char junk[] = "not a picture at all";
  EXPECT_EQ(g_qor->Texture_Load(junk, sizeof junk, false), 0u);
  EXPECT_STREQ(g_qor->System_GetErrorMessage(), "Can't create texture");
  // Half of the file still begins like a PNG but ends early, so a partly decoded picture must
  // count as a failure too.
  std::vector<uint8_t> cut = ReadFile(folder / "pic.png");
  cut.resize(cut.size() / 2);
  EXPECT_EQ(g_qor->Texture_Load(reinterpret_cast<const char*>(cut.data()), static_cast<uint32_t>(cut.size()), false), 0u);
  EXPECT_EQ(g_qor->Texture_Load("missing.png", 0, false), 0u);
}

TEST_F(TextureTest, OnlyArgbTexturesLock) {
  for (bool compressed : {false, true}) {
    const std::vector<uint8_t> dds = Dds(compressed);
    const QorTexture t =
        g_qor->Texture_Load(reinterpret_cast<const char*>(dds.data()), static_cast<uint32_t>(dds.size()), false);
    ASSERT_NE(t, 0u) << g_qor->System_GetErrorMessage();
    g_qor->Texture_Unlock(t);  // not locked: harmless
    // Copied into a string, because the pointer alone might show the changed text on both sides of
    // the comparison. A refused format returns null without touching the error message, unlike a
    // second lock on a locked texture.
    const std::string before = g_qor->System_GetErrorMessage();
    EXPECT_EQ(g_qor->Texture_Lock(t, true, 0, 0, 0, 0), nullptr) << compressed;
    EXPECT_EQ(before, g_qor->System_GetErrorMessage()) << compressed;
  }
}

TEST_F(TextureTest, LockRowsStepBySurfaceWidth) {
  const QorTexture t = g_qor->Texture_Load("pic.png", 0, false);
  const int pitch = g_qor->Texture_GetWidth(t, false);
  // The pointer is at texel (10, 20), but its rows are still a full surface width of 512 apart,
  // not 5.
  uint32_t* rect = g_qor->Texture_Lock(t, false, 10, 20, 5, 5);
  ASSERT_NE(rect, nullptr);
  EXPECT_EQ(rect[0], 0xFF336699u);
  rect[pitch] = 0xFF00FF00;  // (10, 21)
  g_qor->Texture_Unlock(t);
  uint32_t* all = g_qor->Texture_Lock(t, true, 0, 0, 0, 0);
  ASSERT_NE(all, nullptr);
  // The write made through the small rectangle is found again at 21 * 512 + 10 = 10762, counted
  // from the surface's corner.
  EXPECT_EQ(all[21 * pitch + 10], 0xFF00FF00u);
  EXPECT_EQ(all[299], 0xFF336699u);
  EXPECT_EQ(all[300], 0u);  // the padding of the surface is transparent black
  EXPECT_EQ(g_qor->Texture_Lock(t, true, 0, 0, 0, 0), nullptr);  // already locked
  EXPECT_STREQ(g_qor->System_GetErrorMessage(), "Can't lock texture");
  // The texture has to be free again here, or the next lock would fail for being locked and not
  // for its rectangle, which starts at 600 on a surface 512 wide.
  g_qor->Texture_Unlock(t);
  EXPECT_EQ(g_qor->Texture_Lock(t, false, 600, 0, 5, 5), nullptr);  // outside the surface
}

TEST_F(TextureTest, RenderTargetDrawnAndUsedAndKeptOverAReset) {
  QorTarget* target = g_qor->Target_Create(50, 40, true);
  ASSERT_NE(target, nullptr) << g_qor->System_GetErrorMessage();
  EXPECT_EQ(target->width, 64);
  EXPECT_EQ(target->height, 64);
  EXPECT_NE(target->depth, 0u);
  const QorTexture tt = g_qor->Target_GetTexture(target);
  EXPECT_EQ(tt, target->tex);
  EXPECT_EQ(g_qor->Target_GetTexture(nullptr), 0u);
  const QorTexture photo = g_qor->Texture_Load("pic.png", 0, false);
  // The second round repeats the drawing after a device reset, with the same target pointer and
  // the texture handle taken before it. Both must still work; the target's old contents need not
  // survive, as each round draws them anew.
  for (int round = 0; round < 2; ++round) {
    const uint64_t presents = device().PresentCount();
    ASSERT_TRUE(g_qor->Gfx_BeginScene(target));
    g_qor->Gfx_Clear(0xFFFF0000);
    const QorQuad inner = MakeQuad(16, 16, 32, 32, 0, 2, 0xFF0000FF);
    g_qor->Gfx_RenderQuad(&inner);
    g_qor->Gfx_EndScene();
    EXPECT_EQ(device().PresentCount(), presents);  // a target is not presented

    ASSERT_TRUE(g_qor->Gfx_BeginScene());
    g_qor->Gfx_Clear(0xFF000000);
    // The quad is as large as the target's surface, so texels land one to one on pixels: (4, 4) is
    // in the red border and (32, 32) in the blue square from 16 to 48.
    const QorQuad q = MakeQuad(0, 0, 64, 64, tt, 2);
    g_qor->Gfx_RenderQuad(&q);
    g_qor->Gfx_EndScene();
    EXPECT_TRUE(NearRgb(Pixel(4, 4), 0xFFFF0000)) << round;
    EXPECT_TRUE(NearRgb(Pixel(32, 32), 0xFF0000FF)) << round;
    // The reset re-creates the target; loaded textures keep their texels.
    if (round == 0) {
      ASSERT_TRUE(g_qor->ResetDevice()) << g_qor->System_GetErrorMessage();
    }
  }
  uint32_t* texels = g_qor->Texture_Lock(photo, true, 0, 0, 0, 0);
  ASSERT_NE(texels, nullptr);
  EXPECT_EQ(texels[0], 0xFF336699u);
  g_qor->Texture_Unlock(photo);
  g_qor->Target_Free(target);
  // Once freed, the old pointer no longer counts as a target: its texture is 0 and a scene on it
  // is refused.
  EXPECT_EQ(g_qor->Target_GetTexture(target), 0u);
  EXPECT_FALSE(g_qor->Gfx_BeginScene(target));
}

}  // namespace
}  // namespace mvtest
