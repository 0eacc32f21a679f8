/*
 * Parses version strings strictly and orders the results by semantic version precedence. The
 * parser peels the text from the right: build metadata is checked and dropped, the pre-release is
 * checked and stored as identifiers, and what remains must be three numbers. The comparison relies
 * on what the parser refuses, above all leading zeros, so a SemVer filled in by hand must keep the
 * same rules.
 */
#include "updater/semver.h"

#include "common/text_split.h"

#include <algorithm>
#include <charconv>
#include <tuple>

namespace noorvia::updater {
namespace {

bool isDigits(std::string_view s) {
  return !s.empty() && std::ranges::all_of(s, [](char c) { return c >= '0' && c <= '9'; });
}

bool isIdentifierChar(char c) {
  return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '-';
}

// `part` is the piece to read, while `text` is the whole version and serves only the error
// message. "0" passes and "01" does not; a value too big for the type is an error, not a wrapped
// number.
std::expected<unsigned long long, std::string> readNumber(std::string_view part,
                                                          std::string_view text) {
  unsigned long long value = 0;
  if (!isDigits(part) || (part.size() > 1 && part[0] == '0'))
    return std::unexpected("not a version: \"" + std::string(text) + "\"");
  auto [end, error] = std::from_chars(part.data(), part.data() + part.size(), value);
  if (error != std::errc() || end != part.data() + part.size())
    return std::unexpected("version number too large: \"" + std::string(text) + "\"");
  return value;
}

// The flag is set for pre-releases only: "1.0.0-01" is refused, while "1.0.0+01" and "1.0.0-01a"
// pass.
bool validIdentifiers(std::string_view list, bool numericWithoutLeadingZero) {
  for (std::string_view id : splitAt(list, '.')) {
    if (id.empty() || !std::ranges::all_of(id, isIdentifierChar))
      return false;
    if (numericWithoutLeadingZero && isDigits(id) && id.size() > 1 && id[0] == '0')
      return false;
  }
  return true;
}

} // namespace

std::expected<SemVer, std::string> parseSemVer(std::string_view text) {
  std::string_view core = text;
  // The plus sign must be looked for first, since build metadata may contain hyphens: in
  // "1.2.3+a-b" the hyphen does not start a pre-release.
  if (auto plus = core.find('+'); plus != std::string_view::npos) {
    if (!validIdentifiers(core.substr(plus + 1), false))
      return std::unexpected("not a version: \"" + std::string(text) + "\"");
    core = core.substr(0, plus);
  }
  SemVer version;
  // Only the first hyphen separates, so "1.0.0-x-y" has the single identifier "x-y".
  if (auto dash = core.find('-'); dash != std::string_view::npos) {
    std::string_view pre = core.substr(dash + 1);
    if (!validIdentifiers(pre, true))
      return std::unexpected("not a version: \"" + std::string(text) + "\"");
    for (std::string_view id : splitAt(pre, '.'))
      version.prerelease.emplace_back(id);
    core = core.substr(0, dash);
  }
  std::vector<std::string_view> numbers = splitAt(core, '.');
  if (numbers.size() != 3)
    return std::unexpected("not a version: \"" + std::string(text) + "\"");
  unsigned long long* fields[] = {&version.major, &version.minor, &version.patch};
  for (std::size_t i = 0; i < 3; ++i) {
    auto number = readNumber(numbers[i], text);
    if (!number)
      return std::unexpected(number.error());
    *fields[i] = *number;
  }
  return version;
}

std::strong_ordering compare(const SemVer& a, const SemVer& b) {
  if (auto c = std::tie(a.major, a.minor, a.patch) <=> std::tie(b.major, b.minor, b.patch); c != 0)
    return c;
  // Reached with equal numbers. When just one side has a pre-release, the other is the release and
  // ranks higher.
  if (a.prerelease.empty() != b.prerelease.empty())
    return a.prerelease.empty() ? std::strong_ordering::greater : std::strong_ordering::less;
  for (std::size_t i = 0; i < std::min(a.prerelease.size(), b.prerelease.size()); ++i) {
    const std::string &x = a.prerelease[i], &y = b.prerelease[i];
    const bool xNum = isDigits(x), yNum = isDigits(y);
    std::strong_ordering c = std::strong_ordering::equal;
    // Without leading zeros the longer digit string is the larger number, and equal lengths
    // compare correctly as text. So "9" comes before "10", and identifiers of any length work
    // without overflow.
    if (xNum && yNum)
      c = x.size() != y.size() ? x.size() <=> y.size() : x <=> y; // no leading zeros
    else if (xNum != yNum)
      c = xNum ? std::strong_ordering::less : std::strong_ordering::greater;
    else
      c = x <=> y;
    if (c != 0)
      return c;
  }
  // All shared identifiers are equal here: "1.0.0-alpha" comes before "1.0.0-alpha.1", and two
  // plain releases compare equal.
  return a.prerelease.size() <=> b.prerelease.size();
}

} // namespace noorvia::updater
