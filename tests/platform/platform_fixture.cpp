/*
 * Chooses the SDL drivers before main runs, then starts the platform on demand and stops it after
 * each test. OpenWindow starts the platform itself if the test has not, so a test that changes
 * `config` must do so before either call.
 */
#include "platform_fixture.h"

#include <SDL.h>

#include <cstdlib>
#include <cstring>

namespace {

// ctest sets these; running the binary by hand gets the same drivers.
const bool kDriversChosen = [] {
  // The final 0 keeps a value that is already set in the environment.
  setenv("SDL_VIDEODRIVER", "offscreen", 0);
  setenv("SDL_AUDIODRIVER", "dummy", 0);
  setenv("LIBGL_ALWAYS_SOFTWARE", "1", 0);
  return true;
}();

}  // namespace

void HeadlessPlatform::SetUp() { ASSERT_TRUE(kDriversChosen); }

void HeadlessPlatform::TearDown() {
  // The window goes first, while the platform it was created on is still up.
  window.reset();
  if (started) plat::Shutdown();
}

void HeadlessPlatform::Start() {
  config.headless = true;
  config.clock = &clock;
  ASSERT_TRUE(plat::Initialise(config)) << plat::LastError();
  started = true;
}

plat::Window* HeadlessPlatform::OpenWindow(int w, int h) {
  if (!started) Start();
  plat::WindowDesc desc;
  desc.clientW = w;
  desc.clientH = h;
  std::string error;
  window = plat::Window::Create(
      desc,
      [this](plat::Window& win, const plat::WindowMessage& m) {
        received.push_back(m);
        return plat::DefWindowProc(win, m);
      },
      &error);
  // Not an ASSERT, which cannot be used in a function that returns a value; on failure the caller
  // gets null.
  EXPECT_NE(window, nullptr) << error;
  PumpAll();
  return window.get();
}

std::vector<plat::WindowMessage> HeadlessPlatform::PumpAll() {
  std::vector<plat::WindowMessage> out;
  plat::MessagePump pump;
  plat::WindowMessage m;
  while (pump.Peek(&m)) out.push_back(m);
  return out;
}

bool HeadlessPlatform::Offscreen() {
  // SDL reports no driver until video is initialised, so before that the environment decides.
  const char* d = SDL_GetCurrentVideoDriver();
  if (d) return std::strcmp(d, "offscreen") == 0;
  const char* env = std::getenv("SDL_VIDEODRIVER");
  return env && std::strcmp(env, "offscreen") == 0;
}
