/*
 * Turns the manifest's text into a checked Manifest, or into the first error met. parseManifest
 * reads the version, notes and date from the top level, then picks the object that describes the
 * package: the platform's entry, or the top level itself when there is no `platforms`. The small
 * readers above it take that object and a phrase for the error text, so both forms go through the
 * same checks.
 */
#include "updater/manifest.h"

#include "updater/rfc3339.h"
#include "updater/semver.h"

namespace noorvia::updater {
namespace {

// An optional string key: absent and null are both "none"; any other type is an error.
std::expected<std::optional<std::string>, std::string> optionalString(const Json& object,
                                                                      std::string_view key) {
  auto found = object.find(key);
  if (found == object.end() || found->is_null())
    return std::nullopt;
  if (!found->is_string())
    return std::unexpected("manifest: \"" + std::string(key) + "\" is not a string");
  return found->get<std::string>();
}

std::expected<std::string, std::string> requiredString(const Json& object, std::string_view key,
                                                       std::string_view where) {
  // An absent key, a null and an empty string all end in the same "has no" error; a value of
  // another type keeps optionalString's message.
  auto value = optionalString(object, key);
  if (!value)
    return std::unexpected(value.error());
  if (!*value || (*value)->empty())
    return std::unexpected("manifest: " + std::string(where) + " has no \"" + std::string(key) +
                           "\"");
  return **value;
}

std::expected<std::uint64_t, std::string> packageSize(const Json& entry, std::string_view where) {
  auto found = entry.find("size");
  if (found == entry.end() || found->is_null())
    return std::unexpected("manifest: " + std::string(where) + " has no \"size\"");
  // The parser stores only non-negative whole numbers as unsigned, so -1, 1.5, 8e6 and "800" are
  // refused here, as is 0.
  if (!found->is_number_unsigned() || found->get<std::uint64_t>() == 0)
    return std::unexpected(std::string("manifest: \"size\" is not a whole number of bytes"));
  const auto size = found->get<std::uint64_t>();
  // The bound itself is allowed: 268,435,456 bytes pass and 268,435,457 do not.
  if (size > MAX_PACKAGE_BYTES)
    return std::unexpected("manifest: a package of " + std::to_string(size) +
                           " bytes is larger than the " + std::to_string(MAX_PACKAGE_BYTES) +
                           " an update may be");
  return size;
}

} // namespace

std::string_view currentPlatform() {
#if defined(__linux__) && defined(__x86_64__)
  return "linux-x86_64";
#elif defined(__linux__) && defined(__aarch64__)
  return "linux-aarch64";
#elif defined(__linux__)
  return "linux-unknown";
#else
  return "unknown";
#endif
}

std::expected<Manifest, std::string> parseManifest(std::string_view text,
                                                   std::string_view platform) {
  auto parsed = parseJsonRejectingDuplicateKeys(text);
  if (!parsed)
    return std::unexpected("manifest: " + parsed.error());
  if (!parsed->is_object())
    return std::unexpected(std::string("manifest: not a JSON object"));
  Manifest manifest;
  manifest.raw = std::move(*parsed);
  // `root`, and later `entry`, refer into `manifest.raw`, so it must not be moved or changed until
  // the last key has been read.
  const Json& root = manifest.raw;

  auto version = requiredString(root, "version", "the manifest");
  if (!version)
    return std::unexpected(version.error());
  // Parsed only to check it; the manifest keeps the version as the text it came in.
  if (auto valid = parseSemVer(*version); !valid)
    return std::unexpected("manifest: " + valid.error());
  manifest.version = *version;

  auto notes = optionalString(root, "notes");
  auto pubDate = optionalString(root, "pub_date");
  if (!notes)
    return std::unexpected(notes.error());
  if (!pubDate)
    return std::unexpected(pubDate.error());
  // An absent date passes. The order matters: dereferencing `pubDate` is valid only after its
  // error has been returned above.
  if (*pubDate && !isRfc3339DateTime(**pubDate))
    return std::unexpected("manifest: \"pub_date\" is not an RFC 3339 date-time: \"" + **pubDate +
                           "\"");
  manifest.notes = *notes;
  manifest.pubDate = *pubDate;

  const Json* entry = &root;
  std::string where = "the manifest";
  // Once `platforms` is present there is no way back to the top level: a `url` there is ignored,
  // and a missing platform is an error. `where` changes along with `entry`, so messages name the
  // object that was read.
  if (auto platforms = root.find("platforms"); platforms != root.end()) {
    if (!platforms->is_object())
      return std::unexpected(std::string("manifest: \"platforms\" is not an object"));
    auto mine = platforms->find(platform);
    if (mine == platforms->end())
      return std::unexpected("manifest: no package for " + std::string(platform));
    if (!mine->is_object())
      return std::unexpected("manifest: the entry for " + std::string(platform) +
                             " is not an object");
    entry = &*mine;
    where = "the entry for " + std::string(platform);
  }
  auto url = requiredString(*entry, "url", where);
  if (!url)
    return std::unexpected(url.error());
  if (!url->starts_with("https://"))
    return std::unexpected("manifest: the package address is not https: \"" + *url + "\"");
  auto signature = requiredString(*entry, "signature", where);
  if (!signature)
    return std::unexpected(signature.error());
  auto size = packageSize(*entry, where);
  if (!size)
    return std::unexpected(size.error());
  manifest.url = std::move(*url);
  manifest.signature = std::move(*signature);
  manifest.size = *size;
  return manifest;
}

} // namespace noorvia::updater
