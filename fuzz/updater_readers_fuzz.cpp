// What an update server or a damaged download can hand the updater: the manifest, minisign
// keys and signatures, and the versions compared to decide whether to update.
#include <compare>
#include <cstdint>
#include <string_view>

#include "updater/manifest.h"
#include "updater/minisign.h"
#include "updater/semver.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace noorvia::updater;
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  (void)parseManifest(text, "linux-x86_64");
  (void)parsePublicKey(text);
  (void)parseSignature(text);

  // The version order must be a total order: antisymmetric, and equal to itself.
  const std::size_t half = size / 2;
  auto a = parseSemVer(text.substr(0, half));
  auto b = parseSemVer(text.substr(half));
  if (a && compare(*a, *a) != std::strong_ordering::equal)
    __builtin_trap();
  if (a && b && (compare(*a, *b) < 0) != (compare(*b, *a) > 0))
    __builtin_trap();
  return 0;
}
