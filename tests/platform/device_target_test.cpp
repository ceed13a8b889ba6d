// Render targets and the lost-device cycle.
#include <gtest/gtest.h>

#include "device_fixture.h"

namespace {

using plat::gfx::CoopLevel;

// PaintTarget and ShowTarget each open and close their own scene, so they are called one after the
// other and outside any scene.
class DeviceTargetTest : public DeviceFixture {
 protected:
  // Fills the target: green, a red band over its top quarter.
  void PaintTarget(plat::gfx::RenderTarget* rt) {
    // A failed ASSERT returns from this helper only; the calling test goes on.
    ASSERT_TRUE(device->BeginScene(rt));
    EXPECT_EQ(device->Viewport().w, rt->Width());
    device->Clear(0xFF00FF00);
    // The quad is given in the target's own pixels, so the projection must match its size: for 32
    // x 16 the band is 32 x 4.
    PixelTransforms(rt->Width(), rt->Height());
    DrawQuad(0, 0, static_cast<float>(rt->Width()), rt->Height() / 4.0f, 0xFFFF0000, nullptr, 2);
    device->EndScene();
  }
  // Draws the target's texture over the whole back buffer and reads it back.
  plat::Image ShowTarget(plat::gfx::RenderTarget* rt, int w, int h) {
    EXPECT_TRUE(device->BeginScene(nullptr));
    device->Clear(0xFF000000);
    PixelTransforms(w, h);
    DrawQuad(0, 0, static_cast<float>(w), static_cast<float>(h), 0xFFFFFFFF, rt->GetTexture(), 2);
    device->EndScene();
    return Frame();
  }
};

TEST_F(DeviceTargetTest, TargetIsDrawnIntoThenSampledTopRowFirst) {
  ASSERT_NE(MakeDevice(64, 32), nullptr);
  auto rt = device->CreateRenderTarget(64, 32, true);
  ASSERT_NE(rt, nullptr) << device->LastError();
  EXPECT_TRUE(rt->HasDepth());
  EXPECT_TRUE(rt->GetTexture()->IsRenderTarget());
  PaintTarget(rt.get());
  const plat::Image img = ShowTarget(rt.get(), 64, 32);
  // The band is 32 / 4 = 8 rows high, so row 2 is inside it and row 28 below. Sampling upside down
  // would swap the two colours.
  EXPECT_TRUE(RgbNear(img.At(32, 2), 0xFF0000));
  EXPECT_TRUE(RgbNear(img.At(32, 28), 0x00FF00));
  // The second BeginScene runs only if the first succeeded, and EndScene then closes the scene
  // that one opened.
  EXPECT_FALSE(device->BeginScene(rt.get()) && device->BeginScene(nullptr)) << "one scene at a time";
  device->EndScene();
}

TEST_F(DeviceTargetTest, ForcedLossRunsTheResetCycleAndTargetsComeBack) {
  ASSERT_NE(MakeDevice(64, 32), nullptr);
  auto rt = device->CreateRenderTarget(32, 16, false);
  ASSERT_NE(rt, nullptr);
  // Remembered to show that the reset keeps the same texture object, so pointers held by callers
  // stay good.
  plat::gfx::Texture* const texture = rt->GetTexture();
  PaintTarget(rt.get());
  const plat::gfx::PresentParams params = device->Params();

  device->ForceCoopLevel(CoopLevel::Lost);
  EXPECT_EQ(device->TestCooperativeLevel(), CoopLevel::Lost);
  EXPECT_FALSE(device->BeginScene(nullptr));
  EXPECT_FALSE(device->Present());
  EXPECT_FALSE(device->Reset(params)) << "not resettable while lost";

  // The state between lost and working: scenes are still refused, but Reset now succeeds and leads
  // back to Ok.
  device->ForceCoopLevel(CoopLevel::NotReset);
  EXPECT_EQ(device->TestCooperativeLevel(), CoopLevel::NotReset);
  EXPECT_FALSE(device->BeginScene(nullptr));
  ASSERT_TRUE(device->Reset(params)) << device->LastError();
  EXPECT_EQ(device->TestCooperativeLevel(), CoopLevel::Ok);

  // The same target and texture, re-created empty, and drawable again.
  EXPECT_TRUE(rt->Valid());
  EXPECT_EQ(rt->GetTexture(), texture);
  plat::Image img = ShowTarget(rt.get(), 64, 32);
  EXPECT_TRUE(RgbNear(img.At(32, 16), 0x000000)) << "content is lost: transparent black";
  PaintTarget(rt.get());
  img = ShowTarget(rt.get(), 64, 32);
  // The 16-row target has a band of 4 rows; stretched by two it covers rows 0..7.
  EXPECT_TRUE(RgbNear(img.At(32, 2), 0xFF0000));
  EXPECT_TRUE(device->Present());
}

TEST_F(DeviceTargetTest, FreeingTheCurrentTargetSendsDrawingToTheBackBuffer) {
  ASSERT_NE(MakeDevice(16, 16), nullptr);
  auto rt = device->CreateRenderTarget(16, 16, false);
  ASSERT_TRUE(device->BeginScene(rt.get()));
  device->BindTexture(0, rt->GetTexture());
  // Freed inside its own scene and while bound: the device has to drop both uses, so the texture
  // slot reads null and the next Clear lands in the back buffer.
  rt.reset();
  EXPECT_EQ(device->BoundTexture(0), nullptr);
  device->Clear(0xFF0000FF);
  device->EndScene();
  EXPECT_TRUE(RgbNear(Frame().At(8, 8), 0x0000FF));
}

}  // namespace
