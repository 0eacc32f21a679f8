#pragma once
// Pending cancellation requests of recitation downloads, keyed by download key. The only
// state running downloads share; the lock is held for one test, add or remove.
#include <mutex>
#include <set>
#include <string>

namespace noorvia {

class RecitationDownloads {
public:
  void requestCancel(const std::string& key) {
    std::lock_guard lock(mutex_);
    cancelled_.insert(key);
  }

  // True (and the request is consumed) when a cancellation of `key` is pending.
  bool takeCancel(const std::string& key) {
    std::lock_guard lock(mutex_);
    return cancelled_.erase(key) > 0;
  }

private:
  std::mutex mutex_;
  std::set<std::string> cancelled_;
};

} // namespace noorvia
