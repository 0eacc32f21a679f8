/*
 * Creates files and folders that must not exist yet and pushes written data to the disk; failures
 * are reported through errno or an error code.
 */
#include "common/new_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

namespace noorvia {

std::FILE* createNewFile(const std::filesystem::path& path) {
  return std::fopen(path.c_str(), "wbxe"); // x: O_EXCL, e: O_CLOEXEC
}

std::FILE* createNewFile(const std::filesystem::path& path, std::filesystem::perms permissions) {
  const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC,
                        static_cast<mode_t>(permissions));
  if (fd < 0)
    return nullptr;
  std::FILE* file = ::fdopen(fd, "wb");
  if (!file) {
    // close() may overwrite errno, so the reason fdopen failed is kept for the caller.
    const int error = errno;
    ::close(fd);
    errno = error;
  }
  return file;
}

std::error_code createNewFolder(const std::filesystem::path& path) {
  return ::mkdir(path.c_str(), 0755) == 0 ? std::error_code()
                                          : std::error_code(errno, std::generic_category());
}

bool flushToDisk(std::FILE* file) {
  // stdio's own buffer goes to the kernel first; fsync alone would miss the bytes still in it.
  return std::fflush(file) == 0 && ::fsync(::fileno(file)) == 0;
}

} // namespace noorvia
