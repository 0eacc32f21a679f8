#pragma once
// Unpacking an update package: a gzip-compressed tar archive whose entries all sit below one
// top folder. The archive's names are never trusted: absolute paths, "..", links that point
// outside the top folder, hard links, device files and pipes are refused, and nothing is
// written through a link. Any thread.
#include <expected>
#include <filesystem>
#include <string>

namespace noorvia::updater {

// Unpacks `archive` into `destination` (an existing, empty folder) and answers the path of the
// top folder inside it. On error the destination may hold a part; the caller removes it.
std::expected<std::filesystem::path, std::string>
extractTarGz(const std::filesystem::path& archive, const std::filesystem::path& destination);

} // namespace noorvia::updater
