/*
 * Turns a reciter name into an open folder, then looks up or deletes verse files in it. The name
 * is checked before a path is built from it, and the folder is opened level by level from the data
 * folder down. The resulting ReciterFolder carries a handle, through which files are examined and
 * removed, and a plain path, which serves for the text handed back. A folder that does not exist
 * yet has no handle, so a lookup yields nullopt for each name and a delete does nothing.
 */
#include "recitations/recitation_store.h"

#include <system_error>
#include <utility>

#include "common/utf8_text.h"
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
  const std::u8string bytes = path.u8string();
  return validUtf8({reinterpret_cast<const char*>(bytes.data()), bytes.size()});
}

std::string folderError(std::error_code error) {
  if (error == std::errc::too_many_symbolic_link_levels || error == std::errc::not_a_directory)
    return LINKED_FOLDER;
  return error.message();
}

} // namespace

std::expected<ReciterFolder, std::string>
ReciterFolder::open(const DataDir& dataDir, const std::string& reciter, Missing missing) {
  auto path = reciterDir(dataDir, reciter);
  if (!path)
    return std::unexpected(path.error());
  const bool create = missing == Missing::create;
  std::error_code error;
  // The comma runs the creation first and then tests its error code, so a failure arrives here
  // without an exception.
  if (create && (fs::create_directories(*dataDir, error), error))
    return std::unexpected(error.message());
  // the data folder itself is where the user keeps it; links are refused only below it
  auto data = FolderHandle::open(*dataDir);
  if (!data) {
    if (data.error() == std::errc::no_such_file_or_directory && !create)
      return ReciterFolder(std::nullopt, std::move(*path));
    return std::unexpected(data.error().message());
  }
  auto store = data->subfolder("recitations", create);
  // A failure at the first level is carried into `folder`, so the checks below cover both levels.
  auto folder = store ? store->subfolder(reciter, create) : std::unexpected(store.error());
  if (folder)
    return ReciterFolder(std::move(*folder), std::move(*path));
  if (folder.error() == std::errc::no_such_file_or_directory && !create)
    return ReciterFolder(std::nullopt, std::move(*path));
  return std::unexpected(folderError(folder.error()));
}

bool ReciterFolder::holdsVerse(std::string_view name) const {
  if (!handle_ || !isVerseFileName(name))
    return false;
  const auto size = handle_->regularFileSize(std::string(name));
  return size && *size <= MAX_VERSE_BYTES;
}

std::vector<std::optional<std::string>> storedVersePaths(const ReciterFolder& folder,
                                                         const std::vector<std::string>& files) {
  // Entry i answers files[i], so refused and duplicate names keep their places.
  std::vector<std::optional<std::string>> paths;
  paths.reserve(files.size());
  for (const auto& name : files) {
    if (folder.holdsVerse(name))
      paths.emplace_back(pathText(folder.path() / name));
    else
      paths.emplace_back(std::nullopt);
  }
  return paths;
}

void deleteVerseFiles(const ReciterFolder& folder, const std::vector<std::string>& files) {
  const FolderHandle* handle = folder.handle();
  if (!handle)
    return;
  for (const auto& name : files)
    if (isVerseFileName(name))
      handle->remove(name);
}

} // namespace noorvia
