#include "recitations/recitation_store.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <system_error>
#include <utility>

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

constexpr int FOLDER_FLAGS = O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC;

// File names on Linux are bytes; the page receives UTF-8 text.
std::string pathText(const fs::path& path) {
  gchar* valid = g_utf8_make_valid(path.c_str(), -1);
  std::string text(valid);
  g_free(valid);
  return text;
}

// Opens `name` inside the open folder `parent` as a folder, never through a link; with
// `create` it is made first when missing.
int openSubfolder(int parent, const char* name, bool create) {
  if (create && ::mkdirat(parent, name, 0755) != 0 && errno != EEXIST)
    return -1;
  return ::openat(parent, name, FOLDER_FLAGS);
}

std::string folderError(int error) {
  // O_NOFOLLOW on a link fails with ELOOP, O_DIRECTORY on anything else with ENOTDIR
  if (error == ELOOP || error == ENOTDIR)
    return LINKED_FOLDER;
  return std::generic_category().message(error);
}

} // namespace

std::expected<ReciterFolder, std::string>
ReciterFolder::open(const DataDir& dataDir, const std::string& reciter, Missing missing) {
  auto path = reciterDir(dataDir, reciter);
  if (!path)
    return std::unexpected(path.error());
  const bool create = missing == Missing::create;
  std::error_code error;
  if (create && (fs::create_directories(*dataDir, error), error))
    return std::unexpected(error.message());
  // the data folder itself is where the user keeps it; links are refused only below it
  const int data = ::open(dataDir->c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (data < 0) {
    if (errno == ENOENT && !create)
      return ReciterFolder(-1, std::move(*path));
    return std::unexpected(std::generic_category().message(errno));
  }
  const int store = openSubfolder(data, "recitations", create);
  int failure = store < 0 ? errno : 0;
  ::close(data);
  int folder = -1;
  if (store >= 0) {
    folder = openSubfolder(store, reciter.c_str(), create);
    failure = folder < 0 ? errno : 0;
    ::close(store);
  }
  if (folder >= 0)
    return ReciterFolder(folder, std::move(*path));
  if (failure == ENOENT && !create)
    return ReciterFolder(-1, std::move(*path));
  return std::unexpected(folderError(failure));
}

ReciterFolder::ReciterFolder(ReciterFolder&& other) noexcept
    : fd_(std::exchange(other.fd_, -1)), path_(std::move(other.path_)) {}

ReciterFolder::~ReciterFolder() {
  if (fd_ >= 0)
    ::close(fd_);
}

bool ReciterFolder::holdsVerse(std::string_view name) const {
  if (fd_ < 0 || !isVerseFileName(name))
    return false;
  const std::string file(name);
  struct stat info {};
  return ::fstatat(fd_, file.c_str(), &info, AT_SYMLINK_NOFOLLOW) == 0 && S_ISREG(info.st_mode) &&
         static_cast<std::uint64_t>(info.st_size) <= MAX_VERSE_BYTES;
}

std::vector<std::optional<std::string>> storedVersePaths(const ReciterFolder& folder,
                                                         const std::vector<std::string>& files) {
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
  if (folder.fd() < 0)
    return;
  for (const auto& name : files)
    if (isVerseFileName(name))
      ::unlinkat(folder.fd(), name.c_str(), 0);
}

} // namespace noorvia
