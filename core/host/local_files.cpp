/*
 * Turns absolute paths into URLs and back, and reads Range headers. On the way back the text is
 * decoded first, then checked for parent segments, then resolved through symbolic links and
 * compared with the resolved root, so each check sees what the step before it uncovered. Failures
 * come back as values with a short reason. The range parser stands apart and works on text and a
 * size alone.
 */
#include "host/local_files.h"

#include <algorithm>
#include <charconv>
#include <optional>
#include <system_error>

namespace noorvia::host {
namespace {

// The slash counts as unreserved so that the separators of a path stay readable in the URL.
bool unreserved(unsigned char c) {
  return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' ||
         c == '.' || c == '_' || c == '~' || c == '/';
}

int hexValue(char c) {
  if (c >= '0' && c <= '9')
    return c - '0';
  if (c >= 'a' && c <= 'f')
    return c - 'a' + 10;
  if (c >= 'A' && c <= 'F')
    return c - 'A' + 10;
  return -1;
}

// Needs an existing path; any failure, also a denied folder or a link loop, is reported as "no
// such file".
std::expected<std::filesystem::path, std::string> resolvedPath(const std::filesystem::path& path) {
  std::error_code error;
  std::filesystem::path resolved = std::filesystem::canonical(path, error);
  if (error)
    return std::unexpected(std::string("no such file"));
  return resolved;
}

} // namespace

std::string localFileUrl(const std::filesystem::path& path) {
  static constexpr char HEX[] = "0123456789ABCDEF";
  std::string url = "appfile://localhost";
  // Works on bytes, unsigned so that the shift gives an index from 0 to 15: "é" in UTF-8 becomes
  // "%C3%A9".
  for (unsigned char c : path.string()) {
    if (unreserved(c)) {
      url += static_cast<char>(c);
    } else {
      url += '%';
      url += HEX[c >> 4];
      url += HEX[c & 0xF];
    }
  }
  return url;
}

std::expected<std::string, std::string> percentDecode(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text[i] != '%') {
      out += text[i];
      continue;
    }
    // Both digits must be there: "%4" has size 2, and 0 + 2 >= 2 refuses it.
    if (i + 2 >= text.size())
      return std::unexpected(std::string("malformed escape"));
    int high = hexValue(text[i + 1]), low = hexValue(text[i + 2]);
    if (high < 0 || low < 0)
      return std::unexpected(std::string("malformed escape"));
    char c = static_cast<char>(high * 16 + low);
    if (c == '\0')
      return std::unexpected(std::string("encoded NUL"));
    out += c;
    // Skips the two digits. Decoded text is not decoded again, so "%2541" gives "%41".
    i += 2;
  }
  return out;
}

std::expected<std::filesystem::path, std::string>
resolveLocalFile(const std::filesystem::path& root, std::string_view encodedPath) {
  auto decoded = percentDecode(encodedPath);
  if (!decoded)
    return std::unexpected(decoded.error());
  if (decoded->empty() || decoded->front() != '/')
    return std::unexpected(std::string("not an absolute path"));
  // Runs on the decoded path, so "%2e%2e" is caught as well.
  for (const auto& segment : std::filesystem::path(*decoded))
    if (segment == "..")
      return std::unexpected(std::string("parent segment"));

  auto canonicalRoot = resolvedPath(root);
  if (!canonicalRoot)
    return std::unexpected(std::string("scope folder missing"));
  auto file = resolvedPath(*decoded);
  if (!file)
    return std::unexpected(file.error());
  // The closing slash keeps siblings out: with root "/srv/music", "/srv/music2/a.mp3" does not
  // match.
  const std::string prefix = canonicalRoot->string() + "/";
  if (!file->string().starts_with(prefix))
    return std::unexpected(std::string("outside the scope"));
  std::error_code error;
  if (!std::filesystem::is_regular_file(*file, error))
    return std::unexpected(std::string("not a regular file"));
  return *file;
}

namespace {

std::optional<std::uint64_t> decimal(std::string_view text) {
  std::uint64_t value = 0;
  if (text.empty())
    return std::nullopt;
  // The whole text must be digits; a sign, a trailing letter or a number beyond 64 bits gives
  // none.
  auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (error != std::errc() || end != text.data() + text.size())
    return std::nullopt;
  return value;
}

} // namespace

RangeRequest parseRange(std::string_view header, std::uint64_t size) {
  constexpr std::string_view unit = "bytes=";
  if (!header.starts_with(unit))
    return WholeFile{};
  std::string_view spec = header.substr(unit.size());
  while (!spec.empty() && spec.front() == ' ')
    spec.remove_prefix(1);
  while (!spec.empty() && spec.back() == ' ')
    spec.remove_suffix(1);
  const auto dash = spec.find('-');
  if (dash == std::string_view::npos || spec.find(',') != std::string_view::npos)
    return WholeFile{};
  const std::string_view from = spec.substr(0, dash), to = spec.substr(dash + 1);
  if (from.empty()) { // "-n": the last n bytes
    auto suffix = decimal(to);
    if (!suffix)
      return WholeFile{};
    if (*suffix == 0 || size == 0)
      return Unsatisfiable{};
    // Of 1000 bytes, "-200" gives 800 to 999 and "-5000" is clamped to 0 to 999.
    return ByteRange{size - std::min(*suffix, size), size - 1};
  }
  auto first = decimal(from);
  auto last = to.empty() ? std::optional<std::uint64_t>(UINT64_MAX) : decimal(to);
  // Tested before the size, so a reversed range gets the whole file even when it starts past the
  // end.
  if (!first || !last || *last < *first)
    return WholeFile{};
  if (*first >= size)
    return Unsatisfiable{};
  // The test above leaves size at least 1, so size - 1 cannot wrap. Of 1000 bytes, "900-" gives
  // 900 to 999.
  return ByteRange{*first, std::min(*last, size - 1)};
}

} // namespace noorvia::host
