/*
 * Probes a path by opening it, to learn its kind or why it cannot be read.
 */
#include "common/file_probe.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

namespace noorvia {

FileProbe lookAtFile(const std::filesystem::path& path) {
  // O_NONBLOCK keeps a FIFO without a writer from stalling the call. Any failed open counts as
  // missing, even one for lack of permission.
  const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
  if (fd < 0)
    return FileProbe::missing;
  struct stat info {};
  const bool regular = ::fstat(fd, &info) == 0 && S_ISREG(info.st_mode);
  ::close(fd);
  return regular ? FileProbe::regular : FileProbe::notRegular;
}

std::error_code checkReadable(const std::filesystem::path& path) {
  const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0)
    return {errno, std::generic_category()};
  ::close(fd);
  return {};
}

} // namespace noorvia
