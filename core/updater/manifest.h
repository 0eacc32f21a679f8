#pragma once
// The update manifest served at the update endpoint. Two forms are read: a `platforms` object
// keyed by platform identifier (e.g. "linux-x86_64"), each entry with `url` and `signature`,
// or `url` and `signature` at the top level for a single-platform manifest. Beside them, `size`
// is the package's length in bytes: the download stops there.
#include <cstdint>
#include <expected>
#include <optional>
#include <string>
#include <string_view>

#include "common/json_text.h"

namespace noorvia::updater {

// A package is some 8 MB; a manifest stating more than this is refused before anything is fetched.
inline constexpr std::uint64_t MAX_PACKAGE_BYTES = 256ull << 20;

struct Manifest {
  std::string version;
  std::optional<std::string> notes;
  std::optional<std::string> pubDate; // RFC 3339, checked
  std::string url;                    // https only
  std::string signature;              // minisign signature text, or Base64 of it
  std::uint64_t size = 0;             // the package's length, 1 to MAX_PACKAGE_BYTES
  Json raw;                           // the whole manifest as received
};

// The identifier of this build's platform in `platforms`: operating system and processor.
std::string_view currentPlatform();

// Every problem is an error naming the key at fault: malformed JSON, a missing or mistyped key,
// a version that is not semantic, a `pub_date` that is not RFC 3339, no package for `platform`,
// a `size` that is not a whole number of bytes from 1 to MAX_PACKAGE_BYTES.
std::expected<Manifest, std::string> parseManifest(std::string_view text,
                                                   std::string_view platform);

} // namespace noorvia::updater
