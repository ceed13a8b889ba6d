/*
 * ShuttingDown is atomic so that threads can share it without a lock.
 */
#include "engine/process_flags.h"

bool CanWorkInWindowedMode = true;
std::atomic<bool> ShuttingDown{false};
