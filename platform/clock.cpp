#include "platform/clock.h"

#include <SDL.h>

#include "platform/platform_config.h"

namespace plat {

uint32_t SystemClock::NowMs() { return SDL_GetTicks(); }

void SystemClock::SleepMs(uint32_t ms) { SDL_Delay(ms); }

uint32_t ManualClock::NowMs() {
  // A loop that waits for time to pass would never end on a clock nobody advances.
  if (sameReads_ >= kSpinReads) {
    ++now_;
    sameReads_ = 0;
  }
  ++sameReads_;
  return now_;
}

Clock& CurrentClock() {
  static SystemClock system;
  Clock* configured = Config().clock;
  return configured ? *configured : system;
}

}  // namespace plat
