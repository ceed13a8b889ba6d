// Texture surfaces, locks and what outlives the device.
#include <gtest/gtest.h>

#include <vector>

#include "device_fixture.h"

namespace {

using plat::gfx::Rect;
using plat::gfx::TexFormat;

class DeviceTextureTest : public DeviceFixture {};

TEST_F(DeviceTextureTest, PowerOfTwoSurfacesKeepTheImageSizeAndPadTransparent) {
  // Surface sides are rounded up to a power of two: 300 x 200 becomes 512 x 256, with the image in
  // the top left corner.
  config.textureSurfacesPow2 = true;
  ASSERT_NE(MakeDevice(64, 32), nullptr);
  std::vector<uint32_t> px(300 * 200, 0xFFFF0000);
  // The source rows are packed at 300 * 4 bytes, while the surface they go into steps by 512
  // texels.
  auto tex = device->CreateTexture(300, 200, TexFormat::A8R8G8B8, 1, px.data(), 300 * 4);
  ASSERT_NE(tex, nullptr);
  EXPECT_EQ(tex->ImageWidth(), 300);
  EXPECT_EQ(tex->ImageHeight(), 200);
  EXPECT_EQ(tex->Width(), 512);
  EXPECT_EQ(tex->Height(), 256);

  // Rows step by the surface width; the padding is transparent black.
  uint32_t* all = tex->Lock(true, nullptr);
  ASSERT_NE(all, nullptr);
  // The image's last texel, followed by the first padding texel to its right and the first one
  // below the image.
  EXPECT_EQ(all[199 * 512 + 299], 0xFFFF0000u);
  EXPECT_EQ(all[199 * 512 + 300], 0u);
  EXPECT_EQ(all[200 * 512], 0u);
  // A texture that is still locked refuses another Lock, so each one is closed before the next.
  tex->Unlock();
  const Rect r{10, 5, 2, 2};
  uint32_t* part = tex->Lock(false, &r);
  ASSERT_NE(part, nullptr);
  // Only the address in `all` is used here. A partial lock points into the same surface, at row 5,
  // column 10: 5 * 512 + 10 = 2570.
  EXPECT_EQ(part - all, 5 * 512 + 10);
  tex->Unlock();

  // A compressed picture that needs padding is decompressed; its padding draws nothing.
  const uint8_t red[8] = {0x00, 0xF8, 0x00, 0x00, 0, 0, 0, 0};
  std::vector<uint8_t> blocks;
  // A DXT1 block is 8 bytes for 4 x 4 texels, so three in a row make the 12 x 4 picture.
  for (int i = 0; i < 3; ++i) blocks.insert(blocks.end(), red, red + 8);
  auto dxt = device->CreateTexture(12, 4, TexFormat::DXT1, 1, blocks.data(), 0);
  ASSERT_NE(dxt, nullptr) << device->LastError();
  // 12 is rounded up to 16; the height of 4 is a power of two already.
  EXPECT_EQ(dxt->Width(), 16);
  ASSERT_TRUE(device->BeginScene(nullptr));
  device->Clear(0xFF000040);
  DrawQuad(0, 0, 64, 32, 0xFFFFFFFF, tex.get(), 2);  // the surface over the whole back buffer
  device->EndScene();
  plat::Image img = Frame();
  // A back buffer pixel spans 8 x 8 texels. (30, 20) falls near texel (244, 164), inside the
  // image; (50, 10) near (404, 84), right of it; (10, 28) near (84, 228), below it.
  EXPECT_TRUE(RgbNear(img.At(30, 20), 0xFF0000));  // inside 300 x 200 of 512 x 256
  EXPECT_TRUE(RgbNear(img.At(50, 10), 0x000040));
  EXPECT_TRUE(RgbNear(img.At(10, 28), 0x000040));
  ASSERT_TRUE(device->BeginScene(nullptr));
  device->Clear(0xFF000040);
  DrawQuad(0, 0, 64, 32, 0xFFFFFFFF, dxt.get(), 2);
  device->EndScene();
  img = Frame();
  // Four pixels to a texel across: x = 20 is texel 5, inside the 12 columns of the picture, and x
  // = 60 is texel 15, in the padding.
  EXPECT_TRUE(RgbNear(img.At(20, 16), 0xFF0000));
  EXPECT_TRUE(RgbNear(img.At(60, 16), 0x000040));
}

TEST_F(DeviceTextureTest, SurfacesAreTheImageSizeByDefault) {
  ASSERT_NE(MakeDevice(16, 16), nullptr);
  auto tex = device->CreateTexture(300, 200, TexFormat::A8R8G8B8, 1, nullptr, 0);
  ASSERT_NE(tex, nullptr);
  // 300 is no power of two, so this shows that the rounding is off unless asked for.
  EXPECT_EQ(tex->Width(), 300);
  uint32_t* p = tex->Lock(true, nullptr);
  ASSERT_NE(p, nullptr);
  EXPECT_EQ(p[300 * 200 - 1], 0u) << "no data: transparent black";
  tex->Unlock();
}

TEST_F(DeviceTextureTest, OnlyUncompressed32BitTexturesLockAndOnlyInsideTheSurface) {
  ASSERT_NE(MakeDevice(16, 16), nullptr);
  // Sized for 4 bytes a texel, which is also enough for the 16-bit and block formats.
  const std::vector<uint8_t> zeros(16 * 16 * 4, 0);
  for (TexFormat f : {TexFormat::R5G6B5, TexFormat::X1R5G5B5, TexFormat::A1R5G5B5, TexFormat::A4R4G4B4,
                      TexFormat::DXT1, TexFormat::DXT3, TexFormat::DXT5}) {
    auto t = device->CreateTexture(16, 16, f, 1, zeros.data(), 0);
    ASSERT_NE(t, nullptr) << static_cast<int>(f);
    EXPECT_FALSE(t->Lockable());
    EXPECT_EQ(t->Lock(false, nullptr), nullptr) << static_cast<int>(f);
  }
  auto rt = device->CreateRenderTarget(16, 16, false);
  ASSERT_NE(rt, nullptr);
  EXPECT_EQ(rt->GetTexture()->Lock(true, nullptr), nullptr);

  auto t = device->CreateTexture(16, 8, TexFormat::X8R8G8B8, 1, zeros.data(), 0);
  ASSERT_NE(t, nullptr);
  // Against a 16 x 8 surface: two negative origins, one past the right edge (15 + 2 = 17), one
  // past the bottom (7 + 2 = 9), a negative width, and one that fits only at 0, 0.
  const Rect bad[] = {{-1, 0, 2, 2}, {0, -1, 2, 2}, {15, 0, 2, 1},
                      {0, 7, 1, 2},  {0, 0, -2, 2}, {2, 2, 16, 8}};
  for (const Rect& r : bad)
    EXPECT_EQ(t->Lock(false, &r), nullptr) << r.x << "," << r.y << " " << r.w << "x" << r.h;
  // The last texel ends exactly on both edges (15 + 1 = 16, 7 + 1 = 8) and is still inside.
  const Rect corner{15, 7, 1, 1};
  ASSERT_NE(t->Lock(false, &corner), nullptr);
  EXPECT_EQ(t->Lock(false, nullptr), nullptr) << "locked twice";
  // The refused second Lock changed nothing: one Unlock ends the first, and the texture can be
  // locked again.
  t->Unlock();
  EXPECT_NE(t->Lock(false, nullptr), nullptr);
  t->Unlock();
}

TEST_F(DeviceTextureTest, UnlockUploadsWhatWasWritten) {
  ASSERT_NE(MakeDevice(16, 8), nullptr);
  auto tex = Solid(0xFFFF0000, 2, 1);
  // p points at the right-hand texel alone, so the left one has to keep its red through the
  // upload.
  const Rect right{1, 0, 1, 1};
  uint32_t* p = tex->Lock(false, &right);
  ASSERT_NE(p, nullptr);
  *p = 0xFF00FF00;
  tex->Unlock();
  ASSERT_TRUE(device->BeginScene(nullptr));
  DrawQuad(0, 0, 16, 8, 0xFFFFFFFF, tex.get(), 2);
  device->EndScene();
  const plat::Image img = Frame();
  // Both samples are near the outer edges, away from the middle where filtering could mix the two
  // texels.
  EXPECT_TRUE(RgbNear(img.At(1, 4), 0xFF0000));
  EXPECT_TRUE(RgbNear(img.At(14, 4), 0x00FF00));
}

TEST_F(DeviceTextureTest, BadSizesGiveNullAndObjectsOutliveTheDeviceInertly) {
  ASSERT_NE(MakeDevice(16, 16), nullptr);
  for (auto [w, h] : {std::pair{0, 4}, std::pair{4, -1}, std::pair{1 << 20, 4}})
    EXPECT_EQ(device->CreateTexture(w, h, TexFormat::A8R8G8B8, 1, nullptr, 0), nullptr) << w << "x" << h;
  const uint32_t px[4] = {};
  // A row of two 32-bit texels takes 8 bytes. A pitch of 0 is accepted, as Solid shows, but 4 is
  // not.
  EXPECT_EQ(device->CreateTexture(2, 2, TexFormat::A8R8G8B8, 1, px, 4), nullptr) << "pitch below a row";
  plat::image::DecodedImage shortImage;
  shortImage.w = shortImage.h = 4;
  // The 10 bytes do not fit the stated 4 x 4, so the picture has to be refused.
  shortImage.bytes.resize(10);
  EXPECT_EQ(device->CreateTexture(shortImage, 1), nullptr);
  EXPECT_EQ(device->CreateRenderTarget(0, 16, false), nullptr);

  auto tex = Solid(0xFFFFFFFF);
  auto rt = device->CreateRenderTarget(8, 8, true);
  const plat::gfx::Vertex v[3] = {};
  const uint16_t idx[3] = {0, 1, 2};
  auto mesh = device->CreateMesh(v, 3, idx, 3);
  ASSERT_TRUE(tex && rt && mesh);
  // The three objects are still alive, so from here they have no device behind them and must
  // answer with null or false.
  device.reset();
  EXPECT_EQ(tex->Lock(false, nullptr), nullptr);
  EXPECT_FALSE(rt->Valid());
  // Their destructors run after the device's without touching it.
}

// The picture readers take their largest side from the device: a texture of that side can be made,
// one texel more cannot; without a device the readers' own limit holds again.
TEST_F(DeviceTextureTest, PictureReadersRefuseWhatTheDeviceCannotMake) {
  // Planted so that the checks below can tell the device's limit from one left by an earlier
  // device.
  plat::image::SetMaxImageSide(8);
  ASSERT_NE(MakeDevice(16, 16), nullptr);
  const int side = plat::image::MaxImageSide();
  EXPECT_GT(side, 8);
  // A height of 1 keeps even the widest texture small.
  EXPECT_NE(device->CreateTexture(side, 1, TexFormat::A8R8G8B8, 1, nullptr, 0), nullptr);
  EXPECT_EQ(device->CreateTexture(side + 1, 1, TexFormat::A8R8G8B8, 1, nullptr, 0), nullptr);
  device.reset();
  // The limit returns to the readers' constant, not to the 8 set before the device was made.
  EXPECT_EQ(plat::image::MaxImageSide(), plat::image::kMaxImageSide);
}

}  // namespace
