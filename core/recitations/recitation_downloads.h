#pragma once
// The recitation downloads queued or running, keyed by download key, and which of them the
// user cancelled. A download is registered from the moment it is queued, so a cancel reaches
// it also while it still waits for a free worker; a cancel of a key not registered has
// nothing to stop and is dropped. The only state downloads share; the lock is held for one
// lookup or change.
#include <map>
#include <mutex>
#include <string>

namespace noorvia {

class RecitationDownloads {
public:
  class Pending;

  void requestCancel(const std::string& key) {
    std::lock_guard lock(mutex_);
    if (auto found = entries_.find(key); found != entries_.end())
      found->second.cancelled = true;
  }

  bool isCancelled(const std::string& key) {
    std::lock_guard lock(mutex_);
    auto found = entries_.find(key);
    return found != entries_.end() && found->second.cancelled;
  }

private:
  struct Entry {
    int count = 0; // the page may queue one key twice
    bool cancelled = false;
  };

  void add(const std::string& key) {
    std::lock_guard lock(mutex_);
    ++entries_[key].count;
  }
  void remove(const std::string& key) {
    std::lock_guard lock(mutex_);
    if (auto found = entries_.find(key); found != entries_.end() && --found->second.count == 0)
      entries_.erase(found);
  }

  std::mutex mutex_;
  std::map<std::string, Entry> entries_;
};

// One queued or running download, registered for as long as this lives.
class RecitationDownloads::Pending {
public:
  Pending(RecitationDownloads& downloads, std::string key)
      : downloads_(downloads), key_(std::move(key)) {
    downloads_.add(key_);
  }
  ~Pending() { downloads_.remove(key_); }
  Pending(const Pending&) = delete;
  Pending& operator=(const Pending&) = delete;

  const std::string& key() const { return key_; }
  bool cancelled() const { return downloads_.isCancelled(key_); }

private:
  RecitationDownloads& downloads_;
  std::string key_;
};

} // namespace noorvia
