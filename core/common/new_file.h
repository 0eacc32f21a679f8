#pragma once
// Files the program writes whole and keeps: made new (never over an existing file), kept from
// child processes, and flushed to the disk before anything names them. Any thread.
#include <cstdio>
#include <filesystem>

namespace noorvia {

// Opens `path` for binary writing; null (with errno set) when it exists or cannot be made.
std::FILE* createNewFile(const std::filesystem::path& path);

// Writes `file`'s buffer and waits until the disk holds it; false with errno set.
bool flushToDisk(std::FILE* file);

} // namespace noorvia
