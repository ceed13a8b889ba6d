#pragma once
// Millisecond clock and sleep. The frame loop, the random seed and the music fades all read one clock,
// so tests can swap in a manual one.
#include <cstdint>

namespace plat {

class Clock {
 public:
  virtual ~Clock() = default;
  // Milliseconds since an arbitrary start; wraps like a 32-bit tick count (use unsigned differences).
  virtual uint32_t NowMs() = 0;
  virtual void SleepMs(uint32_t ms) = 0;
};

// The real clock: monotonic, millisecond resolution.
class SystemClock final : public Clock {
 public:
  uint32_t NowMs() override;
  void SleepMs(uint32_t ms) override;
};

// A clock for tests and the headless runner: time moves only when told, by sleeps, and by a spin guard
// (the frame loop waits for the clock to change, so a run of identical reads advances it by 1 ms).
class ManualClock final : public Clock {
 public:
  explicit ManualClock(uint32_t startMs = 1000) : now_(startMs) {}
  uint32_t NowMs() override;
  void SleepMs(uint32_t ms) override { Advance(ms); }
  void Advance(uint32_t ms) {
    now_ += ms;
    sameReads_ = 0;
  }
  void Set(uint32_t ms) {
    now_ = ms;
    sameReads_ = 0;
  }
  uint32_t Peek() const { return now_; }

  static constexpr int kSpinReads = 64;  // identical reads before the guard moves time by 1 ms

 private:
  uint32_t now_;
  int sameReads_ = 0;
};

// The process's clock: the one in the platform configuration, else a SystemClock.
Clock& CurrentClock();

}  // namespace plat
