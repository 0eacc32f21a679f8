#pragma once
// Builds .tar.gz fixtures with data/make_archive.py, hostile entries included.
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <stdexcept>
#include <string>

#include "common/json_text.h"

namespace noorvia::testing {

// `entries`: [{"name", "type", "data", "target", "mode"}], see data/make_archive.py.
inline void makeArchive(const std::filesystem::path& out, const Json& entries) {
  const std::filesystem::path spec = out.string() + ".json";
  std::ofstream(spec) << entries.dump();
  const std::string command = "python3 " + std::string(NOORVIA_TEST_DATA) + "/make_archive.py '" +
                              out.string() + "' '" + spec.string() + "'";
  if (std::system(command.c_str()) != 0)
    throw std::runtime_error("failed: " + command);
  std::filesystem::remove(spec);
}

// A small install tree as the packaging makes it: executable, recordings, desktop entry.
inline Json installTreeEntries(const std::string& top, const std::string& version) {
  return Json::array({
      {{"name", top}, {"type", "dir"}},
      {{"name", top + "/noorvia-desktop"},
       {"data", "#!/bin/sh\necho " + version + "\n"},
       {"mode", 0755}},
      {{"name", top + "/adhan"}, {"type", "dir"}},
      {{"name", top + "/adhan/nabawi.mp3"}, {"data", "ID3 " + version}},
      {{"name", top + "/com.zarqelvo.noorvia.desktop"}, {"data", "[Desktop Entry]\n"}},
  });
}

} // namespace noorvia::testing
