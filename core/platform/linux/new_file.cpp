#include "common/new_file.h"

#include <unistd.h>

namespace noorvia {

std::FILE* createNewFile(const std::filesystem::path& path) {
  return std::fopen(path.c_str(), "wbxe"); // x: O_EXCL, e: O_CLOEXEC
}

bool flushToDisk(std::FILE* file) {
  return std::fflush(file) == 0 && ::fsync(::fileno(file)) == 0;
}

} // namespace noorvia
