// The display device: full screen on the desktop's mode with the widescreen mapping, the full-screen
// fallback, the lost device and its reset, and the presentation switch of the frame-rate mode.
#include <utility>
#include <vector>

#include "gfx_fixture.h"

namespace mvtest {
namespace {

struct LostRun {
  int frame = 0;
  int drawn = 0;
  int restored = 0;
  bool resetPending = false;
  std::vector<std::vector<int>> modeRequests;  // w, h, fullscreen, widescreen
  plat::gfx::Device* device = nullptr;
};
LostRun g_lost;

bool LostFrame() {
  ++g_lost.frame;
  // The settings store applies a requested mode on the next frame.
  if (g_lost.resetPending) {
    g_lost.resetPending = false;
    EXPECT_TRUE(g_qor->ResetDevice());
  }
  if (g_lost.frame == 2) g_lost.device->ForceCoopLevel(plat::gfx::CoopLevel::Lost);
  if (g_lost.frame == 4) g_lost.device->ForceCoopLevel(plat::gfx::CoopLevel::NotReset);
  return g_lost.frame >= 7;
}

bool LostRender() {
  if (!g_qor->Gfx_BeginScene()) return false;
  g_qor->Gfx_Clear(0xFF000000);
  g_qor->Gfx_EndScene();
  ++g_lost.drawn;
  return false;
}

bool Restored() {
  ++g_lost.restored;
  return true;
}

TEST_F(GfxTest, LostDeviceSkipsFramesThenTheResetRestores) {
  ASSERT_TRUE(Start()) << g_qor->System_GetErrorMessage();
  g_lost = LostRun{};
  g_lost.device = &device();
  EngineHooks hooks;
  hooks.settingsSetVideoMode = [](int w, int h, bool fs, bool ws) {
    g_lost.modeRequests.push_back({w, h, fs, ws});
    g_lost.resetPending = true;
  };
  SetEngineHooks(hooks);
  g_qor->System_SetStateFunc(QOR_FRAMEFUNC, &LostFrame);
  g_qor->System_SetStateFunc(QOR_RENDERFUNC, &LostRender);
  g_qor->System_SetStateFunc(QOR_GFXRESTOREFUNC, &Restored);
  const uint64_t presents = device().PresentCount();
  ASSERT_TRUE(g_qor->System_Start());
  // Frame 1 draws; 2 and 3 are lost; 4 waits for a reset and asks for one; 5 resets and draws; 6 draws.
  EXPECT_EQ(g_lost.drawn, 3);
  EXPECT_EQ(device().PresentCount() - presents, 3u);
  EXPECT_EQ(g_lost.restored, 1);
  ASSERT_EQ(g_lost.modeRequests.size(), 1u);
  EXPECT_EQ(g_lost.modeRequests[0], (std::vector<int>{1366, 768, 0, 1}));
}

TEST_F(GfxTest, AResetOfALostDeviceIsRetriedOnceTheDeviceIsBack) {
  // However the device comes back, the first frame after asks for the reset the lost one could not do.
  ASSERT_TRUE(Start()) << g_qor->System_GetErrorMessage();
  for (const plat::gfx::CoopLevel back : {plat::gfx::CoopLevel::NotReset, plat::gfx::CoopLevel::Ok}) {
    g_lost = LostRun{};
    EngineHooks hooks;
    hooks.settingsSetVideoMode = [](int w, int h, bool fs, bool ws) {
      g_lost.modeRequests.push_back({w, h, fs, ws});
    };
    SetEngineHooks(hooks);
    g_qor->System_SetStateFunc(QOR_GFXRESTOREFUNC, &Restored);
    device().ForceCoopLevel(plat::gfx::CoopLevel::Lost);
    EXPECT_TRUE(g_qor->ResetDevice());  // the mode is possible; only the restore has to wait
    EXPECT_EQ(g_lost.restored, 0);
    EXPECT_FALSE(g_qor->Gfx_BeginScene());
    EXPECT_TRUE(g_lost.modeRequests.empty());  // nothing to ask while the device is lost

    device().ForceCoopLevel(back);
    EXPECT_FALSE(g_qor->Gfx_BeginScene());
    ASSERT_EQ(g_lost.modeRequests.size(), 1u);
    EXPECT_EQ(g_lost.modeRequests[0], (std::vector<int>{1366, 768, 0, 1}));
    EXPECT_TRUE(g_qor->ResetDevice());
    EXPECT_EQ(g_lost.restored, 1);
    ASSERT_TRUE(g_qor->Gfx_BeginScene());
    g_qor->Gfx_EndScene();
    EXPECT_EQ(g_lost.modeRequests.size(), 1u);
  }
}

TEST_F(GfxTest, FrameRateSignChangeSwitchesThePresentation) {
  ASSERT_TRUE(Start()) << g_qor->System_GetErrorMessage();
  g_lost = LostRun{};
  g_qor->System_SetStateFunc(QOR_GFXRESTOREFUNC, &Restored);
  struct Step {
    int mode;
    int restored;
    bool vsync;
  };
  for (const Step& s : {Step{-1, 1, true}, Step{60, 2, false}, Step{30, 2, false}, Step{-1, 3, true}}) {
    g_qor->System_SetStateInt(QOR_FRAMERATE, s.mode);
    EXPECT_EQ(g_lost.restored, s.restored) << s.mode;
    EXPECT_EQ(device().Params().vsync, s.vsync) << s.mode;
  }
  // Inside a scene the change is ignored.
  ASSERT_TRUE(g_qor->Gfx_BeginScene());
  g_qor->System_SetStateInt(QOR_FRAMERATE, 0);
  g_qor->Gfx_EndScene();
  EXPECT_EQ(g_qor->System_GetStateInt(QOR_FRAMERATE), -1);
}

struct DesktopDraw {
  int w, h;
  int offset;
  int barX, barY;    // a physical pixel in a bar (-1: no bars)
  int fillX, fillY;  // one on the logical screen
};
// Failures name the case, not its bytes.
void PrintTo(const DesktopDraw& c, std::ostream* os) { *os << c.w << "x" << c.h; }

class FullScreenTest : public GfxTest, public ::testing::WithParamInterface<DesktopDraw> {};

TEST_P(FullScreenTest, LogicalScreenScaledOntoTheDesktop) {
  const DesktopDraw& c = GetParam();
  config.desktopOverride = plat::DisplayMode{c.w, c.h, 60, plat::PixelFormat::X8R8G8B8};
  ASSERT_TRUE(Start(false, 1366, 768, true)) << g_qor->System_GetErrorMessage();
  EXPECT_FALSE(g_qor->System_IsWindowed());
  EXPECT_TRUE(sink.boxes.empty());
  EXPECT_EQ(device().Params().backBufferW, c.w);
  EXPECT_EQ(device().Params().backBufferH, c.h);
  EXPECT_EQ(g_qor->System_GetStateInt(QOR_SCREENBPP), 32);
  EXPECT_EQ(g_qor->Gfx_GetWideScreenOffset(), c.offset);
  EXPECT_TRUE(g_qor->Gfx_TestWideScreenMode(800, 600));
  EXPECT_EQ(g_qor->Gfx_GetWideScreenOffset(), c.offset);  // the test leaves the mapping alone

  ASSERT_TRUE(g_qor->Gfx_BeginScene());
  g_qor->Gfx_Clear(0xFF000000);
  const QorQuad screen = MakeQuad(0, 0, 1366, 768, 0, 2, 0xFFFFFFFF);
  const QorQuad mark = MakeQuad(100, 100, 20, 20, 0, 2, 0xFFFF0000);
  g_qor->Gfx_RenderQuad(&screen);
  g_qor->Gfx_RenderQuad(&mark);
  g_qor->Gfx_EndScene();
  const plat::Image img = BackBuffer();
  ASSERT_EQ(img.w, c.w);
  EXPECT_TRUE(NearRgb(img.At(c.fillX, c.fillY), 0xFFFFFFFF));
  if (c.barX >= 0) {
    EXPECT_TRUE(NearRgb(img.At(c.barX, c.barY), 0xFF000000));
  }
  // The mark's top-left pixel, mapped back from physical pixels, is at logical (100, 100).
  float x = -1, y = -1;
  for (int py = 0; py < img.h && x < 0; ++py)
    for (int px = 0; px < img.w; ++px)
      if ((img.At(px, py) & 0xFFFFFF) == 0xFF0000) {
        x = static_cast<float>(px);
        y = static_cast<float>(py);
        break;
      }
  g_qor->Input_ScreenToGame(&x, &y);
  EXPECT_NEAR(x, 100, 1.5);
  EXPECT_NEAR(y, 100, 1.5);
}

INSTANTIATE_TEST_SUITE_P(Desktops, FullScreenTest,
                         ::testing::Values(DesktopDraw{1920, 1080, -5, -1, -1, 960, 540},
                                           DesktopDraw{1280, 1024, -167, 640, 100, 640, 512},
                                           DesktopDraw{2560, 1080, 232, 100, 540, 1280, 540}));

TEST_F(GfxTest, AModeOtherThanTheDesktopsShowsTheWholeScreen) {
  // The desktop's refresh is not in the mode list: the closest shape, 1600 x 900, carries the screen.
  config.modesOverride = {{1600, 900, 60, plat::PixelFormat::X8R8G8B8},
                          {1280, 1024, 60, plat::PixelFormat::X8R8G8B8}};
  ASSERT_TRUE(Start(false, 1366, 768, true)) << g_qor->System_GetErrorMessage();
  ASSERT_FALSE(g_qor->System_IsWindowed());
  ASSERT_EQ(device().Params().backBufferW, 1600);
  ASSERT_TRUE(g_qor->Gfx_BeginScene());
  g_qor->Gfx_Clear(0xFF000000);
  const QorQuad screen = MakeQuad(0, 0, 1366, 768, 0, 2, 0xFFFFFFFF);
  g_qor->Gfx_RenderQuad(&screen);
  g_qor->Gfx_EndScene();
  const plat::Image img = BackBuffer();
  ASSERT_EQ(img.h, 900);
  for (const auto& [px, py] : {std::pair{1, 1}, std::pair{1598, 1}, std::pair{1, 898}, std::pair{1598, 898}})
    EXPECT_TRUE(NearRgb(img.At(px, py), 0xFFFFFFFF)) << px << "," << py;
  float x = 1600, y = 900;
  g_qor->Input_ScreenToGame(&x, &y);
  EXPECT_NEAR(x, 1366, 1);
  EXPECT_NEAR(y, 768, 1);
}

TEST_F(GfxTest, FullScreenWithoutAModeOfTheSizeFallsBackToAWindow) {
  // 1366 x 768 unmapped needs a mode of that size; the desktop offers only its own.
  ASSERT_TRUE(Start(false, 1366, 768, false)) << g_qor->System_GetErrorMessage();
  EXPECT_TRUE(g_qor->System_IsWindowed());
  EXPECT_EQ(sink.boxes.size(), 1u);
  EXPECT_EQ(device().Params().backBufferW, 1366);
  EXPECT_EQ(g_qor->Gfx_GetWideScreenOffset(), 0);  // never mapped in a window
  float x = 960, y = 540;
  g_qor->Input_ScreenToGame(&x, &y);
  EXPECT_EQ(x, 960);
  EXPECT_EQ(y, 540);
}

struct BppCase {
  std::vector<plat::PixelFormat> formats;  // of the desktop's size
  int bpp;
  bool windowed;  // the result: a window when no format fits
  int stateBpp;
};

TEST_F(GfxTest, FormatOfTheFullScreenMode) {
  const BppCase cases[] = {
      {{plat::PixelFormat::X8R8G8B8, plat::PixelFormat::R5G6B5}, 32, false, 32},
      {{plat::PixelFormat::X8R8G8B8, plat::PixelFormat::R5G6B5}, 16, false, 16},
      {{plat::PixelFormat::X8R8G8B8}, 16, true, 32},  // the window takes the desktop's format
  };
  for (const BppCase& c : cases) {
    config.modesOverride.clear();
    for (plat::PixelFormat f : c.formats) config.modesOverride.push_back({1920, 1080, 60, f});
    sink.boxes.clear();
    ASSERT_TRUE(Start(false, 1366, 768, true, c.bpp)) << g_qor->System_GetErrorMessage();
    EXPECT_EQ(g_qor->System_IsWindowed(), c.windowed) << c.bpp;
    EXPECT_EQ(sink.boxes.size(), c.windowed ? 1u : 0u);
    EXPECT_EQ(g_qor->System_GetStateInt(QOR_SCREENBPP), c.stateBpp) << c.bpp;
    g_qor->Release();
    plat::Shutdown();
  }
}

}  // namespace
}  // namespace mvtest
