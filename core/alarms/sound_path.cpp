#include "alarms/sound_path.h"

#include <cstdio>
#include <system_error>

#include "common/file_probe.h"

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
    } else if (!sound->empty()) {
      // A FIFO or a hung mount would hold the audio thread, and every later adhan with it.
      switch (probeFile(*sound, USER_SOUND_OPEN_BOUND)) {
      case FileProbe::regular:
        return std::filesystem::path(*sound);
      case FileProbe::notRegular:
        std::fprintf(stderr, "adhan sound %s is not a regular file; playing the default\n",
                     sound->c_str());
        break;
      case FileProbe::timedOut:
        std::fprintf(stderr, "adhan sound %s did not open in time; playing the default\n",
                     sound->c_str());
        break;
      case FileProbe::missing:
        break;
      }
    }
  }
  return builtinSoundPath(resourceDir, FALLBACK_SOUND_ID);
}

} // namespace noorvia
