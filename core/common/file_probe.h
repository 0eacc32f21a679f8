#pragma once
// Looking at a file someone else named, without trusting where it lives: a FIFO would block
// whoever opens it, and a path on a hung network mount blocks even a stat. Any thread.
#include <chrono>
#include <filesystem>
#include <system_error>

namespace noorvia {

enum class FileProbe { regular, notRegular, missing, timedOut };

// Opens `path` for reading (never waiting on a FIFO's writer) and says whether it is a
// regular file. The look runs on a thread of its own; after `bound` the caller goes on with
// `timedOut` and that thread is left to finish whenever the file system lets it.
FileProbe probeFile(const std::filesystem::path& path, std::chrono::milliseconds bound);

// The look itself, with no bound: opens `path` for reading without waiting on a FIFO's writer
// and says whether it is a regular file (never timedOut). May block as long as the file system
// does. The platform backend's.
FileProbe lookAtFile(const std::filesystem::path& path);

// Opens `path` for reading and closes it again: the system's reason when it cannot be read (a
// FIFO waits for its writer here, so only for paths the program itself chose). The platform
// backend's.
std::error_code checkReadable(const std::filesystem::path& path);

} // namespace noorvia
