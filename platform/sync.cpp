/*
 * Builds an event from a flag under a mutex, and a restartable thread whose atomic flag tells
 * Start that the last body has returned.
 */
#include "platform/sync.h"

#include <SDL.h>

#include <chrono>
#include <system_error>
#include <utility>

namespace plat::sync {

void ManualResetEvent::Set() {
  {
    std::lock_guard<std::mutex> lock(mutex_);
    set_ = true;
  }
  cv_.notify_all();
}

void ManualResetEvent::Reset() {
  std::lock_guard<std::mutex> lock(mutex_);
  set_ = false;
}

bool ManualResetEvent::WaitMs(uint32_t ms) {
  std::unique_lock<std::mutex> lock(mutex_);
  if (ms == kWaitForever) {
    // The predicate returns at once if the event is already set and ignores spurious wakeups.
    cv_.wait(lock, [this] { return set_; });
    return true;
  }
  return cv_.wait_for(lock, std::chrono::milliseconds(ms), [this] { return set_; });
}

bool ManualResetEvent::IsSet() const {
  std::lock_guard<std::mutex> lock(mutex_);
  return set_;
}

WorkerThread::~WorkerThread() { Join(); }

bool WorkerThread::Start(std::function<void()> body, Priority priority) {
  if (!body) return false;
  if (thread_.joinable()) {
    if (!ended_.load()) return false;
    // Assigning to a std::thread that is still joinable would terminate the program.
    Join();
  }
  // Cleared before the thread exists, so a body that returns quickly cannot have its mark
  // overwritten.
  ended_.store(false);
  try {
    thread_ = std::thread([this, body = std::move(body), priority] {
      if (priority == Priority::AboveNormal) SDL_SetThreadPriority(SDL_THREAD_PRIORITY_HIGH);  // best effort
      body();
      ended_.store(true);
    });
  } catch (const std::system_error&) {
    return false;
  }
  return true;
}

void WorkerThread::Join() {
  if (!thread_.joinable() || thread_.get_id() == std::this_thread::get_id()) return;
  thread_.join();
}

}  // namespace plat::sync
