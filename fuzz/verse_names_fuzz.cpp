// The recitation store's name rules: a name that passes, joined to a folder, stays directly
// inside it, a verse file name is exactly six digits and ".mp3", and a download key is a safe
// reciter id, ":" and a surah number from 1 to 114.
#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>

#include "recitations/verse_names.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace noorvia;
  const std::string_view name(reinterpret_cast<const char*>(data), size);
  const std::filesystem::path folder = "/store/reciter";
  for (const bool passes : {isSafeName(name), isVerseFileName(name)}) {
    if (!passes)
      continue;
    const auto joined = (folder / name).lexically_normal();
    if (name.empty() || joined.parent_path() != folder || joined.filename() != name)
      __builtin_trap();
  }
  if (isVerseFileName(name)) {
    if (name.size() != 10 || !name.ends_with(".mp3"))
      __builtin_trap();
    for (char c : name.substr(0, 6))
      if (c < '0' || c > '9')
        __builtin_trap();
  }
  if (isDownloadKey(name)) {
    const auto colon = name.rfind(':');
    const auto surah = name.substr(colon + 1);
    if (!isSafeName(name.substr(0, colon)) || surah.empty() || surah[0] == '0' ||
        std::stoi(std::string(surah)) > 114 ||
        std::to_string(std::stoi(std::string(surah))) != surah)
      __builtin_trap();
  }
  return 0;
}
