#pragma once
// Process-wide flags set by the program's entry and read by the engine and the services below it.
#include <atomic>

// Windowed mode is allowed only on screens larger than the logical screen in both directions.
extern bool CanWorkInWindowedMode;
// Set once after the frame loop ends; the video renderer drops frames from then on.
extern std::atomic<bool> ShuttingDown;
