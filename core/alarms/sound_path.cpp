#include "alarms/sound_path.h"

#include <system_error>

namespace noorvia {
namespace {

bool somethingExists(const std::filesystem::path& path) {
  std::error_code error;
  return std::filesystem::exists(path, error);
}

} // namespace

std::optional<std::filesystem::path>
builtinSoundPath(const std::optional<std::filesystem::path>& resourceDir, std::string_view id) {
  if (!resourceDir)
    return std::nullopt;
  auto path = *resourceDir / "adhan" / (std::string(id) + ".mp3");
  if (!somethingExists(path))
    return std::nullopt;
  return path;
}

std::optional<std::filesystem::path>
resolveSoundPath(const std::optional<std::filesystem::path>& resourceDir,
                 const std::optional<std::string>& sound) {
  if (sound) {
    // A byte comparison of the first eight bytes: "Bundled:" or a shorter text is a path.
    if (sound->starts_with(BUNDLED_SOUND_PREFIX)) {
      if (auto path = builtinSoundPath(
              resourceDir, std::string_view(*sound).substr(BUNDLED_SOUND_PREFIX.size())))
        return path;
    } else if (somethingExists(*sound)) {
      return std::filesystem::path(*sound);
    }
  }
  return builtinSoundPath(resourceDir, FALLBACK_SOUND_ID);
}

} // namespace noorvia
