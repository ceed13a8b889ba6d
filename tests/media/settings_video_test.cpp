// Display changes through the settings store on a headless device: the per-frame apply, its fall-back to
// a window, and the engine's own start-up fall-back through the hooks.
#include <string>

#include "settings_fixture.h"

namespace mvtest {
namespace {

class SettingsVideoTest : public SettingsTest {
 protected:
  // A windowed engine on a 2560 x 1080 desktop, and a loaded store as g_settings with its hooks.
  bool StartWindowed(const std::string& file) {
    config.desktopOverride = plat::DisplayMode{2560, 1080, 60, plat::PixelFormat::X8R8G8B8};
    WriteSettings(file);
    if (!Start(true, 1366, 768, true)) return false;
    InstallStore();
    return settings.Load();
  }
  void InstallStore() {
    services.Install(g_settings, &settings);
    EngineHooks hooks;
    SetSettingsHooks(&hooks);
    SetEngineHooks(hooks);
    settings.onVideoModeChanged = [this] { ++relayouts; };
  }
  int BackBufferW() { return device().Params().backBufferW; }

  CSettings settings;
  int relayouts = 0;
};

TEST_F(SettingsVideoTest, TitleBarDoubleClickGoesFullScreenAtTheNextApplyAndAltEnterBack) {
  ASSERT_TRUE(StartWindowed("[Graphics]\nFullscreen=0\n")) << g_qor->System_GetErrorMessage();
  ASSERT_TRUE(g_qor->System_IsWindowed());
  settings.ApplyVideoMode();  // nothing pending
  EXPECT_EQ(relayouts, 0);

  const InputEvent title = MakeEvent(QOR_INPUT_TITLEDBLCLICK);
  ASSERT_TRUE(settings.OnInput(&title));
  EXPECT_TRUE(g_qor->System_IsWindowed());  // not before the frame's apply
  settings.ApplyVideoMode();
  EXPECT_FALSE(settings.Pending());
  EXPECT_FALSE(g_qor->System_IsWindowed());
  EXPECT_TRUE(IsFullscreen());
  EXPECT_EQ(BackBufferW(), 2560);
  EXPECT_EQ(g_qor->Gfx_GetWideScreenOffset(), 232);
  EXPECT_EQ(relayouts, 1);
  EXPECT_TRUE(sink.boxes.empty());

  const InputEvent altEnter = MakeEvent(QOR_INPUT_KEYDOWN, 13, QOR_INP_ALT);
  ASSERT_TRUE(settings.OnInput(&altEnter));
  settings.ApplyVideoMode();
  EXPECT_TRUE(g_qor->System_IsWindowed());
  EXPECT_EQ(BackBufferW(), 1366);
  EXPECT_EQ(g_qor->Gfx_GetWideScreenOffset(), 0);
  EXPECT_EQ(settings.ReadInt("Graphics", "Fullscreen", -1), 0);
  EXPECT_EQ(relayouts, 2);
}

TEST_F(SettingsVideoTest, AFullScreenResetThatFailsFallsBackToAWindowAndSaysSo) {
  // Unmapped full screen needs a 1366 x 768 mode, which the desktop does not offer.
  ASSERT_TRUE(StartWindowed("[Graphics]\nFullscreen=0\nWidescreen=0\n")) << g_qor->System_GetErrorMessage();
  settings.SetVideoMode(1366, 768, true, false);
  settings.ApplyVideoMode();
  ASSERT_EQ(sink.boxes.size(), 1u);
  EXPECT_EQ(sink.boxes[0].caption, "Problem launching");
  EXPECT_EQ(sink.boxes[0].icon, plat::BoxIcon::Warning);
  EXPECT_FALSE(settings.Fullscreen());
  EXPECT_FALSE(settings.Pending());
  EXPECT_TRUE(g_qor->System_IsWindowed());
  EXPECT_EQ(BackBufferW(), 1366);
  EXPECT_EQ(settings.ReadInt("Graphics", "Fullscreen", -1), 0);
  EXPECT_EQ(relayouts, 1);
  // The device still draws.
  ASSERT_TRUE(g_qor->Gfx_BeginScene());
  g_qor->Gfx_Clear(0xFF00FF00);
  g_qor->Gfx_EndScene();
  EXPECT_TRUE(NearRgb(Pixel(10, 10), 0xFF00FF00));
}

TEST_F(SettingsVideoTest, AFullScreenResetOfALostDeviceIsRetriedAndStaysFullScreen) {
  ASSERT_TRUE(StartWindowed("[Graphics]\nFullscreen=0\n")) << g_qor->System_GetErrorMessage();
  const std::optional<std::string> file = ReadSettings();
  device().ForceCoopLevel(plat::gfx::CoopLevel::Lost);
  settings.SetVideoMode(1366, 768, true, true);
  settings.ApplyVideoMode();
  // Not a failure of full screen: no message, no fall-back to a window, nothing written.
  EXPECT_TRUE(sink.boxes.empty());
  EXPECT_TRUE(settings.Fullscreen());
  EXPECT_FALSE(g_qor->System_IsWindowed());
  EXPECT_EQ(ReadSettings(), file);
  EXPECT_FALSE(settings.Pending());
  EXPECT_FALSE(g_qor->Gfx_BeginScene());

  // Once the device can be reset, the next frame asks again and the apply after it restores.
  device().ForceCoopLevel(plat::gfx::CoopLevel::NotReset);
  EXPECT_FALSE(g_qor->Gfx_BeginScene());
  EXPECT_TRUE(settings.Pending());
  settings.ApplyVideoMode();
  EXPECT_TRUE(sink.boxes.empty());
  EXPECT_EQ(BackBufferW(), 2560);
  EXPECT_EQ(g_qor->Gfx_GetWideScreenOffset(), 232);
  ASSERT_TRUE(g_qor->Gfx_BeginScene());
  g_qor->Gfx_Clear(0xFF00FF00);
  g_qor->Gfx_EndScene();
  EXPECT_TRUE(NearRgb(Pixel(10, 10), 0xFF00FF00));
  EXPECT_EQ(ReadSettings(), file);
}

TEST_F(SettingsVideoTest, WithoutWindowedModeTheApplyStaysFullScreen) {
  ASSERT_TRUE(StartWindowed("[Graphics]\nFullscreen=0\n")) << g_qor->System_GetErrorMessage();
  CanWorkInWindowedMode = false;
  settings.SetVideoMode(1366, 768, false, true);
  settings.ApplyVideoMode();
  EXPECT_TRUE(settings.Fullscreen());
  EXPECT_FALSE(g_qor->System_IsWindowed());
  EXPECT_EQ(BackBufferW(), 2560);
  EXPECT_TRUE(sink.boxes.empty());
}

TEST_F(SettingsVideoTest, TheEnginesStartUpFallBackStoresAWindowInTheStore) {
  // Full screen without the mapping has no mode on this desktop; the engine starts in a window.
  WriteSettings("[Graphics]\nFullscreen=1\nWidescreen=0\n");
  ASSERT_TRUE(plat::Initialise(config));
  g_qor = QorCreate(QOR_VERSION);
  ASSERT_NE(g_qor, nullptr);
  InstallStore();
  ASSERT_TRUE(settings.Load());
  g_qor->System_SetStateBool(QOR_USESOUND, false);
  g_qor->System_SetStateBool(QOR_SHOWSPLASH, false);
  ASSERT_TRUE(g_qor->System_Initiate()) << g_qor->System_GetErrorMessage();
  EXPECT_TRUE(g_qor->System_IsWindowed());
  EXPECT_EQ(sink.boxes.size(), 1u);
  EXPECT_FALSE(settings.Fullscreen());
  EXPECT_TRUE(settings.Widescreen());
  EXPECT_TRUE(settings.Pending());
  EXPECT_EQ(settings.ReadInt("Graphics", "Fullscreen", -1), 0);
  EXPECT_EQ(settings.ReadInt("Graphics", "Widescreen", -1), 1);
  settings.ApplyVideoMode();
  EXPECT_TRUE(g_qor->System_IsWindowed());
  EXPECT_EQ(sink.boxes.size(), 1u);
}

}  // namespace
}  // namespace mvtest
