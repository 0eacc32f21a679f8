#pragma once
// An application handle that records every request, in order, for the alarm tests.
#include <chrono>
#include <condition_variable>
#include <functional>
#include <mutex>
#include <string>
#include <vector>

#include "host/app_handle.h"

namespace noorvia::testing {

class RecordingAppHandle : public host::AppHandle {
public:
  void emit(std::string_view event, std::string payloadJson) override {
    record("emit " + std::string(event) + " " + payloadJson);
  }
  void notify(std::string title, std::string body) override {
    record("notify " + title + " | " + body);
  }
  void showMainWindow() override { record("show"); }
  void setAlwaysOnTop(bool onTop) override { record(onTop ? "top on" : "top off"); }

  std::vector<std::string> calls() const {
    std::lock_guard lock(mutex_);
    return calls_;
  }

  // Waits until `done` holds for the recorded calls; false on timeout.
  bool waitFor(const std::function<bool(const std::vector<std::string>&)>& done,
               std::chrono::milliseconds timeout = std::chrono::seconds(15)) const {
    std::unique_lock lock(mutex_);
    return changed_.wait_for(lock, timeout, [&] { return done(calls_); });
  }
  bool waitForCount(std::size_t count,
                    std::chrono::milliseconds timeout = std::chrono::seconds(15)) const {
    return waitFor([count](const auto& calls) { return calls.size() >= count; }, timeout);
  }

private:
  void record(std::string call) {
    {
      std::lock_guard lock(mutex_);
      calls_.push_back(std::move(call));
    }
    changed_.notify_all();
  }

  mutable std::mutex mutex_;
  mutable std::condition_variable changed_;
  std::vector<std::string> calls_;
};

} // namespace noorvia::testing
