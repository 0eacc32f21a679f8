/*
 * Maps names given by the page to files in the recitation store. reciterDir() checks the reciter
 * and builds the folder without creating it; the other two functions take that folder as given and
 * check each file name themselves.
 */
#include "recitations/recitation_store.h"

#include <glib.h>

#include "recitations/verse_names.h"

namespace noorvia {
namespace fs = std::filesystem;

std::expected<fs::path, std::string> reciterDir(const DataDir& dataDir,
                                                const std::string& reciter) {
  if (!isSafeName(reciter))
    return std::unexpected(std::string(INVALID_RECITER));
  if (!dataDir)
    return std::unexpected(dataDir.error());
  return *dataDir / "recitations" / reciter;
}

namespace {

// File names on Linux are bytes; the page receives UTF-8 text.
std::string pathText(const fs::path& path) {
  // Invalid bytes are replaced in a newly allocated copy, which must be freed here once `text`
  // holds its own.
  gchar* valid = g_utf8_make_valid(path.c_str(), -1);
  std::string text(valid);
  g_free(valid);
  return text;
}

} // namespace

std::vector<std::optional<std::string>> storedVersePaths(const fs::path& dir,
                                                         const std::vector<std::string>& files) {
  std::vector<std::optional<std::string>> paths;
  paths.reserve(files.size());
  for (const auto& name : files) {
    std::error_code error;
    const fs::path file = dir / name;
    // Either branch adds one entry, so paths[i] answers files[i], duplicates included.
    if (isVerseFileName(name) && fs::is_regular_file(file, error))
      paths.emplace_back(pathText(file));
    else
      paths.emplace_back(std::nullopt);
  }
  return paths;
}

void deleteVerseFiles(const fs::path& dir, const std::vector<std::string>& files) {
  for (const auto& name : files) {
    std::error_code ignored;
    if (isVerseFileName(name))
      fs::remove(dir / name, ignored);
  }
}

} // namespace noorvia
