/*
 * Checks the order, thread naming and shutdown of WorkerPool. The tasks signal through a promise
 * and a latch, so the tests know when a task is running instead of guessing.
 */
#include "common/worker_pool.h"

#include <gtest/gtest.h>
#include <pthread.h>

#include <future>
#include <latch>

namespace noorvia {
namespace {

TEST(WorkerPool, RunsTasksInOrderOnItsNamedThread) {
  WorkerPool pool(1, "recitation-download");
  std::vector<int> order;
  std::promise<std::string> threadName;
  for (int i = 0; i < 5; ++i)
    pool.post([&order, i] { order.push_back(i); });
  pool.post([&threadName] {
    // The kernel's 16 bytes include the terminating zero, which leaves 15 characters of the name.
    char name[16] = {};
    pthread_getname_np(pthread_self(), name, sizeof name);
    threadName.set_value(name);
  });
  EXPECT_EQ(threadName.get_future().get(), "recitation-down") << "cut to the kernel's limit";
  pool.shutdown();
  EXPECT_EQ(order, (std::vector<int>{0, 1, 2, 3, 4}));
}

// Quitting mid-download: the running task finishes, queued ones never start, later posts are
// ignored, and a second shutdown (the destructor's) is harmless.
TEST(WorkerPool, ShutdownWaitsForTheRunningTaskAndDropsTheRest) {
  std::atomic<int> ran{0};
  std::latch started(2);
  std::promise<void> release;
  auto released = release.get_future().share();
  {
    WorkerPool pool(2, "test-pool");
    for (int i = 0; i < 2; ++i)
      pool.post([&, released] {
        started.count_down();
        released.wait();
        ++ran;
      });
    // Both workers are now held inside a task, so the ten posted next can only queue.
    started.wait();
    for (int i = 0; i < 10; ++i)
      pool.post([&] { ran += 100; });
    // Releases the tasks from another thread, as shutdown() below blocks this one.
    std::thread later([&] {
      std::this_thread::sleep_for(std::chrono::milliseconds(50));
      release.set_value();
    });
    pool.shutdown();
    later.join();
    pool.post([&] { ran += 1000; });
  }
  // The weights tell what leaked: 102 would mean one queued task ran, 1002 the late one.
  EXPECT_EQ(ran.load(), 2);
}

} // namespace
} // namespace noorvia
