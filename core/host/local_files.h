#pragma once
// The local-file protocol: appfile://localhost/<percent-encoded absolute path>, limited to
// one folder (and everything below it).
#include <expected>
#include <filesystem>
#include <string>
#include <string_view>

namespace noorvia::host {

inline constexpr std::string_view LOCAL_FILE_SCHEME = "appfile";

// The URL under which the page may request `path` (absolute).
std::string localFileUrl(const std::filesystem::path& path);

// Percent-decoding; fails on a malformed escape or an encoded NUL.
std::expected<std::string, std::string> percentDecode(std::string_view text);

// Maps the (still encoded) path of a request to a regular file inside `root`. Refuses
// any ".." segment, paths that resolve outside `root` (also through symbolic links) and
// anything that is not a regular file. Returns the canonical path.
std::expected<std::filesystem::path, std::string>
resolveLocalFile(const std::filesystem::path& root, std::string_view encodedPath);

} // namespace noorvia::host
