/*
 * Checks what the display functions report: the desktop mode, the list of adapter modes and the
 * primary screen's size. Overrides are written into `config` before Start, and tests without them
 * see what the running video driver gives.
 */
#include "platform/display.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include "platform/platform_config.h"
#include "platform_fixture.h"

namespace {

class DisplayTest : public HeadlessPlatform {};

TEST_F(DisplayTest, DesktopOverrideIsTheWholeScreen) {
  config.desktopOverride = plat::DisplayMode{1920, 1080, 60, plat::PixelFormat::X8R8G8B8};
  Start();
  plat::DisplayMode d;
  ASSERT_TRUE(plat::DesktopMode(&d));
  EXPECT_EQ(d.w, 1920);
  EXPECT_EQ(d.h, 1080);
  const std::vector<plat::DisplayMode> modes = plat::AdapterModes();
  ASSERT_EQ(modes.size(), 1u);
  EXPECT_EQ(modes[0].w, 1920);
  EXPECT_EQ(modes[0].refresh, 60);
  int w = 0, h = 0;
  plat::PrimaryScreenSize(&w, &h);
  EXPECT_EQ(w, 1920);
  EXPECT_EQ(h, 1080);
}

TEST_F(DisplayTest, ModesOverrideWins) {
  // The desktop override alone would give a list of one 1920 x 1080 mode, so two entries show that
  // the other override was used.
  config.desktopOverride = plat::DisplayMode{1920, 1080, 60};
  config.modesOverride = {{800, 600, 60}, {1024, 768, 75}};
  Start();
  const std::vector<plat::DisplayMode> modes = plat::AdapterModes();
  ASSERT_EQ(modes.size(), 2u);
  EXPECT_EQ(modes[1].w, 1024);
  EXPECT_EQ(modes[1].refresh, 75);
}

TEST_F(DisplayTest, RealListDropsEmptyModesAndFallsBackToTheDesktop) {
  Start();
  plat::DisplayMode d;
  ASSERT_TRUE(plat::DesktopMode(&d));
  EXPECT_GT(d.w, 0);
  EXPECT_GT(d.h, 0);
  EXPECT_EQ(d.format, plat::PixelFormat::X8R8G8B8);
  const std::vector<plat::DisplayMode> modes = plat::AdapterModes();
  ASSERT_FALSE(modes.empty());
  for (const plat::DisplayMode& m : modes) {
    EXPECT_GT(m.w, 0);
    EXPECT_GT(m.h, 0);
  }
}

TEST_F(DisplayTest, ScreenSizeIsKnownBeforeThePlatformStarts) {
  // A platform left running would make the check below prove nothing.
  ASSERT_FALSE(plat::Initialised());
  int w = 0, h = 0;
  plat::PrimaryScreenSize(&w, &h);
  EXPECT_GT(w, 0);
  EXPECT_GT(h, 0);
  // Start was not called here, so the test itself closes whatever the size query opened in SDL.
  SDL_Quit();
}

}  // namespace
