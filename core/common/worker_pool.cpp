/*
 * Runs queued tasks on a fixed set of threads, with one mutex guarding the queue and the stop
 * flag.
 */
#include "common/worker_pool.h"

#include "common/thread_name.h"

namespace noorvia {

WorkerPool::WorkerPool(std::size_t threads, std::string name) : name_(std::move(name)) {
  for (std::size_t i = 0; i < threads; ++i)
    threads_.emplace_back([this] {
      nameThisThread(name_);
      work();
    });
}

WorkerPool::~WorkerPool() {
  shutdown();
}

void WorkerPool::post(std::function<void()> task) {
  {
    std::lock_guard lock(mutex_);
    if (stopping_)
      return;
    tasks_.push_back(std::move(task));
  }
  wake_.notify_one();
}

void WorkerPool::shutdown() {
  // Declared outside the lock so that the dropped tasks are destroyed after the mutex is released.
  std::deque<std::function<void()>> dropped;
  {
    std::lock_guard lock(mutex_);
    stopping_ = true;
    dropped.swap(tasks_);
  }
  wake_.notify_all();
  for (auto& thread : threads_)
    if (thread.joinable())
      thread.join();
}

void WorkerPool::work() {
  for (;;) {
    std::function<void()> task;
    {
      std::unique_lock lock(mutex_);
      wake_.wait(lock, [this] { return stopping_ || !tasks_.empty(); });
      // Tested before the queue, so a stop wins over waiting tasks.
      if (stopping_)
        return;
      task = std::move(tasks_.front());
      tasks_.pop_front();
    }
    // Runs unlocked, so other workers and post can go on meanwhile.
    task();
  }
}

} // namespace noorvia
