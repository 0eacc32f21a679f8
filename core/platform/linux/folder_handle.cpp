/*
 * Works on files by name relative to an open folder descriptor, so later steps stay in the same
 * folder even if its path is renamed. FolderHandle::open() starts the chain, subfolder() descends,
 * and writeFile() gives a FolderFile to fill and then flush. Both types own their descriptor, and
 * -1 marks one that was moved away or closed.
 */
#include "common/folder_handle.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <utility>

namespace noorvia {
namespace {

constexpr int FOLDER_FLAGS = O_RDONLY | O_DIRECTORY | O_CLOEXEC;

// Has to follow the failed call directly, before another call can change errno.
std::error_code lastError() {
  return {errno, std::generic_category()};
}

int fdOf(std::intptr_t handle) {
  return static_cast<int>(handle);
}

} // namespace

// The source is left with -1, so its destructor does not close the descriptor that moved here.
FolderFile::FolderFile(FolderFile&& other) noexcept : handle_(std::exchange(other.handle_, -1)) {}

FolderFile::~FolderFile() {
  if (handle_ >= 0)
    ::close(fdOf(handle_));
}

// A write may take only part of the data: if 4 of 10 bytes go out, the loop continues with the
// other 6. An interrupted call is repeated; after another error, the bytes already written stay in
// the file.
std::error_code FolderFile::write(std::string_view bytes) {
  while (!bytes.empty()) {
    const ssize_t n = ::write(fdOf(handle_), bytes.data(), bytes.size());
    if (n >= 0)
      bytes.remove_prefix(static_cast<std::size_t>(n));
    else if (errno != EINTR)
      return lastError();
  }
  return {};
}

std::error_code FolderFile::flushToDiskAndClose() {
  // A failed fsync is the error reported, even if close fails too.
  std::error_code failure = ::fsync(fdOf(handle_)) == 0 ? std::error_code() : lastError();
  // The member becomes -1 before the close, so the destructor cannot close the same number again.
  if (::close(fdOf(std::exchange(handle_, -1))) != 0 && !failure)
    failure = lastError();
  return failure;
}

std::expected<FolderHandle, std::error_code> FolderHandle::open(const std::filesystem::path& path) {
  const int fd = ::open(path.c_str(), FOLDER_FLAGS);
  if (fd < 0)
    return std::unexpected(lastError());
  return FolderHandle(fd);
}

FolderHandle::FolderHandle(FolderHandle&& other) noexcept
    : handle_(std::exchange(other.handle_, -1)) {}

FolderHandle::~FolderHandle() {
  if (handle_ >= 0)
    ::close(fdOf(handle_));
}

std::expected<FolderHandle, std::error_code> FolderHandle::subfolder(const std::string& name,
                                                                     bool create) const {
  // An existing name is accepted here, whatever it is; the open below then rejects anything but a
  // real folder.
  if (create && ::mkdirat(fdOf(handle_), name.c_str(), 0755) != 0 && errno != EEXIST)
    return std::unexpected(lastError());
  // O_NOFOLLOW on a link fails with ELOOP, O_DIRECTORY on anything else with ENOTDIR
  const int fd = ::openat(fdOf(handle_), name.c_str(), FOLDER_FLAGS | O_NOFOLLOW);
  if (fd < 0)
    return std::unexpected(lastError());
  return FolderHandle(fd);
}

// Links are not followed, so a link to a file gives no size, just like a folder or a missing name.
std::optional<std::uint64_t> FolderHandle::regularFileSize(const std::string& name) const {
  struct stat info {};
  if (::fstatat(fdOf(handle_), name.c_str(), &info, AT_SYMLINK_NOFOLLOW) != 0 ||
      !S_ISREG(info.st_mode))
    return std::nullopt;
  return static_cast<std::uint64_t>(info.st_size);
}

// An existing file is emptied, and a link under this name makes the open fail. The mode applies
// only to a newly created file.
std::expected<FolderFile, std::error_code> FolderHandle::writeFile(const std::string& name) const {
  const int fd = ::openat(fdOf(handle_), name.c_str(),
                          O_WRONLY | O_CREAT | O_TRUNC | O_NOFOLLOW | O_CLOEXEC, 0644);
  if (fd < 0)
    return std::unexpected(lastError());
  return FolderFile(fd);
}

// An existing file called `to` is replaced in one step.
std::error_code FolderHandle::rename(const std::string& from, const std::string& to) const {
  return ::renameat(fdOf(handle_), from.c_str(), fdOf(handle_), to.c_str()) == 0 ? std::error_code()
                                                                                 : lastError();
}

// With flags 0 this removes files and links but refuses folders, and a missing name is an error.
std::error_code FolderHandle::remove(const std::string& name) const {
  return ::unlinkat(fdOf(handle_), name.c_str(), 0) == 0 ? std::error_code() : lastError();
}

} // namespace noorvia
