#pragma once
// The program's entry: creates the engine and the services in order, runs the frame loop and tears
// everything down in order. The shipped game passes the default configuration.
#include <functional>

#include "platform/platform_config.h"

// afterInitiate runs once the engine is initiated, before the services are created (tests seed the
// generator there).
int RunProgram(const plat::PlatformConfig& config, const std::function<void()>& afterInitiate = {});
