#pragma once
// The program's entry: creates the engine and the services in order, runs the frame loop and tears
// everything down in order. The shipped game passes the default configuration.
#include <functional>

#include "platform/platform_config.h"

// Points where a test or a tool may step in; the game passes none.
struct ProgramHooks {
  std::function<void()> beforeInitiate;  // the engine's states are set, it is not initiated yet
  std::function<void()> afterInitiate;   // the engine is initiated, no service exists yet
  std::function<void()> afterServices;   // every service exists, the frame loop has not started
  std::function<void()> afterFrameLoop;  // the frame loop has ended, every service still exists
};

// 0, or 1 when the data the start-up needs are missing or damaged (the player has been told).
int RunProgram(const plat::PlatformConfig& config, const ProgramHooks& hooks = {});
