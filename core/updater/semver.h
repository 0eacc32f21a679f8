#pragma once
// Semantic versions (MAJOR.MINOR.PATCH[-PRERELEASE][+BUILD]) and their precedence, used to
// decide whether a manifest offers something newer than what runs.
#include <compare>
#include <expected>
#include <string>
#include <string_view>
#include <vector>

namespace noorvia::updater {

struct SemVer {
  unsigned long long major = 0, minor = 0, patch = 0;
  std::vector<std::string> prerelease; // dot-separated identifiers; empty for a release
};

// Strict reading: no leading "v", no leading zeros, no empty identifiers. Build metadata is
// accepted and ignored, as it takes no part in precedence.
std::expected<SemVer, std::string> parseSemVer(std::string_view text);

// Precedence: a pre-release comes before its release; numeric identifiers compare as
// numbers and before alphanumeric ones; a longer identifier list wins a tie.
std::strong_ordering compare(const SemVer& a, const SemVer& b);

} // namespace noorvia::updater
