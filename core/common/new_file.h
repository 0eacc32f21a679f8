#pragma once
// Files and folders the program writes whole and keeps: made new (never over an existing entry,
// nor through a link there), kept from child processes, and flushed to the disk before anything
// names them. Any thread.
#include <cstdio>
#include <filesystem>
#include <memory>
#include <system_error>

namespace noorvia {

struct FileClose {
  void operator()(std::FILE* file) const { std::fclose(file); }
};
// An open file closed when it goes, without a look at how the close went.
using FilePtr = std::unique_ptr<std::FILE, FileClose>;

// Opens `path` for binary writing; null (with errno set) when it exists or cannot be made.
std::FILE* createNewFile(const std::filesystem::path& path);

// The same with the file's permissions (less the process's mask, where the system has
// permissions).
std::FILE* createNewFile(const std::filesystem::path& path, std::filesystem::perms permissions);

// Makes the folder `path`, rwxr-xr-x less the process's mask; an error when anything exists there.
std::error_code createNewFolder(const std::filesystem::path& path);

// Writes `file`'s buffer and waits until the disk holds it; false with errno set.
bool flushToDisk(std::FILE* file);

} // namespace noorvia
