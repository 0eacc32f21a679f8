#pragma once
// A few named threads that run posted tasks in order of arrival. Long network work runs
// here so that the event loop keeps serving commands.
#include <condition_variable>
#include <deque>
#include <functional>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace noorvia {

class WorkerPool {
public:
  WorkerPool(std::size_t threads, std::string name);
  ~WorkerPool();
  WorkerPool(const WorkerPool&) = delete;
  WorkerPool& operator=(const WorkerPool&) = delete;

  // Ignored once the pool is shutting down.
  void post(std::function<void()> task);

  // Drops the tasks not yet started and waits for the running ones to return; they are
  // expected to watch their own stop signal.
  void shutdown();

private:
  void work();

  std::mutex mutex_;
  std::condition_variable wake_;
  std::deque<std::function<void()>> tasks_;
  bool stopping_ = false;
  std::string name_;
  std::vector<std::thread> threads_;
};

} // namespace noorvia
