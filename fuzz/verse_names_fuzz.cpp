// The recitation store's name rules: a name that passes, joined to a folder, stays directly
// inside it, and a verse file name is exactly six digits and ".mp3".
#include <cstdint>
#include <filesystem>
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
  return 0;
}
