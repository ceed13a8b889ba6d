/*
 * Exercises the event, the worker thread and the lock with real threads and real time. The time
 * limits are loose, so a slow machine does not fail them, and waits that should end early have a
 * long timeout, so a lost signal fails the test instead of hanging it where a limit is given.
 */
#include "platform/sync.h"

#include <gtest/gtest.h>

#include <chrono>

namespace {

using plat::sync::ManualResetEvent;
using plat::sync::WorkerThread;
using Clock = std::chrono::steady_clock;

TEST(ManualResetEvent, TimesOutWhenNotSet) {
  ManualResetEvent e;
  const auto start = Clock::now();
  EXPECT_FALSE(e.WaitMs(40));
  // Five milliseconds of slack for timer rounding.
  EXPECT_GE(Clock::now() - start, std::chrono::milliseconds(35));
  EXPECT_FALSE(e.WaitMs(0));
  EXPECT_FALSE(e.IsSet());
}

TEST(ManualResetEvent, StaysSetUntilReset) {
  ManualResetEvent e;
  e.Set();
  EXPECT_TRUE(e.WaitMs(0));
  EXPECT_TRUE(e.WaitMs(10));  // not consumed by a wait
  EXPECT_TRUE(e.IsSet());
  e.Reset();
  EXPECT_FALSE(e.WaitMs(0));
}

TEST(ManualResetEvent, SetWakesEveryWaiter) {
  ManualResetEvent e;
  std::atomic<int> woken{0};
  // A successful wait adds 1 and a timeout adds 0.
  std::thread a([&] { woken += e.WaitMs(5000); });
  std::thread b([&] { woken += e.WaitMs(plat::sync::kWaitForever); });
  // Gives both threads time to start waiting; a late one still passes, because the event stays
  // set.
  std::this_thread::sleep_for(std::chrono::milliseconds(20));
  const auto start = Clock::now();
  e.Set();
  a.join();
  b.join();
  EXPECT_EQ(woken.load(), 2);
  // Well under the 5000 ms timeout, so the wake came from Set.
  EXPECT_LT(Clock::now() - start, std::chrono::seconds(2));
}

TEST(WorkerThread, RunsJoinsAndReportsEnd) {
  ManualResetEvent go;
  std::atomic<bool> ran{false};
  WorkerThread w;
  EXPECT_FALSE(w.HasEnded());
  ASSERT_TRUE(w.Start(
      [&] {
        // Holds the worker until `go` is set, which makes the checks for a running thread below
        // certain.
        go.WaitMs(5000);
        ran = true;
      },
      WorkerThread::Priority::AboveNormal));
  EXPECT_FALSE(w.HasEnded());
  EXPECT_FALSE(w.Start([] {}, WorkerThread::Priority::Normal));  // still running
  go.Set();
  w.Join();
  EXPECT_TRUE(ran.load());
  EXPECT_TRUE(w.HasEnded());
  // An ended thread can be started again.
  ran = false;
  ASSERT_TRUE(w.Start([&] { ran = true; }, WorkerThread::Priority::Normal));
  w.Join();
  EXPECT_TRUE(ran.load());
  EXPECT_FALSE(w.Start(nullptr, WorkerThread::Priority::Normal));
}

TEST(WorkerThread, DestructorJoins) {
  std::atomic<bool> done{false};
  {
    // The inner scope ends the worker's life before `done` is read.
    WorkerThread w;
    ASSERT_TRUE(w.Start(
        [&] {
          std::this_thread::sleep_for(std::chrono::milliseconds(20));
          done = true;
        },
        WorkerThread::Priority::Normal));
  }
  EXPECT_TRUE(done.load());
}

TEST(CriticalSection, IsReentrant) {
  plat::sync::CriticalSection cs;
  std::lock_guard<plat::sync::CriticalSection> outer(cs);
  // The same thread already holds the lock, so this succeeds only if it can be taken again; each
  // level needs its own unlock.
  EXPECT_TRUE(cs.try_lock());
  cs.unlock();
}

}  // namespace
