#pragma once
// Where downloaded verse recordings live: <app data>/recitations/<reciter>/<verse file>.
#include <expected>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace noorvia {

inline constexpr const char* INVALID_RECITER = "invalid reciter";
inline constexpr const char* INVALID_REQUEST = "invalid request";

// The application data folder, or the reason it could not be determined.
using DataDir = std::expected<std::filesystem::path, std::string>;

std::expected<std::filesystem::path, std::string> reciterDir(const DataDir& dataDir,
                                                             const std::string& reciter);

// For each name, the stored file's full path, or nullopt when the name is not a verse
// file name or no such regular file is stored.
std::vector<std::optional<std::string>> storedVersePaths(const std::filesystem::path& dir,
                                                         const std::vector<std::string>& files);

// Deletes the named verse files; other names, and files that cannot be removed, are skipped.
void deleteVerseFiles(const std::filesystem::path& dir, const std::vector<std::string>& files);

} // namespace noorvia
