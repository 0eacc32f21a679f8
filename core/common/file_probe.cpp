/*
 * Runs look on a detached thread and meets it in a shared Outcome, where probeFile waits for the
 * answer or the time limit.
 */
#include "common/file_probe.h"

#include <condition_variable>
#include <fcntl.h>
#include <memory>
#include <mutex>
#include <optional>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>

namespace noorvia {
namespace {

FileProbe look(const std::filesystem::path& path) {
  const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
  // Every failure to open counts as missing, a file without read permission included.
  if (fd < 0)
    return FileProbe::missing;
  struct stat info {};
  // Asking the open descriptor judges the very file that was opened, even if the path is replaced
  // meanwhile.
  const bool regular = ::fstat(fd, &info) == 0 && S_ISREG(info.st_mode);
  ::close(fd);
  return regular ? FileProbe::regular : FileProbe::notRegular;
}

struct Outcome {
  std::mutex mutex;
  std::condition_variable done;
  std::optional<FileProbe> probe;
};

} // namespace

FileProbe probeFile(const std::filesystem::path& path, std::chrono::milliseconds bound) {
  // Shared ownership, because after a timeout the thread still locks and writes this when the
  // caller has gone.
  auto outcome = std::make_shared<Outcome>();
  // Detached: a thread stuck in the kernel cannot be joined, only outlived.
  std::thread([outcome, path] {
    const FileProbe probe = look(path);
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
