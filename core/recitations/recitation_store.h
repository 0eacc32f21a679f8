#pragma once
// Where downloaded verse recordings live: <app data>/recitations/<reciter>/<verse file>.
// Below the data folder no symbolic link is ever followed: the recitations folder and a
// reciter's folder are opened as held folders that refuse a link (common/folder_handle.h) and
// every file is reached relative to the open folder, so a link put into the store cannot lead a
// listing, a download or a delete out of it.
#include <cstdint>
#include <expected>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "common/folder_handle.h"

namespace noorvia {

inline constexpr const char* INVALID_RECITER = "invalid reciter";
inline constexpr const char* INVALID_REQUEST = "invalid request";
inline constexpr const char* LINKED_FOLDER = "the recitation folder is a link or not a folder";

// The most one verse recording may take. The longest verse (2:282) runs about four minutes at
// the slowest reciter offered, and the highest rate offered is 128 kbit/s, so its file is about
// 240 s × 16,000 B/s ≈ 3.8 MB (the shorter surahs' verses are far smaller). Four times that
// leaves room for a slower recitation or a higher rate (2:282 at 192 kbit/s and ten minutes is
// still 14.4 MB) while a hostile server or a damaged store cannot make one verse cost more.
inline constexpr std::uint64_t MAX_VERSE_BYTES = 16ull << 20;

// The application data folder, or the reason it could not be determined.
using DataDir = std::expected<std::filesystem::path, std::string>;

std::expected<std::filesystem::path, std::string> reciterDir(const DataDir& dataDir,
                                                             const std::string& reciter);

// One reciter's folder, held open. Moves only; closes the folder when it goes.
class ReciterFolder {
public:
  enum class Missing { isEmpty, create };

  // Opens (or with `create` first makes) the folder. With `isEmpty` a folder that does not
  // exist yet opens as an empty one. A link or a non-folder on the way is refused.
  static std::expected<ReciterFolder, std::string>
  open(const DataDir& dataDir, const std::string& reciter, Missing missing);

  ReciterFolder(ReciterFolder&&) noexcept = default;
  ReciterFolder& operator=(ReciterFolder&&) = delete;

  const std::filesystem::path& path() const { return path_; }
  // Null for a folder that does not exist yet.
  const FolderHandle* handle() const { return handle_ ? &*handle_ : nullptr; }

  // A verse file name naming a regular file (not a link) of at most MAX_VERSE_BYTES.
  bool holdsVerse(std::string_view name) const;

private:
  ReciterFolder(std::optional<FolderHandle> handle, std::filesystem::path path)
      : handle_(std::move(handle)), path_(std::move(path)) {}
  std::optional<FolderHandle> handle_;
  std::filesystem::path path_;
};

// For each name, the stored file's full path, or nullopt when `holdsVerse` says no.
std::vector<std::optional<std::string>> storedVersePaths(const ReciterFolder& folder,
                                                         const std::vector<std::string>& files);

// Deletes the named verse files (a link is removed itself, never what it points to); other
// names, and files that cannot be removed, are skipped.
void deleteVerseFiles(const ReciterFolder& folder, const std::vector<std::string>& files);

} // namespace noorvia
