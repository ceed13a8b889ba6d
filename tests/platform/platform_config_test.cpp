/*
 * Takes the platform through start and shutdown and checks what each leaves behind: the SDL state,
 * the hints, the active configuration and the message queue. The fixture's Start forces a headless
 * run with the manual clock, so the one visible start is made by calling Initialise directly.
 * Tests that call Shutdown themselves must keep the fixture's `started` flag in step.
 */
#include "platform/platform_config.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <string>

#include "platform_fixture.h"

namespace {

class PlatformConfigTest : public HeadlessPlatform {};

TEST_F(PlatformConfigTest, RefusesAnInvisibleVideoDriverUnlessHeadless) {
  if (!Offscreen()) GTEST_SKIP() << "needs the offscreen driver";
  plat::PlatformConfig visible;
  visible.headless = false;
  EXPECT_FALSE(plat::Initialise(visible));
  EXPECT_FALSE(plat::Initialised());
  EXPECT_NE(plat::LastError().find("offscreen"), std::string::npos) << plat::LastError();
  // A refused start has to leave SDL's video part down, and the headless start that follows must
  // still work.
  EXPECT_EQ(SDL_WasInit(SDL_INIT_VIDEO), 0u);
  Start();
  EXPECT_TRUE(plat::Initialised());
  EXPECT_STREQ(SDL_GetCurrentVideoDriver(), "offscreen");
}

TEST_F(PlatformConfigTest, SetsTheHintsTheEngineRelies) {
  Start();
  const std::pair<const char*, const char*> hints[] = {
      {SDL_HINT_QUIT_ON_LAST_WINDOW_CLOSE, "0"},    {SDL_HINT_MOUSE_DOUBLE_CLICK_TIME, "500"},
      {SDL_HINT_MOUSE_DOUBLE_CLICK_RADIUS, "2"},    {SDL_HINT_MOUSE_AUTO_CAPTURE, "0"},
      {SDL_HINT_MOUSE_FOCUS_CLICKTHROUGH, "1"},     {SDL_HINT_APP_NAME, "Mirrowvale"},
      {SDL_HINT_VIDEO_MINIMIZE_ON_FOCUS_LOSS, "1"},
  };
  for (const auto& [name, value] : hints) {
    const char* got = SDL_GetHint(name);
    ASSERT_NE(got, nullptr) << name;
    EXPECT_STREQ(got, value) << name;
  }
}

TEST_F(PlatformConfigTest, ConfigIsTheDefaultOutsideAnInitialisedRun) {
  EXPECT_EQ(plat::Config().clock, nullptr);
  EXPECT_FALSE(plat::Config().headless);
  // A field besides the clock, to show that shutdown resets the whole configuration.
  config.desktopOverride = plat::DisplayMode{1920, 1080, 60};
  Start();
  EXPECT_EQ(plat::Config().clock, &clock);
  ASSERT_TRUE(plat::Config().desktopOverride.has_value());
  plat::Shutdown();
  // Keeps TearDown from shutting the platform down a second time.
  started = false;
  // The configuration's pointers belong to the caller; none survive the shutdown.
  EXPECT_EQ(plat::Config().clock, nullptr);
  EXPECT_FALSE(plat::Config().desktopOverride.has_value());
  EXPECT_FALSE(plat::Initialised());
}

TEST_F(PlatformConfigTest, ShutdownForgetsPostedMessages) {
  Start();
  plat::PostQuitMessage(0);
  plat::Shutdown();
  // The second run must begin with an empty queue, without the quit message of the first.
  Start();
  EXPECT_TRUE(PumpAll().empty());
}

}  // namespace
