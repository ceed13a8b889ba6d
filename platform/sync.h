#pragma once
// Locks, events and worker threads in the shapes the engine's threads expect.
#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <mutex>
#include <thread>

namespace plat::sync {

// Re-entrant, as the system's critical sections are.
using CriticalSection = std::recursive_mutex;

constexpr uint32_t kWaitForever = UINT32_MAX;

// An event that stays set until reset, waking every waiter.
class ManualResetEvent {
 public:
  void Set();
  void Reset();
  // True when the event is set, at once or within ms milliseconds (kWaitForever waits without end).
  bool WaitMs(uint32_t ms);
  bool IsSet() const;

 private:
  mutable std::mutex mutex_;
  std::condition_variable cv_;
  bool set_ = false;
};

class WorkerThread {
 public:
  enum class Priority { Normal, AboveNormal };

  WorkerThread() = default;
  ~WorkerThread();  // joins
  WorkerThread(const WorkerThread&) = delete;
  WorkerThread& operator=(const WorkerThread&) = delete;

  // Runs body on a new thread. False when one is still running or no thread could be made. A thread
  // that has ended is joined first.
  bool Start(std::function<void()> body, Priority priority);
  // True once the body has returned (false before any start).
  bool HasEnded() const { return ended_.load(); }
  // Waits for the body to return; nothing when no thread runs or when called from the thread itself.
  void Join();

 private:
  std::thread thread_;
  std::atomic<bool> ended_{false};
};

}  // namespace plat::sync
