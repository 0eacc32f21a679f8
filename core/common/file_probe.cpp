/*
 * Puts a time limit on a look at a file by running it on another thread and waiting for its
 * answer.
 */
#include "common/file_probe.h"

#include <condition_variable>
#include <memory>
#include <mutex>
#include <optional>
#include <thread>

namespace noorvia {
namespace {

struct Outcome {
  std::mutex mutex;
  std::condition_variable done;
  std::optional<FileProbe> probe;
};

} // namespace

FileProbe probeFile(const std::filesystem::path& path, std::chrono::milliseconds bound) {
  // Shared, because after a timeout the thread still writes here when the caller has gone.
  auto outcome = std::make_shared<Outcome>();
  // Detached: a thread stuck in the kernel cannot be joined, only outlived.
  std::thread([outcome, path] {
    // Done before locking: a look that hung with the mutex held would keep wait_for from
    // returning.
    const FileProbe probe = lookAtFile(path);
    std::lock_guard lock(outcome->mutex);
    outcome->probe = probe;
    outcome->done.notify_one();
  }).detach();
  std::unique_lock lock(outcome->mutex);
  if (!outcome->done.wait_for(lock, bound, [&] { return outcome->probe.has_value(); }))
    return FileProbe::timedOut;
  return *outcome->probe;
}

} // namespace noorvia
