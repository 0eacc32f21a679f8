// Local-file request paths against a real store folder holding files, a folder, a FIFO and
// symbolic links leading in and out: nothing accepted may lie outside the store. The Range
// header reader runs on the same bytes.
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>
#include <sys/stat.h>
#include <unistd.h>

#include "host/local_files.h"

namespace {

namespace fs = std::filesystem;

struct Store {
  fs::path base, root, canonicalRoot;

  Store() {
    std::string pattern = (fs::temp_directory_path() / "local-file-fuzz-XXXXXX").string();
    if (!mkdtemp(pattern.data()))
      std::abort();
    base = pattern;
    root = base / "recitations";
    fs::create_directories(root / "Alafasy_128kbps");
    fs::create_directories(base / "recitations-other");
    std::ofstream(root / "Alafasy_128kbps" / "001001.mp3") << "ID3";
    std::ofstream(base / "secret.txt") << "secret";
    std::ofstream(base / "recitations-other" / "001001.mp3") << "ID3";
    fs::create_symlink(base / "secret.txt", root / "out.mp3");
    fs::create_symlink(root / "Alafasy_128kbps" / "001001.mp3", root / "in.mp3");
    fs::create_symlink(base, root / "up");
    mkfifo((root / "pipe.mp3").c_str(), 0600);
    canonicalRoot = fs::canonical(root);
  }
  ~Store() {
    std::error_code ignored;
    fs::remove_all(base, ignored);
  }
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace noorvia::host;
  static const Store store;
  const std::string_view text(reinterpret_cast<const char*>(data), size);

  // Both as written and under the store's own prefix, so the fuzzer reaches inside quickly.
  for (const std::string& path :
       {std::string(text), store.root.string() + "/" + std::string(text)}) {
    auto file = resolveLocalFile(store.root, path);
    if (!file)
      continue;
    struct stat info {};
    if (!file->string().starts_with(store.canonicalRoot.string() + "/") ||
        fs::canonical(*file) != *file || stat(file->c_str(), &info) != 0 || !S_ISREG(info.st_mode))
      __builtin_trap();
  }

  const std::uint64_t fileSize = size % 7 == 0 ? 0 : 1000 + size;
  const RangeRequest range = parseRange(text, fileSize);
  if (const auto* span = std::get_if<ByteRange>(&range))
    if (span->first > span->last || span->last >= fileSize)
      __builtin_trap();
  return 0;
}
