// The recitation store as the page drives it: a reciter id and verse file names, one per line,
// against a store holding a link to a folder outside it and a verse that is a link out. A name
// that is listed lies directly inside the reciter's folder, and no listing or delete reaches
// the files outside.
#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>
#include <vector>

#include "recitations/recitation_store.h"
#include "recitations/verse_names.h"

namespace {
namespace fs = std::filesystem;

struct Store {
  fs::path data, outside;
  Store() {
    std::string pattern = (fs::temp_directory_path() / "noorvia-fuzz-XXXXXX").string();
    if (!::mkdtemp(pattern.data()))
      std::abort();
    data = fs::path(pattern) / "data";
    outside = fs::path(pattern) / "outside";
    fs::create_directories(data / "recitations/r1");
    fs::create_directories(outside);
    fs::create_directory_symlink(outside, data / "recitations/linked");
    fs::create_symlink(outside / "001001.mp3", data / "recitations/r1/001002.mp3");
  }
  ~Store() {
    std::error_code ignored;
    fs::remove_all(data.parent_path(), ignored);
  }
  // What a delete may have removed comes back before the next input.
  void refill() const {
    for (const char* name : {"001001.mp3", "002255.mp3"}) {
      std::ofstream(outside / name) << "ID3";
      std::ofstream(data / "recitations/r1" / name) << "ID3";
    }
  }
  bool outsideIntact() const {
    return fs::exists(outside / "001001.mp3") && fs::exists(outside / "002255.mp3");
  }
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace noorvia;
  static const Store store; // made once, removed at exit
  store.refill();
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  const auto firstLine = text.find('\n');
  const std::string reciter(text.substr(0, firstLine));
  std::vector<std::string> files;
  for (auto rest = firstLine == std::string_view::npos ? std::string_view()
                                                       : text.substr(firstLine + 1);
       !rest.empty();) {
    const auto end = rest.find('\n');
    files.emplace_back(rest.substr(0, end));
    rest = end == std::string_view::npos ? std::string_view() : rest.substr(end + 1);
  }

  auto folder = ReciterFolder::open(store.data, reciter, ReciterFolder::Missing::isEmpty);
  if (!folder)
    return 0;
  if (!isSafeName(reciter) || reciter == "linked")
    __builtin_trap(); // opened something it must refuse
  const auto paths = storedVersePaths(*folder, files);
  for (std::size_t i = 0; i < files.size(); ++i)
    if (paths[i] && (!isVerseFileName(files[i]) ||
                     *paths[i] != (store.data / "recitations" / reciter / files[i]).string() ||
                     fs::is_symlink(*paths[i])))
      __builtin_trap();
  deleteVerseFiles(*folder, files);
  if (!store.outsideIntact())
    __builtin_trap();
  return 0;
}
