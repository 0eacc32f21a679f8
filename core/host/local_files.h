#pragma once
// The local-file protocol: appfile://localhost/<percent-encoded absolute path>, limited to
// one folder (and everything below it), with byte ranges for seeking. Any thread.
#include <cstdint>
#include <expected>
#include <filesystem>
#include <string>
#include <string_view>
#include <variant>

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

// What a request's Range header asks of a file of `size` bytes. Only a single range of the
// "bytes" unit is honoured; anything else (several ranges, other units, malformed text) is
// answered with the whole file, as HTTP allows.
struct ByteRange {
  std::uint64_t first = 0, last = 0; // inclusive
  bool operator==(const ByteRange&) const = default;
};
struct WholeFile {
  bool operator==(const WholeFile&) const = default;
};
struct Unsatisfiable {
  bool operator==(const Unsatisfiable&) const = default;
};
using RangeRequest = std::variant<WholeFile, ByteRange, Unsatisfiable>;

RangeRequest parseRange(std::string_view header, std::uint64_t size);

} // namespace noorvia::host
