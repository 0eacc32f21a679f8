#pragma once
// Pending cancellation requests of recitation downloads, keyed by download key. The only
// state running downloads share; the lock is held for one test, add or remove.
#include <algorithm>
#include <deque>
#include <mutex>
#include <string>

namespace noorvia {

class RecitationDownloads {
public:
  // Far more than downloads can run or wait at once; past it the oldest request is dropped,
  // so requests for keys that never download cannot pile up.
  static constexpr std::size_t MAX_PENDING = 64;

  void requestCancel(const std::string& key) {
    std::lock_guard lock(mutex_);
    if (std::ranges::find(cancelled_, key) != cancelled_.end())
      return;
    if (cancelled_.size() == MAX_PENDING)
      cancelled_.pop_front();
    cancelled_.push_back(key);
  }

  // True (and the request is consumed) when a cancellation of `key` is pending.
  bool takeCancel(const std::string& key) {
    std::lock_guard lock(mutex_);
    const auto found = std::ranges::find(cancelled_, key);
    if (found == cancelled_.end())
      return false;
    cancelled_.erase(found);
    return true;
  }

private:
  std::mutex mutex_;
  std::deque<std::string> cancelled_; // oldest first
};

} // namespace noorvia
