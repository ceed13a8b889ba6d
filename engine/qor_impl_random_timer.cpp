// The random generator and the frame timer.
#include <utility>

#include "engine/qor_impl.h"
#include "platform/clock.h"

void Qor_Impl::Random_Seed(int seed) {
  const uint32_t s = seed ? static_cast<uint32_t>(seed) : plat::CurrentClock().NowMs();
  std::lock_guard<std::mutex> lock(seedMutex_);
  seed_ = s;
}

uint32_t Qor_Impl::NextSeed() {
  // The music thread draws too: read, multiply-add and store under the lock.
  std::lock_guard<std::mutex> lock(seedMutex_);
  seed_ = seed_ * 214013u + 2531011u;
  return seed_;
}

int Qor_Impl::Random_Int(int min, int max) {
  if (min > max) std::swap(min, max);
  const uint32_t s = NextSeed();
  const uint32_t r = (s >> 15) ^ s;
  const uint32_t span = static_cast<uint32_t>(max) - static_cast<uint32_t>(min) + 1u;
  // The full 32-bit range wraps the span to 0: every value is in range then.
  const uint32_t offset = span ? r % span : r;
  return static_cast<int>(static_cast<uint32_t>(min) + offset);
}

float Qor_Impl::Random_Float(float min, float max) {
  if (min > max) std::swap(min, max);
  const uint32_t s = NextSeed();
  return min + static_cast<float>(s >> 16) * 1.5259022e-05f * (max - min);
}

float Qor_Impl::Timer_GetTime() { return time_; }

float Qor_Impl::Timer_GetDelta() { return delta_; }

int Qor_Impl::Timer_GetFPS() { return fps_; }
