#pragma once
// A headless platform (offscreen video, manual clock) and, on request, a window whose messages are
// recorded.
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "platform/clock.h"
#include "platform/platform_config.h"
#include "platform/window.h"

class HeadlessPlatform : public ::testing::Test {
 protected:
  void SetUp() override;
  void TearDown() override;

  // Starts the platform with `config` (headless and the manual clock are filled in).
  void Start();
  // A window whose procedure records every message and hands it to DefWindowProc; SDL's start-up
  // events are drained.
  plat::Window* OpenWindow(int w = 800, int h = 600);
  // Tests of what a driver without a window system does (no pointer focus, refused when not headless).
  static bool Offscreen();
  // Every message the pump has now.
  std::vector<plat::WindowMessage> PumpAll();

  plat::ManualClock clock;
  plat::PlatformConfig config;
  std::unique_ptr<plat::Window> window;
  std::vector<plat::WindowMessage> received;  // what the window procedure was sent
  bool started = false;
};
