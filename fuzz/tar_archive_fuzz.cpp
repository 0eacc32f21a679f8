// What an update server or a damaged download can hand the updater as its package: the input is
// the tar stream, gzip-compressed here so that every run reaches the archive reader itself.
// Whatever it holds, nothing may be written outside the destination folder.
#include <unistd.h>
#include <zlib.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <iterator>
#include <string>
#include <system_error>

#include "updater/tar_archive.h"

namespace fs = std::filesystem;

namespace {

// One scratch folder per fuzzing process, removed at exit.
const fs::path& scratch() {
  static const fs::path dir = [] {
    std::string name = (fs::temp_directory_path() / "noorvia-tar-fuzz-XXXXXX").string();
    if (!::mkdtemp(name.data()))
      std::abort();
    std::atexit([] { fs::remove_all(scratch()); });
    return fs::path(name);
  }();
  return dir;
}

bool writeGzip(const fs::path& path, const std::uint8_t* data, std::size_t size) {
  gzFile out = gzopen(path.c_str(), "wb1");
  if (!out)
    return false;
  const bool written = size == 0 || gzwrite(out, data, static_cast<unsigned>(size)) > 0;
  return gzclose(out) == Z_OK && written;
}

// Every entry below `root`, links included, resolves inside `inside`.
bool staysInside(const fs::path& root, const fs::path& inside) {
  std::error_code ec;
  for (auto it = fs::recursive_directory_iterator(root, ec); !ec && it != fs::end(it);
       it.increment(ec)) {
    const fs::path resolved = fs::weakly_canonical(it->path(), ec);
    if (ec)
      return true; // a dangling link inside the folder is the archive's own business
    if (std::mismatch(inside.begin(), inside.end(), resolved.begin(), resolved.end()).first !=
        inside.end())
      return false;
  }
  return true;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const fs::path run = scratch() / "run";
  const fs::path archive = run / "package.tar.gz";
  const fs::path destination = run / "unpacked";
  fs::remove_all(run);
  fs::create_directories(destination);
  if (!writeGzip(archive, data, size))
    std::abort();

  auto top = noorvia::updater::extractTarGz(archive, destination);
  if (top && top->parent_path() != destination)
    __builtin_trap();
  // Nothing beside what the run made, and nothing in the destination pointing away from it.
  const auto count = [](const fs::path& dir) {
    return std::distance(fs::directory_iterator(dir), fs::directory_iterator());
  };
  if (count(scratch()) != 1 || count(run) != 2 ||
      !staysInside(destination, fs::canonical(destination)))
    __builtin_trap();
  fs::remove_all(run);
  return 0;
}
