#pragma once
// Pending cancellation requests of recitation downloads, keyed by download key.
#include <mutex>
#include <set>
#include <string>

namespace noorvia {

struct RecitationDownloads {
  std::mutex mutex; // held only to read or update `cancelled`
  std::set<std::string> cancelled;
};

} // namespace noorvia
